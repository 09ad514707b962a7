// SPDX-License-Identifier: Apache-2.0
#include "display/panel_rules.h"

#include <algorithm>
#include <array>

#include "display/print_labels.h"
#include "model/image_loading.h"

namespace vudero {
namespace {

constexpr std::string_view kFlowmeterTitle = "Программа для расходомеров ПТК-21.21";
constexpr std::string_view kFlowmeterLabel = "Расходомер ПТК-21.21";
constexpr std::string_view kFlowmeterName = "ПТК-21.21";
constexpr std::string_view kFlowmeterAbout = "расходомеров ПТК-21.21";
constexpr std::string_view kHeatMeterAbout = "теплосчётчиков ВРТ";

// The energy panel of the current values and its twin in the title.
constexpr ControlName kEnergyPanels[] = {ctl::PanelTekEnergi, ctl::PanelTitulEnergy};

// Hidden for every flowmeter (the energy panel with its twin in the title).
constexpr ControlName kFlowmeterHidden[] = {
    ctl::PanelTekEnergi, ctl::PanelTitulEnergy, ctl::PanelPTK2,    ctl::PanelDu2, ctl::CheckBox7,
    ctl::LabeledEditdT,  ctl::RxSpinPmax1,      ctl::LabelP2max,   ctl::dTmin,    ctl::LabeldTprogr,
    ctl::Set_poverka,    ctl::LabeledEdith1,    ctl::LabeledEdith2};
// Hidden on a flowmeter read directly besides those.
constexpr ControlName kDirectFlowmeterHidden[] = {ctl::PanelXB, ctl::P2dogov, ctl::LabelP2dogov};
// Programmed values of t2, t3, P2, P3: hidden on a flowmeter read directly,
// shown on the variant with these channels.
constexpr ControlName kProgrammedT2T3P2P3[] = {ctl::P3_set, ctl::LabelP3progr, ctl::P2_set, ctl::LabelP2progr,
                                               ctl::T3_set, ctl::LabelT3progr, ctl::T2_set, ctl::LabelT2progr};
// What only the flowmeter variant "П" of the two has.
constexpr ControlName kVariantPControls[] = {ctl::CheckRegE8,  ctl::CheckRegE10,  ctl::CheckRegE12,  ctl::CheckErr8,
                                             ctl::CheckErr10,  ctl::CheckErr12,   ctl::P2_set,       ctl::P2dogov,
                                             ctl::RxSpinPmax1, ctl::T2_set,       ctl::T3_set,       ctl::LabelP2progr,
                                             ctl::LabelP2max,  ctl::LabelP2dogov, ctl::LabelT2progr, ctl::LabelT3progr};
constexpr print::CaptionedLabel kVariantPLabels[] = {{ctl::QRLabelP2, ctl::QRLabelP2Cap},
                                                     {ctl::QRLabelP2dogov, ctl::QRLabelP2dogovCap},
                                                     {ctl::QRLabelP2max, ctl::QRLabelP2maxCap},
                                                     {ctl::QRLabelT2, ctl::QRLabelT2Cap},
                                                     {ctl::QRLabelT3, ctl::QRLabelT3Cap}};

// The title's groups of the current values, each with the frame around it.
constexpr ControlName kTitleChannel2[] = {
    ctl::RxLabelPTK2V2,  ctl::EditPTK2V2,  ctl::RxLabel2, ctl::RxLabelPTK2M2, ctl::EditPTK2M2, ctl::RxLabel4,
    ctl::RxLabelPTK2G2v, ctl::EditPTK2G2v, ctl::RxLabel6, ctl::RxLabelPTK2G2, ctl::EditPTK2G2, ctl::RxLabel7};
constexpr ControlName kTitleT2P2[] = {ctl::RxLabelPTK2t2, ctl::EditPTK2t2, ctl::RxLabel9,
                                      ctl::RxLabelPTK2p2, ctl::EditPTK2p2, ctl::RxLabel11};
constexpr ControlName kTitleDt[] = {ctl::RxLabelTituldt, ctl::EditTituldt, ctl::RxLabelTituldtGrad};
constexpr ControlName kTitleCold[] = {ctl::RxLabelTitultxw, ctl::EditTitultxb, ctl::RxLabelTitulGrad,
                                      ctl::RxLabelTitulpxb, ctl::EditTitulpxb, ctl::RxLabelTitulMPa3};
constexpr ControlName kTitleT1P1[] = {
    ctl::RxLabelPTK1T1, ctl::Editt1, ctl::RxLabelPTK1Grad1, ctl::RxLabelPTK1P1, ctl::Editp1,      ctl::RxLabelPTK1mpa,
    ctl::RxLabelPTK1G1, ctl::EditG1, ctl::RxLabelPTK1t4as,  ctl::RxLabelPTK1M1, ctl::EditTitulM1, ctl::RxLabelPTK1ton1};

void FlowmeterTexts(ControlWriter& w) {
  w.state().windowTitle = kFlowmeterTitle;
  w.Text(ctl::LabelVRT, std::string(kFlowmeterLabel));
  w.state().deviceName = kFlowmeterName;
  w.Text(ctl::Label5, std::string(kFlowmeterAbout));
  // The series of t2 and t3 mean nothing without those channels.
  w.Check(ctl::CheckBox2, false);
  w.Check(ctl::CheckBox3, false);
  w.Enable({ctl::Shema}, false);
}

// Every control a flowmeter rule hides, disables or renames, as a heat
// meter has it. The rules that follow take away what the device shown now
// lacks, so nothing of a device shown before stays on the window.
void HeatMeterLayout(ControlWriter& w) {
  w.Text(ctl::Label5, std::string(kHeatMeterAbout));
  w.Enable({ctl::Shema}, true);
  for (NameList names : {NameList(kFlowmeterHidden), NameList(kDirectFlowmeterHidden), NameList(kProgrammedT2T3P2P3),
                         NameList(kVariantPControls), NameList(kTitleDt), NameList(kTitleCold)})
    w.Show(names, true);
  for (print::CaptionedLabels labels : print::kCaptionedGroups) print::EnableWithCaptions(w, labels, true);
}

bool AnyShown(const DisplayState& s, NameList names) {
  return std::any_of(names.begin(), names.end(), [&](const ControlName& n) { return s.IsVisible(n); });
}

// picture, {channel2, t2p2, compact, tempDifference, coldWater, t1p1}, currentEnergy,
// configChannel1, configChannel2, configPressures, configTemperatures, currentChannel2,
// currentTotals2
constexpr std::array<SchemeRow, 15> kSchemeRows{{
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"1.jpg", {0, 1, 1, 1, 0, 1}, 1, 1, 0, 1, 1, 0, 0},
    {"2.jpg", {0, 1, 1, 1, 0, 1}, 1, 1, 0, 1, 1, 1, 1},
    {"3.jpg", {1, 1, 1, 1, 0, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"4.jpg", {1, 1, 1, 1, 0, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"5.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"6.jpg", {0, 0, 1, 0, 0, 1}, 0, 1, 0, 1, 1, 1, 1},  // groups depend on the kind
    {"7.jpg", {0, 0, 1, 0, 0, 1}, 1, 1, 0, 1, 1, 0, 1},
    {"8.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"9.jpg", {0, 0, 1, 1, 1, 1}, 1, 1, 0, 1, 1, 1, 1},
    {"10.jpg", {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 1, 1, 1},
    {"11.jpg", {0, 0, 1, 0, 0, 0}, 0, 1, 0, 0, 0, 1, 1},
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"12.jpg", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},
    {"Zezizur.JPG", {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 1, 1, 1},  // any other code
}};
constexpr unsigned kOtherRow = 14;
constexpr unsigned kFlowmeterScheme = 6;

}  // namespace

void ApplyDeviceKindLayout(ControlWriter& w, bool indicatorMode, int kindCode) {
  HeatMeterLayout(w);
  if (!indicatorMode && kindCode != 0) {
    FlowmeterTexts(w);
    w.Show(kFlowmeterHidden, false);
    w.Show(kDirectFlowmeterHidden, false);
    w.Show(kProgrammedT2T3P2P3, false);
    print::EnableWithCaptions(w, print::kEnergy, false);
    print::EnableWithCaptions(w, print::kMeasuredT2T3P2P3, false);
    print::EnableWithCaptions(w, print::kTempDifference, false);
    print::EnableWithCaptions(w, print::kChannel2, false);
    print::EnableWithCaptions(w, print::kProgrammedT2T3, false);
    print::EnableWithCaptions(w, print::kP2Limits, false);
  }
  if (kindCode > 1) {
    FlowmeterTexts(w);
    w.Show(kFlowmeterHidden, false);
    w.Show(ctl::PanelXB, true);
    w.Show(kProgrammedT2T3P2P3, true);
    print::EnableWithCaptions(w, print::kEnergy, false);
    print::EnableWithCaptions(w, print::kTempDifference, false);
    print::EnableWithCaptions(w, print::kChannel2, false);
    print::EnableWithCaptions(w, print::kMeasuredT2T3P2P3, true);
    print::EnableWithCaptions(w, print::kProgrammedT2T3, true);
    print::EnableWithCaptions(w, print::kProgrammedP2P3, true);
    print::EnableCaptions(w, print::kP2Limits, false);
    print::EnableValues(w, print::kP2Limits, true);
  }
}

void ShowChannelGroups(ControlWriter& w, const ChannelGroups& groups) {
  w.Show(kTitleChannel2, groups.channel2);
  w.Show(kTitleT2P2, groups.t2p2);
  w.Show(ctl::PanelPtk, groups.compact);
  w.Show(ctl::PanelT, !groups.compact);
  w.Show(kTitleDt, groups.tempDifference);
  w.Show(kTitleCold, groups.coldWater);
  w.Show(kTitleT1P1, groups.t1p1);
}

SchemeRow SchemeRowOf(unsigned schemeCode, int kindCode) {
  SchemeRow row = kSchemeRows[schemeCode < kOtherRow ? schemeCode : kOtherRow];
  if (schemeCode == kFlowmeterScheme && kindCode > 1) {
    // The variant with t2/P2 and cold-water inputs shows those groups.
    row.groups = {
        .channel2 = false, .t2p2 = true, .compact = true, .tempDifference = false, .coldWater = true, .t1p1 = true};
  }
  return row;
}

void ShowSchemePanels(ControlWriter& w, unsigned schemeCode, int kindCode) {
  const SchemeRow row = SchemeRowOf(schemeCode, kindCode);
  DisplayMemory& memory = w.state().memory;
  // The picture of the default scheme is reloaded every time; the others
  // only when the scheme changed.
  const bool load = schemeCode == 0 || static_cast<int>(schemeCode) != memory.lastSchemeShown;
  w.state().schemePicture = load ? std::string(row.picture) : std::string();
  memory.lastSchemeShown = static_cast<int>(schemeCode);

  ShowChannelGroups(w, row.groups);
  w.Show(kEnergyPanels, row.currentEnergy);
  w.Show(ctl::PanelDu1, row.configChannel1);
  w.Show(ctl::PanelDu2, row.configChannel2);
  w.Show(ctl::PanelMonometrov, row.configPressures);
  w.Show(ctl::PanelTemperatur, row.configTemperatures);
  w.Show(ctl::PanelG2, row.currentChannel2);
  w.Show(ctl::PanelIntegr2, row.currentTotals2);
  w.Show(ctl::Panel_Tnar, true);
}

void LabelFlowmeterVariant(ControlWriter& w, int kindCode) {
  if (kindCode != 1 && kindCode != 2) return;
  const bool variantP = kindCode == 2;
  w.Text(ctl::LabelVRT, variantP ? "Расходомер ПТК-21.21(П)" : "Расходомер ПТК-21.21(Э)");
  w.state().deviceName = KindName(kindCode);
  w.Show(kVariantPControls, variantP);
  print::EnableWithCaptions(w, kVariantPLabels, variantP);
  w.Show(ctl::PanelXB, variantP);
  w.Show(kTitleDt, variantP);
  w.Show(kTitleCold, variantP);
}

void HideEmptyTitleFrames(ControlWriter& w) {
  const DisplayState& s = w.state();
  // A frame left around nothing would keep its room in the title.
  w.Show(ctl::PanelPTK2, s.IsVisible(ctl::PanelPTK2) && AnyShown(s, kTitleChannel2));
  w.Show(ctl::PanelPTK2tp, AnyShown(s, kTitleT2P2));
  const ControlName coldAndDt[] = {ctl::EditTitultxb, ctl::EditTitulpxb, ctl::EditTituldt};
  w.Show(ctl::PanelXB, s.IsVisible(ctl::PanelXB) && AnyShown(s, coldAndDt));
}

}  // namespace vudero
