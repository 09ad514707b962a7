#pragma once
// The trace of every byte exchanged: created or truncated at start, "start"
// without a line end, then one line per byte sent or received and one
// summary line per reply read. Lines are gathered and written in large
// pieces: at each summary line, whenever 64 KB are pending, and at Flush,
// which the worker calls before it suspends, so that the trace of a
// finished operation is complete on disk. The same bytes, grouped into
// frames, go to an observer (the traffic monitor) when one is attached.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/frame_observer.h"

namespace vudero {

class TraceFile {
 public:
  explicit TraceFile(const std::string& path);
  ~TraceFile();  // writes what is pending
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Frames go to `observer` too (none: nullptr), from the next byte on.
  void AttachObserver(FrameObserver* observer) { frames_.Attach(observer); }

  void Sent(std::uint8_t byte);
  // One frame sent: each byte traced, the frame observed whole.
  void SentFrame(const std::uint8_t* bytes, std::size_t count);
  void Received(std::uint8_t byte);
  // count + " " + limit + " CSUM=" + hh of the one's complement of the byte
  // sum of buffer[0, summed); summed is count unless count ran past the buffer.
  void ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer, std::size_t summed);
  // The same, given the byte sum of buffer[0, summed) modulo 256.
  void ReplySummary(std::size_t count, std::size_t limit, std::uint8_t byteSum);
  void Flush();
  // The worker is done: the last reply goes to the observer, the lines to disk.
  void EndOperation();

  static std::string ByteLine(const char* prefix, std::uint8_t byte);
  static std::uint8_t InvertedSum(const std::uint8_t* bytes, std::size_t count);

 private:
  void AppendByteLine(std::string_view prefix, std::uint8_t byte);

  int fd_ = -1;
  std::string pending_;
  FrameGrouper frames_;
};

}  // namespace vudero
