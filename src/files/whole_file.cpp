// SPDX-License-Identifier: Apache-2.0
#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vudero {
namespace {

// Writing through a link reaches its target; replacing must too, or the
// link itself would be swapped for a plain file.
std::string ReplacedFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const auto target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

}  // namespace

WholeFileWriter::WholeFileWriter(const std::string& path) : target_(ReplacedFile(path)) {
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  for (int n = 0; fd_ < 0 && n < 100; ++n) {
    temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    Fail(error);
    return;
  }
  // The replacement keeps the permissions of the file it replaces.
  if (exists) ::fchmod(fd_, old.st_mode & 07777);
}

WholeFileWriter::~WholeFileWriter() { Discard(); }

void WholeFileWriter::Fail(int error) {
  if (failure_.empty()) failure_ = std::strerror(error);
}

void WholeFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WholeFileWriter::Write(std::string_view bytes) {
  if (!failure_.empty()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string WholeFileWriter::Commit() {
  if (failure_.empty()) {
    const int fd = fd_;
    fd_ = -1;
    // A network or quota file system may report a lost write only here.
    if (::close(fd) != 0) Fail(errno);
  }
  if (failure_.empty() && !temp_.empty()) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
      Fail(errno);
    else
      temp_.clear();
  }
  Discard();
  return failure_;
}

std::string WriteWholeFile(const std::string& path, std::string_view content) {
  WholeFileWriter file(path);
  file.Write(content);
  return file.Commit();
}

}  // namespace vudero
