// SPDX-License-Identifier: Apache-2.0
#pragma once
// Single-precision values computed or typed for the device. Every float
// the writer puts into ConfigImage goes through here, so an infinity or a
// NaN never reaches a device (a stored one that nobody edited stays).

#include <cstddef>

#include "model/config_block.h"

namespace vudero {

// Puts `value` rounded to a single at device address A; false, and the
// image unchanged, when the single is not finite.
[[nodiscard]] bool PutFiniteSingle(ConfigImageBytes& image, std::size_t A, double value);

}  // namespace vudero
