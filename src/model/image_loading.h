// SPDX-License-Identifier: Apache-2.0
#pragma once
// Turning raw device memory into the byte-reversed images, and telling the
// device kinds apart.

#include <cstdint>

#include "model/device_images.h"

namespace vudero {

// ConfigImage and ConfigBase := ReceiveArea[0..1121], reversed.
void LoadConfigFromReceive(DeviceImages& images);

// Indicator mode: ConfigImage := system slot s of IndicatorArchiveBuffer,
// reversed (ConfigBase kept); IndicatorImage and IndicatorBase := the
// indicator's own block, reversed. A system outside 0..7 changes nothing
// and returns false.
bool SelectSystem(DeviceImages& images, int system);

// 0 heat meter "ВРТ", 1 flowmeter variant Э (version 1.20), 2 variant П
// (version 3.20).
constexpr int KindCodeOf(std::uint16_t versionCode) {
  return (versionCode == 120 ? 1 : 0) + 2 * (versionCode == 320 ? 1 : 0);
}
int KindCode(const DeviceImages& images);

// The name the window gives a heat meter or flowmeter of this kind.
constexpr const char* KindName(int kindCode) {
  return kindCode == 1 ? "ПТК-21.21(Э)" : kindCode == 2 ? "ПТК-21.21(П)" : "ВРТ";
}

// Network addresses from 65 up belong to an indicator.
constexpr bool IsIndicatorAddress(int networkAddress) { return networkAddress >= 65; }

}  // namespace vudero
