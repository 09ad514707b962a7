// SPDX-License-Identifier: Apache-2.0
#include "printing/params_form.h"

#include "display/print_form.h"

namespace vudero {

ParamsForm ComposeParamsForm(const DisplayState& state) {
  ParamsForm form;
  // The title is taken whether or not its label is enabled.
  form.title = std::string(state.PrintText(ctl::QRLabelTitl));
  for (const print::FormGroup& group : print::FormGroups()) {
    ParamsFormGroup out{std::string(group.heading), {}};
    for (const print::FormLine& line : group.lines) {
      // A disabled label is not printed; a value without its caption is.
      if (!state.IsPrintEnabled(line.label)) continue;
      // A line with no caption label always keeps its caption, while one whose caption label is
      // disabled keeps its value with an empty caption.
      const ControlName* captionLabel = print::CaptionLabelOf(line.label);
      const bool captionShown = !captionLabel || state.IsPrintEnabled(*captionLabel);
      out.lines.push_back(
          {captionShown ? std::string(line.caption) : std::string(), std::string(state.PrintText(line.label))});
    }
    // Groups left with no lines are dropped, so a heading is never printed on its own.
    if (!out.lines.empty()) form.groups.push_back(std::move(out));
  }
  return form;
}

}  // namespace vudero
