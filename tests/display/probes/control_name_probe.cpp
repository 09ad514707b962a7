// SPDX-License-Identifier: Apache-2.0
// Compiled by the build test only: with CONTROL_NAME_PROBE_MISSPELT the
// pass writes to a control that is not registered, or to a name given as
// text, and the compiler must refuse it.
#include "display/control_writer.h"

namespace vudero {

void WriteProbe(DisplayState& state) {
  ControlWriter w(state);
#if CONTROL_NAME_PROBE == 1
  w.Text(ctl::LabeledEditQQ, "1");  // misspelt constant
#elif CONTROL_NAME_PROBE == 2
  w.Text("LabeledEditQ", "1");  // a name as text
#elif CONTROL_NAME_PROBE == 3
  state.controls["LabeledEditQ"].text = "1";  // a name as text, on the values
#else
  w.Text(ctl::LabeledEditQ, "1");
  state.controls[ctl::LabeledEditQ].text = "1";
#endif
}

}  // namespace vudero
