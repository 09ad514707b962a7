// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who answers at an address: the few device words that name a device,
// read on their own (the address scan) and decoded as the full images are.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vudero {

// Device bytes [start, start + length) that hold the identity.
struct IdentitySpan {
  std::size_t start;
  std::size_t length;
};

// A heat meter or flowmeter: serial number, baud index and version code;
// an indicator (address 65 and up): its serial number.
IdentitySpan IdentitySpanAt(int networkAddress);

struct DeviceIdentity {
  std::string name;  // "ВРТ", "ПТК-21.21(Э)", "ПТК-21.21(П)" or "ВРТ-И", as the window names them
  int kindCode = 0;  // KindCodeOf the version; 0 for an indicator
  std::uint32_t serialNumber = 0;
  std::string software;  // version as the window shows it
};

// `bytes` holds IdentitySpanAt(networkAddress), ascending device address.
DeviceIdentity DecodeIdentity(int networkAddress, const std::vector<std::uint8_t>& bytes);

}  // namespace vudero
