// SPDX-License-Identifier: Apache-2.0
#include "sim/meter_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sim/byte_order.h"
#include "sim/noise.h"

namespace vudero::sim {
namespace {

// These tags start at 101, above those of installation.cpp, so the meter's draws stay apart from
// the installation's for the same seed.
enum Stream : std::uint64_t { kStartTotals = 101, kServiceEvent, kServiceKind, kServiceMinute };

// Service events placed in every history so that each kind shows up.
struct ForcedEvent {
  std::int64_t hoursAgo;
  int pattern;
};
// One event of each pattern 0..3, 30, 54, 78 and 102 hours before quietFromHour, 24 hours apart.
constexpr ForcedEvent kForcedEvents[] = {{30, 0}, {54, 1}, {78, 2}, {102, 3}};

struct ChangedParameter {
  std::uint16_t address, bytes;
};
// The parameter a change event names, picked by hour % 4, with its address and byte count.
constexpr ChangedParameter kTypicalChanges[] = {
    {addr::G1MaxFlow, 4}, {addr::DTMin10, 2}, {addr::StopMask, 2}, {addr::ContractT1, 4}};

// At most two years of history are integrated in one call; an older lastTime_ is pulled forward,
// and the skipped time adds no totals or records.
constexpr CivilSeconds kLongestCatchUp = 730 * kDay;
constexpr float kP3Set = 0.1f;
// The pressure sensor range: 1.6 MPa is written as 16 in the P1Max10 and P2Max10 bytes, and maps
// 0..1.6 onto 4..20 mA in WriteLiveValues.
constexpr float kPressureSensorMax = 1.6f;

// A total takes 8 bytes: the whole part as a 4-byte integer, then the fraction as a float at +4.
void PutTotal(std::uint8_t* block, int address, double value) {
  const TotalParts parts = SplitTotal(value);
  PutBe(block + address, 4, parts.whole);
  PutBeFloat(block + address + 4, parts.fraction);
}

// Rounds to hundredths or thousandths: 54.326 gives 5433 and 0.6 gives 600; Centi's int16 holds at
// most 327.67.
std::int16_t Centi(double v) { return static_cast<std::int16_t>(std::lround(v * 100)); }
std::uint16_t Milli(double v) { return static_cast<std::uint16_t>(std::lround(v * 1000)); }

}  // namespace

MeterModel::MeterModel(const Installation& plant, std::uint8_t address, CivilSeconds now, std::uint8_t* archiveMemory,
                       const ArchiveLayout& layout)
    : plant_(plant), block_(kRegisterSpaceSize, 0), archive_(archiveMemory), layout_(layout) {
  // The current hour becomes the border after which no outages or service events are made.
  plant_.quietFromHour = now / kHour;
  WriteConfiguration(address);
  // The archive is erased before the history writes its records into it.
  FillArchivesErased();
  // The meter came from the factory with totals of its test runs.
  const std::uint64_t s = plant_.seed;
  totals_.v1 = plant_.Has(channel::G1) ? Between(s, 0, kStartTotals, 100, 5000) : 0;
  totals_.v2 = plant_.Has(channel::G2) ? Between(s, 1, kStartTotals, 100, 5000) : 0;
  // Masses start at 0.98 of the volumes.
  totals_.m1 = totals_.v1 * 0.98;
  totals_.m2 = totals_.v2 * 0.98;
  totals_.q = plant_.Has(channel::Q) ? Between(s, 2, kStartTotals, 10, 300) : 0;
  // Starts the clock daysInService days before the current hour began, so the AdvanceTo below
  // integrates that whole history: with 450 days it writes about 10800 hourly records, plus daily,
  // monthly and event records.
  lastTime_ = plant_.quietFromHour * kHour - plant_.daysInService * kDay;
  AdvanceTo(now);
}

void MeterModel::AdvanceTo(CivilSeconds t) {
  if (t - lastTime_ > kLongestCatchUp) lastTime_ = t - kLongestCatchUp;
  // A time at or before lastTime_ adds nothing; only the live values follow it.
  if (t > lastTime_) {
    Integrate(lastTime_, t);
    lastTime_ = t;
  }
  WriteLiveValues(t);
}

// Takes the new time without integrating, so a clock jump adds no totals or records for the
// skipped span, forwards or back.
void MeterModel::ClockMoved(CivilSeconds t) {
  lastTime_ = t;
  WriteLiveValues(t);
}

void MeterModel::Integrate(CivilSeconds from, CivilSeconds to) {
  using namespace channel;
  // Works hour by hour, since each hour has its own conditions; a span from 10:30 to 12:15 is done
  // as 10:30–11:00, 11:00–12:00 and 12:00–12:15.
  while (from < to) {
    const std::int64_t hour = from / kHour;
    const CivilSeconds hourEnd = (hour + 1) * kHour;
    const CivilSeconds segmentEnd = std::min(to, hourEnd);
    const HourConditions c = ConditionsAt(plant_, hour);
    // Logs only the events inside this segment, (from, segmentEnd].
    LogHourEvents(hour, from, segmentEnd);

    const CivilSeconds outageFrom = hour * kHour + c.outageStart;
    const CivilSeconds outageTo = outageFrom + c.outageLength;
    // The overlap of the outage with the segment: for a segment 0..3600 with an outage 1200..1800
    // it is 600, leaving 3000 powered seconds (h = 0.833); for a segment 1500..3600 it is 300.
    const CivilSeconds dark = std::max<CivilSeconds>(0, std::min(segmentEnd, outageTo) - std::max(from, outageFrom));
    const double powered = static_cast<double>(segmentEnd - from - dark);
    const double h = powered / 3600.0;
    totals_.v1 += c.g1 * h;
    totals_.v2 += c.g2 * h;
    totals_.m1 += c.m1() * h;
    totals_.m2 += c.m2() * h;
    totals_.q += c.power * h;
    totals_.tall += powered;
    // The time counters split by fault bits: any fault counts to terr, bits 2 or 4 (0x14) to
    // tgmin, bits 3 or 5 (0x28) to tgmax, and bit 6 (0x40) to tdt.
    if (c.faults != 0) totals_.terr += powered;
    if (c.faults & 0x14) totals_.tgmin += powered;
    if (c.faults & 0x28) totals_.tgmax += powered;
    if (c.faults & 0x40) totals_.tdt += powered;
    // Every period gathers time-weighted sums together, and WriteRecord divides them by the
    // seconds to get averages.
    for (PeriodStats& p : periods_) {
      p.seconds += powered;
      p.t1 += c.t1 * powered;
      p.t2 += c.t2 * powered;
      p.t3 += c.t3 * powered;
      p.p1 += c.p1 * powered;
      p.p2 += c.p2 * powered;
      p.faults |= c.faults;
    }

    // A segment that stops mid-hour writes no record; the stats run on into the next call.
    if (segmentEnd == hourEnd) {
      WriteRecord(Period::Hourly, hourEnd);
      const CivilFields when = SplitCivil(hourEnd);
      // Records are stamped at the end of the hour, so the daily record of a day carries 00:00 of
      // the next one, and the 1st's midnight also ends the month.
      if (when.hour == 0) {
        WriteRecord(Period::Daily, hourEnd);
        if (when.day == 1) WriteRecord(Period::Monthly, hourEnd);
      }
    }
    from = segmentEnd;
  }
}

void MeterModel::LogHourEvents(std::int64_t hour, CivilSeconds from, CivilSeconds to) {
  const CivilSeconds start = hour * kHour;
  std::vector<EventRecord> events;
  const HourConditions c = ConditionsAt(plant_, hour);
  // A change of the fault word from the hour before is logged 1 s into the hour with the new word
  // as its code, so faults clearing logs code 0.
  if (c.faults != ConditionsAt(plant_, hour - 1).faults)
    events.push_back({start + 1, static_cast<std::int16_t>(c.faults)});
  if (c.outageLength > 0) {
    events.push_back({start + c.outageStart, event::PowerOff});
    events.push_back({start + c.outageStart + c.outageLength, event::PowerOn});
  }
  // Service events exist only in the history before the border.
  if (hour < plant_.quietFromHour) {
    int pattern = -1;
    for (const ForcedEvent& forced : kForcedEvents)
      if (hour == plant_.quietFromHour - forced.hoursAgo) pattern = forced.pattern;
    if (pattern < 0 && Uniform(plant_.seed, hour, kServiceEvent) < 0.002)
      pattern = static_cast<int>(Hash(plant_.seed, hour, kServiceKind) % 4);
    if (pattern >= 0) {
      // The minute is 0..57, so pattern 3's second event at at + 60 is no later than 3480 s into
      // the hour.
      const CivilSeconds at = start + 60 * static_cast<CivilSeconds>(Hash(plant_.seed, hour, kServiceMinute) % 58);
      const ChangedParameter& change = kTypicalChanges[hour % 4];
      switch (pattern) {
        case 0:
          events.push_back({at, event::ClockCorrection});
          break;
        case 1:
          events.push_back({at, event::ParameterCorrection, change.address, change.bytes});
          break;
        case 2:
          events.push_back({at, event::ClockAndParameters, change.address, change.bytes});
          break;
        default:
          events.push_back({at, event::ConfigurationMode});
          events.push_back({at + 60, event::ParameterCorrection, change.address, change.bytes});
      }
    }
  }
  // Stable, so events with equal stamps keep the order pushed above, and the ring holds them in
  // time order.
  std::stable_sort(events.begin(), events.end(),
                   [](const EventRecord& a, const EventRecord& b) { return a.stamp < b.stamp; });
  for (const EventRecord& e : events)
    if (e.stamp > from && e.stamp <= to) LogEvent(e.stamp, e.code, e.what, e.count);
}

// Each period is a ring: record 1500 in a ring of 1000 slots would overwrite slot 500.
std::size_t MeterModel::SlotOffset(Period period, std::uint32_t number) const {
  switch (period) {
    case Period::Hourly:
      return layout_.hourlyStart + (number % layout_.hourlySlots) * kArchiveRecordSize;
    case Period::Daily:
      return layout_.dailyStart + (number % layout_.dailySlots) * kArchiveRecordSize;
    default:
      return layout_.monthlyStart + (number % layout_.monthlySlots) * kArchiveRecordSize;
  }
}

void MeterModel::WriteRecord(Period period, CivilSeconds stamp) {
  using namespace channel;
  PeriodStats& p = periods_[IndexOf(period)];
  // A period that was dark throughout divides by 1, so its averages come out 0 rather than
  // dividing by zero.
  const double n = p.seconds > 0 ? p.seconds : 1;
  ArchiveRecord r;
  r.stamp = stamp;
  r.totals = totals_;
  if (plant_.Has(T1)) r.t1 = Centi(p.t1 / n);
  if (plant_.Has(T2)) r.t2 = Centi(p.t2 / n);
  if (plant_.Has(T3)) r.t3 = Centi(p.t3 / n);
  if (plant_.Has(P1)) r.p1 = Milli(p.p1 / n);
  if (plant_.Has(P2)) r.p2 = Milli(p.p2 / n);
  if (plant_.Has(P3)) r.p3 = Milli(kP3Set);
  // Records are numbered from 0, by the count before this write.
  r.number = counts_[IndexOf(period)];
  r.faults = p.faults;
  EncodeArchiveRecord(r, archive_ + SlotOffset(period, r.number));
  ++counts_[IndexOf(period)];
  // Resets the stats, so the next record averages only its own period.
  p = PeriodStats{};
}

void MeterModel::LogEvent(CivilSeconds when, std::int16_t code, std::uint16_t what, std::uint16_t count) {
  // Events overwrite the oldest slot once eventSlots are filled.
  const std::size_t slot = eventCount_ % layout_.eventSlots;
  EncodeEventRecord({when, code, what, count}, archive_ + layout_.eventsStart + slot * kEventRecordSize);
  ++eventCount_;
}

void MeterModel::FillArchivesErased() {
  // Sets every byte from hourlyStart up to layout_.End() to 0xFF.
  std::memset(archive_ + layout_.hourlyStart, 0xFF, layout_.End() - layout_.hourlyStart);
}

void MeterModel::ClearArchives() {
  FillArchivesErased();
  // With the counters back at 0, the next record is number 0 in the first slot.
  counts_ = {};
  eventCount_ = 0;
  periods_ = {};
}

void MeterModel::WriteConfiguration(std::uint8_t address) {
  using namespace channel;
  std::uint8_t* b = block_.data();
  const std::uint64_t s = plant_.seed;
  // The same open test as ConditionsAt, and only if the scheme measures energy.
  const bool open = plant_.Has(G2) && plant_.g2Share < 0.9 && plant_.Has(Q);
  // Energy formula rows: coefficient pattern 3 is -1; bits 0-1 h1, 2-3 h2, 4-5 h3.
  const std::uint8_t m1Row = open ? 0x31 : 0x0D;  // h1 - h3, or h1 - h2
  const std::uint8_t m2Row = open ? 0x1C : 0x00;  // -h2 + h3, or nothing
  b[addr::EnergyCoefM1] = b[addr::EnergyCoefM1Low] = m1Row;
  b[addr::EnergyCoefM2] = b[addr::EnergyCoefM2Low] = m2Row;
  PutBeFloat(b + addr::G1Set, 0);
  PutBeFloat(b + addr::P1Set, 0.6f);
  PutBeFloat(b + addr::T1Set, 90);
  PutBeFloat(b + addr::G2Set, 0);
  PutBeFloat(b + addr::P2Set, 0.4f);
  PutBeFloat(b + addr::T2Set, 70);
  PutBeFloat(b + addr::T3Set, 5);
  PutBeFloat(b + addr::P3Set, kP3Set);
  PutBe(b + addr::Du1Size, 2, static_cast<std::uint32_t>(plant_.du1));
  PutBe(b + addr::Du2Size, 2, static_cast<std::uint32_t>(plant_.du2));
  PutBe(b + addr::SchemeCode, 2, static_cast<std::uint32_t>(plant_.scheme));
  PutBe(b + addr::SoftwareNumber, 2, 7);
  PutBeFloat(b + addr::G1UMax, 104);
  PutBeFloat(b + addr::G2UMax, 104);
  PutBeFloat(b + addr::G1MaxFlow, plant_.g1Max);
  PutBeFloat(b + addr::G2MaxFlow, plant_.g2Max);
  PutBeFloat(b + addr::G1UMin, 2);
  PutBeFloat(b + addr::G2UMin, 2);
  PutBe(b + addr::F1Max, 2, 1000);
  PutBe(b + addr::F2Max, 2, 1000);
  PutBeFloat(b + addr::Ki1, 10);
  PutBeFloat(b + addr::Ki2, 10);
  b[addr::G1Mode] = 1;
  b[addr::G2Mode] = plant_.Has(G2) ? 1 : 0;
  PutBe(b + addr::TestF1Out, 2, 0);
  PutBe(b + addr::SerialNumber, 4, plant_.serialNumber);
  PutBe(b + addr::BaudIndex, 2, 2);  // 9600
  PutBe(b + addr::VersionCode, 2, VersionCodeOf(plant_.kind));
  b[addr::NetworkAddress] = address;
  PutBe(b + addr::DTMin10, 2, 30);
  PutBe(b + addr::VerificationTime, 2, 1);
  PutBe(b + addr::ChannelMask, 2, plant_.channelMask);
  PutBe(b + addr::CutoffThreshold, 2, 4);
  b[addr::SampleG1] = plant_.Has(G1) ? 16 : 0;
  b[addr::SampleT1] = plant_.Has(T1) ? 16 : 0;
  b[addr::SampleT2] = plant_.Has(T2) ? 16 : 0;
  b[addr::SampleP1] = plant_.Has(P1) ? 8 : 0;
  b[addr::SampleP2] = plant_.Has(P2) ? 8 : 0;
  b[addr::SampleT3] = plant_.Has(T3) ? 16 : 0;
  // 100..119; WriteLiveValues reads it back as the zero of the flow channel's ADC value.
  PutBe(b + addr::CalZero, 2, 100 + static_cast<std::uint32_t>(Hash(s, 0, 7) % 20));
  PutBeFloat(b + addr::CalFactor, static_cast<float>(Between(s, 0, 8, 1.45e-7, 1.55e-7)));
  // Eight float pairs: the references at 736 down to 708 and, within 1 percent of each, copies at
  // 704 down to 676.
  for (int i = 4; i <= 11; ++i) {
    const float reference = static_cast<float>(Between(s, i, 9, 0.001, 0.5));
    PutBeFloat(b + 752 - 4 * i, reference);
    PutBeFloat(b + 720 - 4 * i, reference * static_cast<float>(Between(s, i, 10, 0.99, 1.01)));
  }
  PutBe(b + addr::PressureRange, 2, 0x1404);  // 4-20 mA
  b[addr::P2Max10] = b[addr::P1Max10] = static_cast<std::uint8_t>(kPressureSensorMax * 10);
  PutBe(b + addr::StopMask, 2, 0x0003);
  PutBe(b + addr::RegistrationMask, 2, 0x0FFF);
  PutBe(b + addr::SensorType, 2, 1);  // 1.385 100 Ом
  for (int i = 0; i < 5; ++i)
    PutBeFloat(b + addr::ChannelCoefficients + 4 * i, static_cast<float>(Between(s, i, 11, 0.995, 1.005)));
  for (int offset : {addr::CalOffset1, addr::CalOffset2, addr::CalOffset3})
    PutBe(b + offset, 4, static_cast<std::uint32_t>(Hash(s, offset, 12) % 40));
  // Counters 1000..1999; CaptureCounter4 gets capture + 9, the next ones + 6 and + 3, and c1 at
  // the top gets capture itself.
  const std::uint16_t capture = static_cast<std::uint16_t>(1000 + Hash(s, 0, 13) % 1000);
  for (int i = 0; i < 4; ++i)  // c4, c3, c2, c1 upwards
    PutBe(b + addr::CaptureCounter4 + 2 * i, 2, capture + static_cast<std::uint32_t>(3 * (3 - i)));
  PutBeFloat(b + addr::ContractP1, 0.6f);
  PutBeFloat(b + addr::ContractP2, 0.4f);
  PutBeFloat(b + addr::ContractT1, 95);
  PutBeFloat(b + addr::ContractT2, 70);
  for (int r = 0; r < 32; ++r) b[addr::AdcRegisters + r] = static_cast<std::uint8_t>(Hash(s, r, 14));
  b[addr::AdcCounter1] = 17;
  b[addr::AdcCounter2] = 16;
  for (int deviation : {addr::AdcDeviation0, addr::AdcDeviation1, addr::AdcDeviation2, addr::AdcDeviation5})
    PutBe(b + deviation, 4, static_cast<std::uint32_t>(Hash(s, deviation, 15) % 50));
}

void MeterModel::WriteLiveValues(CivilSeconds t) {
  std::uint8_t* b = block_.data();
  // Live values follow the conditions of the current hour, 0 for channels that are off.
  const HourConditions c = ConditionsAt(plant_, t / kHour);
  // Flows and power swing 1 percent either way, with a period of 2 * pi * 97, about 609 s.
  const double wobble = 1 + 0.01 * std::sin(static_cast<double>(t) / 97.0);
  PutBeFloat(b + addr::FlowG1Vol, static_cast<float>(c.g1 * wobble));
  PutBeFloat(b + addr::FlowG2Vol, static_cast<float>(c.g2 * wobble));
  PutBeFloat(b + addr::FlowG1Mass, static_cast<float>(c.m1() * wobble));
  PutBeFloat(b + addr::FlowG2Mass, static_cast<float>(c.m2() * wobble));
  PutBeFloat(b + addr::TempT1, static_cast<float>(c.t1));
  PutBeFloat(b + addr::TempT2, static_cast<float>(c.t2));
  PutBeFloat(b + addr::TempT3, static_cast<float>(c.t3));
  PutBeFloat(b + addr::PressP1, static_cast<float>(c.p1));
  PutBeFloat(b + addr::PressP2, static_cast<float>(c.p2));
  PutBeFloat(b + addr::PowerW, static_cast<float>(c.power * wobble));
  PutBeFloat(b + addr::FlowDeviation, static_cast<float>(3 + 2 * wobble));
  // Fraction of the maximum flow on a 0..1000 scale: 30 out of 60 gives 500.
  PutBeFloat(b + addr::FreqF2, static_cast<float>(c.g2 * wobble / plant_.g2Max * 1000));
  PutBeFloat(b + addr::EnthalpyH1, static_cast<float>(c.h1));
  PutBeFloat(b + addr::EnthalpyH2, static_cast<float>(c.h2));
  PutBeFloat(b + addr::DensityD1, static_cast<float>(c.d1));
  PutBeFloat(b + addr::DensityD2, static_cast<float>(c.d2));
  PutBeFloat(b + addr::GraphT21, static_cast<float>(c.t1 - c.t2));

  // Calibration inputs: thermometer resistances and sensor currents.
  const double r1 = 100 * (1 + 0.00385 * c.t1), r2 = 100 * (1 + 0.00385 * c.t2);
  const double r3 = 100 * (1 + 0.00385 * c.t3);
  // Current maps 0..1.6 MPa onto 4..20 mA: 0.6 gives 10.
  const double i1 = 4 + 16 * c.p1 / kPressureSensorMax, i2 = 4 + 16 * c.p2 / kPressureSensorMax;
  const double measured[5] = {r3, i2, i1, r2, r1};  // upwards from MeasuredInputs
  const double raw[5] = {r3, i2, i1, r2, r1};       // upwards from RawInputs
  for (int i = 0; i < 5; ++i) {
    PutBeFloat(b + addr::MeasuredInputs + 4 * i, static_cast<float>(measured[i]));
    PutBeFloat(b + addr::RawInputs + 4 * i, static_cast<float>(raw[i] * 41.7));
  }
  const std::uint32_t zero = GetBe(b + addr::CalZero, 2);
  // The flow ADC value is CalZero plus the flow's share of 60000: zero 110 and 15 out of 60 give
  // 15110, before the wobble.
  const std::int32_t adc[6] = {static_cast<std::int32_t>(zero + c.g1 / plant_.g1Max * 60000 * wobble),
                               static_cast<std::int32_t>(r1 * 10),
                               static_cast<std::int32_t>(r2 * 10),
                               static_cast<std::int32_t>(r3 * 10),
                               static_cast<std::int32_t>(i1 * 100),
                               static_cast<std::int32_t>(i2 * 100)};
  for (int i = 0; i < 6; ++i)  // AdcLast0 at 214 downwards
    PutBe(b + addr::AdcLast5 + 4 * (5 - i), 4, static_cast<std::uint32_t>(adc[i]));

  PutBe(b + addr::FaultWord, 4, c.faults);
  PutTotal(b, addr::TotalV1, totals_.v1);
  PutTotal(b, addr::TotalV2, totals_.v2);
  PutTotal(b, addr::TotalM1, totals_.m1);
  PutTotal(b, addr::TotalM2, totals_.m2);
  PutTotal(b, addr::TotalQ, totals_.q);
  PutBe(b + addr::HourCount, 4, counts_[IndexOf(Period::Hourly)]);
  PutBe(b + addr::DayCount, 4, counts_[IndexOf(Period::Daily)]);
  PutBe(b + addr::MonthCount, 4, counts_[IndexOf(Period::Monthly)]);
  // Run time is powered time without faults.
  PutBe(b + addr::TimeRun, 4, static_cast<std::uint32_t>(totals_.tall - totals_.terr));
  PutBe(b + addr::TimeOn, 4, static_cast<std::uint32_t>(totals_.tall));
  PutBe(b + addr::TimeGMin, 4, static_cast<std::uint32_t>(totals_.tgmin));
  PutBe(b + addr::TimeGMax, 4, static_cast<std::uint32_t>(totals_.tgmax));
  PutBe(b + addr::TimeDt, 4, static_cast<std::uint32_t>(totals_.tdt));
  PutBe(b + addr::TimeErr, 4, static_cast<std::uint32_t>(totals_.terr));

  const CivilFields now = SplitCivil(t);
  // The block holds only the year's last two digits.
  b[addr::ClockYear] = ToBcd(now.year % 100);
  b[addr::ClockMonth] = ToBcd(now.month);
  b[addr::ClockDay] = ToBcd(now.day);
  b[addr::ClockWeekday] = static_cast<std::uint8_t>(now.weekday);
  b[addr::ClockHour] = ToBcd(now.hour);
  b[addr::ClockMinute] = ToBcd(now.minute);
  b[addr::ClockSecond] = ToBcd(now.second);
}

}  // namespace vudero::sim
