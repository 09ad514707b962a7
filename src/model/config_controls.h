#pragma once
// The state of the controls that the configuration writer reads, as the
// display fills them from ConfigImage. Encoding these values back changes
// no byte that the device keeps in a form the controls can show.

#include <string>

#include "model/config_block.h"
#include "model/config_fields.h"
#include "model/control_values.h"

namespace vudero {

ControlValues ConfigControls(const ConfigImageBytes& image);

// Text of a numeric field's value as its controls show it.
std::string NumericFieldText(const ConfigImageBytes& image, const NumericField& field);

}  // namespace vudero
