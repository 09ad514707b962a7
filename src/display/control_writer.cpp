#include "display/control_writer.h"

namespace vudero {

ControlValue& ControlWriter::At(std::string_view name) {
  const auto it = state_.controls.find(name);
  if (it != state_.controls.end()) return it->second;
  return state_.controls.emplace(std::string(name), ControlValue{}).first->second;
}

void ControlWriter::Text(std::string_view name, std::string text) {
  At(name).text = std::move(text);
  if (!state_.textOwned.contains(name)) state_.textOwned.emplace(name);
}

void ControlWriter::Show(NameList names, bool visible) {
  for (std::string_view n : names) Show(n, visible);
}

void ControlWriter::Enable(NameList names, bool enabled) {
  for (std::string_view n : names) state_.enabled.insert_or_assign(std::string(n), enabled);
}

void ControlWriter::Texts(Names names, const std::string& text) {
  for (std::string_view n : names) Text(n, text);
}

void ControlWriter::PrintText(std::string_view label, std::string text) {
  state_.printLabels[std::string(label)].text = std::move(text);
}

void ControlWriter::PrintEnable(NameList labels, bool enabled) {
  for (std::string_view n : labels) state_.printEnabled.insert_or_assign(std::string(n), enabled);
}

}  // namespace vudero
