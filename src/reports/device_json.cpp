// SPDX-License-Identifier: Apache-2.0
#include "reports/device_json.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "model/config_fields.h"
#include "reports/json_values.h"
#include "reports/shown_stamp.h"
#include "reports/shown_texts.h"

namespace vudero {
namespace {

using nlohmann::ordered_json;

// Configuration values the numeric field table does not cover.
constexpr ShownField kConfigurationTexts[] = {
    {"Du1", ctl::Du1, "мм"},
    {"Du2", ctl::Du2, "мм"},
    {"networkAddress", ctl::CB_Addr, ""},
    {"baudRate", ctl::CB_Baud, "бод"},
};

// The shown text, and its number when the whole text is one ("---" is not).
ordered_json Value(std::string_view text) {
  ordered_json v;
  v["text"] = text;
  v["value"] = ShownNumber(text);
  return v;
}

// "-00:00:37" (the device 37 s behind this computer) -> -37; none for any other text.
ordered_json DifferenceSeconds(std::string_view text) {
  const bool behind = text.starts_with('-');
  if (behind) text.remove_prefix(1);
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return nullptr;
  int seconds = 0;
  for (const std::size_t at : {0u, 3u, 6u}) {
    const char tens = text[at], ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return nullptr;
    seconds = seconds * 60 + (tens - '0') * 10 + (ones - '0');
  }
  return behind ? -seconds : seconds;
}

// The scheme by its name as shown and its code (the item of the scheme list).
ordered_json Scheme(const DisplayState& state) {
  ordered_json v;
  v["text"] = state.PrintText(ctl::QRLabelShema);
  const int code = state.Control(ctl::Shema).itemIndex;
  v["value"] = code >= 0 ? ordered_json(code) : ordered_json(nullptr);
  v["unit"] = "";
  return v;
}

ordered_json Values(const std::vector<ShownText>& texts) {
  ordered_json out = ordered_json::object();
  for (const ShownText& shown : texts) {
    ordered_json v = Value(shown.text);
    v["unit"] = shown.unit;
    out[shown.key] = std::move(v);
  }
  return out;
}

}  // namespace

std::string DeviceJson(const DisplayState& state, long long computerSeconds) {
  ordered_json doc;
  doc["format"] = kDeviceJsonFormat;
  doc["hasDeviceData"] = state.hasDeviceData;
  doc["device"] = {
      {"name", state.deviceName},
      {"serialNumber", state.Text(ctl::LabeledEditZavNum)},
      {"softwareVersion", state.Text(ctl::RxLabelTitulPO)},
  };
  const std::string_view deviceClock = state.Text(ctl::GroupBox20);
  doc["clock"] = {
      {"device", {{"text", deviceClock}, {"value", ShownTime(deviceClock)}}},
      {"computerTime", {{"text", state.Text(ctl::LabeledEditTimeIBM)}, {"value", IsoLocalTime(computerSeconds)}}},
      {"difference",
       {{"text", state.Text(ctl::LabeledEditTimeDif)},
        {"value", DifferenceSeconds(state.Text(ctl::LabeledEditTimeDif))},
        {"unit", "с"}}},
  };
  doc["current"] = Values(CurrentValueTexts(state));
  doc["faults"] = {
      {"code", state.Text(ctl::Errors)},
      {"texts", state.faultItems},
  };
  ordered_json configuration;
  configuration["scheme"] = Scheme(state);
  configuration.update(Values(ShownTexts(state, kConfigurationTexts)));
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
