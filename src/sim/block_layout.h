// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device addresses (of the most significant byte) of the fields of the heat
// meter / flowmeter memory block, and the archive layouts. Written from the
// device's memory map, independently of the program's decoders, so that a
// decoder test against the simulator checks two readings of one map.

#include <cstddef>
#include <cstdint>

namespace vudero::sim {

inline constexpr std::size_t kBlockSize = 1122;          // what the program reads
inline constexpr std::size_t kRegisterSpaceSize = 2048;  // the heat meter's register memory

namespace addr {
// Measured values, reals.
inline constexpr int FlowG1Vol = 0, FlowG2Vol = 4, FlowG1Mass = 8, FlowG2Mass = 12;
inline constexpr int TempT1 = 16, TempT2 = 20, TempT3 = 24, PressP1 = 28, PressP2 = 32;
inline constexpr int PowerW = 36, FlowDeviation = 44, FreqF2 = 48, EnthalpyH1 = 52;
inline constexpr int EnthalpyH2 = 56, DensityD1 = 60, DensityD2 = 64, GraphT21 = 68;
// Calibration inputs: raw readings R1, R2, P1, P2, R3 downwards from 88,
// measured values R3, P2, P1, R2, R1 upwards from 96.
inline constexpr int RawInputs = 72, MeasuredInputs = 96;
inline constexpr int AdcRegisters = 120;  // 32 bytes
inline constexpr int AdcCounter2 = 155, AdcCounter1 = 156;
inline constexpr int AdcLast5 = 194;  // AdcLast0 at 214, 4 bytes apart
inline constexpr int AdcDeviation5 = 270, AdcDeviation2 = 282, AdcDeviation1 = 286;
inline constexpr int AdcDeviation0 = 290;
inline constexpr int FaultWord = 298;
inline constexpr int CommandWord = 302;
inline constexpr int TotalV1 = 362, TotalV2 = 370, TotalM1 = 378, TotalM2 = 386, TotalQ = 394;
inline constexpr int MonthCount = 462, DayCount = 466, HourCount = 470;
inline constexpr int TimeRun = 474, TimeOn = 478, TimeGMin = 482, TimeGMax = 486;
inline constexpr int TimeDt = 490, TimeErr = 494;
inline constexpr int EnergyCoefM1 = 508, EnergyCoefM2 = 509, EnergyCoefM1Low = 510;
inline constexpr int EnergyCoefM2Low = 511;
inline constexpr int G1Set = 512, P1Set = 516, T1Set = 520, G2Set = 524, P2Set = 528;
inline constexpr int T2Set = 532, T3Set = 536, P3Set = 540;
inline constexpr int Du1Size = 552, Du2Size = 554, SchemeCode = 556;
inline constexpr int ClockYear = 567, ClockMonth = 568, ClockDay = 569, ClockWeekday = 570;
inline constexpr int ClockHour = 571, ClockMinute = 572, ClockSecond = 573;
inline constexpr int SoftwareNumber = 578;
inline constexpr int G1UMax = 590, G2UMax = 594, G1MaxFlow = 598, G2MaxFlow = 602;
inline constexpr int G1UMin = 606, G2UMin = 610, F1Max = 614, F2Max = 616, Ki1 = 618, Ki2 = 622;
inline constexpr int G1Mode = 626, G2Mode = 627, TestF1Out = 628, SerialNumber = 630;
inline constexpr int BaudIndex = 634, VersionCode = 636, NetworkAddress = 638;
inline constexpr int DTMin10 = 654, VerificationTime = 656, ChannelMask = 658;
inline constexpr int CutoffThreshold = 660;
inline constexpr int SampleT3 = 662, SampleP2 = 663, SampleP1 = 664, SampleT2 = 665;
inline constexpr int SampleT1 = 666, SampleG1 = 667;
inline constexpr int CalMeasured4 = 704;  // CalMeasured[i] at 720 - 4 i
inline constexpr int CalZero = 740, CalFactor = 742;
inline constexpr int CalReference4 = 736;  // CalReference[i] at 752 - 4 i
inline constexpr int PressureRange = 748, P2Max10 = 750, P1Max10 = 751, I2cError = 760;
inline constexpr int StopMask = 762, RegistrationMask = 764, SensorType = 766;
inline constexpr int ChannelCoefficients = 768;  // five reals, R3 first
inline constexpr int CalOffset3 = 792, CalOffset2 = 804, CalOffset1 = 808;
inline constexpr int CaptureCounter4 = 820;  // c4, c3, c2, c1 upwards
inline constexpr int ContractP1 = 830, ContractP2 = 834, ContractT1 = 838, ContractT2 = 842;
inline constexpr int DebugValue = 1118;
}  // namespace addr

// The clock bytes run from year to second.
inline constexpr int kClockFirst = addr::ClockYear, kClockLast = addr::ClockSecond;

// Command words a configuration write may carry.
inline constexpr std::uint16_t kCommandClockForward = 4177;
inline constexpr std::uint16_t kCommandClockBack = 4178;
inline constexpr std::uint16_t kCommandClearArchives = 4181;

// Fields a write marks with 0x8000 so that the device takes them in.
inline constexpr std::uint16_t kTakeInMark = 0x8000;
inline constexpr std::uint16_t kFlowVerificationMark = 0x4000;

inline constexpr std::size_t kArchiveRecordSize = 96;
inline constexpr std::size_t kEventRecordSize = 16;

// Where one meter's archives lie in a device memory: sections of 96-byte
// records and a ring of 16-byte events, each written round-robin.
struct ArchiveLayout {
  std::size_t hourlyStart = 0, hourlySlots = 0;
  std::size_t dailyStart = 0, dailySlots = 0;
  std::size_t monthlyStart = 0, monthlySlots = 0;
  std::size_t eventsStart = 0, eventSlots = 0;
  std::size_t End() const { return eventsStart + eventSlots * kEventRecordSize; }
};

inline constexpr std::size_t kHeatArchiveBytes = 0x40000;

inline constexpr ArchiveLayout kHeatArchiveLayout{0, 1536, 147456, 384, 184320, 120, 195840, 4144};

// The indicator: memory from address 0, its own block at 0, system slots
// of 2048 bytes at 4096 + 2048 s, record n at 0x10000 + 96 n.
inline constexpr std::size_t kIndicatorMemoryBytes = 8454144;
inline constexpr std::size_t kIndicatorBlockSize = 2400;
inline constexpr std::size_t kIndicatorSlotBase = 4096, kIndicatorSlotSize = 2048;
inline constexpr std::size_t kIndicatorRecordBase = 0x10000;
inline constexpr int kIndicatorMaxSystems = 8;
inline constexpr std::size_t kRecordsPerSystem = 10880;
inline constexpr std::size_t kIndicatorRingRecords[4] = {6784, 1344, 1344, 1408};
inline constexpr std::size_t kEventsPerRecord = kArchiveRecordSize / kEventRecordSize;

inline ArchiveLayout IndicatorArchiveLayout(int system) {
  const std::size_t base = kIndicatorRecordBase + kArchiveRecordSize * kRecordsPerSystem * system;
  ArchiveLayout l;
  l.hourlyStart = base;
  l.hourlySlots = kIndicatorRingRecords[0];
  l.dailyStart = l.hourlyStart + l.hourlySlots * kArchiveRecordSize;
  l.dailySlots = kIndicatorRingRecords[1];
  l.monthlyStart = l.dailyStart + l.dailySlots * kArchiveRecordSize;
  l.monthlySlots = kIndicatorRingRecords[2];
  l.eventsStart = l.monthlyStart + l.monthlySlots * kArchiveRecordSize;
  l.eventSlots = kIndicatorRingRecords[3] * kEventsPerRecord;
  return l;
}

namespace indaddr {
inline constexpr int LinkFault = 2366, NetAddress = 2274, BaudIndex = 2266, SerialNumber = 2262;
inline constexpr int SystemCount = 2256, WebOn = 2254, IpAddress = 2250, IpPort = 2248;
inline constexpr int LinkKind = 2244, EnergyUnit = 2242, IpMask = 2232;
inline constexpr int ClockSecond = 1148, ClockMinute = 1149, ClockHour = 1150;
inline constexpr int ClockWeekday = 1151, ClockDay = 1152, ClockMonth = 1153, ClockYear = 1154;
// Per-system block s: fields at these addresses minus 132 s.
inline constexpr int SystemStride = 132;
inline constexpr int ZigBeeAddress = 2202;  // 8 bytes
inline constexpr int RingVolume = 2196;     // kind k at 2196 - 4 k, 32-bit
inline constexpr int RingPosition = 2182;   // kind k at 2182 - 2 k, 16-bit
}  // namespace indaddr

}  // namespace vudero::sim
