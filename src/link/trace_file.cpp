#include "link/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "link/byte_sum.h"

namespace vudero {
namespace {

constexpr std::size_t kWriteSize = 64 * 1024;
constexpr std::string_view kSentPrefix = " out        ";
constexpr std::string_view kReceivedPrefix = " i   ";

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

// What follows the prefix of a byte line: decimal, hh, and the character
// when the byte is above 32. Made once for all 256 values.
const std::array<std::string, 256>& ByteLineBodies() {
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

}  // namespace

TraceFile::TraceFile(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
  pending_.reserve(kWriteSize + 256);
  if (fd_ >= 0) WriteAll(fd_, "start", 5);
}

TraceFile::~TraceFile() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

std::string TraceFile::ByteLine(const char* prefix, std::uint8_t byte) {
  return prefix + ByteLineBodies()[byte];
}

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

void TraceFile::ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer,
                             std::size_t summed) {
  ReplySummary(count, limit, ByteSum(buffer, summed));
}

void TraceFile::ReplySummary(std::size_t count, std::size_t limit, std::uint8_t byteSum) {
  if (fd_ < 0) return;
  pending_ += std::to_string(count) + " " + std::to_string(limit) + " CSUM=" +
              Hex2(static_cast<std::uint8_t>(~byteSum)) + "\n";
  Flush();
}

void TraceFile::Flush() {
  if (fd_ >= 0 && !pending_.empty()) WriteAll(fd_, pending_.data(), pending_.size());
  pending_.clear();
}

void TraceFile::AppendByteLine(std::string_view prefix, std::uint8_t byte) {
  if (fd_ < 0) return;
  pending_ += prefix;
  pending_ += ByteLineBodies()[byte];
  pending_ += '\n';
  if (pending_.size() >= kWriteSize) Flush();
}

}  // namespace vudero
