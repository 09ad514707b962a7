// SPDX-License-Identifier: Apache-2.0
#pragma once
// The steps of a service plan that put a command's own bytes into
// ConfigImage: which bytes, from what the window read, and which fields
// then go out as the command's own whatever the device keeps itself.
// EncodeControls is the window's (it reads every control).

#include <ctime>
#include <optional>
#include <string>

#include "model/config_block.h"
#include "model/kept_fields.h"
#include "workflow/service_plan.h"

namespace vudero {

// What an image action reads: the texts of the window and the time now.
struct ImageActionInputs {
  std::string verificationTime;   // the edit of `Poverka`
  std::string nextSerialCaption;  // the caption of `NextSerial`
  std::tm localTime{};            // the computer's clock
};

struct ImageActionOutcome {
  bool proceed = true;  // false: the command stops, `refusal` is told
  std::string refusal;
  std::optional<DeviceField> commandField;  // written as the command's own bytes
  bool verificationStarted = false;         // the display then shows the verification precision
};

// Carries out `step` on `image`; an action that is no image action stops
// the command.
ImageActionOutcome ApplyImageAction(const ServiceStep& step, const ImageActionInputs& inputs, ConfigImageBytes& image);

}  // namespace vudero
