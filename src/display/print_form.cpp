#include "display/print_form.h"

#include <array>
#include <span>
#include <string_view>

namespace vudero {
namespace {

struct LabelSource {
  std::string_view label;
  std::string_view control;
};
using Group = std::span<const LabelSource>;

constexpr LabelSource kAlways[] = {{"QRLabelZavNom", "LabeledEditZavNum"}, {"QRLabelShema", "Shema"}};
constexpr LabelSource kChannel1[] = {{"QRLabelDu1", "Du1"},           {"QRLabelG1max", "RxSpinEditG1max"},
                          {"QRLabelG1Umax", "RxSpinEditG1ust"}, {"QRLabelG1Umin", "RxSpinEditG1min"},
                          {"QRLabelG1set", "G1_set"},      {"QRLabelF1max", "RxSpinEditF1max"},
                          {"QRLabelKi1", "RxSpinEditKi1"}, {"QRLabelModeG", "ComboBoxModeG"},
                          {"QRLabelV1", "LabeledEditV1"},  {"QRLabelM1", "LabeledEditM1"},
                          {"QRLabelG1v", "LabeledEditG1v"}, {"QRLabelG1t", "LabeledEditG1"}};
constexpr LabelSource kChannel2[] = {{"QRLabelDu2", "Du2"},           {"QRLabelG2max", "RxSpinEditG2max"},
                          {"QRLabelG2Umax", "RxSpinEditG2ust"}, {"QRLabelG2Umin", "RxSpinEditG2min"},
                          {"QRLabelG2set", "G2_set"},      {"QRLabelF2max", "RxSpinEditF2max"},
                          {"QRLabelKi2", "RxSpinEditKi2"}, {"QRLabelV2", "LabeledEditV2"},
                          {"QRLabelM2", "LabeledEditM2"},  {"QRLabelG2v", "LabeledEditG2v"},
                          {"QRLabelG2t", "LabeledEditG2"}};
constexpr LabelSource kTemperatures[] = {{"QRLabelTsp", "TemperatureK0"}, {"QRLabelT1", "T1_set"},
                              {"QRLabelT2", "T2_set"},         {"QRLabelT3", "T3_set"},
                              {"QRLabeldTmin", "dTmin"},       {"QRLabel_T1", "LabeledEditT1"},
                              {"QRLabel_T2", "LabeledEditT2"}, {"QRLabel_T3", "LabeledEditT3"},
                              {"QRLabel_T12", "LabeledEditdT1T2"}};
constexpr LabelSource kPressures[] = {{"QRLabelPcfg", "p_cfg"},          {"QRLabelP1", "P1_set"},
                           {"QRLabelP2", "P2_set"},           {"QRLabelP3", "P3_set"},
                           {"QRLabelP1max", "RxSpinPmax0"},   {"QRLabelP2max", "RxSpinPmax1"},
                           {"QRLabelP1dogov", "P1dogov"},     {"QRLabelP2dogov", "P2dogov"},
                           {"QRLabel_P1", "LabeledEditP1"},   {"QRLabel_P2", "LabeledEditP2"},
                           {"QRLabel_P3", "LabeledEditP3"}};
constexpr LabelSource kTotals[] = {{"QRLabelQvt", "LabeledEditQ"},     {"QRLabelQkal", "LabeledEditQ2"},
                        {"QRLabelQdg", "LabeledEditQ1"},    {"QRLabelWvt", "LabeledEditW"},
                        {"QRLabelWkal", "LabeledEditWkal"}, {"QRLabelWdg", "LabeledEditWdg"},
                        {"QRLabelTnar", "LabeledEditTnar"}, {"QRLabelTrab", "LabeledEditTrab"},
                        {"QRLabelTtex", "LabeledEditTerr"}, {"QRLabelTgmin", "LabeledEditTgmin"},
                        {"QRLabelTgmax", "LabeledEditTgmax"}, {"QRLabeldT", "LabeledEditdT"},
                        {"QRLabel_Err", "Errors"}};

void Copy(ControlWriter& w, Group group) {
  for (const LabelSource& s : group) w.PrintText(s.label, std::string(w.state().Text(s.control)));
}

void Dash(ControlWriter& w, Group group) {
  for (const LabelSource& s : group) w.PrintText(s.label, "-");
}

}  // namespace

void FillPrintForm(ControlWriter& w, int system) {
  const DisplayState& s = w.state();
  Copy(w, kAlways);
  w.PrintText("QRLabelSystem", std::to_string(system + 1));
  if (s.IsVisible("PanelDu1")) Copy(w, kChannel1);
  if (s.IsVisible("PanelDu2")) {
    Copy(w, kChannel2);
  } else {
    Dash(w, kChannel2);
  }
  if (s.IsVisible("PanelTemperatur")) Copy(w, kTemperatures);
  if (s.IsVisible("PanelMonometrov")) Copy(w, kPressures);
  Copy(w, kTotals);
}

void ResetPrintForm(DisplayState& state) {
  ControlWriter w(state);
  const std::array<Group, 6> groups{kAlways, kChannel1, kChannel2, kTemperatures, kPressures, kTotals};
  for (Group g : groups) Dash(w, g);
  w.PrintText("QRLabelSystem", "-");
  w.PrintText("QRLabelPO", "-");
  w.PrintText("QRLabelTitl", "Параметры прибора");
}

}  // namespace vudero
