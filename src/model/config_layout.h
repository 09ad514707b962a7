// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device addresses (of the most significant byte) of the fields of the
// heat meter / flowmeter block of 1122 bytes.

#include <cstddef>

namespace vudero::addr {

// Measured values (singles).
inline constexpr std::size_t FlowG1Vol = 0;
inline constexpr std::size_t FlowG2Vol = 4;
inline constexpr std::size_t FlowG1Mass = 8;
inline constexpr std::size_t FlowG2Mass = 12;
inline constexpr std::size_t TempT1 = 16;
inline constexpr std::size_t TempT2 = 20;
inline constexpr std::size_t TempT3 = 24;
inline constexpr std::size_t PressP1 = 28;
inline constexpr std::size_t PressP2 = 32;
inline constexpr std::size_t PowerW = 36;
inline constexpr std::size_t FlowDeviation = 44;
inline constexpr std::size_t FreqF2 = 48;
inline constexpr std::size_t EnthalpyH1 = 52;
inline constexpr std::size_t EnthalpyH2 = 56;
inline constexpr std::size_t DensityD1 = 60;
inline constexpr std::size_t DensityD2 = 64;
inline constexpr std::size_t GraphT21 = 68;

// Calibration inputs: raw readings R3, P2 current, P1 current, R2, R1 from
// A 72 upwards; measured values R3, P2 current, P1 current, R2, R1 from A 96.
inline constexpr std::size_t CalInputRawFirst = 72;
inline constexpr std::size_t CalInputMeasuredFirst = 96;
// ADC chip registers, r = 0..31 at device address 151 - r.
inline constexpr std::size_t AdcRegistersFirst = 120;
inline constexpr std::size_t AdcRegisterLast = 151;
inline constexpr std::size_t AdcCounterOld2 = 155;
inline constexpr std::size_t AdcCounterOld1 = 156;
// AdcLast0..5 at 214, 210, ..., 194.
inline constexpr std::size_t AdcLast0 = 214;
// ADC deviations 0, 1, 2, 5.
inline constexpr std::size_t AdDeviation0 = 290;
inline constexpr std::size_t AdDeviation1 = 286;
inline constexpr std::size_t AdDeviation2 = 282;
inline constexpr std::size_t AdDeviation5 = 270;
inline constexpr std::size_t FaultWord = 298;

// Totals: signed 32-bit whole part, then the single fraction at +4.
inline constexpr std::size_t TotalV1 = 362;
inline constexpr std::size_t TotalV2 = 370;
inline constexpr std::size_t TotalM1 = 378;
inline constexpr std::size_t TotalM2 = 386;
inline constexpr std::size_t TotalQ = 394;

inline constexpr std::size_t MonthCount = 462;
inline constexpr std::size_t DayCount = 466;
inline constexpr std::size_t HourCount = 470;
inline constexpr std::size_t TimeRun = 474;
inline constexpr std::size_t TimeOn = 478;
inline constexpr std::size_t TimeGMin = 482;
inline constexpr std::size_t TimeGMax = 486;
inline constexpr std::size_t TimeDt = 490;
inline constexpr std::size_t TimeErr = 494;

inline constexpr std::size_t EnergyCoefM1 = 508;
inline constexpr std::size_t EnergyCoefM2 = 509;
inline constexpr std::size_t EnergyCoefM1Low = 510;
inline constexpr std::size_t EnergyCoefM2Low = 511;
inline constexpr std::size_t G1Set = 512;
inline constexpr std::size_t P1Set = 516;
inline constexpr std::size_t T1Set = 520;
inline constexpr std::size_t G2Set = 524;
inline constexpr std::size_t P2Set = 528;
inline constexpr std::size_t T2Set = 532;
inline constexpr std::size_t T3Set = 536;
inline constexpr std::size_t P3Set = 540;
inline constexpr std::size_t Du1Size = 552;
inline constexpr std::size_t Du2Size = 554;
inline constexpr std::size_t SchemeCode = 556;

// DeviceClock, one BCD byte each.
inline constexpr std::size_t ClockYear = 567;
inline constexpr std::size_t ClockMonth = 568;
inline constexpr std::size_t ClockDay = 569;
inline constexpr std::size_t ClockWeekday = 570;
inline constexpr std::size_t ClockHour = 571;
inline constexpr std::size_t ClockMinute = 572;
inline constexpr std::size_t ClockSecond = 573;

// Service command word: 4177 clock +1 s, 4178 clock -1 s, 4181 clear the archives.
inline constexpr std::size_t CommandWord = 302;

inline constexpr std::size_t SoftwareNumber = 578;
inline constexpr std::size_t G1UMax = 590;
inline constexpr std::size_t G2UMax = 594;
inline constexpr std::size_t G1MaxFlow = 598;
inline constexpr std::size_t G2MaxFlow = 602;
inline constexpr std::size_t G1UMin = 606;
inline constexpr std::size_t G2UMin = 610;
inline constexpr std::size_t F1Max = 614;
inline constexpr std::size_t F2Max = 616;
inline constexpr std::size_t Ki1 = 618;
inline constexpr std::size_t Ki2 = 622;
inline constexpr std::size_t G1Mode = 626;
inline constexpr std::size_t G2Mode = 627;
inline constexpr std::size_t TestF1Out = 628;
inline constexpr std::size_t SerialNumber = 630;
inline constexpr std::size_t BaudIndex = 634;
inline constexpr std::size_t VersionCode = 636;
inline constexpr std::size_t NetworkAddress = 638;
inline constexpr std::size_t DTMin10 = 654;
inline constexpr std::size_t VerificationTime = 656;
inline constexpr std::size_t ChannelMask = 658;
inline constexpr std::size_t CutoffThreshold = 660;
inline constexpr std::size_t SampleT3 = 662;
inline constexpr std::size_t SampleP2 = 663;
inline constexpr std::size_t SampleP1 = 664;
inline constexpr std::size_t SampleT2 = 665;
inline constexpr std::size_t SampleT1 = 666;
inline constexpr std::size_t SampleG1 = 667;
// Calibration: CalReference[i] at 752 - 4 i, CalMeasured[i] at 720 - 4 i.
inline constexpr std::size_t CalMeasuredBase = 720;
inline constexpr std::size_t CalZero = 740;
inline constexpr std::size_t CalFactor = 742;
inline constexpr std::size_t PressureRange = 748;
inline constexpr std::size_t P2Max10 = 750;
inline constexpr std::size_t P1Max10 = 751;
inline constexpr std::size_t CalReferenceBase = 752;
inline constexpr std::size_t I2cError = 760;
inline constexpr std::size_t StopMask = 762;
inline constexpr std::size_t RegistrationMask = 764;
// Written as 16 bits at 766..767, the sensor type being the low byte.
inline constexpr std::size_t SensorTypeWord = 766;
inline constexpr std::size_t SensorType = 767;
// Coefficients of the calibration rows R1, R2, P1, P2, R3 (floats).
inline constexpr std::size_t CalCoefficientR3 = 768;
inline constexpr std::size_t CalCoefficientP2 = 772;
inline constexpr std::size_t CalCoefficientP1 = 776;
inline constexpr std::size_t CalCoefficientR2 = 780;
inline constexpr std::size_t CalCoefficientR1 = 784;
inline constexpr std::size_t CalOffset3 = 792;
inline constexpr std::size_t CalOffset2 = 804;
inline constexpr std::size_t CalOffset1 = 808;
// Capture counters c1..c4 at 826, 824, 822, 820.
inline constexpr std::size_t CaptureCounter1 = 826;
inline constexpr std::size_t ContractP1 = 830;
inline constexpr std::size_t ContractP2 = 834;
inline constexpr std::size_t ContractT1 = 838;
inline constexpr std::size_t ContractT2 = 842;
inline constexpr std::size_t DebugValue = 1118;

}  // namespace vudero::addr
