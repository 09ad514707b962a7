// SPDX-License-Identifier: Apache-2.0
// The texts of a link that cannot be had, as the caption and the command
// line show them.

#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>

#include "link/link_messages.h"

namespace vudero {
namespace {

TEST(LinkMessages, SerialOpenFailureKeepsItsStartAndAddsTheReason) {
  struct Case {
    int error;
    std::string message;
  };
  const Case cases[] = {
      {EACCES, "Невозможно открыть ttyUSB0: нет прав доступа к порту (пользователь должен входить в группу dialout)"},
      {EPERM, "Невозможно открыть ttyUSB0: нет прав доступа к порту (пользователь должен входить в группу dialout)"},
      {ENOENT, "Невозможно открыть ttyUSB0: нет такого устройства"},
      {EBUSY, "Невозможно открыть ttyUSB0: порт занят другой программой"},
      {EWOULDBLOCK, "Невозможно открыть ttyUSB0: порт занят другой программой"},
      {EIO, "Невозможно открыть ttyUSB0: ошибка ввода-вывода"},
      // No text of ours: the system's words, with the number to look up.
      {ELOOP, "Невозможно открыть ttyUSB0: Too many levels of symbolic links (errno " + std::to_string(ELOOP) + ")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialOpenMessage("ttyUSB0", SerialOpenError::CannotOpen, c.error), c.message) << c.error;
  }
  EXPECT_EQ(SerialOpenMessage("ttyS0", SerialOpenError::CannotApplySettings, 0), "Ошибка записи параметров порта");
}

TEST(LinkMessages, TcpFailureNamesThePeerAndTheReason) {
  struct Case {
    int error;
    int resolveError;
    std::string reason;
  };
  const Case cases[] = {
      {ECONNREFUSED, 0, "в соединении отказано"},
      {ENETUNREACH, 0, "сеть недоступна"},
      {ETIMEDOUT, 0, "время ожидания соединения истекло"},
      // Permission on a socket is no matter of the dialout group.
      {EACCES, 0, "отказано в доступе"},
      {0, EAI_NONAME, "узел не найден"},
      {0, EAI_AGAIN, "узел не найден"},
      {EMFILE, EAI_SYSTEM, "Too many open files (errno " + std::to_string(EMFILE) + ")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TcpConnectFailure("10.0.0.7", 10001, c.error, c.resolveError),
              "Невозможно установить соединение с 10.0.0.7:10001: " + c.reason)
        << c.error << " " << c.resolveError;
  }
}

TEST(LinkMessages, ModemAnswerOnOneLineWithItsMeaning) {
  struct Case {
    std::string answer;
    std::string message;
  };
  const Case cases[] = {
      {"\r\nBUSY\r\n", "Модем ответил : BUSY (номер занят)"},
      {"\r\nNO CARRIER\r\n", "Модем ответил : NO CARRIER (связь не установлена)"},
      {"\r\nNO DIALTONE\r\n", "Модем ответил : NO DIALTONE (нет гудка в линии)"},
      {"NO ANSWER\r", "Модем ответил : NO ANSWER (номер не отвечает)"},
      // Several lines in one; an echo before the answer does not hide it.
      {"ATD777\r\r\nERROR\r\n", "Модем ответил : ATD777 ERROR (модем не принял команду)"},
      // Something unknown is shown as it came, without what a terminal or
      // a caption would act on.
      {"\r\n+CME ERROR: 30\r\n", "Модем ответил : +CME ERROR: 30"},
      {std::string("RING\x1b[2J\x07\xff\r\n", 13), "Модем ответил : RING[2J"},
      {"\r\n\r\n", "Модем ответил :"},
  };
  for (const Case& c : cases) {
    const std::string message = ModemAnswerMessage(c.answer);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(message.find_first_of("\r\n\x1b"), std::string::npos);
  }
}

}  // namespace
}  // namespace vudero
