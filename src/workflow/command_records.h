// SPDX-License-Identifier: Apache-2.0
#pragma once
// The worker's command record for an operation on the data module's
// images: which area a read fills, which image a write sends.

#include <span>

#include "link/command_record.h"
#include "model/device_images.h"
#include "model/kept_fields.h"

namespace vudero {

// Reads 1 and 3 fill ReceiveArea, 13 and 14 the indicator buffer, with the
// spans of the model's layout: the heat meter block (and for 3 its archive
// memory at kHeatArchiveOffset), the indicator head (and for 14 its records
// from kIndicatorRecordsOffset). 14 also gets IndicatorImage and the plan
// of ArchiveSpan as it is now. A write
// sends the image IndicatorMode selects against its base; the serial
// number write sends the serial number field of ConfigImage.
// A write of the heat meter image never sends the device's own values
// (kLiveFields, kCommandFields) as they were read, neither to fill a run
// nor when writing all; `commandBytes`, the fields a service command has
// put into the image, go out even when the device holds them already.
CommandRecord MakeCommandRecord(WorkerCommand command, const LinkTarget& target, DeviceImages& images,
                                std::span<const DeviceField> commandBytes = {});

}  // namespace vudero
