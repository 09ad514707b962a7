#include "display/current_display.h"

#include <cstdio>

#include "model/energy_units.h"
#include "model/number_format.h"

namespace vudero {
namespace {

constexpr unsigned kExchangedScheme = 4;

std::string TimeOfDayText(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace

int FlowClass(double volumeFlow) {
  if (volumeFlow < 10) return 1;
  if (volumeFlow < 100) return 2;
  return 3;
}

int FlowDecimals(int flowClass) { return flowClass <= 1 ? 4 : flowClass == 2 ? 3 : 2; }
int TotalDecimals(int flowClass) { return FlowDecimals(flowClass) - 1; }

void ShowClock(ControlWriter& w, const DeviceClock& clock, int pcSecondsOfDay) {
  const std::string caption = ClockCaption(clock);
  w.Text("GroupBox20", caption);
  w.Text("LabeledEditTime", ClockTimeText(clock));
  w.Text("LabeledEditTimeIBM", TimeOfDayText(pcSecondsOfDay));
  w.Text("LabeledEditTimeDif", ClockDifferenceText(pcSecondsOfDay, clock));
  w.PrintText("QRLabelTitl", "Параметры прибора на " + caption);
}

void ShowCurrentValues(ControlWriter& w, const CurrentValues& v, const ConfigBlock& c,
                       const CurrentDisplayOptions& o) {
  DisplayMemory& memory = w.state().memory;
  // Volume flows first, so that every value below uses this pass's classes.
  memory.FlowClassG1 = FlowClass(v.FlowG1Vol);
  const std::string g1v = ShowRounded(double{v.FlowG1Vol}, FlowDecimals(memory.FlowClassG1));
  w.Texts({"LabeledEditG1v", "EditG1v"}, g1v);
  w.Text("LabelRasxod1", g1v + " м3/ч");
  memory.FlowClassG2 = FlowClass(v.FlowG2Vol);
  w.Texts({"LabeledEditG2v", "EditPTK2G2v"},
          ShowRounded(double{v.FlowG2Vol}, FlowDecimals(memory.FlowClassG2)));

  w.Texts({"LabeledEditG1", "EditG1"},
          ShowRounded(double{v.FlowG1Mass}, FlowDecimals(memory.FlowClassG1)));
  w.Texts({"LabeledEditG2", "EditPTK2G2"}, ShowRounded(G2MassFlow(v), 3));
  w.Text("LabeledEditdGv", ShowRounded(FlowDifferenceVolume(v), 3));
  w.Text("LabeledEditdG", ShowRounded(FlowDifferenceMass(v), 3));

  const double power = v.PowerW;
  w.Texts({"LabeledEditW", "EditTitulMwt"}, ShowRounded(power, 4));
  w.Texts({"LabeledEditWkal", "EditTitulGk4"}, ShowRounded(power * kGcalPerMWh, 4));
  w.Texts({"LabeledEditWdg", "EditTitulGDg4"}, ShowRounded(power * kGJPerMWh, 4));

  const int qDecimals = FlowDecimals(memory.FlowClassG1) + o.ExtraDecimals;
  w.Texts({"LabeledEditQ", "EditTitulMwt4"}, ShowRounded(v.TotalQ, qDecimals));
  w.Texts({"LabeledEditQ1", "EditTitulGDg"}, ShowRounded(v.TotalQ * kGJPerMWh, qDecimals));
  w.Texts({"LabeledEditQ2", "EditTitulGkal"}, ShowRounded(v.TotalQ * kGcalPerMWh, qDecimals));

  // Each channel keeps its own class; scheme 4 only swaps the boxes.
  const int d1 = TotalDecimals(memory.FlowClassG1) + o.ExtraDecimals;
  const int d2 = TotalDecimals(memory.FlowClassG2) + o.ExtraDecimals;
  const std::string v1 = ShowRounded(v.TotalV1, d1), m1 = ShowRounded(v.TotalM1, d1);
  const std::string v2 = ShowRounded(v.TotalV2, d2), m2 = ShowRounded(v.TotalM2, d2);
  const bool exchanged = o.schemeCode == kExchangedScheme;
  w.Text("LabeledEditV1", exchanged ? v2 : v1);
  w.Text("LabeledEditM1", exchanged ? m2 : m1);
  w.Text("LabeledEditV2", exchanged ? v1 : v2);
  w.Text("LabeledEditM2", exchanged ? m1 : m2);
  w.Text("EditTitulV1", v1);
  w.Text("EditTitulM1", m1);
  w.Text("EditPTK2V2", v2);
  w.Text("EditPTK2M2", m2);

  const int tDecimals = o.verificationPanelVisible ? 3 : 2;
  w.Texts({"LabeledEditT1", "Editt1"}, ShowRounded(double{v.TempT1}, tDecimals));
  w.Texts({"LabeledEditT2", "EditPTK2t2"}, ShowRounded(double{v.TempT2}, tDecimals));
  w.Texts({"LabeledEditT3", "EditTitultxb"}, ShowRounded(double{v.TempT3}, tDecimals));
  w.Texts({"LabeledEditdT1T2", "EditTituldt"}, ShowRounded(TempDifference(v), tDecimals));

  const int pDecimals = o.verificationPanelVisible ? 4 : 2;
  w.Texts({"LabeledEditP1", "Editp1"}, ShowRounded(double{v.PressP1}, pDecimals));
  w.Texts({"LabeledEditP2", "EditPTK2p2"}, ShowRounded(double{v.PressP2}, pDecimals));
  w.Texts({"LabeledEditP3", "EditTitulpxb"}, ShowRounded(double{c.P3Set}, pDecimals));

  w.Text("LabeledEditTnar", ShowRounded(CounterHours(v.TimeOn), 2));
  w.Text("LabeledEditTrab", ShowRounded(CounterHours(v.TimeRun), 2));
  w.Text("LabeledEditTerr", ShowRounded(CounterHours(v.TimeErr), 2));
  w.Text("LabeledEditTgmin", ShowRounded(CounterHours(v.TimeGMin), 2));
  w.Text("LabeledEditTgmax", ShowRounded(CounterHours(v.TimeGMax), 2));
  w.Text("LabeledEditdT", ShowRounded(CounterHours(v.TimeDt), 2));

  // Densities in t/m3, and the same rounded value in kg/m3.
  w.Text("s1", ShowRounded(double{v.DensityD1}, 6));
  w.Text("s2", ShowRounded(double{v.DensityD2}, 6));
  w.Text("LabeledEdits1", ShowRounded(double{v.DensityD1} * 1000, 3));
  w.Text("LabeledEdits2", ShowRounded(double{v.DensityD2} * 1000, 3));
  w.Texts({"h1", "LabeledEdith1"}, ShowRounded(double{v.EnthalpyH1}, 6));
  w.Texts({"h2", "LabeledEdith2"}, ShowRounded(double{v.EnthalpyH2}, 6));
  w.Text("LabeledEditdeltaT", ShowRounded(c.DTMin10 * 0.1, 2));
}

void ShowFaults(ControlWriter& w, std::uint32_t faultWord, bool linkFault) {
  w.Text("Errors", FaultHexText(faultWord));
  w.Text("MemoErr", FaultText(faultWord, linkFault));
  w.Show("GroupBoxTekErr", FaultGroupVisible(faultWord, linkFault));
}

}  // namespace vudero
