// SPDX-License-Identifier: Apache-2.0
#include "display/control_writer.h"

namespace vudero {

// The entry is created default-valued only when the key is absent. A later write to the same key
// reaches the value that an earlier step or pass left, and keeps its other fields.
ControlValue& ControlWriter::AtKey(const std::string& key) { return state_.controls.try_emplace(key).first->second; }

void ControlWriter::TextAtKey(const std::string& key, std::string text) {
  AtKey(key).text = std::move(text);
  // The key goes into textOwned, so the window takes this control's text from the state rather
  // than keeping its own.
  state_.textOwned.insert(key);
}

ControlValue& ControlWriter::At(const ControlName& name) { return AtKey(std::string(name.name)); }

void ControlWriter::Text(const ControlName& name, std::string text) {
  TextAtKey(std::string(name.name), std::move(text));
}

// Grid cells share the controls map with named controls, under the key CellKey builds from grid,
// column and row.
ControlValue& ControlWriter::Cell(const ControlName& grid, int col, int row) { return AtKey(CellKey(grid, col, row)); }

void ControlWriter::CellText(const ControlName& grid, int col, int row, std::string text) {
  TextAtKey(CellKey(grid, col, row), std::move(text));
}

void ControlWriter::Show(NameList names, bool visible) {
  for (const ControlName& n : names) Show(n, visible);
}

void ControlWriter::Enable(NameList names, bool enabled) {
  // Enable writes only the enabled map and adds no entry to controls; insert_or_assign replaces a
  // value given earlier for the same name.
  for (const ControlName& n : names) state_.enabled.insert_or_assign(std::string(n.name), enabled);
}

void ControlWriter::Texts(Names names, const std::string& text) {
  for (const ControlName& n : names) Text(n, text);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): each value is moved out below; the check misses it
void ControlWriter::Merge(ControlValues values, bool keepVisibility) {
  for (auto& [key, value] : values) {
    ControlValue& target = AtKey(key);
    // Visibility is read before the move assignment replaces the whole value, so keepVisibility
    // can put it back.
    const bool visible = target.visible;
    target = std::move(value);
    if (keepVisibility) target.visible = visible;
    // Every merged key counts as text-owned, even when its merged text is empty.
    state_.textOwned.insert(key);
  }
}

void ControlWriter::PrintText(const ControlName& label, std::string text) {
  // Print labels live in their own map, apart from the window's controls, and are not marked
  // text-owned.
  state_.printLabels[label].text = std::move(text);
}

void ControlWriter::PrintEnable(NameList labels, bool enabled) {
  for (const ControlName& n : labels) state_.printEnabled.insert_or_assign(std::string(n.name), enabled);
}

}  // namespace vudero
