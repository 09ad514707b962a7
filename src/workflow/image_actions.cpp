// SPDX-License-Identifier: Apache-2.0
#include "workflow/image_actions.h"

#include "ops/control_parsing.h"
#include "ops/service_commands.h"

namespace vudero {

ImageActionOutcome ApplyImageAction(const ServiceStep& step, const ImageActionInputs& inputs, ConfigImageBytes& image) {
  ImageActionOutcome outcome;
  switch (step.action) {
    case ServiceAction::PutVerificationWord:
      try {
        // Only when SetVerificationWord reports that a run was set does the verification word go
        // out as command bytes.
        if (SetVerificationWord(image, inputs.verificationTime, step.run)) {
          outcome.verificationStarted = true;
          outcome.commandField = kVerificationWordField;
        }
      } catch (const ConversionError& e) {
        outcome.proceed = false;
        outcome.refusal = e.what();
      }
      return outcome;
    case ServiceAction::PutClock:
      SetClock(image, inputs.localTime);
      outcome.commandField = kClockField;
      return outcome;
    case ServiceAction::PutCommandWord:
      SetCommandWord(image, step.word);
      outcome.commandField = kCommandWordField;
      return outcome;
    case ServiceAction::PutSerialNumber:
      // No commandField is set, so the serial number is not forced out as command bytes.
      SetSerialNumber(image, inputs.nextSerialCaption);
      return outcome;
    default:
      // Any other action stops the command with an empty refusal.
      outcome.proceed = false;
      return outcome;
  }
}

}  // namespace vudero
