// SPDX-License-Identifier: Apache-2.0
#pragma once
// The image work of an operation's completion and of the stop command.

#include <cstdint>
#include <string>

#include "model/device_images.h"

namespace vudero {

// ConfigImage and ConfigBase from ReceiveArea, reversed. ConfigBase holds
// the heat meter or flowmeter loaded last (by a read or a file), the device
// whose archive HeatArchiveStore holds: when the read brought another
// device (serial number or kind), that archive is dropped, so that no
// table or saved file mixes two devices.
void LoadReceivedDevice(DeviceImages& images);
// HeatArchiveStore from ReceiveArea at 0x1000, in device order.
void CopyHeatArchive(DeviceImages& images);
// After an indicator's current read: when the head of the buffer now names
// another indicator (serial number) than the one shown last
// (IndicatorBase), the archive rings behind the head are dropped.
void DropArchiveOfAnotherIndicator(DeviceImages& images);
// The command bytes of ConfigImage (clock, command word, verification
// word) back to ConfigBase, so that a clock step, an archive clearing or a
// verification run is sent once.
void RestoreOneShotBytes(DeviceImages& images);
// After a write the device took whole: the written image becomes the base,
// as the device now holds it (the change markers of the scheme and the Du
// fields taken in), so that later writes compare with the device.
void SettleWrittenImage(DeviceImages& images);
// Extra decimals of the totals after Stop: 3 while a verification run of
// more than a second is set (VerificationTime at image 464..465), else 0.
int ExtraDecimalsAfterStop(const DeviceImages& images);

// What the main window shows for a device kind, chosen by the address.
struct DeviceKindView {
  bool indicator = false;
  std::string labelVrt;
  bool panelKontur = false;
  bool panelRead = true;
  bool panelRead2 = false;
  bool tabVrtI = false;
};

DeviceKindView ViewForAddress(int netAddr, const std::string& heatMeterCaption, const std::string& indicatorCaption);

}  // namespace vudero
