// SPDX-License-Identifier: Apache-2.0
#include "display/title_widths.h"

#include "display/current_display.h"

namespace vudero {

namespace {

constexpr int kTotalWholeDigits = 10;  // a signed 32-bit whole part
// A single's seven significant digits, and one more for a value in GJ
// (× 3.6) or a difference of two measurements.
constexpr int kMeasuredWholeDigits = 8;
constexpr int kTemperatureDecimals = 3;  // while the verification panel is shown
constexpr int kPressureDecimals = 4;     // the same
constexpr int kPowerDecimals = 4;
constexpr int kG2MassDecimals = 3;

// Digits of equal width in the program's fonts; '8' stands for any.
std::string Widest(int wholeDigits, int decimals) {
  return "-" + std::string(static_cast<std::size_t>(wholeDigits), '8') + "." +
         std::string(static_cast<std::size_t>(decimals), '8');
}

std::vector<TitleFieldWidth> Build() {
  // Class 1 flows show the most decimals, and the totals follow them.
  const std::string flow = Widest(kMeasuredWholeDigits, FlowDecimals(1));
  const std::string total = Widest(kTotalWholeDigits, TotalDecimals(1) + kMaxExtraDecimals);
  const std::string energy = Widest(kTotalWholeDigits, FlowDecimals(1) + kMaxExtraDecimals);
  const std::string temperature = Widest(kMeasuredWholeDigits, kTemperatureDecimals);
  const std::string pressure = Widest(kMeasuredWholeDigits, kPressureDecimals);
  const std::string power = Widest(kMeasuredWholeDigits, kPowerDecimals);
  return {
      {ctl::Editt1, temperature},
      {ctl::Editp1, pressure},
      {ctl::EditG1v, flow},
      {ctl::EditG1, flow},
      {ctl::EditTitulV1, total},
      {ctl::EditTitulM1, total},
      {ctl::EditPTK2V2, total},
      {ctl::EditPTK2M2, total},
      {ctl::EditPTK2G2v, flow},
      {ctl::EditPTK2G2, Widest(kMeasuredWholeDigits, kG2MassDecimals)},
      {ctl::EditPTK2t2, temperature},
      {ctl::EditPTK2p2, pressure},
      {ctl::EditTitulMwt4, energy},
      {ctl::EditTitulGkal, energy},
      {ctl::EditTitulGDg, energy},
      {ctl::EditTitulMwt, power},
      {ctl::EditTitulGk4, power},
      {ctl::EditTitulGDg4, power},
      {ctl::EditTitultxb, temperature},
      {ctl::EditTitulpxb, pressure},
      {ctl::EditTituldt, temperature},
  };
}

}  // namespace

const std::vector<TitleFieldWidth>& TitleFieldWidths() {
  static const std::vector<TitleFieldWidth> widths = Build();
  return widths;
}

std::string WidestTitleText(const ControlName& field) {
  for (const TitleFieldWidth& w : TitleFieldWidths())
    if (w.field == field) return w.widest;
  return {};
}

}  // namespace vudero
