// SPDX-License-Identifier: Apache-2.0
#pragma once
// The service page's diagnostics: capture counters, ADC readings and
// registers, the measured calibration inputs.

#include "display/control_writer.h"
#include "model/current_values.h"
#include "model/service_diagnostics.h"

namespace vudero {

void ShowServiceDiagnostics(ControlWriter& w, const ServiceDiagnostics& d, const CurrentValues& v);

}  // namespace vudero
