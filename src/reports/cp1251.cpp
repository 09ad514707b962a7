// SPDX-License-Identifier: Apache-2.0
#include "reports/cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace vudero {
namespace {

class Converter {
 public:
  Converter() : cd_(iconv_open("WINDOWS-1251", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no WINDOWS-1251");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    std::string out;
    out.reserve(in.size());
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[256];
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one whole UTF-8 sequence.
      out += '?';
      std::size_t skip = 1;
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      src += skip;
      srcLeft -= skip;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  // One descriptor per thread: the export runs on the UI thread, tests may not.
  thread_local Converter converter;
  return converter.Convert(utf8);
}

}  // namespace vudero
