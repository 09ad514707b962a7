// SPDX-License-Identifier: Apache-2.0
#pragma once
// The computer's serial devices as the device list shows them: a root
// "Устройства", one node per class of serial device (on-board ports, USB
// adapters by driver, USB modems), one node per present device. Classes
// without devices are left out; so are pseudo-terminals and consoles.

#include <string>
#include <vector>

namespace vudero {

// What udev knows of one serial device; empty text where it knows nothing.
struct SerialDevice {
  std::string devNode;   // "/dev/ttyUSB0"
  std::string byIdLink;  // "/dev/serial/by-id/usb-FTDI_..." or empty
  std::string driver;    // "ftdi_sio", "cdc_acm", "serial8250"
  std::string module;    // kernel module of the driver; empty when built in
  std::string vendorId;  // USB descriptors, as udev gives them ("0403")
  std::string productId;
  std::string maker;
  std::string product;
  std::string serial;
};

// How a user recognises a serial device.
enum class DeviceGroup { OnBoard, UsbAdapter, UsbModem };

struct DeviceClass {
  DeviceGroup group = DeviceGroup::OnBoard;
  std::string driver;  // the USB adapters' classes: one per driver
  std::string name;    // the node's text
  std::vector<SerialDevice> devices;
};

struct DeviceTree {
  std::vector<DeviceClass> classes;  // only classes with devices, in display order
};

// A device as found, with the group it belongs to.
struct FoundDevice {
  DeviceGroup group;
  SerialDevice device;
};

// Groups the found devices into classes: on-board ports first, then the USB
// adapters (the known drivers ftdi_sio, cp210x, ch341, pl2303 in this order,
// then any other driver by name), then the USB modems; devices within a
// class in natural order of their nodes (ttyS2 before ttyS10).
DeviceTree GroupDevices(std::vector<FoundDevice> found);

// The device node's text: product and maker from the USB descriptors
// where there are any, then the device node.
std::string DeviceNodeText(const SerialDevice& device);

// The port names in the tree's order: each device's node, followed by its
// stable /dev/serial/by-id link when it has one.
std::vector<std::string> PortList(const DeviceTree& tree);

// Lines of the details list for the root, a class and a device.
std::vector<std::string> RootDetails();
std::vector<std::string> ClassDetails(const DeviceClass& deviceClass);
std::vector<std::string> DeviceDetails(const SerialDevice& device);

inline constexpr const char* kDeviceTreeRoot = "Устройства";

}  // namespace vudero
