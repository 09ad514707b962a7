#pragma once
// Small writes into the display state, so that the steps of the pass read
// as the list of controls they touch.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "display/display_state.h"

namespace vudero {

using Names = std::initializer_list<std::string_view>;
using NameList = std::span<const std::string_view>;

class ControlWriter {
 public:
  explicit ControlWriter(DisplayState& state) : state_(state) {}

  ControlValue& At(std::string_view name);
  void Text(std::string_view name, std::string text);
  void Show(std::string_view name, bool visible) { At(name).visible = visible; }
  void Show(Names names, bool visible) { Show(NameList(names.begin(), names.size()), visible); }
  void Show(NameList names, bool visible);
  void Check(std::string_view name, bool checked) { At(name).checked = checked; }
  void Enable(Names names, bool enabled) { Enable(NameList(names.begin(), names.size()), enabled); }
  void Enable(NameList names, bool enabled);
  // Writes the text into every named control (a value and its twins).
  void Texts(Names names, const std::string& text);

  // Labels of the printed parameters form.
  void PrintText(std::string_view label, std::string text);
  void PrintEnable(NameList labels, bool enabled);

  DisplayState& state() { return state_; }

 private:
  DisplayState& state_;
};

}  // namespace vudero
