// SPDX-License-Identifier: Apache-2.0
#include "display/print_form.h"

#include "display/print_labels.h"

namespace vudero {
namespace print {
namespace {

// QRLabelPO and QRLabelSystem have no source, so the copy loop of FillPrintForm skips them;
// FillPrintForm writes the system number before that loop, so the loop never overwrites it. This
// group has no panel, so only ResetPrintForm dashes these lines.
constexpr FormLine kIdentity[] = {{ctl::QRLabelPO, nullptr, "Версия прошивки"},
                                  {ctl::QRLabelZavNom, &ctl::LabeledEditZavNum, "Заводской номер прибора №"},
                                  {ctl::QRLabelShema, &ctl::Shema, "Схема"},
                                  {ctl::QRLabelSystem, nullptr, "Система №"}};
// Copied only while PanelDu1 is visible; when it is hidden every line here reads "-", the V1 and
// M1 integrators and the G1 flows included, so no earlier value stays on the form.
constexpr FormLine kChannel1[] = {{ctl::QRLabelDu1, &ctl::Du1, "Ду1, мм"},
                                  {ctl::QRLabelG1max, &ctl::RxSpinEditG1max, "G1max, м3/час"},
                                  {ctl::QRLabelG1Umax, &ctl::RxSpinEditG1ust, "G1umax, %"},
                                  {ctl::QRLabelG1Umin, &ctl::RxSpinEditG1min, "G1umin, %"},
                                  {ctl::QRLabelG1set, &ctl::G1_set, "G1програм.,м3/час"},
                                  {ctl::QRLabelF1max, &ctl::RxSpinEditF1max, "Выход F1max, Гц"},
                                  {ctl::QRLabelKi1, &ctl::RxSpinEditKi1, "Выход Ki1,л/имп."},
                                  {ctl::QRLabelModeG, &ctl::ComboBoxModeG, "Режим G"},
                                  {ctl::QRLabelV1, &ctl::LabeledEditV1, "Интегратор V1, м3"},
                                  {ctl::QRLabelM1, &ctl::LabeledEditM1, "Интегратор M1, т"},
                                  {ctl::QRLabelG1v, &ctl::LabeledEditG1v, "G1, м3/час"},
                                  {ctl::QRLabelG1t, &ctl::LabeledEditG1, "G1, т/час"}};
// Named apart from print::kChannel2 of print_labels.h, which lists the same value labels paired
// with their caption labels for enabling; this table pairs each label with the control it copies,
// under PanelDu2.
constexpr FormLine kChannel2Lines[] = {{ctl::QRLabelDu2, &ctl::Du2, "Ду2, мм"},
                                       {ctl::QRLabelG2max, &ctl::RxSpinEditG2max, "G2max, м3/час"},
                                       {ctl::QRLabelG2Umax, &ctl::RxSpinEditG2ust, "G2umax, %"},
                                       {ctl::QRLabelG2Umin, &ctl::RxSpinEditG2min, "G2umin, %"},
                                       {ctl::QRLabelG2set, &ctl::G2_set, "G2програм.,м3/час"},
                                       {ctl::QRLabelF2max, &ctl::RxSpinEditF2max, "Вход F2max, Гц"},
                                       {ctl::QRLabelKi2, &ctl::RxSpinEditKi2, "Вход Ki2,л/имп."},
                                       {ctl::QRLabelV2, &ctl::LabeledEditV2, "Интегратор V2, м3"},
                                       {ctl::QRLabelM2, &ctl::LabeledEditM2, "Интегратор M2, т"},
                                       {ctl::QRLabelG2v, &ctl::LabeledEditG2v, "G2, м3/час"},
                                       {ctl::QRLabelG2t, &ctl::LabeledEditG2, "G2, т/час"}};
// Hangs on PanelTemperatur, so the measured temperatures and T1-T2 are dashed together with the
// programmed ones whenever that panel is hidden.
constexpr FormLine kTemperatures[] = {{ctl::QRLabelTsp, &ctl::TemperatureK0, "Тип ТСП"},
                                      {ctl::QRLabelT1, &ctl::T1_set, "Программируемая Т1, °C"},
                                      {ctl::QRLabelT2, &ctl::T2_set, "Программируемая Т2, °C"},
                                      {ctl::QRLabelT3, &ctl::T3_set, "Программируемая Т3, °C"},
                                      {ctl::QRLabeldTmin, &ctl::dTmin, "dTmin, °C"},
                                      {ctl::QRLabel_T1, &ctl::LabeledEditT1, "T1, °C"},
                                      {ctl::QRLabel_T2, &ctl::LabeledEditT2, "T2, °C"},
                                      {ctl::QRLabel_T3, &ctl::LabeledEditT3, "Tхв, °C"},
                                      {ctl::QRLabel_T12, &ctl::LabeledEditdT1T2, "T1-T2, °C"}};
// The measured pressures say so: "P1, МПа" is the programmed value's caption.
constexpr FormLine kPressures[] = {{ctl::QRLabelPcfg, &ctl::p_cfg, "ДИД, mA"},
                                   {ctl::QRLabelP1, &ctl::P1_set, "P1, МПа"},
                                   {ctl::QRLabelP2, &ctl::P2_set, "P2, МПа"},
                                   {ctl::QRLabelP3, &ctl::P3_set, "P3, МПа"},
                                   {ctl::QRLabelP1max, &ctl::RxSpinPmax0, "P1max, МПа"},
                                   {ctl::QRLabelP2max, &ctl::RxSpinPmax1, "P2max, МПа"},
                                   {ctl::QRLabelP1dogov, &ctl::P1dogov, "P1дог, МПа"},
                                   {ctl::QRLabelP2dogov, &ctl::P2dogov, "P2дог, МПа"},
                                   {ctl::QRLabel_P1, &ctl::LabeledEditP1, "P1 изм., МПа"},
                                   {ctl::QRLabel_P2, &ctl::LabeledEditP2, "P2 изм., МПа"},
                                   {ctl::QRLabel_P3, &ctl::LabeledEditP3, "P3 изм., МПа"}};
// Its group has no panel, so every line here is copied on each pass, whatever the scheme shows.
constexpr FormLine kTotals[] = {{ctl::QRLabelQvt, &ctl::LabeledEditQ, "Q, МВт*час"},
                                {ctl::QRLabelQkal, &ctl::LabeledEditQ2, "Q, Гкал"},
                                {ctl::QRLabelQdg, &ctl::LabeledEditQ1, "Q, ГДж"},
                                {ctl::QRLabelWvt, &ctl::LabeledEditW, "W, МВт"},
                                {ctl::QRLabelWkal, &ctl::LabeledEditWkal, "W, Гкал/час"},
                                {ctl::QRLabelWdg, &ctl::LabeledEditWdg, "W, ГДж/час"},
                                {ctl::QRLabelTnar, &ctl::LabeledEditTnar, "Тнар., час"},
                                {ctl::QRLabelTrab, &ctl::LabeledEditTrab, "Траб., час"},
                                {ctl::QRLabelTtex, &ctl::LabeledEditTerr, "Ттех., час"},
                                {ctl::QRLabelTgmin, &ctl::LabeledEditTgmin, "Tgmin, час"},
                                {ctl::QRLabelTgmax, &ctl::LabeledEditTgmax, "Тgmax., час"},
                                {ctl::QRLabeldT, &ctl::LabeledEditdT, "Tdt, час"},
                                {ctl::QRLabel_Err, &ctl::Errors, "Коды ошибок"}};

// Print order of the form. A null panel means the group is always copied; otherwise FillPrintForm
// asks IsVisible of that panel. The measured pressures also hang on PanelMonometrov and are dashed
// with the programmed ones.
constexpr FormGroup kGroups[] = {{"Прибор", nullptr, kIdentity},
                                 {"Канал 1", &ctl::PanelDu1, kChannel1},
                                 {"Канал 2", &ctl::PanelDu2, kChannel2Lines},
                                 {"Температуры", &ctl::PanelTemperatur, kTemperatures},
                                 {"Давления", &ctl::PanelMonometrov, kPressures},
                                 {"Энергия и время", nullptr, kTotals}};

// Writes "-" to each label, with or without a source. FillPrintForm calls it only for groups with
// a panel, whose lines all have a source. ResetPrintForm also dashes the identity lines,
// QRLabelSystem among them.
void Dash(ControlWriter& w, std::span<const FormLine> lines) {
  for (const FormLine& line : lines) w.PrintText(line.label, "-");
}

}  // namespace

// The span views a namespace-scope constexpr array, so it stays valid for the program's whole run
// and callers may keep it.
std::span<const FormGroup> FormGroups() { return kGroups; }

// Linear search of every captioned group; the first match wins. The pointer aims into the static
// arrays of print_labels.h and stays valid. Example: QRLabelQvt gives QRLabelQvtCap, while
// QRLabelV1, which is in no group, gives nullptr.
const ControlName* CaptionLabelOf(const ControlName& value) {
  for (CaptionedLabels group : kCaptionedGroups) {
    for (const CaptionedLabel& l : group) {
      if (l.value == value) return &l.caption;
    }
  }
  return nullptr;
}

}  // namespace print

// `system` is zero-based, so system 0 prints as "1". SwitchSystem stores the button number minus
// one, so the printed number matches the button caption.
void FillPrintForm(ControlWriter& w, int system) {
  const DisplayState& s = w.state();
  w.PrintText(ctl::QRLabelSystem, std::to_string(system + 1));
  for (const print::FormGroup& group : print::FormGroups()) {
    // A hidden panel dashes its whole group, so after a switch to a scheme without channel 2 no G2
    // values from before stay on the form.
    if (group.panel && !s.IsVisible(*group.panel)) {
      print::Dash(w, group.lines);
      continue;
    }
    for (const print::FormLine& line : group.lines) {
      // Lines without a source are left alone and keep what another step wrote.
      if (line.source) w.PrintText(line.label, std::string(s.Text(*line.source)));
    }
  }
}

// Dashes every group whatever the panels show, the identity lines included, then sets the title
// label; unlike FillPrintForm it writes no system number.
void ResetPrintForm(DisplayState& state) {
  ControlWriter w(state);
  for (const print::FormGroup& group : print::FormGroups()) print::Dash(w, group.lines);
  w.PrintText(ctl::QRLabelTitl, "Параметры прибора");
}

}  // namespace vudero
