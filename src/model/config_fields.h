// SPDX-License-Identifier: Apache-2.0
#pragma once
// The configuration fields that are edited as plain numbers, with the
// controls that show them. The display fills the controls from these and
// the configuration writer encodes them back, so both read one table: a
// control still showing NumericFieldText of the stored bytes is unchanged
// and its field is not written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/config_layout.h"
#include "model/control_names.h"

namespace vudero {

enum class FieldType { Float, U8, I16, U16, U32 };

struct NumericField {
  // Written in this order, so the second control's value is the one kept.
  std::array<ControlName, 2> controls;  // the second may be empty
  std::size_t address;
  FieldType type;
  // Integer fields hold trunc(value × scale + bias).
  double scale = 1;
  double bias = 0;
};

namespace field {

inline constexpr NumericField DebugValue{{ctl::RxSpinDebug}, addr::DebugValue, FieldType::Float};
inline constexpr NumericField TestF1Out{{ctl::RxSpinTestF1out}, addr::TestF1Out, FieldType::U16};
inline constexpr NumericField P1Max10{{ctl::RxSpinPmax0}, addr::P1Max10, FieldType::U8, 10};
inline constexpr NumericField P2Max10{{ctl::RxSpinPmax1}, addr::P2Max10, FieldType::U8, 10};
inline constexpr NumericField DTMin10{{ctl::dTmin}, addr::DTMin10, FieldType::I16, 10};
inline constexpr NumericField G1MaxFlow{{ctl::RxSpinG1_max, ctl::RxSpinEditG1max}, addr::G1MaxFlow, FieldType::Float};
inline constexpr NumericField G1UMax{{ctl::RxSpinG1_max_err, ctl::RxSpinEditG1ust}, addr::G1UMax, FieldType::Float};
inline constexpr NumericField G1UMin{{ctl::RxSpinG1_min, ctl::RxSpinEditG1min}, addr::G1UMin, FieldType::Float};
inline constexpr NumericField F1Max{{ctl::RxSpinF1_max, ctl::RxSpinEditF1max}, addr::F1Max, FieldType::U16};
inline constexpr NumericField Ki1{{ctl::RxSpinKi1, ctl::RxSpinEditKi1}, addr::Ki1, FieldType::Float};
// The bias keeps an entry whose scaled double lies a hair below a whole
// number from truncating one step down.
inline constexpr NumericField CutoffThreshold{
    {ctl::RxSpinthreshold}, addr::CutoffThreshold, FieldType::I16, 1000, 0.0001};
inline constexpr NumericField G2MaxFlow{{ctl::RxSpinG2_max, ctl::RxSpinEditG2max}, addr::G2MaxFlow, FieldType::Float};
inline constexpr NumericField G2UMax{{ctl::RxSpinG2_max_err, ctl::RxSpinEditG2ust}, addr::G2UMax, FieldType::Float};
inline constexpr NumericField F2Max{{ctl::RxSpinF2_max, ctl::RxSpinEditF2max}, addr::F2Max, FieldType::U16};
inline constexpr NumericField Ki2{{ctl::RxSpinKi2, ctl::RxSpinEditKi2}, addr::Ki2, FieldType::Float};
inline constexpr NumericField G2UMin{{ctl::RxSpinG2_min, ctl::RxSpinEditG2min}, addr::G2UMin, FieldType::Float};
inline constexpr NumericField G1Set{{ctl::G1_set}, addr::G1Set, FieldType::Float};
inline constexpr NumericField G2Set{{ctl::G2_set}, addr::G2Set, FieldType::Float};
inline constexpr NumericField T1Set{{ctl::T1_set}, addr::T1Set, FieldType::Float};
inline constexpr NumericField T2Set{{ctl::T2_set}, addr::T2Set, FieldType::Float};
inline constexpr NumericField T3Set{{ctl::T3_set}, addr::T3Set, FieldType::Float};
inline constexpr NumericField P1Set{{ctl::P1_set}, addr::P1Set, FieldType::Float};
inline constexpr NumericField P2Set{{ctl::P2_set}, addr::P2Set, FieldType::Float};
inline constexpr NumericField P3Set{{ctl::P3_set}, addr::P3Set, FieldType::Float};
inline constexpr NumericField ContractT1{{ctl::T1dogov}, addr::ContractT1, FieldType::Float};
inline constexpr NumericField ContractT2{{ctl::T2dogov}, addr::ContractT2, FieldType::Float};
inline constexpr NumericField ContractP1{{ctl::P1dogov}, addr::ContractP1, FieldType::Float};
inline constexpr NumericField ContractP2{{ctl::P2dogov}, addr::ContractP2, FieldType::Float};
inline constexpr NumericField SerialNumber{{ctl::SerialN}, addr::SerialNumber, FieldType::U32};

}  // namespace field

inline constexpr std::array<const NumericField*, 29> kNumericFields{
    &field::DebugValue,      &field::TestF1Out,  &field::P1Max10,    &field::P2Max10,     &field::DTMin10,
    &field::G1MaxFlow,       &field::G1UMax,     &field::G1UMin,     &field::F1Max,       &field::Ki1,
    &field::CutoffThreshold, &field::G2MaxFlow,  &field::G2UMax,     &field::F2Max,       &field::Ki2,
    &field::G2UMin,          &field::G1Set,      &field::G2Set,      &field::T1Set,       &field::T2Set,
    &field::T3Set,           &field::P1Set,      &field::P2Set,      &field::P3Set,       &field::ContractT1,
    &field::ContractT2,      &field::ContractP1, &field::ContractP2, &field::SerialNumber};

// Check boxes of the fault masks (ctl::kStopBoxes, ctl::kRegistrationBoxes):
// box n is bit n - 1. Bits 12..15 belong to no box and are written back as
// the device holds them.
inline constexpr int kFaultBoxCount = 12;
inline constexpr std::uint16_t kFaultBoxBits = 0x0FFF;

// Energy formula rows: the coefficient controls (h1, h2, h3) and the byte.
struct CoefficientRow {
  std::array<ControlName, 3> controls;
  std::size_t address;
};
inline constexpr std::array<CoefficientRow, 4> kCoefficientRows{{
    {{ctl::Qcfg1_1, ctl::Qcfg1_2, ctl::Qcfg1_3}, addr::EnergyCoefM1},
    {{ctl::Qcfg2_1, ctl::Qcfg2_2, ctl::Qcfg2_3}, addr::EnergyCoefM2},
    {{ctl::QcfgG2gr1_1, ctl::QcfgG2gr1_2, ctl::QcfgG2gr1_3}, addr::EnergyCoefM1Low},
    {{ctl::QcfgG2gr2_1, ctl::QcfgG2gr2_2, ctl::QcfgG2gr2_3}, addr::EnergyCoefM2Low},
}};
inline constexpr ControlName kEnthalpySwapBox = ctl::SetG1obr;  // bit 6 of EnergyCoefM1
// Bits of an energy formula byte that its three coefficients own, and the
// swap box's bit; the rest (bit 7, and bit 6 of the rows without the box)
// is written back as stored.
inline constexpr std::uint8_t kCoefficientBits = 0x3F;
inline constexpr std::uint8_t kEnthalpySwapBit = 0x40;

// `TemperatureK0` owns bits 0..1 of the 16-bit SensorTypeWord; its upper
// bits and the byte above are written back as stored.
inline constexpr std::uint16_t kSensorTypeBits = 0x0003;

// StringGridAD column 3, rows 2..5: ADC registers 16..19 (row r is
// register 14 + r, at device address 151 - (14 + r)).
inline constexpr ControlName kAdcGridName = ctl::StringGridAD;
inline constexpr int kAdcWriteColumn = 3;
inline constexpr int kAdcWriteFirstRow = 2;
inline constexpr int kAdcWriteLastRow = 5;

}  // namespace vudero
