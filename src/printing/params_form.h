// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the printed parameters form shows, taken from the labels the last
// display pass filled: the title and, group by group, the caption/value
// lines whose labels are enabled.

#include <string>
#include <vector>

#include "display/display_state.h"

namespace vudero {

struct ParamsFormLine {
  std::string caption;  // empty while its caption label is disabled
  std::string value;
};

struct ParamsFormGroup {
  std::string heading;
  std::vector<ParamsFormLine> lines;
};

struct ParamsForm {
  std::string title;
  std::vector<ParamsFormGroup> groups;  // a group with no enabled line is left out
};

ParamsForm ComposeParamsForm(const DisplayState& state);

// The report's document name.
inline constexpr const char* kParamsFormDocName = "Печать параметров расходомера";

}  // namespace vudero
