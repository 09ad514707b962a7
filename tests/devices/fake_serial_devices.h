// SPDX-License-Identifier: Apache-2.0
#pragma once
// Serial devices in umockdev's record format, as a computer shows them in
// /sys: on-board UARTs of the 8250 driver, USB serial adapters behind
// their usb-serial port, USB modems of cdc_acm, consoles.

#include <initializer_list>
#include <string>
#include <utility>

namespace vudero::testing {

struct UsbSerialSpec {
  std::string usbPort;  // "1-1": the device's place on the bus
  std::string tty;      // "ttyUSB0", "ttyACM0"
  std::string driver;   // "ftdi_sio", "cp210x", "ch341", "cdc_acm"
  std::string vendorId, productId, maker, product, serial;
  std::string byId;  // the by-id link's name, empty for none
};

inline const std::string kUsbHub = "/devices/pci0000:00/0000:00:14.0/usb1";

// A USB device with one interface; a cdc_acm interface holds its terminal
// itself, a usb-serial driver holds it through a port device of its own.
inline std::string UsbSerialRecords(const UsbSerialSpec& s) {
  const bool acm = s.driver == "cdc_acm";
  const std::string device = kUsbHub + "/" + s.usbPort;
  const std::string interface = device + "/" + s.usbPort + ":1.0";
  const std::string port = interface + "/" + s.tty;
  const std::string tty = (acm ? interface : port) + "/tty/" + s.tty;
  std::string r = "P: " + tty + "\nN: " + s.tty + "\n";
  r += "E: DEVNAME=/dev/" + s.tty + "\nE: SUBSYSTEM=tty\n";
  // udev's links for the terminal: by its path always, by its USB identity
  // when the device has one.
  r += "E: DEVLINKS=/dev/serial/by-path/pci-0000:00:14.0-usb-0:" + s.usbPort.substr(2) + ":1.0";
  if (!s.byId.empty()) r += " /dev/serial/by-id/" + s.byId;
  r += "\n\n";
  if (!acm)
    r += "P: " + port + "\nE: DRIVER=" + s.driver +
         "\nE: SUBSYSTEM=usb-serial\n"
         "L: driver=../../../../../../../bus/usb-serial/drivers/" +
         s.driver + "\n\n";
  r += "P: " + interface + "\nE: DEVTYPE=usb_interface\nE: DRIVER=" + s.driver +
       "\nE: SUBSYSTEM=usb\nL: driver=../../../../../../bus/usb/drivers/" + s.driver + "\n\n";
  r += "P: " + device +
       "\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: SUBSYSTEM=usb\n"
       "A: idVendor=" +
       s.vendorId + "\nA: idProduct=" + s.productId + "\nA: manufacturer=" + s.maker + "\nA: product=" + s.product +
       "\nA: serial=" + s.serial + "\nL: driver=../../../../../bus/usb/drivers/usb\n\n";
  return r;
}

// On-board ports of the 8250 driver, as (name, port type); type 0 is a
// port the kernel keeps for a UART that is not there.
inline std::string OnBoardPortRecords(std::initializer_list<std::pair<std::string, int>> ports) {
  std::string r;
  for (const auto& [tty, type] : ports)
    r += "P: /devices/platform/serial8250/tty/" + tty + "\nN: " + tty + "\nE: DEVNAME=/dev/" + tty +
         "\nE: SUBSYSTEM=tty\nA: type=" + std::to_string(type) + "\n\n";
  return r +
         "P: /devices/platform/serial8250\nE: DRIVER=serial8250\nE: SUBSYSTEM=platform\n"
         "L: driver=../../../bus/platform/drivers/serial8250\n\n";
}

// A terminal with no device behind it: a console or the pseudo-terminal master.
inline std::string VirtualTerminalRecords(const std::string& tty) {
  return "P: /devices/virtual/tty/" + tty + "\nN: " + tty + "\nE: DEVNAME=/dev/" + tty + "\nE: SUBSYSTEM=tty\n\n";
}

// A USB interface bound to `driver` with no terminal (yet).
inline std::string BareUsbInterfaceRecords(const std::string& usbPort, const std::string& driver) {
  const std::string device = kUsbHub + "/" + usbPort;
  return "P: " + device + "/" + usbPort + ":1.0\nE: DEVTYPE=usb_interface\nE: DRIVER=" + driver +
         "\nE: SUBSYSTEM=usb\nL: driver=../../../../../../bus/usb/drivers/" + driver + "\n\nP: " + device +
         "\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: SUBSYSTEM=usb\nA: idVendor=067b\nA: idProduct=2303\n"
         "L: driver=../../../../../bus/usb/drivers/usb\n\n";
}

inline const UsbSerialSpec kFtdiAdapter{"1-1",
                                        "ttyUSB0",
                                        "ftdi_sio",
                                        "0403",
                                        "6001",
                                        "FTDI",
                                        "FT232R USB UART",
                                        "A50285BI",
                                        "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};
inline const UsbSerialSpec kCp210xAdapter{"1-2",
                                          "ttyUSB1",
                                          "cp210x",
                                          "10c4",
                                          "ea60",
                                          "Silicon Labs",
                                          "CP2102 USB to UART Bridge Controller",
                                          "0001",
                                          "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0"};
inline const UsbSerialSpec kAcmModem{"1-3", "ttyACM0", "cdc_acm", "1bc7", "1201", "Telit", "LE910C4", "", ""};
inline const UsbSerialSpec kCh341Adapter{
    "1-5", "ttyUSB2", "ch341", "1a86", "7523", "", "USB Serial", "", "usb-1a86_USB_Serial-if00-port0"};

}  // namespace vudero::testing
