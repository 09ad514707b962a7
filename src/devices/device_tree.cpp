// SPDX-License-Identifier: Apache-2.0
#include "devices/device_tree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <tuple>

namespace vudero {

namespace {

struct KnownAdapter {
  std::string_view driver;
  std::string_view maker;
};
// The USB serial adapters met most often, in the order the list shows them.
constexpr std::array<KnownAdapter, 4> kKnownAdapters{{{"ftdi_sio", "FTDI"},
                                                      {"cp210x", "Silicon Labs CP210x"},
                                                      {"ch341", "WCH CH340/CH341"},
                                                      {"pl2303", "Prolific PL2303"}}};

// The rank is the driver's index in kKnownAdapters, so "ch341" ranks 2. Any unknown driver gets 4,
// placing it after all the known ones.
int KnownAdapterRank(const std::string& driver) {
  for (std::size_t i = 0; i < kKnownAdapters.size(); ++i)
    if (kKnownAdapters[i].driver == driver) return static_cast<int>(i);
  return static_cast<int>(kKnownAdapters.size());
}

// All on-board classes get one name whatever their driver. Modems are named by driver, and
// adapters with a known driver also get the maker.
std::string ClassName(DeviceGroup group, const std::string& driver) {
  switch (group) {
    case DeviceGroup::OnBoard:
      return "Встроенные COM-порты";
    case DeviceGroup::UsbModem:
      return "USB-модемы (" + driver + ")";
    case DeviceGroup::UsbAdapter:
      break;
  }
  for (const KnownAdapter& known : kKnownAdapters)
    if (known.driver == driver) return "USB-адаптеры " + std::string(known.maker) + " (" + driver + ")";
  return "USB-адаптеры (" + driver + ")";
}

// Where a class stands in the list: group, then known drivers, then by name.
auto ClassOrder(const DeviceClass& c) {
  // OnBoard ranks 0, UsbAdapter 1 and UsbModem 2, in the list's order.
  const int groupRank = c.group == DeviceGroup::OnBoard ? 0 : c.group == DeviceGroup::UsbAdapter ? 1 : 2;
  // The driver rank matters only among adapters. On-board and modem classes fall through to the
  // driver name.
  const int driverRank = c.group == DeviceGroup::UsbAdapter ? KnownAdapterRank(c.driver) : 0;
  // Tuples compare element by element. Adapter "cp210x" gives (1,1,"cp210x") and sorts before
  // adapter "ark3116" at (1,4,"ark3116"), which in turn sorts by name among the unknown drivers.
  return std::tuple(groupRank, driverRank, std::string_view(c.driver));
}

// "/dev/ttyS10" → ("/dev/ttyS", 10): nodes of one kind in the order of their numbers.
std::pair<std::string_view, long> NaturalKey(std::string_view node) {
  std::size_t digits = node.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(node[digits - 1]))) --digits;
  const std::string_view number = node.substr(digits);
  // A node with no trailing digits, or more than 9 of them, gets the key (whole node, -1).
  if (number.empty() || number.size() > 9) return {node, -1};
  // "/dev/ttyS2" gives ("/dev/ttyS", 2), which sorts before ("/dev/ttyS", 10), whereas plain text
  // order would put ttyS10 first.
  return {node.substr(0, digits), std::stol(std::string(number))};
}

// The class a device joins: on-board ports share one, USB devices one per driver.
std::string ClassDriver(const FoundDevice& found) {
  // On-board ports get an empty class driver, so they join one class whatever driver they use.
  return found.group == DeviceGroup::OnBoard ? std::string() : found.device.driver;
}

void AddLine(std::vector<std::string>& lines, const char* label, const std::string& value) {
  // A field with no value gets no line at all.
  if (!value.empty()) lines.push_back(std::string(label) + value);
}

}  // namespace

// Classes are looked up by (group, class driver) with a linear search and created with their first
// device, so no class is left empty. Each device is moved out of the vector, which was taken by
// value.
DeviceTree GroupDevices(std::vector<FoundDevice> found) {
  DeviceTree tree;
  for (FoundDevice& f : found) {
    const std::string driver = ClassDriver(f);
    auto it = std::find_if(tree.classes.begin(), tree.classes.end(),
                           [&](const DeviceClass& c) { return c.group == f.group && c.driver == driver; });
    if (it == tree.classes.end()) {
      tree.classes.push_back({f.group, driver, ClassName(f.group, driver), {}});
      // The iterator is taken again after push_back, because push_back may reallocate the vector.
      it = std::prev(tree.classes.end());
    }
    it->devices.push_back(std::move(f.device));
  }
  std::sort(tree.classes.begin(), tree.classes.end(),
            [](const DeviceClass& a, const DeviceClass& b) { return ClassOrder(a) < ClassOrder(b); });
  for (DeviceClass& c : tree.classes)
    std::sort(c.devices.begin(), c.devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
      return NaturalKey(a.devNode) < NaturalKey(b.devNode);
    });
  return tree;
}

std::string DeviceNodeText(const SerialDevice& device) {
  std::string text = device.product;
  // Product "FT232R" with maker "FTDI" gives "FT232R (FTDI) — /dev/ttyUSB0". A maker alone gives
  // "FTDI — /dev/ttyUSB0", and neither gives the bare node.
  if (!device.maker.empty()) text += text.empty() ? device.maker : " (" + device.maker + ")";
  if (!text.empty()) text += " — ";
  return text + device.devNode;
}

std::vector<std::string> PortList(const DeviceTree& tree) {
  std::vector<std::string> ports;
  for (const DeviceClass& c : tree.classes)
    for (const SerialDevice& d : c.devices) {
      ports.push_back(d.devNode);
      // Each by-id link comes directly after its own node.
      if (!d.byIdLink.empty()) ports.push_back(d.byIdLink);
    }
  return ports;
}

std::vector<std::string> RootDetails() { return {"", "Список устройств вашего компьютера"}; }

std::vector<std::string> ClassDetails(const DeviceClass& deviceClass) {
  return {"", "Класс \"" + deviceClass.name + "\"", "", "#"};
}

std::vector<std::string> DeviceDetails(const SerialDevice& device) {
  std::vector<std::string> lines{"", "Устройство \"" + DeviceNodeText(device) + "\"", ""};
  AddLine(lines, "Драйвер: ", device.driver);
  AddLine(lines, "Модуль ядра: ", device.module);
  AddLine(lines, "Код изготовителя (VID): ", device.vendorId);
  AddLine(lines, "Код изделия (PID): ", device.productId);
  AddLine(lines, "Изготовитель: ", device.maker);
  AddLine(lines, "Изделие: ", device.product);
  AddLine(lines, "Серийный номер: ", device.serial);
  AddLine(lines, "Файл устройства: ", device.devNode);
  AddLine(lines, "Постоянная ссылка: ", device.byIdLink);
  return lines;
}

}  // namespace vudero
