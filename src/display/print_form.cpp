#include "display/print_form.h"

#include <array>
#include <span>
#include <string_view>

namespace vudero {
namespace {

struct LabelSource {
  ControlName label;
  ControlName control;
};
using Group = std::span<const LabelSource>;

constexpr LabelSource kAlways[] = {{ctl::QRLabelZavNom, ctl::LabeledEditZavNum}, {ctl::QRLabelShema, ctl::Shema}};
constexpr LabelSource kChannel1[] = {{ctl::QRLabelDu1, ctl::Du1},           {ctl::QRLabelG1max, ctl::RxSpinEditG1max},
                          {ctl::QRLabelG1Umax, ctl::RxSpinEditG1ust}, {ctl::QRLabelG1Umin, ctl::RxSpinEditG1min},
                          {ctl::QRLabelG1set, ctl::G1_set},      {ctl::QRLabelF1max, ctl::RxSpinEditF1max},
                          {ctl::QRLabelKi1, ctl::RxSpinEditKi1}, {ctl::QRLabelModeG, ctl::ComboBoxModeG},
                          {ctl::QRLabelV1, ctl::LabeledEditV1},  {ctl::QRLabelM1, ctl::LabeledEditM1},
                          {ctl::QRLabelG1v, ctl::LabeledEditG1v}, {ctl::QRLabelG1t, ctl::LabeledEditG1}};
constexpr LabelSource kChannel2[] = {{ctl::QRLabelDu2, ctl::Du2},           {ctl::QRLabelG2max, ctl::RxSpinEditG2max},
                          {ctl::QRLabelG2Umax, ctl::RxSpinEditG2ust}, {ctl::QRLabelG2Umin, ctl::RxSpinEditG2min},
                          {ctl::QRLabelG2set, ctl::G2_set},      {ctl::QRLabelF2max, ctl::RxSpinEditF2max},
                          {ctl::QRLabelKi2, ctl::RxSpinEditKi2}, {ctl::QRLabelV2, ctl::LabeledEditV2},
                          {ctl::QRLabelM2, ctl::LabeledEditM2},  {ctl::QRLabelG2v, ctl::LabeledEditG2v},
                          {ctl::QRLabelG2t, ctl::LabeledEditG2}};
constexpr LabelSource kTemperatures[] = {{ctl::QRLabelTsp, ctl::TemperatureK0}, {ctl::QRLabelT1, ctl::T1_set},
                              {ctl::QRLabelT2, ctl::T2_set},         {ctl::QRLabelT3, ctl::T3_set},
                              {ctl::QRLabeldTmin, ctl::dTmin},       {ctl::QRLabel_T1, ctl::LabeledEditT1},
                              {ctl::QRLabel_T2, ctl::LabeledEditT2}, {ctl::QRLabel_T3, ctl::LabeledEditT3},
                              {ctl::QRLabel_T12, ctl::LabeledEditdT1T2}};
constexpr LabelSource kPressures[] = {{ctl::QRLabelPcfg, ctl::p_cfg},          {ctl::QRLabelP1, ctl::P1_set},
                           {ctl::QRLabelP2, ctl::P2_set},           {ctl::QRLabelP3, ctl::P3_set},
                           {ctl::QRLabelP1max, ctl::RxSpinPmax0},   {ctl::QRLabelP2max, ctl::RxSpinPmax1},
                           {ctl::QRLabelP1dogov, ctl::P1dogov},     {ctl::QRLabelP2dogov, ctl::P2dogov},
                           {ctl::QRLabel_P1, ctl::LabeledEditP1},   {ctl::QRLabel_P2, ctl::LabeledEditP2},
                           {ctl::QRLabel_P3, ctl::LabeledEditP3}};
constexpr LabelSource kTotals[] = {{ctl::QRLabelQvt, ctl::LabeledEditQ},     {ctl::QRLabelQkal, ctl::LabeledEditQ2},
                        {ctl::QRLabelQdg, ctl::LabeledEditQ1},    {ctl::QRLabelWvt, ctl::LabeledEditW},
                        {ctl::QRLabelWkal, ctl::LabeledEditWkal}, {ctl::QRLabelWdg, ctl::LabeledEditWdg},
                        {ctl::QRLabelTnar, ctl::LabeledEditTnar}, {ctl::QRLabelTrab, ctl::LabeledEditTrab},
                        {ctl::QRLabelTtex, ctl::LabeledEditTerr}, {ctl::QRLabelTgmin, ctl::LabeledEditTgmin},
                        {ctl::QRLabelTgmax, ctl::LabeledEditTgmax}, {ctl::QRLabeldT, ctl::LabeledEditdT},
                        {ctl::QRLabel_Err, ctl::Errors}};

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
  w.PrintText(ctl::QRLabelSystem, std::to_string(system + 1));
  if (s.IsVisible(ctl::PanelDu1)) Copy(w, kChannel1);
  if (s.IsVisible(ctl::PanelDu2)) {
    Copy(w, kChannel2);
  } else {
    Dash(w, kChannel2);
  }
  if (s.IsVisible(ctl::PanelTemperatur)) Copy(w, kTemperatures);
  if (s.IsVisible(ctl::PanelMonometrov)) Copy(w, kPressures);
  Copy(w, kTotals);
}

void ResetPrintForm(DisplayState& state) {
  ControlWriter w(state);
  const std::array<Group, 6> groups{kAlways, kChannel1, kChannel2, kTemperatures, kPressures, kTotals};
  for (Group g : groups) Dash(w, g);
  w.PrintText(ctl::QRLabelSystem, "-");
  w.PrintText(ctl::QRLabelPO, "-");
  w.PrintText(ctl::QRLabelTitl, "Параметры прибора");
}

}  // namespace vudero
