// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small writes into the display state, so that the steps of the pass read
// as the list of controls they touch. Every control is named by its
// registered constant (model/control_names.h).

#include <initializer_list>
#include <span>
#include <string>

#include "display/display_state.h"

namespace vudero {

using Names = std::initializer_list<ControlName>;
using NameList = std::span<const ControlName>;

class ControlWriter {
 public:
  explicit ControlWriter(DisplayState& state) : state_(state) {}

  ControlValue& At(const ControlName& name);
  void Text(const ControlName& name, std::string text);
  void Show(const ControlName& name, bool visible) { At(name).visible = visible; }
  void Show(Names names, bool visible) { Show(NameList(names.begin(), names.size()), visible); }
  void Show(NameList names, bool visible);
  void Check(const ControlName& name, bool checked) { At(name).checked = checked; }
  void Enable(Names names, bool enabled) { Enable(NameList(names.begin(), names.size()), enabled); }
  void Enable(NameList names, bool enabled);
  // Writes the text into every named control (a value and its twins).
  void Texts(Names names, const std::string& text);

  // One cell of a string grid.
  ControlValue& Cell(const ControlName& grid, int col, int row);
  void CellText(const ControlName& grid, int col, int row, std::string text);

  // Values computed below the display (configuration, indicator page, ADC
  // grid), all keyed by registered names. `keepVisibility` leaves the
  // visibility the panel rules decide.
  void Merge(ControlValues values, bool keepVisibility);

  // Labels of the printed parameters form.
  void PrintText(const ControlName& label, std::string text);
  void PrintEnable(NameList labels, bool enabled);

  DisplayState& state() { return state_; }

 private:
  ControlValue& AtKey(const std::string& key);
  void TextAtKey(const std::string& key, std::string text);

  DisplayState& state_;
};

}  // namespace vudero
