// SPDX-License-Identifier: Apache-2.0
#include "devices/udev_enumeration.h"

#include <libudev.h>

#include <memory>
#include <sstream>
#include <string>

namespace vudero {

namespace {

struct UdevFree {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevFree>;

std::string Text(const char* value) { return value ? value : ""; }

std::string Attribute(udev_device* device, const char* name) {
  return device ? Text(udev_device_get_sysattr_value(device, name)) : std::string();
}

// The nearest device up the chain (the terminal itself excluded) that a
// driver is bound to: the USB serial port, the USB interface of a modem,
// the platform or PnP device of an on-board UART.
udev_device* DriverHolder(udev_device* tty) {
  for (udev_device* d = udev_device_get_parent(tty); d; d = udev_device_get_parent(d))
    if (udev_device_get_driver(d)) return d;
  return nullptr;
}

// The kernel module of the driver bound to `holder`; empty for a driver
// built into the kernel.
std::string ModuleOf(udev* context, udev_device* holder) {
  const std::string driverPath = Text(udev_device_get_syspath(holder)) + "/driver";
  UdevPtr<udev_device> driver(udev_device_new_from_syspath(context, driverPath.c_str()));
  return Attribute(driver.get(), "module");
}

// The stable link of the device under /dev/serial/by-id, from the links
// udev made for it (its DEVLINKS property, blank-separated).
std::string ByIdLink(udev_device* tty) {
  static const std::string kById = "/dev/serial/by-id/";
  std::istringstream links(Text(udev_device_get_property_value(tty, "DEVLINKS")));
  for (std::string link; links >> link;)
    if (link.rfind(kById, 0) == 0) return link;
  return {};
}

// An on-board port the kernel keeps for a UART that is not there.
bool IsReservedPort(udev_device* tty) { return Attribute(tty, "type") == "0"; }

}  // namespace

DeviceTree EnumerateSerialDevices() {
  UdevPtr<udev> context(udev_new());
  if (!context) return {};
  UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
  if (!enumerate) return {};
  udev_enumerate_add_match_subsystem(enumerate.get(), "tty");
  udev_enumerate_scan_devices(enumerate.get());

  std::vector<FoundDevice> found;
  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    UdevPtr<udev_device> tty(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    if (!tty) continue;
    const char* node = udev_device_get_devnode(tty.get());
    // Consoles and pseudo-terminals have no device behind them.
    udev_device* holder = DriverHolder(tty.get());
    if (!node || !holder) continue;

    FoundDevice f{DeviceGroup::OnBoard, {}};
    SerialDevice& d = f.device;
    d.devNode = node;
    d.byIdLink = ByIdLink(tty.get());
    d.driver = Text(udev_device_get_driver(holder));
    d.module = ModuleOf(context.get(), holder);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_device");
    if (usb) {
      f.group = d.driver == "cdc_acm" ? DeviceGroup::UsbModem : DeviceGroup::UsbAdapter;
      d.vendorId = Attribute(usb, "idVendor");
      d.productId = Attribute(usb, "idProduct");
      d.maker = Attribute(usb, "manufacturer");
      d.product = Attribute(usb, "product");
      d.serial = Attribute(usb, "serial");
    } else if (IsReservedPort(tty.get())) {
      continue;
    }
    found.push_back(std::move(f));
  }
  return GroupDevices(std::move(found));
}

}  // namespace vudero
