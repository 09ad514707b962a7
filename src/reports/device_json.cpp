#include "reports/device_json.h"

#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "model/config_fields.h"

namespace vudero {
namespace {

using nlohmann::ordered_json;

struct ShownValue {
  const char* key;
  ControlName control;
  const char* unit;
};

// The current values page, in its order.
constexpr ShownValue kCurrentValues[] = {
    {"G1Volume", ctl::LabeledEditG1v, "м3/ч"},      {"G2Volume", ctl::LabeledEditG2v, "м3/ч"},
    {"G1Mass", ctl::LabeledEditG1, "т/ч"},          {"G2Mass", ctl::LabeledEditG2, "т/ч"},
    {"dGVolume", ctl::LabeledEditdGv, "м3/ч"},      {"dGMass", ctl::LabeledEditdG, "т/ч"},
    {"W_MW", ctl::LabeledEditW, "МВт"},             {"W_Gcal", ctl::LabeledEditWkal, "Гкал/ч"},
    {"W_GJ", ctl::LabeledEditWdg, "ГДж/ч"},         {"Q_MWh", ctl::LabeledEditQ, "МВт*ч"},
    {"Q_GJ", ctl::LabeledEditQ1, "ГДж"},            {"Q_Gcal", ctl::LabeledEditQ2, "Гкал"},
    {"V1", ctl::LabeledEditV1, "м3"},               {"M1", ctl::LabeledEditM1, "т"},
    {"V2", ctl::LabeledEditV2, "м3"},               {"M2", ctl::LabeledEditM2, "т"},
    {"t1", ctl::LabeledEditT1, "°C"},               {"t2", ctl::LabeledEditT2, "°C"},
    {"t3", ctl::LabeledEditT3, "°C"},               {"dt12", ctl::LabeledEditdT1T2, "°C"},
    {"P1", ctl::LabeledEditP1, "МПа"},              {"P2", ctl::LabeledEditP2, "МПа"},
    {"P3", ctl::LabeledEditP3, "МПа"},              {"D1", ctl::LabeledEdits1, "кг/м3"},
    {"D2", ctl::LabeledEdits2, "кг/м3"},            {"h1", ctl::LabeledEdith1, ""},
    {"h2", ctl::LabeledEdith2, ""},                 {"dTmin", ctl::LabeledEditdeltaT, "°C"},
    {"Tnar", ctl::LabeledEditTnar, "ч"},            {"Trab", ctl::LabeledEditTrab, "ч"},
    {"Terr", ctl::LabeledEditTerr, "ч"},            {"Tgmin", ctl::LabeledEditTgmin, "ч"},
    {"Tgmax", ctl::LabeledEditTgmax, "ч"},          {"TdT", ctl::LabeledEditdT, "ч"},
};

// Configuration values the numeric field table does not cover.
constexpr ShownValue kConfigurationTexts[] = {
    {"scheme", ctl::QRLabelShema, ""}, {"Du1", ctl::Du1, "мм"},  {"Du2", ctl::Du2, "мм"},
    {"networkAddress", ctl::CB_Addr, ""}, {"baudRate", ctl::CB_Baud, "бод"},
};

// The shown text, and its number when the whole text is one ("---" is not).
ordered_json Value(std::string_view text) {
  ordered_json v;
  v["text"] = text;
  double number = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size()) {
    v["value"] = number;
  } else {
    v["value"] = nullptr;
  }
  return v;
}

ordered_json Values(const DisplayState& state, const ShownValue* first, const ShownValue* last) {
  ordered_json out = ordered_json::object();
  for (const ShownValue* s = first; s != last; ++s) {
    // The scheme's name lives only on the printed form.
    ordered_json v = Value(s->control.kind == ControlKind::PrintLabel ? state.PrintText(s->control)
                                                                      : state.Text(s->control));
    v["unit"] = s->unit;
    out[s->key] = std::move(v);
  }
  return out;
}

}  // namespace

std::string DeviceJson(const DisplayState& state) {
  ordered_json doc;
  doc["format"] = kDeviceJsonFormat;
  doc["hasDeviceData"] = state.hasDeviceData;
  doc["device"] = {
      {"name", state.DeviceName},
      {"serialNumber", state.Text(ctl::LabeledEditZavNum)},
      {"softwareVersion", state.Text(ctl::RxLabelTitulPO)},
  };
  doc["clock"] = {
      {"device", state.Text(ctl::GroupBox20)},
      {"computerTime", state.Text(ctl::LabeledEditTimeIBM)},
      {"difference", state.Text(ctl::LabeledEditTimeDif)},
  };
  doc["current"] = Values(state, std::begin(kCurrentValues), std::end(kCurrentValues));
  doc["faults"] = {
      {"code", state.Text(ctl::Errors)},
      {"texts", state.faultItems},
  };
  ordered_json configuration = Values(state, std::begin(kConfigurationTexts), std::end(kConfigurationTexts));
  ordered_json fields = ordered_json::object();
  for (const NumericField* field : kNumericFields) {
    // Keyed by the control that shows the field on the configuration page.
    const ControlName& control = field->controls[1].name.empty() ? field->controls[0] : field->controls[1];
    fields[std::string(control.name)] = Value(state.Text(control));
  }
  configuration["fields"] = std::move(fields);
  doc["configuration"] = std::move(configuration);
  // A device text that is not UTF-8 must not cost the whole document.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace vudero
