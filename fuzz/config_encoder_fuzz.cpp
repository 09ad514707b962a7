// SPDX-License-Identifier: Apache-2.0
// The configuration encoder on arbitrary control texts: the controls the
// writer reads, as the display fills them from an image, each given the
// next line of the input, its item index and check state from the line's
// first byte. A text the field cannot hold must end in ConversionError.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/config_controls.h"
#include "model/control_values.h"
#include "ops/config_encoder.h"
#include "ops/control_parsing.h"

using namespace vudero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ConfigImageBytes image{};
  ControlValues controls = ConfigControls(image);
  for (auto& [name, value] : controls) {
    if (input.empty()) break;
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    if (line.empty()) continue;
    const auto first = static_cast<unsigned char>(line[0]);
    value.itemIndex = static_cast<int>(first % 40) - 1;
    value.checked = first & 0x80;
    value.text = std::string(line.substr(1));
  }
  try {
    EncodeConfig(controls, image);
  } catch (const ConversionError&) {
  }
  return 0;
}
