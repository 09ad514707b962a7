#pragma once
// The printed parameters form's labels, copied from the controls as the
// window shows them.

#include "display/control_writer.h"

namespace vudero {

// Fills the value labels of the visible groups; the channel-2 labels show
// "-" while the channel-2 panel is hidden. `system` is the selected system.
void FillPrintForm(ControlWriter& w, int system);

// The form before any pass: every value label "-".
void ResetPrintForm(DisplayState& state);

}  // namespace vudero
