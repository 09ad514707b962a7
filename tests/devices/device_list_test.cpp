// SPDX-License-Identifier: Apache-2.0
#include "devices/device_tree.h"
#include "devices/udev_enumeration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_serial_devices.h"
#include "umockdev_testbed.h"

namespace vudero {
namespace {

using ::testing::ElementsAre;
using testing::FakeDeviceTree;

// Class names in the order the tree holds them, which the tests compare as a whole.
std::vector<std::string> ClassNames(const DeviceTree& tree) {
  std::vector<std::string> names;
  for (const DeviceClass& c : tree.classes) names.push_back(c.name);
  return names;
}

// The text of each device of a class as DeviceNodeText renders it.
std::vector<std::string> DeviceNames(const DeviceClass& c) {
  std::vector<std::string> names;
  for (const SerialDevice& d : c.devices) names.push_back(DeviceNodeText(d));
  return names;
}

// A computer with an on-board UART (and a port reserved without one), two
// USB adapters of different drivers, a USB modem, consoles, and a PL2303
// adapter whose terminal is not there: its class has no device.
class DeviceList : public ::testing::Test {
 protected:
  // Stops at once when not run under umockdev-wrapper, since libudev would then see the machine's
  // real devices.
  void SetUp() override {
    ASSERT_TRUE(FakeDeviceTree::Active()) << "run under umockdev-wrapper";
    // ttyS1 has port type 0, a port reserved for a UART that is not there, so it must not be
    // listed.
    bed_.Add(testing::OnBoardPortRecords({{"ttyS0", 4}, {"ttyS1", 0}}));
    bed_.Add(testing::UsbSerialRecords(testing::kCp210xAdapter));
    bed_.Add(testing::UsbSerialRecords(testing::kAcmModem));
    bed_.Add(testing::UsbSerialRecords(testing::kFtdiAdapter));
    bed_.Add(testing::VirtualTerminalRecords("tty0"));
    bed_.Add(testing::VirtualTerminalRecords("ptmx"));
    // A PL2303 interface with no terminal, which must produce no class.
    bed_.Add(testing::BareUsbInterfaceRecords("1-4", "pl2303"));
    // Drivers given a module here get a "Модуль ядра" line in their details; serial8250 gets none,
    // as DetailsTellWhatUdevKnows checks.
    bed_.AddDriverModule("usb-serial", "ftdi_sio", "ftdi_sio");
    bed_.AddDriverModule("usb-serial", "cp210x", "cp210x");
    bed_.AddDriverModule("usb", "cdc_acm", "cdc_acm");
  }

  FakeDeviceTree bed_;
};

// Four classes and no more: the reserved ttyS1, both consoles and the PL2303 without a terminal
// are left out. On-board ports come first and modems last.
TEST_F(DeviceList, GroupsThePresentDevicesIntoTheirClasses) {
  const DeviceTree tree = EnumerateSerialDevices();
  ASSERT_THAT(ClassNames(tree), ElementsAre("Встроенные COM-порты", "USB-адаптеры FTDI (ftdi_sio)",
                                            "USB-адаптеры Silicon Labs CP210x (cp210x)", "USB-модемы (cdc_acm)"));
  EXPECT_THAT(DeviceNames(tree.classes[0]), ElementsAre("/dev/ttyS0"));
  // A USB device is shown as "product (maker) — node", an on-board port by its node alone.
  EXPECT_THAT(DeviceNames(tree.classes[1]), ElementsAre("FT232R USB UART (FTDI) — /dev/ttyUSB0"));
  EXPECT_THAT(DeviceNames(tree.classes[2]),
              ElementsAre("CP2102 USB to UART Bridge Controller (Silicon Labs) — /dev/ttyUSB1"));
  EXPECT_THAT(DeviceNames(tree.classes[3]), ElementsAre("LE910C4 (Telit) — /dev/ttyACM0"));
}

TEST_F(DeviceList, DetailsTellWhatUdevKnows) {
  const DeviceTree tree = EnumerateSerialDevices();
  ASSERT_EQ(tree.classes.size(), 4u);
  // The details are an empty line, the quoted device name and another empty line, then one line
  // for each property udev knows.
  EXPECT_THAT(DeviceDetails(tree.classes[1].devices.at(0)),
              ElementsAre("", "Устройство \"FT232R USB UART (FTDI) — /dev/ttyUSB0\"", "", "Драйвер: ftdi_sio",
                          "Модуль ядра: ftdi_sio", "Код изготовителя (VID): 0403", "Код изделия (PID): 6001",
                          "Изготовитель: FTDI", "Изделие: FT232R USB UART", "Серийный номер: A50285BI",
                          "Файл устройства: /dev/ttyUSB0",
                          "Постоянная ссылка: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
  // A driver built into the kernel has no module; no descriptors, no lines for them.
  EXPECT_THAT(DeviceDetails(tree.classes[0].devices.at(0)),
              ElementsAre("", "Устройство \"/dev/ttyS0\"", "", "Драйвер: serial8250", "Файл устройства: /dev/ttyS0"));
  EXPECT_THAT(ClassDetails(tree.classes[3]), ElementsAre("", "Класс \"USB-модемы (cdc_acm)\"", "", "#"));
  EXPECT_THAT(RootDetails(), ElementsAre("", "Список устройств вашего компьютера"));
}

// The list holds each device's node, followed by its by-id link when it has one. The modem has no
// by-id link, and no by-path link appears.
TEST_F(DeviceList, PortListFollowsTheTreeWithStableLinks) {
  EXPECT_THAT(PortList(EnumerateSerialDevices()),
              ElementsAre("/dev/ttyS0", "/dev/ttyUSB0",
                          "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB1",
                          "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0",
                          "/dev/ttyACM0"));
}

// Each enumeration reads the testbed again, so a device added after the first one appears in the
// next.
TEST_F(DeviceList, RefreshFindsAPluggedInAdapter) {
  const DeviceTree before = EnumerateSerialDevices();
  bed_.Add(testing::UsbSerialRecords(testing::kCh341Adapter));
  const DeviceTree after = EnumerateSerialDevices();
  EXPECT_EQ(before.classes.size(), 4u);
  // The CH341 class is placed among the adapter classes, before the modems.
  ASSERT_THAT(ClassNames(after), ElementsAre("Встроенные COM-порты", "USB-адаптеры FTDI (ftdi_sio)",
                                             "USB-адаптеры Silicon Labs CP210x (cp210x)",
                                             "USB-адаптеры WCH CH340/CH341 (ch341)", "USB-модемы (cdc_acm)"));
  // The CH341 spec has an empty maker, so the name has no part in parentheses.
  EXPECT_THAT(DeviceNames(after.classes[3]), ElementsAre("USB Serial — /dev/ttyUSB2"));
  const std::vector<std::string> ports = PortList(after);
  EXPECT_THAT(std::vector(ports.end() - 3, ports.end()),
              ElementsAre("/dev/ttyUSB2", "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", "/dev/ttyACM0"));
  // Enumerating again changes nothing.
  EXPECT_EQ(PortList(EnumerateSerialDevices()), ports);
}

// Devices are ordered by their trailing number: ttyS10 comes after ttyS2, though as text it would
// sort before it.
TEST(DeviceGrouping, DevicesOfAClassInTheOrderOfTheirNumbers) {
  auto port = [](const std::string& node) {
    FoundDevice f{DeviceGroup::OnBoard, {}};
    f.device.devNode = node;
    return f;
  };
  const DeviceTree tree = GroupDevices({port("/dev/ttyS10"), port("/dev/ttyS2"), port("/dev/ttyS1")});
  EXPECT_THAT(PortList(tree), ElementsAre("/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"));
  // No devices give no classes, because a class is only made for a device in it.
  EXPECT_TRUE(GroupDevices({}).classes.empty());
}

// Known drivers get a class name with maker and chip. "option" is unknown, so it gets the bare
// group name with its driver, after the known classes.
TEST(DeviceGrouping, AdaptersOfAnUnknownDriverFollowTheKnownOnes) {
  auto adapter = [](const std::string& node, const std::string& driver) {
    FoundDevice f{DeviceGroup::UsbAdapter, {}};
    f.device.devNode = node;
    f.device.driver = driver;
    return f;
  };
  const DeviceTree tree = GroupDevices(
      {adapter("/dev/ttyUSB0", "option"), adapter("/dev/ttyUSB1", "pl2303"), adapter("/dev/ttyUSB2", "ftdi_sio")});
  EXPECT_THAT(ClassNames(tree), ElementsAre("USB-адаптеры FTDI (ftdi_sio)", "USB-адаптеры Prolific PL2303 (pl2303)",
                                            "USB-адаптеры (option)"));
}

}  // namespace
}  // namespace vudero
