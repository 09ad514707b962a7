// SPDX-License-Identifier: Apache-2.0
#include "display/display_state.h"

namespace vudero {

const ControlValue& DisplayState::Control(const ControlName& name) const {
  // One static default serves every lookup of an unwritten control, so the returned reference
  // stays valid.
  static const ControlValue kUnwritten;
  const ControlValue* value = controls.Find(name);
  return value ? *value : kUnwritten;
}

bool DisplayState::IsEnabled(const ControlName& name) const {
  const auto it = enabled.find(name.name);
  // A name absent from the map counts as enabled; only an explicit false disables.
  return it == enabled.end() || it->second;
}

std::string_view DisplayState::CellText(const ControlName& grid, int col, int row) const {
  const ControlValue* value = controls.FindCell(grid, col, row);
  // The view points into the stored text and is valid only while that control's text is not
  // written again.
  return value ? std::string_view(value->text) : std::string_view();
}

std::string_view DisplayState::PrintText(const ControlName& label) const {
  const ControlValue* value = printLabels.Find(label);
  return value ? std::string_view(value->text) : std::string_view();
}

bool DisplayState::IsPrintEnabled(const ControlName& label) const {
  const auto it = printEnabled.find(label.name);
  return it == printEnabled.end() || it->second;
}

}  // namespace vudero
