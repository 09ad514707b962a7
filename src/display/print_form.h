// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printed parameters form `TQuickReportPtk`: its lines (value label,
// the control it copies, printed caption) and the fill step of the display
// pass, which copies the controls as the window shows them.

#include <span>
#include <string_view>

#include "display/control_writer.h"

namespace vudero {
namespace print {

// One caption/value line. `source` is the control whose text the value
// copies; nullptr when a step of the pass writes the value itself.
struct FormLine {
  ControlName label;
  const ControlName* source;
  std::string_view caption;
};

// Lines filled together: always (`panel` nullptr) or while the panel is
// visible; a hidden panel's values read "-".
struct FormGroup {
  std::string_view heading;
  const ControlName* panel;
  std::span<const FormLine> lines;
};

// The groups in the order the form prints them.
std::span<const FormGroup> FormGroups();

// The label holding a value's caption when the pass may disable it apart
// from the value; nullptr for captions always printed.
const ControlName* CaptionLabelOf(const ControlName& value);

}  // namespace print

// Fills the value labels of the visible groups; the values of a hidden
// group show "-", so the form never carries another device's values.
// `system` is the selected system.
void FillPrintForm(ControlWriter& w, int system);

// The form before any pass: every value label "-".
void ResetPrintForm(DisplayState& state);

}  // namespace vudero
