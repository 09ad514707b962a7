#pragma once
// The worker's command record for an operation on the data module's
// images: which area a read fills, which image a write sends.

#include "link/command_record.h"
#include "model/device_images.h"

namespace vudero {

// Reads 1 and 3 fill ReceiveArea, 13 and 14 the indicator buffer, with the
// spans of the model's layout: the heat meter block (and for 3 its archive
// memory at kHeatArchiveOffset), the indicator head (and for 14 its records
// from kIndicatorRecordsOffset). 14 also gets IndicatorImage and the plan
// of ArchiveSpan as it is now. A write
// sends the image IndicatorMode selects against its base; the serial
// number write sends the serial number field of ConfigImage.
CommandRecord MakeCommandRecord(WorkerCommand command, const LinkTarget& target, DeviceImages& images);

}  // namespace vudero
