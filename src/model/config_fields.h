#pragma once
// The configuration fields that are edited as plain numbers, with the
// controls that show them. The display fills the controls from these and
// the configuration writer encodes them back, so both read one table.

#include <array>
#include <cstddef>
#include <string_view>

#include "model/config_layout.h"

namespace vudero {

enum class FieldType { Float, U8, I16, U16, U32 };

struct NumericField {
  // Written in this order, so the second control's value is the one kept.
  std::array<std::string_view, 2> controls;
  std::size_t address;
  FieldType type;
  // Integer fields hold trunc(value × scale + bias).
  double scale = 1;
  double bias = 0;
};

namespace field {

inline constexpr NumericField DebugValue{{"RxSpinDebug"}, addr::DebugValue, FieldType::Float};
inline constexpr NumericField TestF1Out{{"RxSpinTestF1out"}, addr::TestF1Out, FieldType::U16};
inline constexpr NumericField P1Max10{{"RxSpinPmax0"}, addr::P1Max10, FieldType::U8, 10};
inline constexpr NumericField P2Max10{{"RxSpinPmax1"}, addr::P2Max10, FieldType::U8, 10};
inline constexpr NumericField DTMin10{{"dTmin"}, addr::DTMin10, FieldType::I16, 10};
inline constexpr NumericField G1MaxFlow{
    {"RxSpinG1_max", "RxSpinEditG1max"}, addr::G1MaxFlow, FieldType::Float};
inline constexpr NumericField G1UMax{
    {"RxSpinG1_max_err", "RxSpinEditG1ust"}, addr::G1UMax, FieldType::Float};
inline constexpr NumericField G1UMin{
    {"RxSpinG1_min", "RxSpinEditG1min"}, addr::G1UMin, FieldType::Float};
inline constexpr NumericField F1Max{{"RxSpinF1_max", "RxSpinEditF1max"}, addr::F1Max,
                                    FieldType::U16};
inline constexpr NumericField Ki1{{"RxSpinKi1", "RxSpinEditKi1"}, addr::Ki1, FieldType::Float};
// The bias keeps an entry whose scaled double lies a hair below a whole
// number from truncating one step down.
inline constexpr NumericField CutoffThreshold{
    {"RxSpinthreshold"}, addr::CutoffThreshold, FieldType::I16, 1000, 0.0001};
inline constexpr NumericField G2MaxFlow{
    {"RxSpinG2_max", "RxSpinEditG2max"}, addr::G2MaxFlow, FieldType::Float};
inline constexpr NumericField G2UMax{
    {"RxSpinG2_max_err", "RxSpinEditG2ust"}, addr::G2UMax, FieldType::Float};
inline constexpr NumericField F2Max{{"RxSpinF2_max", "RxSpinEditF2max"}, addr::F2Max,
                                    FieldType::U16};
inline constexpr NumericField Ki2{{"RxSpinKi2", "RxSpinEditKi2"}, addr::Ki2, FieldType::Float};
inline constexpr NumericField G2UMin{
    {"RxSpinG2_min", "RxSpinEditG2min"}, addr::G2UMin, FieldType::Float};
inline constexpr NumericField G1Set{{"G1_set"}, addr::G1Set, FieldType::Float};
inline constexpr NumericField G2Set{{"G2_set"}, addr::G2Set, FieldType::Float};
inline constexpr NumericField T1Set{{"T1_set"}, addr::T1Set, FieldType::Float};
inline constexpr NumericField T2Set{{"T2_set"}, addr::T2Set, FieldType::Float};
inline constexpr NumericField T3Set{{"T3_set"}, addr::T3Set, FieldType::Float};
inline constexpr NumericField P1Set{{"P1_set"}, addr::P1Set, FieldType::Float};
inline constexpr NumericField P2Set{{"P2_set"}, addr::P2Set, FieldType::Float};
inline constexpr NumericField P3Set{{"P3_set"}, addr::P3Set, FieldType::Float};
inline constexpr NumericField ContractT1{{"T1dogov"}, addr::ContractT1, FieldType::Float};
inline constexpr NumericField ContractT2{{"T2dogov"}, addr::ContractT2, FieldType::Float};
inline constexpr NumericField ContractP1{{"P1dogov"}, addr::ContractP1, FieldType::Float};
inline constexpr NumericField ContractP2{{"P2dogov"}, addr::ContractP2, FieldType::Float};
inline constexpr NumericField SerialNumber{{"SerialN"}, addr::SerialNumber, FieldType::U32};

}  // namespace field

inline constexpr std::array<const NumericField*, 29> kNumericFields{
    &field::DebugValue, &field::TestF1Out,  &field::P1Max10,    &field::P2Max10,
    &field::DTMin10,    &field::G1MaxFlow,  &field::G1UMax,     &field::G1UMin,
    &field::F1Max,      &field::Ki1,        &field::CutoffThreshold, &field::G2MaxFlow,
    &field::G2UMax,     &field::F2Max,      &field::Ki2,        &field::G2UMin,
    &field::G1Set,      &field::G2Set,      &field::T1Set,      &field::T2Set,
    &field::T3Set,      &field::P1Set,      &field::P2Set,      &field::P3Set,
    &field::ContractT1, &field::ContractT2, &field::ContractP1, &field::ContractP2,
    &field::SerialNumber};

// Check boxes of the fault masks: box n is bit n - 1.
inline constexpr std::string_view kStopBoxPrefix = "CheckErr";
inline constexpr std::string_view kRegistrationBoxPrefix = "CheckRegE";
inline constexpr int kFaultBoxCount = 12;

// Energy formula rows: the coefficient controls (h1, h2, h3) and the byte.
struct CoefficientRow {
  std::array<std::string_view, 3> controls;
  std::size_t address;
};
inline constexpr std::array<CoefficientRow, 4> kCoefficientRows{{
    {{"Qcfg1_1", "Qcfg1_2", "Qcfg1_3"}, addr::EnergyCoefM1},
    {{"Qcfg2_1", "Qcfg2_2", "Qcfg2_3"}, addr::EnergyCoefM2},
    {{"QcfgG2gr1_1", "QcfgG2gr1_2", "QcfgG2gr1_3"}, addr::EnergyCoefM1Low},
    {{"QcfgG2gr2_1", "QcfgG2gr2_2", "QcfgG2gr2_3"}, addr::EnergyCoefM2Low},
}};
inline constexpr std::string_view kEnthalpySwapBox = "SetG1obr";  // bit 6 of EnergyCoefM1

// StringGridAD column 3, rows 2..5: ADC registers 16..19 (row r is
// register 14 + r, at device address 151 - (14 + r)).
inline constexpr std::string_view kAdcGridName = "StringGridAD";
inline constexpr int kAdcWriteColumn = 3;
inline constexpr int kAdcWriteFirstRow = 2;
inline constexpr int kAdcWriteLastRow = 5;

}  // namespace vudero
