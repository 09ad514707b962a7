// SPDX-License-Identifier: Apache-2.0
#include "model/image_loading.h"

#include <algorithm>

#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

// dst[k] = src[n - 1 - k] for k = 0..n-1.
template <typename Dst>
void CopyReversed(const std::uint8_t* src, Dst& dst) {
  // Copies exactly dst.size() bytes from src in reverse order, so src must hold at least that
  // many; device byte A lands at image index size - 1 - A.
  std::reverse_copy(src, src + dst.size(), dst.begin());
}

}  // namespace

// ConfigBase is set from the freshly reversed image, so it is the reference that a configuration
// write later restores the command fields from.
void LoadConfigFromReceive(DeviceImages& images) {
  CopyReversed(images.receiveArea.data(), images.configImage);
  images.configBase = images.configImage;
}

bool SelectSystem(DeviceImages& images, int system) {
  // The range is checked before anything is touched, so a false return leaves every image and
  // selectedSystem as they were.
  if (system < 0 || system >= kSystemCount) return false;
  images.selectedSystem = system;
  const std::uint8_t* buffer = images.indicatorArchiveBuffer.data();
  // System s starts kSystemSlotSize * s bytes past kSystemSlotBase; ConfigBase is left as it was.
  CopyReversed(buffer + kSystemSlotBase + kSystemSlotSize * static_cast<std::size_t>(system), images.configImage);
  CopyReversed(buffer, images.indicatorImage);
  images.indicatorBase = images.indicatorImage;
  return true;
}

int KindCode(const DeviceImages& images) {
  return KindCodeOf(ImageU16(images.configImage.data(), kConfigSize, addr::VersionCode));
}

}  // namespace vudero
