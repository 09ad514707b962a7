// SPDX-License-Identifier: Apache-2.0
#pragma once
// The trace of every byte exchanged: created or truncated at start, "start"
// without a line end, then one line per byte sent or received and one
// summary line per reply read. Lines are gathered and written in pieces: at
// each summary line, when the line falls idle, whenever 64 KB are pending
// or half a second has passed since the last write, and at Flush, which the
// worker calls before it suspends. So the file is never far behind the
// line, even when the process is killed. The file is kept to a set size:
// when it outgrows it, it becomes "<name>.1" (replacing the one before) and
// a new file carries on, so a long cycle or a babbling line never fills the
// disk. The same bytes, grouped into frames, go to an observer (the traffic
// monitor) when one is attached.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "link/frame_observer.h"

namespace vudero {

struct TraceLimits {
  std::size_t fileBytes = std::size_t{32} * 1024 * 1024;  // each of the two files, give or take one write
  std::chrono::milliseconds flushEvery{500};
};

class TraceFile {
 public:
  // An empty path keeps no file (the frames still reach an observer).
  explicit TraceFile(const std::string& path, TraceLimits limits = {});
  ~TraceFile();  // writes what is pending
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Why the file could not be created; empty when it was.
  const std::string& OpenError() const { return openError_; }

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
  // Nothing is arriving for now: what is pending goes to disk.
  void Idle();
  void Flush();
  // The worker is done: the last reply goes to the observer, the lines to disk.
  void EndOperation();

  static std::string ByteLine(const char* prefix, std::uint8_t byte);
  static std::uint8_t InvertedSum(const std::uint8_t* bytes, std::size_t count);

 private:
  void AppendByteLine(std::string_view prefix, std::uint8_t byte);
  void FlushLocked();
  // Moves the full file to "<name>.1" and starts the next.
  void StartNextFile();

  const std::string path_;
  const TraceLimits limits_;
  std::string openError_;
  // A termination signal flushes from another thread.
  std::mutex mutex_;
  int fd_ = -1;
  std::size_t written_ = 0;  // bytes in the current file
  std::string pending_;
  std::int64_t lastWriteMs_ = 0;  // on a coarse clock: it is read for every line
  FrameGrouper frames_;
};

// Writes what every open trace holds, from any thread: for a process about
// to end on a signal.
void FlushOpenTraces();

}  // namespace vudero
