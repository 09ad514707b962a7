// SPDX-License-Identifier: Apache-2.0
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

// The controls of the fields that have two, one on the service page and
// one on "Конфигурация" (G1max, G1umax, ..., "Режим G"), as they show the
// image: once an edit in one of them is in the image, both must show it,
// or the other one's old value reads as an edit at the next write.
ControlValues TwinControls(const ConfigImageBytes& image);

// Text of a numeric field's value as its controls show it.
std::string NumericFieldText(const ConfigImageBytes& image, const NumericField& field);

}  // namespace vudero
