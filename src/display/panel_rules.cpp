#include "display/panel_rules.h"

#include <algorithm>
#include <array>

#include "display/print_labels.h"

namespace vudero {
namespace {

constexpr std::string_view kFlowmeterTitle = "Программа для расходомеров ПТК-21.21";
constexpr std::string_view kFlowmeterLabel = "Расходомер ПТК-21.21";
constexpr std::string_view kFlowmeterName = "ПТК-21.21";
constexpr std::string_view kFlowmeterAbout = "расходомеров ПТК-21.21";

// Hidden for every flowmeter.
constexpr std::string_view kFlowmeterHidden[] = {"PanelTekEnergi", "PanelPTK2",     "PanelDu2",
                                 "CheckBox7",      "LabeledEditdT", "RxSpinPmax1",
                                 "LabelP2max",     "dTmin",         "LabeldTprogr",
                                 "Set_poverka",    "LabeledEdith1", "LabeledEdith2"};
// Programmed values of t2, t3, P2, P3: hidden on a flowmeter read directly,
// shown on the variant with these channels.
constexpr std::string_view kProgrammedT2T3P2P3[] = {"P3_set", "LabelP3progr", "P2_set", "LabelP2progr",
                                    "T3_set", "LabelT3progr", "T2_set", "LabelT2progr"};

void FlowmeterTexts(ControlWriter& w) {
  w.state().windowTitle = kFlowmeterTitle;
  w.Text("LabelVRT", std::string(kFlowmeterLabel));
  w.state().DeviceName = kFlowmeterName;
  w.Text("Label5", std::string(kFlowmeterAbout));
  // The series of t2 and t3 mean nothing without those channels.
  w.Check("CheckBox2", false);
  w.Check("CheckBox3", false);
  w.Enable({"Shema"}, false);
}

constexpr std::array<SchemeRow, 15> kSchemeRows{{
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, -1},
    {"1.jpg", {0, 1, 1, 1, 0, 1}, 1, 1, 0, 1, 1, 0, 0},
    {"2.jpg", {0, 1, 1, 1, 0, 1}, 1, 1, 0, 1, 1, -1, -1},
    {"3.jpg", {1, 1, 1, 1, 0, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"4.jpg", {1, 1, 1, 1, 0, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"5.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"6.jpg", {0, 0, 1, 0, 0, 1}, 0, 1, 0, 1, 1, -1, -1},  // groups depend on the kind
    {"7.jpg", {0, 0, 1, 0, 0, 1}, 1, 1, 0, 1, 1, 0, -1},
    {"8.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"9.jpg", {0, 0, 1, 1, 1, 1}, 1, 1, 0, 1, 1, -1, -1},
    {"10.jpg", {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 1, -1, -1},
    {"11.jpg", {0, 0, 1, 0, 0, 0}, 0, 1, 0, 0, 0, -1, -1},
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"12.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, -1, -1},
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, -1, -1},  // any other code
}};
constexpr unsigned kOtherRow = 14;
constexpr unsigned kFlowmeterScheme = 6;

}  // namespace

void SetPanelsClick(ControlWriter& w, bool indicatorMode, int kindCode) {
  if (!indicatorMode && kindCode != 0) {
    FlowmeterTexts(w);
    w.Show(kFlowmeterHidden, false);
    w.Show({"PanelXB", "P2dogov", "LabelP2dogov"}, false);
    w.Show(kProgrammedT2T3P2P3, false);
    print::EnableWithCaptions(w, print::kEnergy, false);
    print::EnableWithCaptions(w, print::kMeasuredT2T3P2P3, false);
    print::EnableWithCaptions(w, print::kTempDifference, false);
    print::EnableWithCaptions(w, print::kChannel2, false);
    print::EnableWithCaptions(w, print::kProgrammedT2T3, false);
    print::EnableWithCaptions(w, print::kP2LimitValues, false);
  }
  if (kindCode > 1) {
    FlowmeterTexts(w);
    w.Show(kFlowmeterHidden, false);
    w.Show("PanelXB", true);
    w.Show(kProgrammedT2T3P2P3, true);
    print::EnableWithCaptions(w, print::kEnergy, false);
    print::EnableWithCaptions(w, print::kTempDifference, false);
    print::EnableWithCaptions(w, print::kChannel2, false);
    print::EnableWithCaptions(w, print::kMeasuredT2T3P2P3, true);
    print::EnableWithCaptions(w, print::kProgrammedT2T3, true);
    print::EnableWithCaptions(w, print::kProgrammedP2P3, true);
    w.PrintEnable(print::kP2LimitCaptions, false);
    w.PrintEnable(print::kP2LimitValues, true);
  }
}

void ShowChannelGroups(ControlWriter& w, bool channel2, bool t2p2, bool compact, bool dt,
                       bool cold, bool t1p1) {
  w.Show({"RxLabelPTK2V2", "EditPTK2V2", "RxLabel2", "RxLabelPTK2M2", "EditPTK2M2", "RxLabel4",
          "RxLabelPTK2G2v", "EditPTK2G2v", "RxLabel6", "EditPTK2G2", "RxLabel7"},
         channel2);
  w.Show({"RxLabelPTK2t2", "EditPTK2t2", "RxLabel9", "RxLabelPTK2p2", "EditPTK2p2", "RxLabel11"},
         t2p2);
  w.Show("PanelPtk", compact);
  w.Show("PanelT", !compact);
  w.Show({"RxLabelTituldt", "EditTituldt", "RxLabelTituldtGrad"}, dt);
  w.Show({"RxLabelTitultxw", "EditTitultxb", "RxLabelTitulGrad", "RxLabelTitulpxb",
          "EditTitulpxb", "RxLabelTitulMPa3"},
         cold);
  w.Show({"RxLabelPTK1T1", "Editt1", "RxLabelPTK1Grad1", "RxLabelPTK1P1", "Editp1",
          "RxLabelPTK1mpa", "EditG1", "RxLabelPTK1t4as", "RxLabelPTK1M1", "EditTitulM1",
          "RxLabelPTK1ton1"},
         t1p1);
}

SchemeRow SchemeRowOf(unsigned schemeCode, int kindCode) {
  SchemeRow row = kSchemeRows[schemeCode < kOtherRow ? schemeCode : kOtherRow];
  if (schemeCode == kFlowmeterScheme && kindCode > 1) {
    // The variant with t2/P2 and cold-water inputs shows those groups.
    const bool groups[6] = {0, 1, 1, 0, 1, 1};
    std::copy(std::begin(groups), std::end(groups), std::begin(row.groups));
  }
  return row;
}

void ShowSchemePanels(ControlWriter& w, unsigned schemeCode, int kindCode) {
  const SchemeRow row = SchemeRowOf(schemeCode, kindCode);
  DisplayMemory& memory = w.state().memory;
  // The picture of the default scheme is reloaded every time; the others
  // only when the scheme changed.
  const bool load = schemeCode == 0 || static_cast<int>(schemeCode) != memory.LastSchemeShown;
  w.state().schemePicture = load ? std::string(row.picture) : std::string();
  memory.LastSchemeShown = static_cast<int>(schemeCode);

  const bool* g = row.groups;
  ShowChannelGroups(w, g[0], g[1], g[2], g[3], g[4], g[5]);
  w.Show("PanelTekEnergi", row.tekEnergi);
  w.Show("PanelDu1", row.du1);
  w.Show("PanelDu2", row.du2);
  w.Show("PanelMonometrov", row.monometrov);
  w.Show("PanelTemperatur", row.temperatur);
  if (row.panelG2 >= 0) w.Show("PanelG2", row.panelG2 != 0);
  if (row.panelIntegr2 >= 0) w.Show("PanelIntegr2", row.panelIntegr2 != 0);
  w.Show("Panel_Tnar", true);
}

void LabelFlowmeterVariant(ControlWriter& w, int kindCode) {
  if (kindCode != 1 && kindCode != 2) return;
  const bool variantP = kindCode == 2;
  w.Text("LabelVRT", variantP ? "Расходомер ПТК-21.21(П)" : "Расходомер ПТК-21.21(Э)");
  w.state().DeviceName = variantP ? "ПТК-21.21(П)" : "ПТК-21.21(Э)";
  w.Show({"CheckRegE8", "CheckRegE10", "CheckRegE12", "CheckErr8", "CheckErr10", "CheckErr12",
          "P2_set", "P2dogov", "RxSpinPmax1", "T2_set", "T3_set", "LabelP2progr", "LabelP2max",
          "LabelP2dogov", "LabelT2progr", "LabelT3progr"},
         variantP);
  constexpr std::string_view kVariantLabels[] = {"QRLabelP2", "QRLabelP2dogov", "QRLabelP2max",
                                                 "QRLabelT2", "QRLabelT3"};
  print::EnableWithCaptions(w, kVariantLabels, variantP);
  w.Show({"PanelXB", "RxLabelTituldt", "EditTituldt", "RxLabelTituldtGrad", "RxLabelTitultxw",
          "EditTitultxb", "RxLabelTitulGrad", "RxLabelTitulpxb", "EditTitulpxb",
          "RxLabelTitulMPa3"},
         variantP);
}

}  // namespace vudero
