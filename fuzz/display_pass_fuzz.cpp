// SPDX-License-Identifier: Apache-2.0
// The display pass (with the archive decoding it runs) on arbitrary
// images: the configuration image, the indicator's block and the start of
// the archive store, in either mode.
// Input: byte 0 flags (bit 0 indicator mode, bits 1-3 system, bits 4-5
// energy unit, bit 6 cycle mode), then ConfigImage, IndicatorImage, then
// the archive store from its start.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "display/display_pass.h"
#include "model/device_images.h"

using namespace vudero;

namespace {

// Copies as much of the input as fits and returns what is left.
std::size_t Take(const std::uint8_t*& data, std::size_t& size, std::uint8_t* out, std::size_t room) {
  const std::size_t n = std::min(size, room);
  std::memcpy(out, data, n);
  data += n;
  size -= n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Large buffers: allocated once; each run clears what the last one wrote.
  static auto images = std::make_unique<DeviceImages>();
  static std::size_t storeWritten = 0;
  const std::uint8_t flags = data[0];
  ++data;
  --size;

  const bool indicator = flags & 1;
  std::vector<std::uint8_t>& store = indicator ? images->indicatorArchiveBuffer : images->heatArchiveStore;
  std::fill_n(images->heatArchiveStore.begin(), std::min(storeWritten, images->heatArchiveStore.size()), 0);
  std::fill_n(images->indicatorArchiveBuffer.begin(), storeWritten, 0);
  images->configImage.fill(0);
  images->indicatorImage.fill(0);
  Take(data, size, images->configImage.data(), images->configImage.size());
  Take(data, size, images->indicatorImage.data(), images->indicatorImage.size());
  storeWritten = Take(data, size, store.data(), store.size());
  images->indicatorMode = indicator ? 1 : 0;
  images->selectedSystem = (flags >> 1) & 7;

  DisplaySettings settings;
  settings.energyUnit = (flags >> 4) & 3;
  settings.networkAddress = indicator ? 65 : 1;
  DisplayInputs inputs;
  inputs.cyclicReading = flags & 0x40;
  // Its archive tables hold 12 MB of row values: one state for every run,
  // as the window keeps one from pass to pass.
  static DisplayState state = InitialDisplayState();
  RunDisplayPass(*images, settings, inputs, state);
  return 0;
}
