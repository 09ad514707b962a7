// SPDX-License-Identifier: Apache-2.0
// Program entry: the window, or one of the answers that need none (see
// app/command_line.h). `vudero --make-access` reads the service code, the
// write PIN, the default PIN and, on an optional fourth line, the report
// password from standard input (one per line) and prints the access file
// that holds their salted hashes.

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/data_check.h"
#include "app/form_cfg.h"
#include "app/qt_translations.h"
#include "link/termination_flush.h"
#include "settings/access.h"
#include "version/program_version.h"
#include "workflow/captions.h"

namespace {

int MakeAccess() {
  std::string service, pin, defaultPin, reportPassword, error;
  std::getline(std::cin, service);
  std::getline(std::cin, pin);
  std::getline(std::cin, defaultPin);
  std::getline(std::cin, reportPassword);
  const std::string file = vudero::MakeAccessFile(service, pin, defaultPin, &error, reportPassword);
  if (file.empty()) {
    std::cerr << "vudero: " << error << "\n";
    return 2;
  }
  std::cout << file;
  return 0;
}

// The exit status of the answers given without Qt, so that they need no display.
std::optional<int> AnswerWithoutWindow(const vudero::ProgramCommandLine& line) {
  using Action = vudero::ProgramCommandLine::Action;
  switch (line.action) {
    case Action::Help:
      std::cout << vudero::kProgramUsage;
      return 0;
    case Action::Version:
      std::cout << "vudero " << vudero::kProgramVersion << "\n";
      return 0;
    case Action::MakeAccess:
      return MakeAccess();
    case Action::Refused:
      std::cerr << "vudero: " << line.error << "\n" << vudero::kProgramUsage;
      return 2;
    default:
      return std::nullopt;
  }
}

// Qt's own options (-platform, -style, ...) start with one dash; a command
// line without such a word is judged before Qt looks for a display.
bool MayHoldQtOptions(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt starts its threads, so that every one of them leaves the two
  // signals to the thread that flushes the trace.
  vudero::FlushTracesOnTermination();
  using Action = vudero::ProgramCommandLine::Action;
  const std::vector<std::string> given(argv + 1, argv + argc);
  const vudero::ProgramCommandLine early = vudero::ParseProgramCommandLine(given);
  if (early.action != Action::Refused || !MayHoldQtOptions(given))
    if (auto code = AnswerWithoutWindow(early)) return *code;
  if (!vudero::HasDisplay(given)) {
    // The data check needs no screen, only Qt's picture readers.
    if (early.action != Action::CheckData) {
      std::cerr << "vudero: " << vudero::kNoDisplay << "\n";
      return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(vudero::kApplicationTitle);
  vudero::InstallQtTranslations(application);
  std::vector<std::string> args;  // what Qt left of the command line
  for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());
  const vudero::ProgramCommandLine line = vudero::ParseProgramCommandLine(args);
  if (auto code = AnswerWithoutWindow(line)) return *code;
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString() + "/";
  if (line.action == Action::CheckData) return vudero::CheckDataFiles(programDir, std::cout);

  try {
    vudero::VuderoApp app(vudero::AppOptions{});
    app.FormCfg().show();
    if (!line.dataFile.empty()) app.FormCfg().OpenDataFile(QString::fromStdString(line.dataFile));
    const int code = application.exec();
    app.AbandonWorker();
    return code;
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, vudero::kApplicationTitle, QString::fromUtf8(e.what()));
    return 1;
  }
}
