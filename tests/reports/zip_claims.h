// SPDX-License-Identifier: Apache-2.0
#pragma once
// Damaged zip packages for tests: the central directory of a real package
// edited so that one part claims a size it does not have.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vudero::testing {

namespace zip_detail {

inline std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

inline void SetLe(std::string& s, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

// Offset of the central directory header of `part`.
inline std::size_t CentralEntry(const std::string& zip, const std::string& part) {
  for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
    const std::size_t nameLength = Le(zip, at + 28, 2);
    if (zip.compare(at + 46, nameLength, part) == 0) return at;
  }
  throw std::runtime_error("no part " + part + " in the package");
}

}  // namespace zip_detail

// `part` claims `size` bytes in the package's directory.
inline std::string ClaimSize(std::string zip, const std::string& part, std::uint32_t size) {
  zip_detail::SetLe(zip, zip_detail::CentralEntry(zip, part) + 24, size, 4);
  return zip;
}

// The same through a zip64 extra field, for sizes past 4 GB.
inline std::string ClaimZip64Size(std::string zip, const std::string& part, std::uint64_t size) {
  using namespace zip_detail;
  const std::size_t at = CentralEntry(zip, part);
  const std::size_t nameLength = Le(zip, at + 28, 2);
  const std::size_t extraLength = Le(zip, at + 30, 2);
  SetLe(zip, at + 24, 0xFFFFFFFFu, 4);
  SetLe(zip, at + 30, extraLength + 12, 2);
  std::string extra(12, '\0');
  SetLe(extra, 0, 0x0001, 2);  // zip64 extended information
  SetLe(extra, 2, 8, 2);
  SetLe(extra, 4, size, 8);
  zip.insert(at + 46 + nameLength + extraLength, extra);
  const std::size_t end = zip.rfind("PK\x05\x06");
  SetLe(zip, end + 12, Le(zip, end + 12, 4) + 12, 4);  // the directory grew
  return zip;
}

}  // namespace vudero::testing
