// SPDX-License-Identifier: Apache-2.0
#include "link/frames.h"

#include "bytes/byte_order.h"
#include "link/crc16.h"

namespace vudero {

// The buffer must have room for count + 2 bytes. Each builder below calls this last, after every
// field is set, because the CRC covers all the bytes before it.
void AppendCrc(std::uint8_t* frame, std::size_t count) { SetLeU16(frame + count, Crc16(frame, count)); }

bool HasValidCrc(const std::uint8_t* frame, std::size_t size) {
  // Fewer than two bytes cannot hold a CRC, and without this check size - 2 would wrap around as a
  // size_t.
  if (size < 2) return false;
  return Crc16(frame, size - 2) == LeU16(frame + size - 2);
}

std::array<std::uint8_t, 8> BuildRegisterReadRequest(std::uint8_t address, std::uint32_t startByte,
                                                     std::uint32_t lengthBytes) {
  std::array<std::uint8_t, 8> frame{address, kFunctionRegisterRead};
  // Byte values are halved to words. For example, startByte 6 and lengthBytes 10 give word address
  // 3 and word count 5.
  SetBeU16(&frame[2], static_cast<std::uint16_t>(startByte / 2));
  SetBeU16(&frame[4], static_cast<std::uint16_t>(lengthBytes / 2));
  AppendCrc(frame.data(), 6);
  return frame;
}

std::array<std::uint8_t, 8> BuildRecordReadRequest(std::uint8_t address, std::uint32_t firstRecord,
                                                   std::uint8_t recordCount) {
  // The brace initialiser zeroes bytes 2..7. The fields and the CRC then overwrite all of them.
  std::array<std::uint8_t, 8> frame{address, kFunctionRecordRead};
  // The low 16 bits of the first record big-endian, then its high byte.
  SetBeU16(&frame[2], static_cast<std::uint16_t>(firstRecord));
  // For firstRecord 0x012345, bytes 2 and 3 become 0x23 and 0x45, and byte 4 becomes 0x01.
  frame[4] = static_cast<std::uint8_t>(firstRecord >> 16);
  frame[5] = recordCount;
  AppendCrc(frame.data(), 6);
  return frame;
}

std::vector<std::uint8_t> BuildWriteFrame(std::uint8_t address, std::uint32_t deviceAddress, const std::uint8_t* data,
                                          std::size_t length) {
  // The frame is the 7 header bytes, then the data, then 2 CRC bytes.
  std::vector<std::uint8_t> frame(kWriteHeaderSize + length + 2);
  frame[0] = address;
  frame[1] = kFunctionRegisterWrite;
  SetBeU16(&frame[2], static_cast<std::uint16_t>(deviceAddress / 2));
  // For length 5 this gives (5 + 1) / 2 = 3 words, while byte 6 still announces 5 bytes.
  SetBeU16(&frame[4], static_cast<std::uint16_t>((length + length % 2) / 2));
  frame[6] = static_cast<std::uint8_t>(length);
  for (std::size_t i = 0; i < length; ++i) frame[kWriteHeaderSize + i] = data[i];
  AppendCrc(frame.data(), kWriteHeaderSize + length);
  return frame;
}

std::vector<std::uint8_t> BuildImageWriteFrame(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize,
                                               std::size_t off, std::size_t length) {
  // Checking length against imageSize - off, after off < imageSize is known, avoids the overflow
  // that off + length could cause.
  if (length == 0 || off >= imageSize || length > imageSize - off) return {};
  // Device addresses run opposite to image offsets: image byte k sits at device address imageSize
  // - 1 - k. Example: imageSize 10, off 2, length 3 gives address 5, which is odd. It then becomes
  // address 4 with 4 bytes, image[5] down to image[2].
  std::size_t deviceAddress = imageSize - off - length;
  if (deviceAddress % 2 != 0) {
    // The byte at the even address below is image byte off + length; it
    // exists because deviceAddress >= 1.
    --deviceAddress;
    ++length;
  }
  std::vector<std::uint8_t> data(length);
  // The span is reversed so that the data comes in ascending device address.
  for (std::size_t i = 0; i < length; ++i) data[i] = image[off + length - 1 - i];
  return BuildWriteFrame(address, static_cast<std::uint32_t>(deviceAddress), data.data(), length);
}

std::vector<std::uint8_t> BuildReadReply(std::uint8_t address, std::uint8_t function, const std::uint8_t* wireData,
                                         std::size_t wireLength, std::size_t decodedLength) {
  // kReplyOverhead covers the address, function and count bytes before the data, plus the two CRC
  // bytes after it.
  std::vector<std::uint8_t> frame(wireLength + kReplyOverhead);
  frame[0] = address;
  frame[1] = function;
  frame[2] = static_cast<std::uint8_t>(decodedLength);
  for (std::size_t i = 0; i < wireLength; ++i) frame[3 + i] = wireData[i];
  // The CRC covers the address, function, count and data, and lands right after the data.
  AppendCrc(frame.data(), 3 + wireLength);
  return frame;
}

std::vector<std::uint8_t> BuildReadReply(std::uint8_t address, std::uint8_t function, const std::uint8_t* wireData,
                                         std::size_t wireLength) {
  // For plain data, the decoded length equals the bytes on the wire.
  return BuildReadReply(address, function, wireData, wireLength, wireLength);
}

std::array<std::uint8_t, 8> BuildWriteReply(std::uint8_t address, std::uint16_t wordAddress, std::uint16_t wordCount) {
  std::array<std::uint8_t, 8> frame{address, kFunctionRegisterWrite};
  SetBeU16(&frame[2], wordAddress);
  SetBeU16(&frame[4], wordCount);
  AppendCrc(frame.data(), 6);
  return frame;
}

std::string DeviceErrorMessage(std::uint8_t exceptionCode) {
  return "Прибор ответил кодом ошибки " + std::to_string(exceptionCode);
}

std::string OtherAddressMessage(std::uint8_t replied, std::uint8_t asked) {
  return "Ответ с адреса " + std::to_string(replied) + " вместо " + std::to_string(asked);
}

}  // namespace vudero
