// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which panels and controls the device kind and the installation scheme
// show: the flowmeter set-up, the channel groups of the current values,
// the scheme table and the flowmeter variant labelling.

#include <string_view>

#include "display/control_writer.h"

namespace vudero {

// SetPanelsClick, the flowmeter set-up of the window for the device in
// ConfigImage. It sets every control that a device kind decides, shown or
// hidden, so that the layout of a device shown before never stays.
void ApplyDeviceKindLayout(ControlWriter& w, bool indicatorMode, int kindCode);

// The groups of current values a scheme shows in the title.
struct ChannelGroups {
  bool channel2 = true;        // V2, M2, G2 of the compact panel
  bool t2p2 = true;            // t2 and P2
  bool compact = true;         // the compact panel PanelPtk, else the plain PanelT
  bool tempDifference = true;  // dt: t1 - t2
  bool coldWater = true;       // cold: the cold-water t and P
  bool t1p1 = true;            // t1, P1, G1, M1
};

void ShowChannelGroups(ControlWriter& w, const ChannelGroups& groups);

// One row of the scheme table: the panels a scheme shows.
struct SchemeRow {
  std::string_view picture;  // file in the program directory
  ChannelGroups groups;
  bool currentEnergy;       // PanelTekEnergi and its twin in the title
  bool configChannel1;      // PanelDu1: channel G1 of the configuration
  bool configChannel2;      // PanelDu2: channel G2 of the configuration
  bool configPressures;     // PanelMonometrov
  bool configTemperatures;  // PanelTemperatur
  bool currentChannel2;     // PanelG2: channel 2 of the current values
  bool currentTotals2;      // PanelIntegr2: its totals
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
