// SPDX-License-Identifier: Apache-2.0
#include "link/link_messages.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace vudero {
namespace {

struct ErrorText {
  int error;
  const char* text;
};

// SystemErrorText searches this table in order and uses the first match. ENOENT and ENODEV
// deliberately share one text.
constexpr ErrorText kErrorTexts[] = {
    {EACCES, "отказано в доступе"},
    {EPERM, "операция не позволена"},
    {ENOENT, "нет такого устройства"},
    {ENODEV, "нет такого устройства"},
    {ENXIO, "устройство отключено или не отвечает"},
    {EBUSY, "устройство занято"},
    {EIO, "ошибка ввода-вывода"},
    {EISDIR, "это каталог"},
    {ECONNREFUSED, "в соединении отказано"},
    {ECONNRESET, "соединение сброшено"},
    {ETIMEDOUT, "время ожидания соединения истекло"},
    {EHOSTUNREACH, "узел недоступен"},
    {ENETUNREACH, "сеть недоступна"},
    {EADDRNOTAVAIL, "адрес недоступен"},
};

struct ModemAnswer {
  std::string_view word;
  const char* meaning;
};

// ModemAnswerMessage matches these only against a whole trimmed line. Both spellings of the
// dial-tone answer map to the same meaning.
constexpr ModemAnswer kModemAnswers[] = {
    {"BUSY", "номер занят"},
    {"NO CARRIER", "связь не установлена"},
    {"NO DIALTONE", "нет гудка в линии"},
    {"NO DIAL TONE", "нет гудка в линии"},
    {"NO ANSWER", "номер не отвечает"},
    {"ERROR", "модем не принял команду"},
};

// Permission and busy errors get a text that tells the user what to do. Every other code falls
// back to the general errno text.
std::string SerialReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет прав доступа к порту (пользователь должен входить в группу dialout)";
    case EBUSY:
    case EWOULDBLOCK:
      return "порт занят другой программой";
    default:
      return SystemErrorText(error);
  }
}

// A modem answers in plain ASCII; anything else is line noise.
bool IsShown(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

std::string SystemErrorText(int error) {
  for (const ErrorText& known : kErrorTexts) {
    if (known.error == error) return known.text;
  }
  // strerrordesc_np returns null for a number it has no description for. The errno number is
  // appended in both cases so the message stays specific.
  const char* system = ::strerrordesc_np(error);
  return std::string(system != nullptr ? system : "unknown error") + " (errno " + std::to_string(error) + ")";
}

std::string SerialOpenFailure(const std::string& port, int error) {
  return "Невозможно открыть " + port + ": " + SerialReason(error);
}

// None yields an empty string. Only CannotOpen uses openErrno; the settings failures have fixed
// texts.
std::string SerialOpenMessage(const std::string& port, SerialOpenError failure, int openErrno) {
  switch (failure) {
    case SerialOpenError::CannotOpen:
      return SerialOpenFailure(port, openErrno);
    case SerialOpenError::CannotReadSettings:
      return "Ошибка чтения параметров порта";
    case SerialOpenError::CannotApplySettings:
      return "Ошибка записи параметров порта";
    case SerialOpenError::CannotSetTimeouts:
      return "Ошибка задания тайм-аутов";
    case SerialOpenError::None:
      break;
  }
  return {};
}

std::string TcpConnectFailure(const std::string& host, int port, int error, int resolveError) {
  std::string reason;
  // These getaddrinfo codes mean the name could not be resolved, so they get one short text.
  // EAI_SYSTEM and 0 mean the real reason is the errno in `error`.
  if (resolveError == EAI_NONAME || resolveError == EAI_AGAIN || resolveError == EAI_FAIL) {
    reason = "узел не найден";
  } else if (resolveError != 0 && resolveError != EAI_SYSTEM) {
    reason = ::gai_strerror(resolveError);
  } else {
    reason = SystemErrorText(error);
  }
  return "Невозможно установить соединение с " + host + ":" + std::to_string(port) + ": " + reason;
}

std::string ModemAnswerMessage(const std::string& answer) {
  // The lines of the answer, joined by a space; bytes a caption or a
  // terminal would act on are left out.
  std::string shown;
  const char* meaning = nullptr;
  std::size_t at = 0;
  while (at < answer.size()) {
    std::size_t end = at;
    while (end < answer.size() && answer[end] != '\r' && answer[end] != '\n') ++end;
    std::string line;
    for (std::size_t i = at; i < end; ++i) {
      // Tabs, other control bytes and every byte from 0x7F up (including UTF-8) are dropped, not
      // replaced.
      if (IsShown(answer[i])) line += answer[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    if (!line.empty()) {
      for (const ModemAnswer& known : kModemAnswers) {
        // The first known line gives the meaning and later matches never replace it. For example,
        // "NO CARRIER\r\nERROR" is explained as no carrier.
        if (line == known.word && meaning == nullptr) meaning = known.meaning;
      }
      if (!shown.empty()) shown += ' ';
      shown += line;
    }
    // Skips the terminator. After the last line, at may step past the end, which simply ends the
    // loop.
    at = end + 1;
  }
  // With no printable text at all, the message ends right after the colon.
  std::string message = "Модем ответил :" + (shown.empty() ? std::string() : " " + shown);
  if (meaning != nullptr) message += std::string(" (") + meaning + ")";
  return message;
}

}  // namespace vudero
