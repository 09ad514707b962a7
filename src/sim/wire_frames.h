// SPDX-License-Identifier: Apache-2.0
#pragma once
// The frames a device hears and sends: a one-byte network address, the
// function, big-endian words, the CRC last. Requests are parsed where they
// are answered (request_handler.cpp); this builds the replies.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vudero::sim {

// The functions a device answers.
inline constexpr std::uint8_t kReadRegisters = 0x03;
inline constexpr std::uint8_t kReadRecords = 0x41;
inline constexpr std::uint8_t kWriteRegisters = 0x10;
// Set in the function byte of a refusal.
inline constexpr std::uint8_t kExceptionBit = 0x80;

inline constexpr std::size_t kReadRequestLength = 8;  // both reads
// A write request up to its data: address, function, word, word count and
// the count of data bytes that follow.
inline constexpr std::size_t kWriteRequestHead = 7;
inline constexpr std::size_t kFrameCrcLength = 2;

// A read's reply: address, function, the low byte of the data length once
// decoded (packed records travel shorter), the data as sent, CRC.
std::vector<std::uint8_t> ReadReplyFrame(std::uint8_t address, std::uint8_t function,
                                         std::span<const std::uint8_t> wireData, std::size_t decodedLength);
// A write's reply: the request's address, function, word and word count
// echoed, CRC.
std::vector<std::uint8_t> WriteReplyFrame(std::span<const std::uint8_t> request);
// A refusal: address, the function with the exception bit, the code, CRC.
std::vector<std::uint8_t> ExceptionReplyFrame(std::uint8_t address, std::uint8_t function, std::uint8_t code);

}  // namespace vudero::sim
