// SPDX-License-Identifier: Apache-2.0
#pragma once
// The use cases both front ends share: starting a read on the data
// module's worker, taking its outcome once it has suspended, and the image
// steps of the completion. The window adds its captions and panels around
// them; vudero-cli waits for the worker in between.

#include <span>
#include <string>
#include <vector>

#include "link/link_target.h"
#include "model/kept_fields.h"
#include "workflow/completion.h"
#include "workflow/data_module.h"

namespace vudero {

// Records a read does not fetch must stay zero for the decoder.
void ZeroIndicatorBuffer(DeviceImages& images);

// Starts a read (or the auto-search read) with the record of
// MakeCommandRecord. When the worker is idle, a heat meter current read
// first clears the indicator mode and an indicator archive read zeroes the
// indicator buffer (its span is ArchiveSpan as set now). Returns false when
// the worker was busy: the start then only cancelled the running operation.
bool StartDeviceRead(DataModule& dm, WorkerCommand command, const LinkTarget& target);

// Plans of a read that fetches only some records: which records command 3
// reads (none: the whole archive memory) and which spans command 14 reads
// (none: those of ArchiveSpan).
struct ReadPlans {
  RecordPlanFn records;
  IndicatorPlanFn indicator;
};
bool StartDeviceRead(DataModule& dm, WorkerCommand command, const LinkTarget& target, ReadPlans plans);

// "<operation> failed (<code>): <message>", "no reply" standing for an
// empty message: how the command line and the fleet poller name a failure.
std::string OperationFailure(const std::string& operation, ExchangeResult result, const std::string& message);

// Starts a configuration write of the changed windows (every window with
// `writeAll`); `commandBytes` are the fields a service command has put into
// the image, sent whatever the device holds. Returns false when the worker
// was busy: the start then only cancelled the running operation.
bool StartConfigWrite(DataModule& dm, const LinkTarget& target, bool writeAll,
                      std::span<const DeviceField> commandBytes = {});

// Once the worker has suspended: the indicator mode it left goes into the
// images, then the completion's steps for `startedCommand` are returned.
std::vector<Step> FinishOperation(DataModule& dm, WorkerCommand startedCommand, bool cycleMode,
                                  bool cycleStopped = false);

// Carries out a completion step that only changes the images; returns
// false for the steps that belong to a front end (captions, display, next
// start).
bool RunImageStep(DeviceImages& images, Step step);

}  // namespace vudero
