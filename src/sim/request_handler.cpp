// SPDX-License-Identifier: Apache-2.0
#include "sim/request_handler.h"

#include "sim/block_layout.h"
#include "sim/record_packer.h"
#include "sim/wire_frames.h"

namespace vudero::sim {

RequestHandler::RequestHandler(SimDevice& device, std::uint8_t address, std::mutex& deviceLock)
    : device_(device), address_(address), deviceLock_(deviceLock) {}

std::vector<std::vector<std::uint8_t>> RequestHandler::Feed(const std::uint8_t* bytes, std::size_t count) {
  scanner_.Append(bytes, count);
  std::vector<std::vector<std::uint8_t>> replies;
  while (auto frame = scanner_.Next())
    if (auto reply = Answer(*frame)) replies.push_back(std::move(*reply));
  return replies;
}

std::optional<std::vector<std::uint8_t>> RequestHandler::Answer(const std::vector<std::uint8_t>& frame) {
  if (frame.size() < kReadRequestLength || frame[0] != address_) return std::nullopt;
  std::lock_guard<std::mutex> lock(deviceLock_);
  switch (frame[1]) {
    case kReadRegisters:
      return AnswerRegisterRead(frame);
    case kReadRecords:
      return AnswerRecordRead(frame);
    case kWriteRegisters:
      return AnswerWrite(frame);
    default:
      return std::nullopt;
  }
}

std::vector<std::uint8_t> RequestHandler::AnswerRegisterRead(const std::vector<std::uint8_t>& f) {
  const std::uint32_t word = static_cast<std::uint32_t>(f[2] << 8 | f[3]);
  const std::size_t length = 2 * static_cast<std::size_t>(f[4] << 8 | f[5]);
  device_.Refresh();
  std::vector<std::uint8_t> data(length);
  device_.ReadRegisters(2 * word, length, data.data());
  return ReadReplyFrame(address_, kReadRegisters, data, data.size());
}

std::vector<std::uint8_t> RequestHandler::AnswerRecordRead(const std::vector<std::uint8_t>& f) {
  // The record number travels middle, low, high byte.
  const std::uint32_t first = static_cast<std::uint32_t>(f[2] << 8 | f[3] | f[4] << 16);
  const std::size_t count = f[5];
  device_.Refresh();
  std::vector<std::uint8_t> records(count * kArchiveRecordSize);
  device_.ReadRecords(first, count, records.data());
  return ReadReplyFrame(address_, kReadRecords, PackArchiveRecords(records), records.size());
}

std::vector<std::uint8_t> RequestHandler::AnswerWrite(const std::vector<std::uint8_t>& f) {
  const std::uint16_t word = static_cast<std::uint16_t>(f[2] << 8 | f[3]);
  // Byte 6 counts the data bytes, which may be odd; the word count is
  // rounded up and only echoed.
  device_.WriteRegisters(2u * word, f.data() + kWriteRequestHead, f[6]);
  ++writesServed_;
  return WriteReplyFrame(f);
}

}  // namespace vudero::sim
