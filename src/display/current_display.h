// SPDX-License-Identifier: Apache-2.0
#pragma once
// The page "Текущие": clock, current values with their magnitude-class
// decimals, and the fault texts.

#include "display/control_writer.h"
#include "model/config_block.h"
#include "model/current_values.h"

namespace vudero {

// Magnitude class of a volume flow: 1 below 10, 2 below 100, else 3.
int FlowClass(double volumeFlow);

// Decimals of a flow (class 1: 4, 2: 3, 3: 2) and of a total (3, 2, 1).
int FlowDecimals(int flowClass);
int TotalDecimals(int flowClass);

// The clock group caption, the clock edits and the printed form's title.
void ShowClock(ControlWriter& w, const DeviceClock& clock, int pcSecondsOfDay);

struct CurrentDisplayOptions {
  int extraDecimals = 0;
  bool verificationPanelVisible = false;  // more decimals for t and P
  unsigned schemeCode = 0;                // scheme 4 exchanges the channel totals
};

// The values of the current-values page and their twins; sets the flow
// classes in the state's memory.
void ShowCurrentValues(ControlWriter& w, const CurrentValues& v, const ConfigBlock& c,
                       const CurrentDisplayOptions& options);

// The fault panel, its text and the fault group.
void ShowFaults(ControlWriter& w, std::uint32_t faultWord, bool linkFault);

}  // namespace vudero
