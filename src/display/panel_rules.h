// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which panels and controls the device kind and the installation scheme
// show: the flowmeter set-up, the channel groups of the current values,
// the scheme table and the flowmeter variant labelling.

#include <string_view>

#include "display/control_writer.h"

namespace vudero {

// Flowmeter set-up of the window for the device in ConfigImage. It sets
// every control that a device kind decides, shown or hidden, so that the
// layout of a device shown before never stays.
void SetPanelsClick(ControlWriter& w, bool indicatorMode, int kindCode);

// Six visibility switches of the current-values page.
void ShowChannelGroups(ControlWriter& w, bool channel2, bool t2p2, bool compact, bool dt, bool cold, bool t1p1);

// One row of the scheme table.
struct SchemeRow {
  std::string_view picture;  // file in the program directory
  bool groups[6];            // ShowChannelGroups switches, in argument order
  bool tekEnergi, du1, du2, monometrov, temperatur;
  bool panelG2, panelIntegr2;  // channel 2 of the current values and its totals
};

// The row of a scheme code; codes outside 0..13 (also those with bit 15
// set) take the "other" row. Scheme 6 depends on the device kind.
SchemeRow SchemeRowOf(unsigned schemeCode, int kindCode);

// The scheme's panels and, when it has to be loaded, its picture.
void ShowSchemePanels(ControlWriter& w, unsigned schemeCode, int kindCode);

// Labelling of the flowmeter variants (kind 1 "Э", kind 2 "П").
void LabelFlowmeterVariant(ControlWriter& w, int kindCode);

// Hides a frame of the title whose values are all hidden, so that it
// gives its room to what is shown. Runs after the rules above.
void HideEmptyTitleFrames(ControlWriter& w);

}  // namespace vudero
