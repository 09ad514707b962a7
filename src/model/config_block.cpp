// SPDX-License-Identifier: Apache-2.0
#include "model/config_block.h"

#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {

// Every field is read at its fixed address through ImageReader, whose reads handle the
// byte-reversed layout the header names; nothing is range-checked or validated here.
ConfigBlock DecodeConfig(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  ConfigBlock c;
  c.energyCoefM1 = r.u8(addr::EnergyCoefM1);
  c.energyCoefM2 = r.u8(addr::EnergyCoefM2);
  c.energyCoefM1Low = r.u8(addr::EnergyCoefM1Low);
  c.energyCoefM2Low = r.u8(addr::EnergyCoefM2Low);
  c.g1Set = r.f(addr::G1Set);
  c.p1Set = r.f(addr::P1Set);
  c.t1Set = r.f(addr::T1Set);
  c.g2Set = r.f(addr::G2Set);
  c.p2Set = r.f(addr::P2Set);
  c.t2Set = r.f(addr::T2Set);
  c.t3Set = r.f(addr::T3Set);
  c.p3Set = r.f(addr::P3Set);
  c.du1Size = r.i16(addr::Du1Size);
  c.du2Size = r.i16(addr::Du2Size);
  c.schemeCode = r.u16(addr::SchemeCode);
  c.softwareNumber = r.i16(addr::SoftwareNumber);
  c.g1uMax = r.f(addr::G1UMax);
  c.g2uMax = r.f(addr::G2UMax);
  c.g1MaxFlow = r.f(addr::G1MaxFlow);
  c.g2MaxFlow = r.f(addr::G2MaxFlow);
  c.g1uMin = r.f(addr::G1UMin);
  c.g2uMin = r.f(addr::G2UMin);
  c.f1Max = r.u16(addr::F1Max);
  c.f2Max = r.u16(addr::F2Max);
  c.ki1 = r.f(addr::Ki1);
  c.ki2 = r.f(addr::Ki2);
  c.g1Mode = r.u8(addr::G1Mode);
  c.g2Mode = r.u8(addr::G2Mode);
  c.testF1Out = r.u16(addr::TestF1Out);
  c.serialNumber = r.u32(addr::SerialNumber);
  c.baudIndex = r.u16(addr::BaudIndex);
  c.versionCode = r.u16(addr::VersionCode);
  c.networkAddress = r.u8(addr::NetworkAddress);
  c.dtMin10 = r.i16(addr::DTMin10);
  c.verificationTime = r.i16(addr::VerificationTime);
  c.channelMask = r.u16(addr::ChannelMask);
  c.cutoffThreshold = r.i16(addr::CutoffThreshold);
  c.sampleT3 = r.u8(addr::SampleT3);
  c.sampleP2 = r.u8(addr::SampleP2);
  c.sampleP1 = r.u8(addr::SampleP1);
  c.sampleT2 = r.u8(addr::SampleT2);
  c.sampleT1 = r.u8(addr::SampleT1);
  c.sampleG1 = r.u8(addr::SampleG1);
  c.pressureRange = r.u16(addr::PressureRange);
  c.p2Max10 = r.u8(addr::P2Max10);
  c.p1Max10 = r.u8(addr::P1Max10);
  c.stopMask = r.u16(addr::StopMask);
  c.registrationMask = r.u16(addr::RegistrationMask);
  c.sensorType = r.u8(addr::SensorType);
  c.contractP1 = r.f(addr::ContractP1);
  c.contractP2 = r.f(addr::ContractP2);
  c.contractT1 = r.f(addr::ContractT1);
  c.contractT2 = r.f(addr::ContractT2);
  c.calZero = r.i16(addr::CalZero);
  c.calFactor = r.f(addr::CalFactor);
  // Only points 4..11 are read, so entries 0..3 of both arrays stay zero. Each point's float sits
  // 4 bytes below the previous one's: point 5's reference is at CalReferenceBase - 20 and point
  // 6's at CalReferenceBase - 24.
  for (std::size_t i = 4; i <= 11; ++i) {
    c.calReference[i] = r.f(addr::CalReferenceBase - 4 * i);
    c.calMeasured[i] = r.f(addr::CalMeasuredBase - 4 * i);
  }
  c.calOffset1 = r.i32(addr::CalOffset1);
  c.calOffset2 = r.i32(addr::CalOffset2);
  c.calOffset3 = r.i32(addr::CalOffset3);
  c.debugValue = r.f(addr::DebugValue);
  return c;
}

std::string PressureRangeText(std::uint16_t range) {
  // Range 0x1400 gives "0-20": the mask takes the lower bound, and the shift brings the upper
  // bound down from the high byte.
  return std::to_string(range & 0xFF) + "-" + std::to_string(range >> 8);
}

// Stored values are scaled integers: a dtMin10 of 35 gives 3.5 °C.
double DTMinValue(const ConfigBlock& c) { return c.dtMin10 / 10.0; }
// A cutoffThreshold of 250 gives 0.25 %.
double CutoffThresholdValue(const ConfigBlock& c) { return c.cutoffThreshold / 1000.0; }
// A p1Max10 of 16 gives 1.6 MPa.
double P1MaxValue(const ConfigBlock& c) { return c.p1Max10 / 10.0; }
double P2MaxValue(const ConfigBlock& c) { return c.p2Max10 / 10.0; }

double CalibrationRatio(const ConfigBlock& c, int point) {
  // Points outside 4..11 return 0 before any array access; the arrays hold 12 entries, and 0..3
  // are never filled.
  if (point < 4 || point > 11) return 0;
  const auto i = static_cast<std::size_t>(point);
  if (c.calMeasured[i] == 0) return 0;
  // The reference is widened to double before dividing, e.g. 10.5 ÷ 10.0 gives 1.05.
  return static_cast<double>(c.calReference[i]) / c.calMeasured[i];
}

}  // namespace vudero
