// SPDX-License-Identifier: Apache-2.0
#include "link/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/byte_sum.h"

namespace vudero {
namespace {

// Pending lines go to disk once they reach this size; the buffer reserves 256 bytes more, so that
// the line which crosses it fits without growing the string.
constexpr std::size_t kWriteSize = std::size_t{64} * 1024;
constexpr std::string_view kSentPrefix = " out        ";
constexpr std::string_view kReceivedPrefix = " i   ";

// Loops over partial writes and retries a write cut short by a signal. On any other error, or a
// write of zero bytes, it stops silently and the rest of the text is lost.
void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Truncates any earlier trace at this path; O_CLOEXEC keeps the descriptor out of programs this
// process starts.
int OpenTruncated(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Only a plain file fills a disk; a trace sent to a device, a pipe or a
// terminal is never moved aside (renaming /dev/null would take it from
// every program on the machine).
bool IsRegularFile(int fd) {
  struct stat info {};
  return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// The clock is monotonic, so changing the wall clock never makes a flush come early or late. For
// example, 2 s and 345678901 ns gives 2345 ms.
std::int64_t CoarseNowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::string Hex2(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// What follows the prefix of a byte line: decimal, hh, and the character
// when the byte is above 32. Made once for all 256 values.
const std::array<std::string, 256>& ByteLineBodies() {
  // Built on first use; a function-local static is initialised once, even with several threads.
  // For example, 65 gives "65  41  A", and 32 gives "32  20  " with no character.
  static const std::array<std::string, 256> bodies = [] {
    std::array<std::string, 256> made;
    for (unsigned value = 0; value < 256; ++value) {
      const auto byte = static_cast<std::uint8_t>(value);
      made[value] = std::to_string(value) + "  " + Hex2(byte) + "  ";
      if (byte > 32) made[value] += static_cast<char>(byte);
    }
    return made;
  }();
  return bodies;
}

// The traces open in this process, for FlushOpenTraces.
std::mutex& OpenTracesLock() {
  static std::mutex lock;
  return lock;
}
std::vector<TraceFile*>& OpenTraces() {
  static std::vector<TraceFile*> traces;
  return traces;
}

}  // namespace

// errno must be read right after the failed open, before another call changes it. "start" is
// written at once, outside pending_, so written_ counts its 5 bytes. A trace with no file is still
// registered; its Flush only clears pending lines.
TraceFile::TraceFile(const std::string& path, TraceLimits limits)
    : path_(path), limits_(limits), fd_(path.empty() ? -1 : OpenTruncated(path)), lastWriteMs_(CoarseNowMs()) {
  // No path: no trace, and nothing wrong with that.
  if (fd_ < 0 && !path.empty()) openError_ = std::strerror(errno);
  pending_.reserve(kWriteSize + 256);
  if (fd_ >= 0) {
    WriteAll(fd_, "start", 5);
    written_ = 5;
  }
  std::lock_guard lock(OpenTracesLock());
  OpenTraces().push_back(this);
}

// Leaves the registry under its lock first, so a FlushOpenTraces still running on the signal
// thread finishes before this object goes away.
TraceFile::~TraceFile() {
  {
    std::lock_guard lock(OpenTracesLock());
    auto& traces = OpenTraces();
    traces.erase(std::remove(traces.begin(), traces.end(), this), traces.end());
  }
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

// Holds the registry lock across every flush, so no trace can be destroyed halfway. Locks are
// taken registry first, then each trace's own mutex.
void FlushOpenTraces() {
  std::lock_guard lock(OpenTracesLock());
  for (TraceFile* trace : OpenTraces()) trace->Flush();
}

std::string TraceFile::ByteLine(const char* prefix, std::uint8_t byte) { return prefix + ByteLineBodies()[byte]; }

// For example, a byte sum of 0x12 gives 0xED.
std::uint8_t TraceFile::InvertedSum(const std::uint8_t* bytes, std::size_t count) {
  return static_cast<std::uint8_t>(~ByteSum(bytes, count));
}

void TraceFile::Sent(std::uint8_t byte) { AppendByteLine(kSentPrefix, byte); }

void TraceFile::SentFrame(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Sent(bytes[i]);
  frames_.Sent(bytes, count);
}

void TraceFile::Received(std::uint8_t byte) {
  AppendByteLine(kReceivedPrefix, byte);
  frames_.Received(byte);
}

void TraceFile::EndOperation() {
  frames_.EndOfReply();
  Flush();
}

void TraceFile::ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer, std::size_t summed) {
  ReplySummary(count, limit, ByteSum(buffer, summed));
}

// For example, count 10, limit 20 and byte sum 0x12 give "10 20 CSUM=ED". The line goes to disk at
// once.
void TraceFile::ReplySummary(std::size_t count, std::size_t limit, std::uint8_t byteSum) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  pending_ +=
      std::to_string(count) + " " + std::to_string(limit) + " CSUM=" + Hex2(static_cast<std::uint8_t>(~byteSum)) + "\n";
  FlushLocked();
}

void TraceFile::Idle() {
  std::lock_guard lock(mutex_);
  if (!pending_.empty()) FlushLocked();
}

void TraceFile::Flush() {
  std::lock_guard lock(mutex_);
  FlushLocked();
}

// The caller holds mutex_. pending_ is cleared even without a file, so lines never pile up.
// Rotation is checked only after a write, so a file can pass fileBytes by up to one write. Without
// a plain file, written_ restarts at 0 so the check is not repeated on every write.
void TraceFile::FlushLocked() {
  if (fd_ >= 0 && !pending_.empty()) {
    WriteAll(fd_, pending_.data(), pending_.size());
    written_ += pending_.size();
    lastWriteMs_ = CoarseNowMs();
    if (written_ >= limits_.fileBytes) {
      if (IsRegularFile(fd_))
        StartNextFile();
      else
        written_ = 0;
    }
  }
  pending_.clear();
}

// std::rename replaces an existing "<name>.1". If the reopen fails, fd_ becomes -1 and later lines
// are dropped.
void TraceFile::StartNextFile() {
  ::close(fd_);
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  fd_ = OpenTruncated(path_);
  written_ = 0;
}

// The age test runs only when a line is appended; a line that has gone quiet reaches disk through
// Idle or Flush.
void TraceFile::AppendByteLine(std::string_view prefix, std::uint8_t byte) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  pending_ += prefix;
  pending_ += ByteLineBodies()[byte];
  pending_ += '\n';
  if (pending_.size() >= kWriteSize || CoarseNowMs() - lastWriteMs_ >= limits_.flushEvery.count()) FlushLocked();
}

}  // namespace vudero
