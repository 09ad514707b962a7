// SPDX-License-Identifier: Apache-2.0
#include "display/current_display.h"

#include <cstdio>

#include "model/energy_units.h"
#include "model/number_format.h"

namespace vudero {
namespace {

// The scheme code at which the LabeledEdit boxes of the two channels' totals trade places.
constexpr unsigned kExchangedScheme = 4;

std::string TimeOfDayText(int seconds) {
  char text[16];
  // Hours wrap at 24, so 3725 gives "01:02:05" and 90000 gives "01:00:00".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace

int FlowClass(double volumeFlow) {
  // Exactly 10 is already class 2, and exactly 100 class 3; any negative flow is class 1.
  if (volumeFlow < 10) return 1;
  if (volumeFlow < 100) return 2;
  return 3;
}

int FlowDecimals(int flowClass) { return flowClass <= 1 ? 4 : flowClass == 2 ? 3 : 2; }
// A total gets one decimal fewer than a flow of the same class: class 2 gives 3 for the flow and 2
// for the total.
int TotalDecimals(int flowClass) { return FlowDecimals(flowClass) - 1; }

void ShowClock(ControlWriter& w, const DeviceClock& clock, int pcSecondsOfDay) {
  // The caption is built once because the clock group and the printed form's title both show it.
  const std::string caption = ClockCaption(clock);
  w.Text(ctl::GroupBox20, caption);
  w.Text(ctl::LabeledEditTime, ClockTimeText(clock));
  w.Text(ctl::LabeledEditTimeIBM, TimeOfDayText(pcSecondsOfDay));
  w.Text(ctl::LabeledEditTimeDif, ClockDifferenceText(pcSecondsOfDay, clock));
  w.PrintText(ctl::QRLabelTitl, "Параметры прибора на " + caption);
}

void ShowCurrentValues(ControlWriter& w, const CurrentValues& v, const ConfigBlock& c, const CurrentDisplayOptions& o) {
  // The classes are stored in the memory that outlives the pass, and each pass overwrites them.
  DisplayMemory& memory = w.state().memory;
  // Volume flows first, so that every value below uses this pass's classes.
  memory.flowClassG1 = FlowClass(v.flowG1Vol);
  const std::string g1v = ShowRounded(double{v.flowG1Vol}, FlowDecimals(memory.flowClassG1));
  w.Texts({ctl::LabeledEditG1v, ctl::EditG1v}, g1v);
  w.Text(ctl::LabelRasxod1, g1v + " м3/ч");
  memory.flowClassG2 = FlowClass(v.flowG2Vol);
  w.Texts({ctl::LabeledEditG2v, ctl::EditPTK2G2v}, ShowRounded(double{v.flowG2Vol}, FlowDecimals(memory.flowClassG2)));

  // G1's mass flow takes the decimals of G1's volume-flow class; G2's mass flow and both
  // differences use a fixed 3.
  w.Texts({ctl::LabeledEditG1, ctl::EditG1}, ShowRounded(double{v.flowG1Mass}, FlowDecimals(memory.flowClassG1)));
  w.Texts({ctl::LabeledEditG2, ctl::EditPTK2G2}, ShowRounded(G2MassFlow(v), 3));
  w.Text(ctl::LabeledEditdGv, ShowRounded(FlowDifferenceVolume(v), 3));
  w.Text(ctl::LabeledEditdG, ShowRounded(FlowDifferenceMass(v), 3));

  const double power = v.powerW;
  w.Texts({ctl::LabeledEditW, ctl::EditTitulMwt}, ShowRounded(power, 4));
  w.Texts({ctl::LabeledEditWkal, ctl::EditTitulGk4}, ShowRounded(power * kGcalPerMWh, 4));
  w.Texts({ctl::LabeledEditWdg, ctl::EditTitulGDg4}, ShowRounded(power * kGJPerMWh, 4));

  // The energy totals follow G1's class plus extraDecimals: a G1 flow of 5 is class 1, which gives
  // 4 decimals, and 7 with extraDecimals 3.
  const int qDecimals = FlowDecimals(memory.flowClassG1) + o.extraDecimals;
  w.Texts({ctl::LabeledEditQ, ctl::EditTitulMwt4}, ShowRounded(v.totalQ, qDecimals));
  w.Texts({ctl::LabeledEditQ1, ctl::EditTitulGDg}, ShowRounded(v.totalQ * kGJPerMWh, qDecimals));
  w.Texts({ctl::LabeledEditQ2, ctl::EditTitulGkal}, ShowRounded(v.totalQ * kGcalPerMWh, qDecimals));

  // Each channel keeps its own class; scheme 4 only swaps the boxes.
  const int d1 = TotalDecimals(memory.flowClassG1) + o.extraDecimals;
  const int d2 = TotalDecimals(memory.flowClassG2) + o.extraDecimals;
  const std::string v1 = ShowRounded(v.totalV1, d1), m1 = ShowRounded(v.totalM1, d1);
  const std::string v2 = ShowRounded(v.totalV2, d2), m2 = ShowRounded(v.totalM2, d2);
  // Only the LabeledEdit boxes are swapped. The title's twins below always show channel 1 in the
  // V1/M1 edits and channel 2 in the PTK2 edits.
  const bool exchanged = o.schemeCode == kExchangedScheme;
  w.Text(ctl::LabeledEditV1, exchanged ? v2 : v1);
  w.Text(ctl::LabeledEditM1, exchanged ? m2 : m1);
  w.Text(ctl::LabeledEditV2, exchanged ? v1 : v2);
  w.Text(ctl::LabeledEditM2, exchanged ? m1 : m2);
  w.Text(ctl::EditTitulV1, v1);
  w.Text(ctl::EditTitulM1, m1);
  w.Text(ctl::EditPTK2V2, v2);
  w.Text(ctl::EditPTK2M2, m2);

  // The verification panel adds a decimal to temperatures (3 instead of 2) and two to pressures (4
  // instead of 2).
  const int tDecimals = o.verificationPanelVisible ? 3 : 2;
  w.Texts({ctl::LabeledEditT1, ctl::Editt1}, ShowRounded(double{v.tempT1}, tDecimals));
  w.Texts({ctl::LabeledEditT2, ctl::EditPTK2t2}, ShowRounded(double{v.tempT2}, tDecimals));
  w.Texts({ctl::LabeledEditT3, ctl::EditTitultxb}, ShowRounded(double{v.tempT3}, tDecimals));
  w.Texts({ctl::LabeledEditdT1T2, ctl::EditTituldt}, ShowRounded(TempDifference(v), tDecimals));

  const int pDecimals = o.verificationPanelVisible ? 4 : 2;
  w.Texts({ctl::LabeledEditP1, ctl::Editp1}, ShowRounded(double{v.pressP1}, pDecimals));
  w.Texts({ctl::LabeledEditP2, ctl::EditPTK2p2}, ShowRounded(double{v.pressP2}, pDecimals));
  // P3 shows the configured setting, not a measured value.
  w.Texts({ctl::LabeledEditP3, ctl::EditTitulpxb}, ShowRounded(double{c.p3Set}, pDecimals));

  for (const RunningTimeText& t : RunningTimeTextsOf(v)) w.Text(t.objectName, t.text);

  // Densities in t/m3, and the same rounded value in kg/m3.
  w.Text(ctl::s1, ShowRounded(double{v.densityD1}, 6));
  w.Text(ctl::s2, ShowRounded(double{v.densityD2}, 6));
  w.Text(ctl::LabeledEdits1, ShowRounded(double{v.densityD1} * 1000, 3));
  w.Text(ctl::LabeledEdits2, ShowRounded(double{v.densityD2} * 1000, 3));
  w.Texts({ctl::h1, ctl::LabeledEdith1}, ShowRounded(double{v.enthalpyH1}, 6));
  w.Texts({ctl::h2, ctl::LabeledEdith2}, ShowRounded(double{v.enthalpyH2}, 6));
  // The stored value is scaled by 0.1 and shown with 2 decimals: 35 gives "3.50".
  w.Text(ctl::LabeledEditdeltaT, ShowRounded(c.dtMin10 * 0.1, 2));
}

void ShowFaults(ControlWriter& w, std::uint32_t faultWord, bool linkFault) {
  w.Text(ctl::Errors, FaultHexText(faultWord));
  w.Text(ctl::MemoErr, FaultText(faultWord, linkFault));
  // The fault group's visibility follows the same fault word and link flag as the texts above it.
  w.Show(ctl::GroupBoxTekErr, FaultGroupVisible(faultWord, linkFault));
}

}  // namespace vudero
