// SPDX-License-Identifier: Apache-2.0
#pragma once
// Request and reply frames of the device protocol: a one-byte network
// address, a function code, big-endian 16-bit fields and a CRC-16 at the end,
// low byte first. The device-side builders serve the simulator and tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vudero {

inline constexpr std::uint8_t kFunctionRegisterRead = 0x03;
inline constexpr std::uint8_t kFunctionRecordRead = 0x41;
inline constexpr std::uint8_t kFunctionRegisterWrite = 0x10;
inline constexpr std::size_t kRequestSize = 8;
inline constexpr std::size_t kWriteReplySize = 8;
inline constexpr std::size_t kWriteHeaderSize = 7;  // address .. byte count
inline constexpr std::size_t kReplyOverhead = 5;    // address, function, count, CRC
// A Modbus exception reply: address, the request's function with this bit
// set, the exception code, CRC.
inline constexpr std::uint8_t kExceptionFlag = 0x80;
inline constexpr std::size_t kExceptionReplySize = 5;
// Whether a reply's function byte answers `function` with an exception.
constexpr bool IsExceptionReplyTo(std::uint8_t replyFunction, std::uint8_t function) {
  return replyFunction == (function | kExceptionFlag);
}
// What a read or a write reports when the device answered with an
// exception code.
std::string DeviceErrorMessage(std::uint8_t exceptionCode);
// A whole, sound reply from another device than the one asked.
std::string OtherAddressMessage(std::uint8_t replied, std::uint8_t asked);
// A whole, sound reply that answers another request (a late one).
inline constexpr const char* kOtherRequestMessage = "Пришёл ответ на другой запрос";

// Writes the CRC of bytes [0, count) at bytes count, count + 1, low byte first.
void AppendCrc(std::uint8_t* frame, std::size_t count);
// True when the last two bytes are the CRC of the ones before them.
bool HasValidCrc(const std::uint8_t* frame, std::size_t size);

// Function 0x03: word address startByte / 2, word count lengthBytes / 2.
std::array<std::uint8_t, 8> BuildRegisterReadRequest(std::uint8_t address, std::uint32_t startByte,
                                                     std::uint32_t lengthBytes);
// Function 0x41: the 24-bit record number goes middle, low, high byte.
std::array<std::uint8_t, 8> BuildRecordReadRequest(std::uint8_t address, std::uint32_t firstRecord,
                                                   std::uint8_t recordCount);
// Function 0x10 at an even device address; data in ascending device address.
// Byte 6 holds the low 8 bits of length, the word count is rounded up.
std::vector<std::uint8_t> BuildWriteFrame(std::uint8_t address, std::uint32_t deviceAddress, const std::uint8_t* data,
                                          std::size_t length);
// The frame for image bytes [off, off + length) of a byte-reversed image of
// imageSize bytes. A span at an odd device address takes in the byte below it
// (image byte off + length) so that the write starts on a word. Returns an
// empty frame for a span that is empty or not inside the image.
std::vector<std::uint8_t> BuildImageWriteFrame(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize,
                                               std::size_t off, std::size_t length);

// Device side: address, function, byte count, data as sent, CRC. The byte
// count is the low 8 bits of the decoded data length, which differs from
// wireLength for packed record data.
std::vector<std::uint8_t> BuildReadReply(std::uint8_t address, std::uint8_t function, const std::uint8_t* wireData,
                                         std::size_t wireLength, std::size_t decodedLength);
std::vector<std::uint8_t> BuildReadReply(std::uint8_t address, std::uint8_t function, const std::uint8_t* wireData,
                                         std::size_t wireLength);
// Device side: echo of address, function, word address and word count, CRC.
std::array<std::uint8_t, 8> BuildWriteReply(std::uint8_t address, std::uint16_t wordAddress, std::uint16_t wordCount);

}  // namespace vudero
