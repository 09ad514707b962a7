/*
 * Writes the interchange text files line by line: each WriteLine converts to Windows-1251, adds CR
 * LF and flushes at once, and the first failure's errno is kept so that Close and Failure can
 * report it after the last line.
 */
#include "reports/line_file.h"

#include <cerrno>
#include <cstring>

#include "reports/cp1251.h"

namespace vudero {

LineFile::LineFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) Fail();
}

// Only the first errno is recorded; later failures set nothing new.
void LineFile::Fail() {
  if (!failed_) error_ = errno;
  failed_ = true;
}

void LineFile::WriteLine(std::string_view utf8) {
  if (!file_) return;
  std::string bytes = Utf8ToCp1251(utf8);
  bytes += "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size() ||
      std::fflush(file_.get()) != 0)
    Fail();
}

bool LineFile::Close() {
  if (!file_) return false;
  // The pointer is released before fclose so that the deleter cannot close the same stream again.
  if (std::fclose(file_.release()) != 0) Fail();
  return !failed_;
}

std::string LineFile::Failure() const {
  if (!failed_) return {};
  return error_ != 0 ? std::strerror(error_) : "write failed";
}

}  // namespace vudero
