// SPDX-License-Identifier: Apache-2.0
#pragma once
// Encoding the configuration controls back into ConfigImage before a
// configuration write. Only the image changes; sending the changed spans
// is the worker's job.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/config_block.h"
#include "model/control_values.h"

namespace vudero {

// Stores every control of `controls` into `image` in the writer's fixed
// order. A control missing from the map leaves its field as it is (a
// group of check boxes is encoded when any of its boxes is present), and
// so does a control whose text is still the one the display shows for the
// image's bytes: only what the user changed is written, even where no text
// gives the stored bytes back (NaN, infinities, -0.0). Bits that no control
// owns keep their stored values.
// Throws ConversionError naming the first control whose text is not a
// value the field can hold (by its caption, with what the field takes);
// fields stored before it keep their new values. A real field takes every
// text that rounds to a finite single, and refuses one that would become
// an infinity or, from a non-zero text, 0.
void EncodeConfig(const ControlValues& controls, ConfigImageBytes& image);
// The same for controls shown from another image than the one written
// (a data file's configuration written into a device's image): a numeric
// field whose controls all still show `shownFrom`'s text takes
// `shownFrom`'s bytes as they are.
void EncodeConfig(const ControlValues& controls, ConfigImageBytes& image, const ConfigImageBytes& shownFrom);

// The pressure-sensor range text as the field stores it: "4-20" -> 0x1404,
// "0-5" -> 0x0500, "" -> 0x1400, "16" -> 0x1410. Nothing when a bound
// does not fit in its byte.
std::optional<std::uint16_t> ParsePressureRange(std::string_view text);

}  // namespace vudero
