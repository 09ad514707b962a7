// SPDX-License-Identifier: Apache-2.0
// The device list window and the connection dialog's port selector, on a
// recorded fake device tree (umockdev; the test runs under umockdev-wrapper).

// GLib's headers first: Qt's `signals` keyword would rewrite a field of theirs.
#include "umockdev_testbed.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <future>

#include "app/display/named_controls.h"
#include "app/form_com_port.h"
#include "app/form_connect.h"
#include "fake_serial_devices.h"
#include "model/dialog_control_names.h"
#include "settings/access.h"

namespace vudero::testing {
namespace {

namespace names = ctl::devices;

// Builds the one QApplication on the first call and returns it after that; argc and argv are
// static because QApplication needs them to stay valid for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "device_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Looks up a child of the form by the object name that ui::ObjectName derives from the control
// name; gives nullptr if there is no such child or it is not a T.
template <typename T>
T* Control(QWidget& form, const ControlName& name) {
  return form.findChild<T*>(ui::ObjectName(name));
}

QStringList Texts(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The spy is attached before the click so it listens from the click onward; the call returns false
// if no Refreshed arrives within 10 seconds.
bool Refresh(TFormComPort& window) {
  QSignalSpy done(&window, &TFormComPort::Refreshed);
  Control<QPushButton>(window, names::Button1)->click();
  return done.wait(10000);
}

class DeviceWindow : public ::testing::Test {
 protected:
  // App() comes first because the widgets created later need a QApplication. The fake tree holds
  // two on-board ports, an FTDI adapter, an ACM modem and a ptmx record; the first test expects
  // only three groups and four ports from it.
  void SetUp() override {
    App();
    // A failed ASSERT in SetUp stops the test before its body runs.
    ASSERT_TRUE(FakeDeviceTree::Active()) << "run under umockdev-wrapper";
    bed_.Add(OnBoardPortRecords({{"ttyS0", 4}, {"ttyS1", 0}}));
    bed_.Add(UsbSerialRecords(kFtdiAdapter));
    bed_.Add(UsbSerialRecords(kAcmModem));
    bed_.Add(VirtualTerminalRecords("ptmx"));
  }
  FakeDeviceTree bed_;
};

TEST_F(DeviceWindow, RefreshBuildsTheTreeAndThePortList) {
  TFormComPort window;
  window.show();
  ASSERT_TRUE(Refresh(window));
  auto* tree = Control<QTreeWidget>(window, names::TreeView1);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Устройства");
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(0)->text(0), "Встроенные COM-порты");
  EXPECT_EQ(root->child(1)->text(0), "USB-адаптеры FTDI (ftdi_sio)");
  EXPECT_EQ(root->child(2)->text(0), "USB-модемы (cdc_acm)");
  EXPECT_EQ(root->child(1)->child(0)->text(0), "FT232R USB UART (FTDI) — /dev/ttyUSB0");
  // The order is on-board ports, then the FTDI adapter's node and its by-id link, then the modem;
  // ttyS1 and ptmx do not appear.
  EXPECT_EQ(window.Ports(),
            (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                         "/dev/ttyACM0"}));
  EXPECT_FALSE(Control<QWidget>(window, names::Memo1)->isVisible());

  // The details follow the selected node.
  auto* details = Control<QListWidget>(window, names::ListBox1);
  tree->setCurrentItem(root->child(2));
  // Selecting a class node replaces the details with exactly four lines.
  EXPECT_EQ(Texts(details), (QStringList{"", "Класс \"USB-модемы (cdc_acm)\"", "", "#"}));
  tree->setCurrentItem(root->child(2)->child(0));
  // A device node lists more lines; only the first four are compared.
  EXPECT_EQ(Texts(details).mid(0, 4),
            (QStringList{"", "Устройство \"LE910C4 (Telit) — /dev/ttyACM0\"", "", "Драйвер: cdc_acm"}));
  tree->setCurrentItem(root);
  EXPECT_EQ(Texts(details), (QStringList{"", "Список устройств вашего компьютера"}));

  // A second refresh gives the same tree, nothing twice.
  ASSERT_TRUE(Refresh(window));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(window.Ports().size(), 4);
}

TEST_F(DeviceWindow, WindowAnswersWhileTheListIsEnumerated) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The enumerator blocks until release is set, which keeps the refresh running for the steps
  // below; a shared_future can be copied into the lambda, unlike the move-only std::future.
  TFormComPort window(nullptr, [released] {
    released.wait();
    return DeviceTree{};
  });
  window.show();
  QSignalSpy done(&window, &TFormComPort::Refreshed);
  window.Button1Click();
  EXPECT_TRUE(Control<QLabel>(window, names::LabelWait)->isVisible());
  EXPECT_FALSE(Control<QPushButton>(window, names::Button1)->isEnabled());
  EXPECT_FALSE(Control<QTreeWidget>(window, names::TreeView1)->isEnabled());
  // Events keep flowing while the enumeration waits.
  bool timerRan = false;
  // A zero-delay timer fires only if the event loop is being served, so this checks that the
  // blocked enumeration does not stall the GUI thread.
  QTimer::singleShot(0, [&] { timerRan = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 2000));
  // A click during a running refresh starts no second one; no Refreshed has come yet because the
  // enumerator is still held.
  window.Button1Click();  // served by the running refresh
  EXPECT_TRUE(done.isEmpty());
  release.set_value();
  ASSERT_TRUE(done.wait(5000));
  // After the release, the two clicks together give exactly one Refreshed.
  EXPECT_EQ(done.size(), 1);
  EXPECT_FALSE(Control<QLabel>(window, names::LabelWait)->isVisible());
  EXPECT_TRUE(Control<QPushButton>(window, names::Button1)->isEnabled());
}

TEST_F(DeviceWindow, ConnectionDialogOffersTheListedPortsAndItsButtonShowsTheList) {
  const AccessConfig access;
  TFormConnect dialog(access);
  TFormComPort window;
  dialog.SetDeviceList(window);
  auto* port = dialog.findChild<QComboBox*>(ui::ObjectName(ctl::connect::Port));
  QSignalSpy refreshed(&window, &TFormComPort::Refreshed);
  // Showing the dialog refreshes the linked device list without showing its window.
  dialog.show();
  ASSERT_TRUE(refreshed.wait(10000));
  EXPECT_EQ(Items(port), window.Ports());
  EXPECT_FALSE(window.isVisible());

  // An adapter plugged in: "?" refreshes the list and shows the window.
  bed_.Add(UsbSerialRecords(kCp210xAdapter));
  dialog.findChild<QPushButton*>(ui::ObjectName(ctl::connect::Button1))->click();
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(refreshed.wait(10000));
  EXPECT_TRUE(Items(port).contains("/dev/ttyUSB1"));
  EXPECT_EQ(Items(port), window.Ports());
}

}  // namespace
}  // namespace vudero::testing
