// SPDX-License-Identifier: Apache-2.0
#include "sim/request_handler.h"

#include <algorithm>

#include "sim/block_layout.h"
#include "sim/record_packer.h"
#include "sim/wire_frames.h"

namespace vudero::sim {

// Turns the bytes a line delivers into reply frames for the stations registered on it. Feed
// appends to the scanner and passes each complete frame to Answer. Answer picks the station whose
// address matches the first byte, holds that station's mutex and dispatches on the function byte
// to one of three builders. Each builder reads its fields straight from the frame, calls the
// device and wraps the result with the wire_frames helpers. Frames shorter than a read request, or
// for an unknown address or function, get no reply at all rather than an exception frame.
RequestHandler::RequestHandler(SimDevice& device, std::uint8_t address, std::mutex& deviceLock) {
  AddStation(device, address, deviceLock);
}

void RequestHandler::AddStation(SimDevice& device, std::uint8_t address, std::mutex& deviceLock) {
  stations_.push_back({&device, address, &deviceLock});
}

std::vector<std::vector<std::uint8_t>> RequestHandler::Feed(const std::uint8_t* bytes, std::size_t count) {
  scanner_.Append(bytes, count);
  std::vector<std::vector<std::uint8_t>> replies;
  // Next is called until it yields nothing, so several requests arriving in one chunk each get
  // their own reply, in arrival order.
  while (auto frame = scanner_.Next())
    if (auto reply = Answer(*frame)) replies.push_back(std::move(*reply));
  return replies;
}

std::optional<std::vector<std::uint8_t>> RequestHandler::Answer(const std::vector<std::uint8_t>& frame) {
  // Eight bytes is the length of either read request; shorter frames are dropped before any of
  // bytes 0 to 5 are indexed.
  if (frame.size() < kReadRequestLength) return std::nullopt;
  // The first station with a matching address wins; AddStation keeps duplicates, so a later
  // station at the same address is never answered.
  const auto station = std::find_if(stations_.begin(), stations_.end(),
                                    [&](const Station& candidate) { return candidate.address == frame[0]; });
  if (station == stations_.end()) return std::nullopt;
  // The lock covers Refresh and the device call together, so a WithDevice caller never sees a
  // request half applied.
  std::lock_guard<std::mutex> lock(*station->lock);
  switch (frame[1]) {
    case kReadRegisters:
      return AnswerRegisterRead(*station->device, frame);
    case kReadRecords:
      return AnswerRecordRead(*station->device, frame);
    case kWriteRegisters:
      return AnswerWrite(*station->device, frame);
    default:
      return std::nullopt;
  }
}

std::vector<std::uint8_t> RequestHandler::AnswerRegisterRead(SimDevice& device, const std::vector<std::uint8_t>& f) {
  // The device addresses bytes, hence 2 * word; e.g. word 0x0010 and count 3 read 6 bytes starting
  // at byte 32.
  const std::uint32_t word = static_cast<std::uint32_t>(f[2] << 8 | f[3]);
  const std::size_t length = 2 * static_cast<std::size_t>(f[4] << 8 | f[5]);
  // Refresh comes first so the read reflects the device clock now.
  device.Refresh();
  std::vector<std::uint8_t> data(length);
  device.ReadRegisters(2 * word, length, data.data());
  return ReadReplyFrame(f[0], kReadRegisters, data, data.size());
}

std::vector<std::uint8_t> RequestHandler::AnswerRecordRead(SimDevice& device, const std::vector<std::uint8_t>& f) {
  // The record number travels middle, low, high byte.
  const std::uint32_t first = static_cast<std::uint32_t>(f[2] << 8 | f[3] | f[4] << 16);
  // With bytes 2 to 4 = 01 02 03 the record number above is 0x030102. The count is a single byte,
  // so one request asks for at most 255 records.
  const std::size_t count = f[5];
  device.Refresh();
  // The buffer holds whole records only, so PackArchiveRecords drops none of them.
  std::vector<std::uint8_t> records(count * kArchiveRecordSize);
  device.ReadRecords(first, count, records.data());
  // The length byte carries the unpacked size; the payload is the packed form.
  return ReadReplyFrame(f[0], kReadRecords, PackArchiveRecords(records), records.size());
}

std::vector<std::uint8_t> RequestHandler::AnswerWrite(SimDevice& device, const std::vector<std::uint8_t>& f) {
  const std::uint16_t word = static_cast<std::uint16_t>(f[2] << 8 | f[3]);
  // Byte 6 counts the data bytes, which may be odd; the word count is
  // rounded up and only echoed.
  device.WriteRegisters(2u * word, f.data() + kWriteRequestHead, f[6]);
  // Counted only after WriteRegisters returns, so a test that sees the count rise knows the device
  // took the write.
  ++writesServed_;
  return WriteReplyFrame(f);
}

}  // namespace vudero::sim
