// SPDX-License-Identifier: Apache-2.0
#include "reports/shown_texts.h"

namespace vudero {
namespace {

// The current values page, in its order.
constexpr ShownField kCurrentValues[] = {
    {"G1Volume", ctl::LabeledEditG1v, "м3/ч"},
    {"G2Volume", ctl::LabeledEditG2v, "м3/ч"},
    {"G1Mass", ctl::LabeledEditG1, "т/ч"},
    {"G2Mass", ctl::LabeledEditG2, "т/ч"},
    {"dGVolume", ctl::LabeledEditdGv, "м3/ч"},
    {"dGMass", ctl::LabeledEditdG, "т/ч"},
    {"W_MW", ctl::LabeledEditW, "МВт"},
    {"W_Gcal", ctl::LabeledEditWkal, "Гкал/ч"},
    {"W_GJ", ctl::LabeledEditWdg, "ГДж/ч"},
    {"Q_MWh", ctl::LabeledEditQ, "МВт*ч"},
    {"Q_GJ", ctl::LabeledEditQ1, "ГДж"},
    {"Q_Gcal", ctl::LabeledEditQ2, "Гкал"},
    {"V1", ctl::LabeledEditV1, "м3"},
    {"M1", ctl::LabeledEditM1, "т"},
    {"V2", ctl::LabeledEditV2, "м3"},
    {"M2", ctl::LabeledEditM2, "т"},
    {"t1", ctl::LabeledEditT1, "°C"},
    {"t2", ctl::LabeledEditT2, "°C"},
    {"t3", ctl::LabeledEditT3, "°C"},
    {"dt12", ctl::LabeledEditdT1T2, "°C"},
    {"P1", ctl::LabeledEditP1, "МПа"},
    {"P2", ctl::LabeledEditP2, "МПа"},
    {"P3", ctl::LabeledEditP3, "МПа"},
    {"D1", ctl::LabeledEdits1, "кг/м3"},
    {"D2", ctl::LabeledEdits2, "кг/м3"},
    {"h1", ctl::LabeledEdith1, ""},
    {"h2", ctl::LabeledEdith2, ""},
    {"dTmin", ctl::LabeledEditdeltaT, "°C"},
    {"Tnar", ctl::LabeledEditTnar, "ч"},
    {"Trab", ctl::LabeledEditTrab, "ч"},
    {"Terr", ctl::LabeledEditTerr, "ч"},
    {"Tgmin", ctl::LabeledEditTgmin, "ч"},
    {"Tgmax", ctl::LabeledEditTgmax, "ч"},
    {"TdT", ctl::LabeledEditdT, "ч"},
};

}  // namespace

// One entry per field, in the fields' order; the text is read from the state's control at call
// time, and an empty unit stays an empty string.
std::vector<ShownText> ShownTexts(const DisplayState& state, std::span<const ShownField> fields) {
  std::vector<ShownText> texts;
  texts.reserve(fields.size());
  // The shown text is copied into the entry's own string, so a later display pass does not change
  // the returned list.
  for (const ShownField& field : fields)
    texts.push_back({field.key, std::string(state.Text(field.control)), field.unit});
  return texts;
}

// Keys, controls and units all come from kCurrentValues, so a row added there reaches every
// consumer of this list.
std::vector<ShownText> CurrentValueTexts(const DisplayState& state) { return ShownTexts(state, kCurrentValues); }

}  // namespace vudero
