// SPDX-License-Identifier: Apache-2.0
#include "model/config_block.h"

#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {

ConfigBlock DecodeConfig(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  ConfigBlock c;
  c.EnergyCoefM1 = r.u8(addr::EnergyCoefM1);
  c.EnergyCoefM2 = r.u8(addr::EnergyCoefM2);
  c.EnergyCoefM1Low = r.u8(addr::EnergyCoefM1Low);
  c.EnergyCoefM2Low = r.u8(addr::EnergyCoefM2Low);
  c.G1Set = r.f(addr::G1Set);
  c.P1Set = r.f(addr::P1Set);
  c.T1Set = r.f(addr::T1Set);
  c.G2Set = r.f(addr::G2Set);
  c.P2Set = r.f(addr::P2Set);
  c.T2Set = r.f(addr::T2Set);
  c.T3Set = r.f(addr::T3Set);
  c.P3Set = r.f(addr::P3Set);
  c.Du1Size = r.i16(addr::Du1Size);
  c.Du2Size = r.i16(addr::Du2Size);
  c.SchemeCode = r.u16(addr::SchemeCode);
  c.SoftwareNumber = r.i16(addr::SoftwareNumber);
  c.G1UMax = r.f(addr::G1UMax);
  c.G2UMax = r.f(addr::G2UMax);
  c.G1MaxFlow = r.f(addr::G1MaxFlow);
  c.G2MaxFlow = r.f(addr::G2MaxFlow);
  c.G1UMin = r.f(addr::G1UMin);
  c.G2UMin = r.f(addr::G2UMin);
  c.F1Max = r.u16(addr::F1Max);
  c.F2Max = r.u16(addr::F2Max);
  c.Ki1 = r.f(addr::Ki1);
  c.Ki2 = r.f(addr::Ki2);
  c.G1Mode = r.u8(addr::G1Mode);
  c.G2Mode = r.u8(addr::G2Mode);
  c.TestF1Out = r.u16(addr::TestF1Out);
  c.SerialNumber = r.u32(addr::SerialNumber);
  c.BaudIndex = r.u16(addr::BaudIndex);
  c.VersionCode = r.u16(addr::VersionCode);
  c.NetworkAddress = r.u8(addr::NetworkAddress);
  c.DTMin10 = r.i16(addr::DTMin10);
  c.VerificationTime = r.i16(addr::VerificationTime);
  c.ChannelMask = r.u16(addr::ChannelMask);
  c.CutoffThreshold = r.i16(addr::CutoffThreshold);
  c.SampleT3 = r.u8(addr::SampleT3);
  c.SampleP2 = r.u8(addr::SampleP2);
  c.SampleP1 = r.u8(addr::SampleP1);
  c.SampleT2 = r.u8(addr::SampleT2);
  c.SampleT1 = r.u8(addr::SampleT1);
  c.SampleG1 = r.u8(addr::SampleG1);
  c.PressureRange = r.u16(addr::PressureRange);
  c.P2Max10 = r.u8(addr::P2Max10);
  c.P1Max10 = r.u8(addr::P1Max10);
  c.StopMask = r.u16(addr::StopMask);
  c.RegistrationMask = r.u16(addr::RegistrationMask);
  c.SensorType = r.u8(addr::SensorType);
  c.ContractP1 = r.f(addr::ContractP1);
  c.ContractP2 = r.f(addr::ContractP2);
  c.ContractT1 = r.f(addr::ContractT1);
  c.ContractT2 = r.f(addr::ContractT2);
  c.CalZero = r.i16(addr::CalZero);
  c.CalFactor = r.f(addr::CalFactor);
  for (std::size_t i = 4; i <= 11; ++i) {
    c.CalReference[i] = r.f(addr::CalReferenceBase - 4 * i);
    c.CalMeasured[i] = r.f(addr::CalMeasuredBase - 4 * i);
  }
  c.CalOffset1 = r.i32(addr::CalOffset1);
  c.CalOffset2 = r.i32(addr::CalOffset2);
  c.CalOffset3 = r.i32(addr::CalOffset3);
  c.DebugValue = r.f(addr::DebugValue);
  return c;
}

std::string PressureRangeText(std::uint16_t range) {
  return std::to_string(range & 0xFF) + "-" + std::to_string(range >> 8);
}

double DTMinValue(const ConfigBlock& c) { return c.DTMin10 / 10.0; }
double CutoffThresholdValue(const ConfigBlock& c) { return c.CutoffThreshold / 1000.0; }
double P1MaxValue(const ConfigBlock& c) { return c.P1Max10 / 10.0; }
double P2MaxValue(const ConfigBlock& c) { return c.P2Max10 / 10.0; }

double CalibrationRatio(const ConfigBlock& c, int point) {
  if (point < 4 || point > 11) return 0;
  const auto i = static_cast<std::size_t>(point);
  if (c.CalMeasured[i] == 0) return 0;
  return static_cast<double>(c.CalReference[i]) / c.CalMeasured[i];
}

}  // namespace vudero
