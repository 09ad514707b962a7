// SPDX-License-Identifier: Apache-2.0
#include "sim/indicator_device.h"

#include <algorithm>
#include <string_view>

#include "sim/byte_order.h"
#include "sim/noise.h"

namespace vudero::sim {
namespace {

// The 16 bytes written ahead of the memory image in SavedImage; the memory itself starts at file
// offset 16.
constexpr std::string_view kFlashFileHead = "0123456789ABCDEF";
// System s is seeded with seed + 1000003 * (s + 1), so system 0 takes seed + 1000003 and system 1
// seed + 2000006, and no system shares its meter's seed.
constexpr std::uint64_t kSystemSeedStride = 1000003;

// The per-system indaddr offsets are added to memory_.data() + SystemBase(s), so each further
// system's fields sit SystemStride bytes lower than the previous one's.
int SystemBase(int s) { return -indaddr::SystemStride * s; }

}  // namespace

IndicatorDevice::IndicatorDevice(const DeviceSetup& setup) : SimDevice(setup.clock), memory_(kIndicatorMemoryBytes, 0) {
  const int scheme = setup.scheme >= 0 ? setup.scheme : DefaultScheme(DeviceKind::Heat);
  // The system count is clamped, so a setup asking for 0 or fewer systems still gets one and a
  // count above kIndicatorMaxSystems is cut to it.
  const int count = std::clamp(setup.systems, 1, kIndicatorMaxSystems);
  for (int s = 0; s < count; ++s) {
    Installation plant = MakeInstallation(DeviceKind::Heat, scheme, setup.seed + kSystemSeedStride * (s + 1));
    // Systems take consecutive serials: serialNumber for system 1, serialNumber + 1 for system 2.
    if (setup.serialNumber != 0) plant.serialNumber = setup.serialNumber + static_cast<std::uint32_t>(s);
    // Every system's model writes its archives into the same memory_, each at its own
    // IndicatorArchiveLayout(s), and answers at network address s + 1.
    systems_.push_back(std::make_unique<MeterModel>(plant, static_cast<std::uint8_t>(s + 1), Clock().Now(),
                                                    memory_.data(), IndicatorArchiveLayout(s)));
  }
  // Needs systems_ filled, since the block records SystemCount(); Refresh then fills the slots,
  // ring positions and clock before the first read.
  WriteOwnBlock(setup);
  Refresh();
}

void IndicatorDevice::WriteOwnBlock(const DeviceSetup& setup) {
  std::uint8_t* m = memory_.data();
  PutBe(m + indaddr::LinkFault, 2, 0);
  PutBe(m + indaddr::NetAddress, 2, setup.address);
  PutBe(m + indaddr::BaudIndex, 4, 2);  // 9600
  // The indicator's own serial comes from the seed alone, from 200000 to 299999, and ignores
  // setup.serialNumber.
  PutBe(m + indaddr::SerialNumber, 4, 200000 + static_cast<std::uint32_t>(setup.seed % 100000));
  PutBe(m + indaddr::SystemCount, 2, static_cast<std::uint32_t>(SystemCount()));
  PutBe(m + indaddr::WebOn, 2, 1);
  const std::uint8_t ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0};
  std::copy_n(ip, 4, m + indaddr::IpAddress);
  std::copy_n(mask, 4, m + indaddr::IpMask);
  PutBe(m + indaddr::IpPort, 2, 10001);
  PutBe(m + indaddr::LinkKind, 2, 0);  // RS485
  PutBe(m + indaddr::EnergyUnit, 2, 0);
  for (int s = 0; s < SystemCount(); ++s) {
    std::uint8_t* system = m + SystemBase(s);
    // Index 8 * s + i gives each system eight bytes of its own from stream 201.
    for (int i = 0; i < 8; ++i)
      system[indaddr::ZigBeeAddress + i] = static_cast<std::uint8_t>(Hash(setup.seed, 8 * s + i, 201));
    // Ring sizes go at RingVolume, RingVolume - 4, - 8 and - 12, one per entry of
    // kIndicatorRingRecords.
    for (int k = 0; k < 4; ++k)
      PutBe(system + indaddr::RingVolume - 4 * k, 4, static_cast<std::uint32_t>(kIndicatorRingRecords[k]));
  }
}

void IndicatorDevice::Refresh() {
  const CivilSeconds now = Clock().Now();
  std::uint8_t* m = memory_.data();
  for (int s = 0; s < SystemCount(); ++s) {
    MeterModel& meter = *systems_[static_cast<std::size_t>(s)];
    meter.AdvanceTo(now);
    // System s's heat meter block is copied to kIndicatorSlotBase + s * kIndicatorSlotSize on
    // every refresh, so slot reads see the values of the last refresh.
    std::copy_n(meter.Block().begin(), kBlockSize, m + kIndicatorSlotBase + kIndicatorSlotSize * s);
    std::uint8_t* system = m + SystemBase(s);
    // The three record periods store their write position as count modulo ring size: 1000 records
    // in a ring of 744 would give 256.
    for (int k = 0; k < 3; ++k)
      PutBe(system + indaddr::RingPosition - 2 * k, 2,
            static_cast<std::uint32_t>(meter.RecordCount(k) % kIndicatorRingRecords[k]));
    // Events are rounded up to whole records: with 4 events a record, 9 events fill 3 records.
    const std::uint32_t eventRecords =
        static_cast<std::uint32_t>((meter.EventCount() + kEventsPerRecord - 1) / kEventsPerRecord);
    PutBe(system + indaddr::RingPosition - 6, 2, static_cast<std::uint32_t>(eventRecords % kIndicatorRingRecords[3]));
  }
  const CivilFields f = SplitCivil(now);
  m[indaddr::ClockSecond] = ToBcd(f.second);
  m[indaddr::ClockMinute] = ToBcd(f.minute);
  m[indaddr::ClockHour] = ToBcd(f.hour);
  m[indaddr::ClockWeekday] = static_cast<std::uint8_t>(f.weekday);
  m[indaddr::ClockDay] = ToBcd(f.day);
  m[indaddr::ClockMonth] = ToBcd(f.month);
  // The year takes two BCD bytes, the century first and then the last two digits.
  m[indaddr::ClockYear] = ToBcd(f.year / 100);
  m[indaddr::ClockYear + 1] = ToBcd(f.year % 100);
}

void IndicatorDevice::ReadRegisters(std::uint32_t address, std::size_t length, std::uint8_t* out) {
  CopyOut(memory_, address, length, out, 0);
}

void IndicatorDevice::ReadRecords(std::uint32_t first, std::size_t count, std::uint8_t* out) {
  // Record numbers count from kIndicatorRecordBase, not from address 0.
  CopyOut(memory_, kIndicatorRecordBase + static_cast<std::size_t>(first) * kArchiveRecordSize,
          count * kArchiveRecordSize, out, 0xFF);
}

void IndicatorDevice::WriteRegisters(std::uint32_t address, const std::uint8_t* data, std::size_t length) {
  if (address >= kIndicatorBlockSize) return;  // only its own block is writable
  // A write starting inside the block is cut at its end: 100 bytes at kIndicatorBlockSize - 10
  // copy only 10.
  const std::size_t n = std::min(length, kIndicatorBlockSize - address);
  std::copy_n(data, n, memory_.begin() + address);
}

std::vector<std::uint8_t> IndicatorDevice::SavedImage() const {
  // The program's flash file: a 16-byte head, then the memory from address 0.
  std::vector<std::uint8_t> file(kFlashFileHead.size() + memory_.size());
  std::copy(kFlashFileHead.begin(), kFlashFileHead.end(), file.begin());
  std::copy(memory_.begin(), memory_.end(), file.begin() + static_cast<std::ptrdiff_t>(kFlashFileHead.size()));
  return file;
}

}  // namespace vudero::sim
