// SPDX-License-Identifier: Apache-2.0
// What the simulated devices hold: identity, clock, archives that agree with
// their write counts, events of every kind, the indicator's slots and rings.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "sim/block_layout.h"
#include "sim/heat_device.h"
#include "sim/indicator_device.h"
#include "sim/installation.h"
#include "sim_test_support.h"

namespace vudero::sim {
namespace {

using testing::DeviceUnderTest;

// One device kind with the version code, scheme code and channel mask that its block should
// report.
struct IdentityCase {
  DeviceKind kind;
  std::uint16_t version;
  int scheme;
  std::uint16_t mask;
};

class DeviceIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(DeviceIdentity, BlockNamesTheDeviceAndItsChannels) {
  const IdentityCase c = GetParam();
  // The second argument is the seed (see SeedMakesItReproducible), and the last is the network
  // address read back as 17 below.
  DeviceUnderTest d(c.kind, 3, 1, 17);
  EXPECT_EQ(d.Be(addr::VersionCode, 2), c.version);
  EXPECT_EQ(d.Be(addr::NetworkAddress, 1), 17u);
  EXPECT_EQ(d.Be(addr::SchemeCode, 2), static_cast<std::uint32_t>(c.scheme));
  EXPECT_EQ(d.Be(addr::ChannelMask, 2), c.mask);
  // The set-up bytes follow the channels the way the program writes them.
  const struct {
    int address;
    std::uint16_t bit;
    std::uint32_t on;
  } samples[] = {{addr::SampleG1, channel::G1, 16}, {addr::SampleT1, channel::T1, 16},
                 {addr::SampleT2, channel::T2, 16}, {addr::SampleP1, channel::P1, 8},
                 {addr::SampleP2, channel::P2, 8},  {addr::SampleT3, channel::T3, 16}};
  // Each sample byte holds its "on" value (16, or 8 for the pressure channels) when its channel
  // bit is in the mask, and 0 otherwise.
  for (const auto& s : samples) EXPECT_EQ(d.Be(s.address, 1), (c.mask & s.bit) ? s.on : 0u) << s.address;
  // Switched-off channels measure nothing; switched-on flows run.
  const float g1 = GetBeFloat(d.Registers(addr::FlowG1Vol, 4).data());
  const float g2 = GetBeFloat(d.Registers(addr::FlowG2Vol, 4).data());
  // The G1 flow must be positive for every kind, while G2 and T2 read positive exactly when their
  // bits are in the mask.
  EXPECT_GT(g1, 0.0f);
  EXPECT_EQ(g2 > 0.0f, (c.mask & channel::G2) != 0);
  EXPECT_EQ(GetBeFloat(d.Registers(addr::TempT2, 4).data()) > 0.0f, (c.mask & channel::T2) != 0);
}

// Each kind's expected version code, scheme code and channel mask, as the device block reports
// them.
INSTANTIATE_TEST_SUITE_P(Kinds, DeviceIdentity,
                         ::testing::Values(IdentityCase{DeviceKind::Heat, 162, 5, 0x2FF},
                                           IdentityCase{DeviceKind::FlowE, 120, 11, 0x040},
                                           IdentityCase{DeviceKind::FlowP, 320, 6, 0x0C0}));

// The seven clock bytes are year (two digits), month, day, weekday, hour, minute and second, each
// in BCD.
TEST(DeviceClockBytes, RunWithTheComputerClockInBcd) {
  DeviceUnderTest d;  // Wednesday 24 June 2026, 14:05:09
  const std::vector<std::uint8_t> expected = {0x26, 0x06, 0x24, 0x03, 0x14, 0x05, 0x09};
  EXPECT_EQ(d.Registers(kClockFirst, 7), expected);
  *d.clock.now += 10 * kHour + 55 * 60 + 1;  // 01:00:10 on Thursday the 25th
  // Adding 10 h 55 min 1 s to 14:05:09 crosses midnight to 01:00:10, so the day goes 0x24 to 0x25
  // and the weekday 3 to 4.
  const std::vector<std::uint8_t> later = {0x26, 0x06, 0x25, 0x04, 0x01, 0x00, 0x10};
  EXPECT_EQ(d.Registers(kClockFirst, 7), later);
}

// Walks the written records of one section from oldest to newest.
struct SectionCheck {
  // start is the section's byte offset, slots its ring size, and count the number of records ever
  // written.
  std::size_t start, slots;
  std::uint32_t count;
  int kind;  // 0 hourly, 1 daily, 2 monthly
};

// A total is a 4-byte little-endian integer plus a little-endian float at offset+4; adding them
// gives the full value.
double Total(const std::uint8_t* r, int offset) {
  return GetLe(r + offset, 4) + static_cast<double>(GetLeFloat(r + offset + 4));
}

// Bytes 0 to 3 hold the hour, day, month and two-digit year in BCD; minutes and seconds of a
// record stamp are zero.
CivilSeconds Stamp(const std::uint8_t* r) {
  return JoinCivil(2000 + FromBcd(r[3]), FromBcd(r[2]), FromBcd(r[1]), FromBcd(r[0]), 0, 0);
}

// Hourly and daily steps are fixed lengths; a monthly step goes to the first of the next month,
// and December rolls over to January of the next year.
CivilSeconds NextStamp(CivilSeconds t, int kind) {
  if (kind == 0) return t + kHour;
  if (kind == 1) return t + kDay;
  const CivilFields f = SplitCivil(t);
  return f.month == 12 ? JoinCivil(f.year + 1, 1, 1, 0, 0, 0) : JoinCivil(f.year, f.month + 1, 1, 0, 0, 0);
}

void CheckSection(const std::uint8_t* memory, const SectionCheck& s, CivilSeconds now) {
  ASSERT_GT(s.count, 0u);
  // After the ring wraps, only the last slots records survive: with count 1600 and 1536 slots the
  // walk starts at record 64.
  const std::uint32_t oldest = s.count > s.slots ? s.count - static_cast<std::uint32_t>(s.slots) : 0;
  const std::uint8_t* previous = nullptr;
  for (std::uint32_t n = oldest; n < s.count; ++n) {
    // Record n sits in slot n % slots, and bytes 88 to 91 repeat n, so a record in the wrong slot
    // fails here.
    const std::uint8_t* r = memory + s.start + (n % s.slots) * kArchiveRecordSize;
    ASSERT_EQ(GetLe(r + 88, 4), n) << "kind " << s.kind;
    if (previous) {
      ASSERT_EQ(Stamp(r), NextStamp(Stamp(previous), s.kind)) << "record " << n;
      // The five totals and the counter at offset 72 never decrease from one record to the next.
      for (int offset : {4, 12, 20, 28, 36}) ASSERT_GE(Total(r, offset), Total(previous, offset));
      ASSERT_GE(GetLe(r + 72, 4), GetLe(previous + 72, 4));
    }
    previous = r;
  }
  // The newest record closes the last period boundary before now.
  EXPECT_LE(Stamp(previous), now);
  // The stamp one period after the newest must lie past now, so no boundary before now has been
  // missed.
  EXPECT_GT(NextStamp(Stamp(previous), s.kind), now);
  // Slots never written are erased.
  for (std::size_t slot = s.count; slot < s.slots; ++slot) ASSERT_EQ(memory[s.start + slot * kArchiveRecordSize], 0xFF);
}

// Each event has six BCD time bytes, seconds first, and a little-endian code at offset 6; the
// returned set shows which kinds occur.
std::set<std::int16_t> EventCodes(const std::uint8_t* events, std::size_t slots, std::uint32_t count,
                                  CivilSeconds now) {
  std::set<std::int16_t> codes;
  const std::uint32_t oldest = count > slots ? count - static_cast<std::uint32_t>(slots) : 0;
  CivilSeconds last = 0;
  for (std::uint32_t n = oldest; n < count; ++n) {
    const std::uint8_t* e = events + (n % slots) * kEventRecordSize;
    const CivilSeconds t =
        JoinCivil(2000 + FromBcd(e[5]), FromBcd(e[4]), FromBcd(e[3]), FromBcd(e[2]), FromBcd(e[1]), FromBcd(e[0]));
    EXPECT_GE(t, last) << "event " << n;
    EXPECT_LE(t, now);
    last = t;
    const auto code = static_cast<std::int16_t>(GetLe(e + 6, 2));
    if (code == event::ParameterCorrection || code == event::ClockAndParameters) {
      // Parameter-correction events must carry nonzero words at offsets 8 and 10.
      EXPECT_NE(GetLe(e + 8, 2), 0u);
      EXPECT_NE(GetLe(e + 10, 2), 0u);
    }
    // Every positive code except ConfigurationMode becomes 1, so any fault code matches the single
    // entry 1 in kEveryEventKind.
    codes.insert(code > 0 && code != event::ConfigurationMode ? 1 : code);
  }
  return codes;
}

const std::set<std::int16_t> kEveryEventKind = {event::PowerOff,
                                                event::PowerOn,
                                                event::ClockCorrection,
                                                event::ParameterCorrection,
                                                event::ClockAndParameters,
                                                event::ConfigurationMode,
                                                0,   // faults cleared
                                                1};  // a fault code

TEST(HeatArchives, AgreeWithWriteCountsAndHoldEveryEventKind) {
  DeviceUnderTest d;
  // The default DeviceUnderTest is a heat meter, so its archive memory can be read directly.
  auto& heat = static_cast<HeatDevice&>(*d.device);
  const std::uint8_t* memory = heat.ArchiveMemory().data();
  const CivilSeconds now = d.device->Clock().Now();
  const ArchiveLayout& l = kHeatArchiveLayout;
  CheckSection(memory, {l.hourlyStart, l.hourlySlots, d.Be(addr::HourCount, 4), 0}, now);
  CheckSection(memory, {l.dailyStart, l.dailySlots, d.Be(addr::DayCount, 4), 1}, now);
  CheckSection(memory, {l.monthlyStart, l.monthlySlots, d.Be(addr::MonthCount, 4), 2}, now);
  // The running totals carry on from the newest hourly record.
  const std::uint32_t hours = d.Be(addr::HourCount, 4);
  // The newest hourly record sits in slot (HourCount - 1) % hourlySlots.
  const std::uint8_t* newest = memory + ((hours - 1) % l.hourlySlots) * kArchiveRecordSize;
  const std::vector<std::uint8_t> q = d.Registers(addr::TotalQ, 8);
  // The register block is big-endian while the archive is little-endian, but both split a total
  // into an integer and a float; the live heat total must not be less than the newest record's
  // total at offset 36.
  EXPECT_GE(GetBe(q.data(), 4) + GetBeFloat(q.data() + 4), Total(newest, 36));
  EXPECT_GE(d.Be(addr::TimeOn, 4), GetLe(newest + 72, 4));
  EXPECT_EQ(EventCodes(memory + l.eventsStart, l.eventSlots, heat.Meter().EventCount(), now), kEveryEventKind);
}

TEST(HeatArchives, NewHourWritesTheNextRecord) {
  DeviceUnderTest d;
  const std::uint32_t before = d.Be(addr::HourCount, 4);
  *d.clock.now += kHour;
  EXPECT_EQ(d.Be(addr::HourCount, 4), before + 1);
  const auto& heat = static_cast<HeatDevice&>(*d.device);
  // 1536 is used as the heat meter's hourly slot count; the record for the hour just closed lands
  // in slot before % 1536 and carries the number before.
  const std::uint8_t* r = heat.ArchiveMemory().data() + (before % 1536) * kArchiveRecordSize;
  EXPECT_EQ(GetLe(r + 88, 4), before);
  // The stamp is the hour boundary just crossed, one hour after the clock's starting hour.
  EXPECT_EQ(Stamp(r), JoinCivil(2026, 6, 24, 15, 0, 0));
}

TEST(SimulatedMemory, SeedMakesItReproducible) {
  // The same seed gives byte-identical saved images, and a different seed changes them.
  DeviceUnderTest a(DeviceKind::Heat, 42), b(DeviceKind::Heat, 42), c(DeviceKind::Heat, 43);
  EXPECT_EQ(a.device->SavedImage(), b.device->SavedImage());
  EXPECT_NE(a.device->SavedImage(), c.device->SavedImage());
}

TEST(SavedImage, HeatMeterDataFileLayout) {
  DeviceUnderTest d;
  const std::vector<std::uint8_t> file = d.device->SavedImage();
  // The file is the register block stored byte-reversed, zeros up to byte 4096, and then the
  // archive memory.
  ASSERT_EQ(file.size(), 266240u);
  const std::vector<std::uint8_t> block = d.Registers(0, kBlockSize);
  // File byte k mirrors block byte kBlockSize-1-k, so the block's last byte comes first in the
  // file.
  for (std::size_t k = 0; k < kBlockSize; ++k) ASSERT_EQ(file[k], block[kBlockSize - 1 - k]) << k;
  for (std::size_t k = kBlockSize; k < 4096; ++k) ASSERT_EQ(file[k], 0) << k;
  EXPECT_EQ(0, std::memcmp(file.data() + 4096, static_cast<HeatDevice&>(*d.device).ArchiveMemory().data(),
                           kHeatArchiveBytes));
}

TEST(SavedImage, IndicatorFlashFileLayout) {
  DeviceUnderTest d(DeviceKind::Indicator, 7, 2, 65);
  const std::vector<std::uint8_t> file = d.device->SavedImage();
  ASSERT_EQ(file.size(), 8454160u);
  // The indicator file is a 16-byte marker followed by the whole memory.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 16), "0123456789ABCDEF");
  const auto& memory = static_cast<IndicatorDevice&>(*d.device).Memory();
  EXPECT_EQ(0, std::memcmp(file.data() + 16, memory.data(), memory.size()));
}

TEST(Indicator, SlotsRingsAndOwnBlockDescribeItsSystems) {
  DeviceUnderTest d(DeviceKind::Indicator, 9, 3, 70);
  auto& indicator = static_cast<IndicatorDevice&>(*d.device);
  d.device->Refresh();
  const std::uint8_t* m = indicator.Memory().data();
  const CivilSeconds now = d.device->Clock().Now();
  EXPECT_EQ(GetBe(m + indaddr::SystemCount, 2), 3u);
  EXPECT_EQ(GetBe(m + indaddr::NetAddress, 2), 70u);
  EXPECT_EQ(GetBe(m + indaddr::ClockYear, 2), 0x2026u);
  EXPECT_EQ(m[indaddr::ClockHour], 0x14);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    MeterModel& system = indicator.System(s);
    // System s's copy of its meter block sits at kIndicatorSlotBase + s * kIndicatorSlotSize.
    const std::uint8_t* slot = m + kIndicatorSlotBase + kIndicatorSlotSize * s;
    EXPECT_EQ(0, std::memcmp(slot, system.Block().data(), kBlockSize));
    // The indicator's own fields for system s lie SystemStride * s bytes below those of system 0,
    // hence the subtraction.
    const std::uint8_t* own = m - indaddr::SystemStride * s;
    const ArchiveLayout l = IndicatorArchiveLayout(s);
    const std::size_t starts[3] = {l.hourlyStart, l.dailyStart, l.monthlyStart};
    for (int k = 0; k < 3; ++k) {
      // The hourly, daily and monthly counts lie 4 bytes apart, going down from HourCount; ring
      // volumes also step by 4 bytes and ring positions by 2.
      const std::uint32_t count = GetBe(slot + addr::HourCount - 4 * k, 4);
      ASSERT_EQ(count, system.RecordCount(k));
      EXPECT_EQ(GetBe(own + indaddr::RingVolume - 4 * k, 4), kIndicatorRingRecords[k]);
      // A ring's position is the record count modulo that ring's size.
      EXPECT_EQ(GetBe(own + indaddr::RingPosition - 2 * k, 2), count % kIndicatorRingRecords[k]);
      CheckSection(m, {starts[k], kIndicatorRingRecords[k], count, k}, now);
    }
    const std::uint32_t events = system.EventCount();
    // The event position counts started groups of six, rounded up, modulo 1408: 13 events give (13
    // + 5) / 6 = 3.
    EXPECT_EQ(GetBe(own + indaddr::RingPosition - 6, 2), (events + 5) / 6 % 1408);
    EXPECT_EQ(EventCodes(m + l.eventsStart, l.eventSlots, events, now), kEveryEventKind);
  }
  // Systems the indicator does not have leave their slots empty.
  const std::uint8_t* unused = m + kIndicatorSlotBase + kIndicatorSlotSize * 3;
  // With three systems, slot 3 must stay all zero.
  EXPECT_TRUE(std::all_of(unused, unused + kBlockSize, [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace vudero::sim
