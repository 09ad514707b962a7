#pragma once
// The trace of every byte exchanged: created or truncated at start, "start"
// without a line end, then one line per byte sent or received and one
// summary line per reply read. Lines are gathered and written in large
// pieces: at each summary line, whenever 64 KB are pending, and at Flush,
// which the worker calls before it suspends, so that the trace of a
// finished operation is complete on disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vudero {

class TraceFile {
 public:
  explicit TraceFile(const std::string& path);
  ~TraceFile();  // writes what is pending
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void Sent(std::uint8_t byte);
  void Received(std::uint8_t byte);
  // count + " " + limit + " CSUM=" + hh of the one's complement of the byte
  // sum of buffer[0, summed); summed is count unless count ran past the buffer.
  void ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer, std::size_t summed);
  // The same, given the byte sum of buffer[0, summed) modulo 256.
  void ReplySummary(std::size_t count, std::size_t limit, std::uint8_t byteSum);
  void Flush();

  static std::string ByteLine(const char* prefix, std::uint8_t byte);
  static std::uint8_t InvertedSum(const std::uint8_t* bytes, std::size_t count);

 private:
  void AppendByteLine(std::string_view prefix, std::uint8_t byte);

  int fd_ = -1;
  std::string pending_;
};

}  // namespace vudero
