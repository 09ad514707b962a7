// SPDX-License-Identifier: Apache-2.0
#include "fleet/stored_images.h"

#include <gtest/gtest.h>

#include "stored_fixture.h"

namespace vudero::fleet {
namespace {

using testing::CutIntoEntries;
using testing::MakeSimDataFile;
using testing::ScratchDir;

// Both vectors must hold at least at + size bytes. The caller's layout bounds are trusted for
// this.
bool SameBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t at,
               std::size_t size) {
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(at), a.begin() + static_cast<std::ptrdiff_t>(at + size),
                    b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The images hold another device first, as a poller's do from one meter
// to the next: nothing of it may show through.
TEST(StoredImagesTest, HeatMeterAndFlowmeterComeBackAsTheirDataFiles) {
  const auto dir = ScratchDir("vudero-stored-images-");
  // The images are filled from this indicator first, so anything not overwritten by the heat
  // rebuild would show.
  const auto indicator = MakeSimDataFile(sim::DeviceKind::Indicator, dir, 3);
  for (const sim::DeviceKind kind : {sim::DeviceKind::Heat, sim::DeviceKind::FlowE}) {
    const auto file = MakeSimDataFile(kind, dir, 5);
    const StoredMeter stored = CutIntoEntries(*file.images, 0);
    // More than 48 entries means real records are compared, not just an empty archive.
    ASSERT_GT(stored.entries.size(), 48u) << "the simulated archive should hold records";

    DeviceImages images;
    // The first rebuild leaves another device's state in the images, and the second must replace
    // all of it.
    ASSERT_TRUE(RebuildImages(CutIntoEntries(*indicator.images, 2), images));
    ASSERT_TRUE(RebuildImages(stored, images));
    EXPECT_EQ(images.indicatorMode.load(), 0);
    EXPECT_EQ(images.selectedSystem, 0);
    EXPECT_EQ(images.configImage, file.images->configImage);
    // configBase must also equal the stored configuration, not keep the earlier device's.
    EXPECT_EQ(images.configBase, file.images->configImage);
    // The whole archive memory is compared. This includes slots CutIntoEntries skipped as erased,
    // which must come back erased.
    EXPECT_TRUE(images.heatArchiveStore == file.images->heatArchiveStore) << "archive memory differs";
  }
}

TEST(StoredImagesTest, IndicatorSystemComesBackAsItsFlashFile) {
  const auto dir = ScratchDir("vudero-stored-images-");
  const auto heat = MakeSimDataFile(sim::DeviceKind::Heat, dir, 5);
  const auto file = MakeSimDataFile(sim::DeviceKind::Indicator, dir, 3);
  // Indicator system 2 uses layout index 1, and that is also the selectedSystem expected below.
  const StoredMeter stored = CutIntoEntries(*file.images, 2);
  ASSERT_GT(stored.entries.size(), 48u);

  DeviceImages images;
  // Loading the heat meter first means the indicator rebuild must replace the heat state and mode.
  ASSERT_TRUE(RebuildImages(CutIntoEntries(*heat.images, 0), images));
  ASSERT_TRUE(RebuildImages(stored, images));
  EXPECT_EQ(images.indicatorMode.load(), 1);
  EXPECT_EQ(images.selectedSystem, 1);
  const auto& rebuilt = images.indicatorArchiveBuffer;
  const auto& original = file.images->indicatorArchiveBuffer;
  // The head and each ring of system 2 are compared separately, because the gaps between them are
  // not stored.
  EXPECT_TRUE(SameBytes(rebuilt, original, 0, kIndicatorHeadSize)) << "head differs";
  const ArchiveLayout layout = ArchiveLayoutOf(true, 1);
  for (int kind = 0; kind < kEntryKinds; ++kind)
    EXPECT_TRUE(SameBytes(rebuilt, original, layout.starts[kind], layout.sizes[kind])) << "ring " << kind;
  // Another system's rings were never stored, so they read as never read.
  const ArchiveLayout other = ArchiveLayoutOf(true, 0);
  // System 1 was never stored, so its first ring must be all zero, which is the indicator's
  // never-read value.
  EXPECT_TRUE(std::all_of(rebuilt.begin() + static_cast<std::ptrdiff_t>(other.starts[0]),
                          rebuilt.begin() + static_cast<std::ptrdiff_t>(other.starts[0] + other.sizes[0]),
                          [](std::uint8_t b) { return b == 0; }));
}

// A stored state that does not fit is refused before any image changes.
TEST(StoredImagesTest, WhatDoesNotFitIsRefusedAndTheImagesStay) {
  // A head of exactly kConfigSize is valid, so removing one byte makes it short.
  StoredMeter heat;
  heat.meter.system = 0;
  heat.head.assign(kConfigSize, 0x11);
  StoredMeter indicator;
  indicator.meter.system = 1;
  indicator.head.assign(kIndicatorHeadSize, 0x22);
  // The helper makes an entry with `size` bytes of 0x33 at `position`, with the default kind.
  const auto entry = [](std::int64_t position, std::size_t size) {
    ArchiveEntry e;
    e.position = position;
    e.bytes.assign(size, 0x33);
    return e;
  };
  struct Case {
    const char* what;
    StoredMeter meter;
  };
  std::vector<Case> cases;
  cases.push_back({"short configuration", heat});
  cases.back().meter.head.pop_back();
  cases.push_back({"entry past the archive", heat});
  // This entry starts 95 bytes before the end with 96 bytes, so it overruns by exactly one.
  cases.back().meter.entries = {entry(kHeatArchiveSize - 95, 96)};
  cases.push_back({"negative position", heat});
  // A negative position is refused even though 16 bytes would fit.
  cases.back().meter.entries = {entry(-16, 16)};
  cases.push_back({"indicator head over 32 KB", indicator});
  cases.back().meter.head.push_back(0);
  cases.push_back({"indicator without head", indicator});
  cases.back().meter.head.clear();
  cases.push_back({"entry past the indicator's memory", indicator});
  // Indicator positions count from kIndicatorRecordsOffset, so this 96-byte entry ends one byte
  // past the buffer.
  cases.back().meter.entries = {entry(kIndicatorArchiveBufferSize - kIndicatorRecordsOffset - 95, 96)};
  cases.push_back({"system out of range", indicator});
  // kSystemCount + 1 lies past the last system.
  cases.back().meter.meter.system = kSystemCount + 1;

  for (const Case& c : cases) {
    DeviceImages images;
    // Each image gets a 0x5A sentinel, so any write made before the refusal would show at index 0.
    images.configImage.fill(0x5A);
    images.indicatorArchiveBuffer[0] = 0x5A;
    images.heatArchiveStore[0] = 0x5A;
    EXPECT_FALSE(RebuildImages(c.meter, images)) << c.what;
    EXPECT_EQ(images.configImage[0], 0x5A) << c.what;
    EXPECT_EQ(images.indicatorArchiveBuffer[0], 0x5A) << c.what;
    EXPECT_EQ(images.heatArchiveStore[0], 0x5A) << c.what;
  }
  // The last slots still fit.
  heat.entries = {entry(kHeatArchiveSize - 16, 16)};
  DeviceImages images;
  EXPECT_TRUE(RebuildImages(heat, images));
  EXPECT_EQ(images.heatArchiveStore.back(), 0x33);
}

}  // namespace
}  // namespace vudero::fleet
