#include "display/display_state.h"

namespace vudero {

const ControlValue& DisplayState::Control(std::string_view name) const {
  static const ControlValue kUnwritten;
  const auto it = controls.find(name);
  return it == controls.end() ? kUnwritten : it->second;
}

bool DisplayState::IsEnabled(std::string_view name) const {
  const auto it = enabled.find(name);
  return it == enabled.end() || it->second;
}

}  // namespace vudero
