// SPDX-License-Identifier: Apache-2.0
#include "workbook/xml_text.h"

#include <cstdint>

namespace vudero::workbook {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The code point of the well-formed UTF-8 sequence at the start of `s`
// and its length; length 0 when the bytes there are not one.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeOne(std::string_view s) {
  // Bytes are read as unsigned so that the comparisons with 0x80 and the masks work for high
  // bytes.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(0);
  // One byte below 0x80 is plain ASCII; the caller only passes non-empty text.
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  // The lead byte fixes the length and the payload bits; a continuation byte (10xxxxxx) or a byte
  // from 0xF8 up cannot lead and is rejected.
  if ((lead & 0xE0) == 0xC0)
    length = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    length = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    length = 4, code = lead & 0x07, least = 0x10000;
  else
    return {};
  // A sequence cut off at the end of the text is not well formed.
  if (s.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // `least` rejects overlong forms: C0 80 decodes to 0, below 0x80; values above U+10FFFF and
  // surrogates are rejected too.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

bool XmlCharacter(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  // Other code points above 0x1F are kept, including noncharacters such as U+FDD0 that XML 1.0
  // allows.
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string XmlSafeText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Decoded d = DecodeOne(utf8);
    // Only one byte is replaced before decoding resumes, so in "A\xC3(" the C3 becomes U+FFFD and
    // "(" is kept as ASCII.
    if (d.length == 0) {
      out += kReplacement;
      utf8.remove_prefix(1);
      continue;
    }
    // The original bytes are copied, not re-encoded, so valid text comes back unchanged.
    if (XmlCharacter(d.code)) out.append(utf8.substr(0, d.length));
    utf8.remove_prefix(d.length);
  }
  return out;
}

}  // namespace vudero::workbook
