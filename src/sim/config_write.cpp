// SPDX-License-Identifier: Apache-2.0
#include "sim/config_write.h"

#include <algorithm>
#include <vector>

#include "sim/byte_order.h"

namespace vudero::sim {
namespace {

// Compares the half-open written range [start, end) with the inclusive field [first, last]. A
// 2-byte write at 10 (end 12) overlaps a field at 11..12 but not one at 12..13.
bool Overlaps(std::uint32_t start, std::uint32_t end, std::uint32_t first, std::uint32_t last) {
  return start <= last && end > first;
}

// The clock the written bytes give, or -1 when they are no valid time.
CivilSeconds ClockFromBlock(const std::uint8_t* b) {
  const int year = FromBcd(b[addr::ClockYear]), month = FromBcd(b[addr::ClockMonth]);
  const int day = FromBcd(b[addr::ClockDay]), hour = FromBcd(b[addr::ClockHour]);
  const int minute = FromBcd(b[addr::ClockMinute]), second = FromBcd(b[addr::ClockSecond]);
  // The year byte counts from 2000. A negative year, or a date that IsValidCivil refuses, gives
  // -1, and the caller then leaves the device clock where it is.
  if (year < 0 || !IsValidCivil(2000 + year, month, day, hour, minute, second)) return -1;
  return JoinCivil(2000 + year, month, day, hour, minute, second);
}

// The field is rewritten only when its mark bit is set, as value & keep, which drops the mark. An
// unmarked value stays exactly as written.
void TakeInMarkedField(std::uint8_t* b, int address, std::uint16_t keep) {
  const std::uint32_t value = GetBe(b + address, 2);
  if (value & kTakeInMark) PutBe(b + address, 2, value & keep);
}

}  // namespace

bool IsLiveAddress(std::uint32_t a) {
  return a < 304 || (a >= addr::TotalV1 && a < addr::TotalQ + 8) || (a >= addr::MonthCount && a < addr::TimeErr + 4) ||
         (a >= kClockFirst && a <= kClockLast);
}

void ApplyConfigurationWrite(MeterModel& meter, DeviceClock& clock, std::uint32_t address, const std::uint8_t* data,
                             std::size_t length) {
  // Brings the meter up to the current device time before any byte changes, so the model is
  // current under the old settings when the write lands.
  meter.AdvanceTo(clock.Now());
  std::vector<std::uint8_t>& block = meter.Block();
  // A write that starts past the block is ignored. One that runs past the block's end is cut at
  // its size, so only the bytes that fit are copied.
  if (address >= block.size()) return;
  const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::size_t>(block.size(), address + length));
  // The old bytes are kept here so the loop below can count which parameter bytes really changed.
  const std::vector<std::uint8_t> before(block.begin() + address, block.begin() + end);
  std::copy(data, data + (end - address), block.begin() + address);
  std::uint8_t* b = block.data();

  std::uint16_t changed = 0, firstChanged = 0;
  for (std::uint32_t a = address; a < end; ++a) {
    // Live bytes, and bytes rewritten with the same value, are no parameter change. firstChanged
    // keeps the lowest changed address and changed counts the changed bytes.
    if (IsLiveAddress(a) || before[a - address] == b[a]) continue;
    if (changed++ == 0) firstChanged = static_cast<std::uint16_t>(a);
  }

  // Each marked field is a 2-byte word at marked..marked+1. keep 0x7FFF drops only the mark.
  for (int marked : {addr::Du1Size, addr::Du2Size, addr::SchemeCode})
    if (Overlaps(address, end, marked, marked + 1)) TakeInMarkedField(b, marked, 0x7FFF);
  // The verification word carries the run time; 0x4000 asks for a flow run.
  if (Overlaps(address, end, addr::VerificationTime, addr::VerificationTime + 1))
    TakeInMarkedField(b, addr::VerificationTime, 0x3FFF);

  bool clockSet = false;
  // The clock moves only when the write touches the clock bytes and they decode to a valid time.
  // An invalid time stays in the block, but the device clock keeps running unchanged.
  if (Overlaps(address, end, kClockFirst, kClockLast)) {
    const CivilSeconds written = ClockFromBlock(b);
    if (written >= 0) {
      clock.Set(written);
      meter.ClockMoved(written);
      clockSet = true;
    }
  }
  if (Overlaps(address, end, addr::CommandWord, addr::CommandWord + 1)) {
    // Any other command value does nothing here, but it is still cleared below.
    switch (GetBe(b + addr::CommandWord, 2)) {
      case kCommandClockForward:
        // Steps one device second either way. The meter is told the new time so it follows the
        // clock.
        clock.Step(1);
        meter.ClockMoved(clock.Now());
        clockSet = true;
        break;
      case kCommandClockBack:
        clock.Step(-1);
        meter.ClockMoved(clock.Now());
        clockSet = true;
        break;
      case kCommandClearArchives:
        meter.ClearArchives();
        break;
      default:
        break;
    }
    PutBe(b + addr::CommandWord, 2, 0);  // done: the command is not repeated
  }

  // A write logs at most one event: clock and parameters together, the clock alone, or the
  // parameters alone. A write that changes neither logs nothing.
  const CivilSeconds now = clock.Now();
  if (clockSet && changed > 0)
    meter.LogEvent(now, event::ClockAndParameters, firstChanged, changed);
  else if (clockSet)
    meter.LogEvent(now, event::ClockCorrection);
  else if (changed > 0)
    meter.LogEvent(now, event::ParameterCorrection, firstChanged, changed);
  // Advances again, this time to the device time after any clock change.
  meter.AdvanceTo(now);
}

}  // namespace vudero::sim
