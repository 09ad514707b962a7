// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device memory images and raw areas that the worker fills and the
// window decodes. Images are byte-reversed copies of device memory: image
// byte k holds device byte size - 1 - k, so big-endian device numbers read
// as little-endian straight out of the image.
//
// Header only and free of dependencies. The data module DataModule (TDT,
// workflow/data_module.h) owns the one instance and hands the worker only
// spans of it in the command record; the link never includes this header.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vudero {

inline constexpr std::size_t kConfigSize = 1122;                      // heat meter / flowmeter block
inline constexpr std::size_t kIndicatorSize = 2400;                   // indicator's own block
inline constexpr std::size_t kHeatArchiveSize = 0x40000;              // heat meter archive memory
inline constexpr std::size_t kReceiveAreaSize = 524288;               // ReadCurrent / ReadArchive destination
inline constexpr std::size_t kHeatArchiveOffset = 0x1000;             // archive bytes inside ReceiveArea
inline constexpr std::size_t kIndicatorArchiveBufferSize = 0x900000;  // 9 MB
inline constexpr std::size_t kIndicatorHeadSize = 0x8000;             // first 32 KB of indicator memory
inline constexpr std::size_t kIndicatorRecordsOffset = 0x10000;       // device record n at 0x10000 + 96 n
inline constexpr std::size_t kSystemSlotBase = 4096;                  // system s slot at 4096 + 2048 s
inline constexpr std::size_t kSystemSlotSize = 2048;
inline constexpr int kSystemCount = 8;
inline constexpr std::size_t kRecordSize = 96;

// The archive read plan chosen by the user; all fields signed 32-bit.
// Counts are indexed by ArchiveKind (0 hourly, 1 daily, 2 monthly, 3 events).
struct ArchiveSpanSettings {
  std::array<std::int32_t, 4> records{24, 0, 0, 0};
  std::array<std::int32_t, 6> systemOn{1, 0, 0, 0, 0, 0};
};

// Everything the data module (DataModule, TDT) holds about the device, in
// its declaration order. Allocated once and kept for the life of the process.
struct DeviceImages {
  std::array<std::uint8_t, kConfigSize> configImage{};        // ConfigImage
  std::array<std::uint8_t, kConfigSize> configBase{};         // ConfigBase
  std::array<std::uint8_t, kIndicatorSize> indicatorImage{};  // IndicatorImage
  std::array<std::uint8_t, kIndicatorSize> indicatorBase{};   // IndicatorBase
  ArchiveSpanSettings archiveSpan{};
  std::vector<std::uint8_t> heatArchiveStore = std::vector<std::uint8_t>(kHeatArchiveSize, 0);  // HeatArchiveStore
  std::atomic<std::uint8_t> progressValue{0};                                                   // ProgressValue
  std::vector<std::uint8_t> receiveArea = std::vector<std::uint8_t>(kReceiveAreaSize, 0);       // ReceiveArea
  std::int32_t selectedSystem = 0;                                                              // SelectedSystem
  std::atomic<std::uint8_t> indicatorMode{0};                                                   // IndicatorMode
  // Held with the images, not by a window, so that the reads, the files and
  // the display share one instance (vudero-cli has no window).
  std::vector<std::uint8_t> indicatorArchiveBuffer = std::vector<std::uint8_t>(kIndicatorArchiveBufferSize, 0);
};

}  // namespace vudero
