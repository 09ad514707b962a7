#include "link/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vudero {
namespace {

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::string Hex2(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

TraceFile::TraceFile(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
  if (fd_ >= 0) WriteAll(fd_, "start", 5);
}

TraceFile::~TraceFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string TraceFile::ByteLine(const char* prefix, std::uint8_t byte) {
  std::string line = prefix;
  line += std::to_string(byte) + "  " + Hex2(byte) + "  ";
  if (byte > 32) line += static_cast<char>(byte);
  return line;
}

std::uint8_t TraceFile::InvertedSum(const std::uint8_t* bytes, std::size_t count) {
  // The summaries of a long read cover the staging buffer from its start,
  // so this runs over megabytes: eight bytes at a time in 16-bit lanes,
  // folded before a lane can overflow (128 steps add at most 65280).
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFULL;
  constexpr std::size_t kStepsPerFold = 128;
  std::uint64_t total = 0;
  std::size_t i = 0;
  while (count - i >= 8) {
    const std::size_t end = i + 8 * std::min((count - i) / 8, kStepsPerFold);
    std::uint64_t lanes = 0;
    for (; i < end; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof word);
      lanes += (word & kLanes) + ((word >> 8) & kLanes);
    }
    for (int shift = 0; shift < 64; shift += 16) total += (lanes >> shift) & 0xFFFFU;
  }
  for (; i < count; ++i) total += bytes[i];
  return static_cast<std::uint8_t>(~total);
}

void TraceFile::Sent(std::uint8_t byte) { WriteLine(ByteLine(" out        ", byte)); }

void TraceFile::Received(std::uint8_t byte) { WriteLine(ByteLine(" i   ", byte)); }

void TraceFile::ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer,
                             std::size_t summed) {
  WriteLine(std::to_string(count) + " " + std::to_string(limit) + " CSUM=" +
            Hex2(InvertedSum(buffer, summed)));
}

void TraceFile::WriteLine(const std::string& line) {
  if (fd_ < 0) return;
  std::string withEnd = line;
  withEnd += '\n';
  WriteAll(fd_, withEnd.data(), withEnd.size());
}

}  // namespace vudero
