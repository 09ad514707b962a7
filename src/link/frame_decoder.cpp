// SPDX-License-Identifier: Apache-2.0
#include "link/frame_decoder.h"

#include <cstdio>

#include "link/frames.h"

namespace vudero {
namespace {

constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kReadReplyHeader = 3;  // address, function, byte count

std::string Hex16(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
  return text;
}

std::string Hex8(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
  return text;
}

// Reads a big-endian 16-bit field from b[at] and b[at + 1]. The callers check the frame's size
// before they use it.
unsigned Be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<unsigned>(b[at] << 8 | b[at + 1]);
}

// Modem commands and answers are printable text with line ends.
bool IsText(const std::vector<std::uint8_t>& bytes) {
  // Only CR, LF and bytes 0x20..0x7E count as text. A protocol frame that starts with address byte
  // 0x01 therefore fails here and is decoded as binary.
  for (std::uint8_t b : bytes)
    if (b != '\r' && b != '\n' && (b < 0x20 || b > 0x7E)) return false;
  return true;
}

std::string Printable(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b == '\r')
      text += "\\r";
    else if (b == '\n')
      text += "\\n";
    else
      text += static_cast<char>(b);
  }
  return text;
}

std::string Request(const std::vector<std::uint8_t>& b) {
  // DescribeFrame has already ensured at least four bytes, so b[1] is always inside the frame.
  const std::uint8_t function = b[1];
  if (function == kFunctionRegisterRead && b.size() == kRequestSize)
    return "чтение регистров с " + Hex16(Be16(b, 2)) + ", " + std::to_string(Be16(b, 4)) + " слов";
  if (function == kFunctionRecordRead && b.size() == kRequestSize) {
    // The record number travels middle, low, high byte.
    const unsigned record = static_cast<unsigned>(b[4] << 16 | b[2] << 8 | b[3]);
    return "чтение записей с " + std::to_string(record) + ", " + std::to_string(b[5]) + " записей";
  }
  if (function == kFunctionRegisterWrite && b.size() > kWriteHeaderSize)
    return "запись регистров с " + Hex16(Be16(b, 2)) + ", " + std::to_string(Be16(b, 4)) + " слов, " +
           std::to_string(b[6]) + " байт данных";
  return "запрос";
}

std::string Reply(const std::vector<std::uint8_t>& b) {
  const std::uint8_t function = b[1];
  if (function == kFunctionRegisterWrite && b.size() == kWriteReplySize)
    return "ответ на запись с " + Hex16(Be16(b, 2)) + ", " + std::to_string(Be16(b, 4)) + " слов";
  // The data length shown is derived from the size and set beside the byte-count field b[2], so a
  // mismatch is visible. For example, a 9-byte reply shows 4 data bytes.
  if (b.size() >= kReadReplyHeader + kCrcSize)
    return "ответ, счётчик байт " + std::to_string(b[2]) + ", данных " +
           std::to_string(b.size() - kReadReplyHeader - kCrcSize) + " байт";
  return "ответ";
}

}  // namespace

FrameMeaning DescribeFrame(FrameDirection direction, const std::vector<std::uint8_t>& bytes) {
  FrameMeaning m;
  // The text test comes first so that modem answers get no CRC check. An empty frame skips it and
  // is reported as a fragment of 0 bytes.
  if (!bytes.empty() && IsText(bytes)) {
    m.text = "текст \"" + Printable(bytes) + "\"";
    return m;
  }
  // Address, function and two CRC bytes need four bytes, so anything shorter keeps check at
  // NotChecked.
  if (bytes.size() < 4) {
    m.text = "обрывок, " + std::to_string(bytes.size()) + " байт";
    return m;
  }
  m.check = HasValidCrc(bytes.data(), bytes.size()) ? FrameCheck::Good : FrameCheck::BadCrc;
  m.text = "адрес " + std::to_string(bytes[0]) + ", функция " + Hex8(bytes[1]) + ": ";
  // A frame is treated as an exception only when it is received, has the flag set and has exactly
  // the exception size. Any other flagged frame is described as an ordinary reply.
  if (direction == FrameDirection::Received && (bytes[1] & kExceptionFlag) != 0 &&
      bytes.size() == kExceptionReplySize) {
    m.exception = true;
    m.text += "исключение, код " + std::to_string(bytes[2]);
  } else {
    m.text += direction == FrameDirection::Sent ? Request(bytes) : Reply(bytes);
  }
  m.text += m.check == FrameCheck::Good ? ", CRC верна" : ", CRC НЕВЕРНА";
  return m;
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes, std::size_t limit) {
  static const char kDigits[] = "0123456789ABCDEF";
  // With the default SIZE_MAX limit every byte is shown. The reserve allows three characters per
  // byte plus the length suffix.
  const std::size_t shown = bytes.size() < limit ? bytes.size() : limit;
  std::string text;
  text.reserve(shown * 3 + 24);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  if (shown < bytes.size()) text += " … (" + std::to_string(bytes.size()) + " байт)";
  return text;
}

}  // namespace vudero
