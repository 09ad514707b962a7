// SPDX-License-Identifier: Apache-2.0
#include "cli/write_access.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace vudero {
namespace {

// Strips every trailing carriage return, newline and blank, so a PIN file saved with CRLF line
// ends or a trailing space still matches. Leading and inner blanks stay. For example, "1234 \r"
// becomes "1234".
std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// A PIN typed at a terminal is not echoed.
std::string PinFromStandardInput(std::istream& in) {
  std::string line;
  // Echo is turned off only when the stream is std::cin itself and standard input is a terminal. A
  // test stream or piped input is read as it is.
  const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO);
  termios saved{};
  // If tcgetattr fails, the else branch reads the line with echo left as it was.
  if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // The prompt goes to standard error, so standard output stays free for the command's own
    // output.
    std::cerr << "write PIN: " << std::flush;
    std::getline(in, line);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // Ends the prompt's line, because the Enter the user typed was not echoed.
    std::cerr << "\n";
  } else {
    std::getline(in, line);
  }
  return WithoutLineEnd(line);
}

// Each refusal that the access file alone decides becomes a message. WriteRefusal::None, and any
// other value, gives empty text, meaning the file itself does not block writing.
std::string AccessFileRefusal(const AccessConfig& access, WriteRefusal refusal) {
  const std::string makeOne = "make one with `vudero --make-access` (see vudero(1))";
  switch (refusal) {
    case WriteRefusal::NoAccessFile:
      return "writing to a device needs the write PIN of an access file, and this computer has none; " + makeOne;
    case WriteRefusal::AccessFileUnreadable:
      return "the access file " + access.FilePath() + " cannot be read (" + access.ReadError() +
             "); writing to a device needs it: its readers are root and the group \"" + kServiceGroup + "\"";
    case WriteRefusal::NoWritePin:
      return "the access file " + access.FilePath() + " sets no write PIN; " + makeOne;
    default:
      return {};
  }
}

}  // namespace

std::string WriteAccessRefusal(const AccessConfig& access, const std::string& pinFile, std::istream& standardInput) {
  // Any PIN will do to learn whether the file itself allows writing.
  if (std::string refusal = AccessFileRefusal(access, access.JudgeTypedPin({})); !refusal.empty()) return refusal;
  std::string pin;
  if (pinFile.empty()) {
    pin = PinFromStandardInput(standardInput);
  } else {
    std::ifstream file(pinFile);
    // errno here is the one left by the failed open.
    if (!file) return "cannot read the PIN file " + pinFile + " (" + std::strerror(errno) + ")";
    // Only the first line of the PIN file is used; any later lines are ignored.
    std::getline(file, pin);
    pin = WithoutLineEnd(pin);
  }
  // A PIN that is empty once its line end is stripped is refused before the access file judges it.
  if (pin.empty()) return "no write PIN given (--pin-file FILE, or one line on standard input)";
  // Any refusal for the typed PIN, whatever its kind, is reported the same way.
  if (access.JudgeTypedPin(pin) != WriteRefusal::None) return "the write PIN is wrong";
  return {};
}

}  // namespace vudero
