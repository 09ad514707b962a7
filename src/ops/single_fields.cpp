// SPDX-License-Identifier: Apache-2.0
#include "ops/single_fields.h"

#include <cmath>

#include "model/image_access.h"

namespace vudero {

bool PutFiniteSingle(ConfigImageBytes& image, std::size_t A, double value) {
  // IEEE rounding: a double past the largest single becomes an infinity.
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single)) return false;
  SetImageFloat(image.data(), kConfigSize, A, single);
  return true;
}

}  // namespace vudero
