#pragma once
// The trace of every byte exchanged: created or truncated at start, "start"
// without a line end, then one line per byte sent or received and one
// summary line per reply read, each flushed at once.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vudero {

class TraceFile {
 public:
  explicit TraceFile(const std::string& path);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void Sent(std::uint8_t byte);
  void Received(std::uint8_t byte);
  // count + " " + limit + " CSUM=" + hh of the one's complement of the byte
  // sum of buffer[0, summed); summed is count unless count ran past the buffer.
  void ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer, std::size_t summed);

  static std::string ByteLine(const char* prefix, std::uint8_t byte);
  static std::uint8_t InvertedSum(const std::uint8_t* bytes, std::size_t count);

 private:
  // One write(2) per line: the line is on disk even if the process dies.
  void WriteLine(const std::string& line);
  int fd_ = -1;
};

}  // namespace vudero
