// SPDX-License-Identifier: Apache-2.0
#pragma once
// The named controls of the dialogs the window opens, one table per
// dialog, in the style of control_names.h. Each dialog is a form of its
// own: a name is unique within its dialog but may repeat a window name
// (the span dialog's CheckBox1..6 are not the graph page's series boxes),
// so each dialog has a namespace and a table of its own, and none of them
// is in kControlTable or found by FindControlName.
//
// A line X(objectName, kind) makes the constant objectName; a line
// N(constant, objectName, kind) names the constant apart from an objectName
// that is no usable C++ name (the connection dialog's "_Port" and the like).

#include <array>

#include "model/control_names.h"

namespace vudero {

// clang-format off
// TFormConnect, "Настройки подключения".
#define VUDERO_CONNECT_DIALOG_CONTROLS(X, N) \
  X(FormConnect, Dialog) X(RS, Radio) X(TCP, Radio) X(Modem, Radio) \
  X(GroupRS, GroupBox) N(Port, _Port, Combo) X(Button1, Button) N(BaudRate, _BaudRate, Combo) \
  X(LabelNum, Label) N(PhoneNumber, _Num, Combo) \
  X(GroupTCP, GroupBox) N(IpAddress, _IP_addr, Combo) N(IpPort, _IP_port, Combo) \
  X(UDNetRepeat, SpinBox) X(Edit1, LineEdit) X(UDNetPause, SpinBox) X(Edit2, LineEdit) \
  X(GroupNetAddr, GroupBox) N(NetAddr, _NetAddr, SpinBox) N(NetAddrEnd, _NetAddrEnd, SpinBox) \
  X(CheckBoxScan, CheckBox) X(PinCode, LineEdit) X(ButtonOk, Button) X(ButtonCancel, Button)

// TSelectReadMode, "Выбор ": the span of each archive kind (H hourly,
// D daily, M monthly, E events) and the systems 1..6.
#define VUDERO_SPAN_DIALOG_CONTROLS(X, N) \
  X(SelectReadMode, Dialog) \
  X(RxSliderH, Slider) X(RxSpinEditH, SpinBox) X(RxSliderD, Slider) X(RxSpinEditD, SpinBox) \
  X(RxSliderM, Slider) X(RxSpinEditM, SpinBox) X(RxSliderE, Slider) X(RxSpinEditE, SpinBox) \
  X(CheckBox1, CheckBox) X(CheckBox2, CheckBox) X(CheckBox3, CheckBox) \
  X(CheckBox4, CheckBox) X(CheckBox5, CheckBox) X(CheckBox6, CheckBox) X(ButtonAll, Button)

// TFormReportParams, "Параметры отчета": subscriber, address and energy
// unit of a spreadsheet report.
#define VUDERO_REPORT_PARAMS_DIALOG_CONTROLS(X, N) \
  X(FormReportParams, Dialog) X(EAbonent, LineEdit) X(EAddress, LineEdit) \
  X(RBMWh, Radio) X(RBGcal, Radio) X(RBMJ, Radio) X(Button1, Button) X(Button2, Button)

// TFormComPort, "Перечень устройств компьютера": the refresh button, the
// tree, the details list, the waiting note and the hidden port list.
#define VUDERO_DEVICE_LIST_CONTROLS(X, N) \
  X(FormComPort, Dialog) X(PageControl1, PageControl) X(Button1, Button) X(TreeView1, Tree) \
  X(ListBox1, ListBox) X(LabelWait, Label) X(Memo1, Memo)

// TAboutBox, "О программе". The maker's name and links and the greeting
// pictures have descriptive names.
#define VUDERO_ABOUT_BOX_CONTROLS(X, N) \
  X(AboutBox, Dialog) X(Label2, Label) X(Label5, Label) X(ProductName, Label) X(Version, Label) \
  X(Label1, Label) X(Label8, Label) X(VerPO, Label) X(Image1, Label) X(LabelMaker, Label) \
  X(LabelSite, Label) X(LabelMail, Label) X(ImageGreeting1, Label) X(ImageGreeting2, Label) \
  X(AboutTimer, Timer) X(OKButton, Button)

// The traffic monitor, "Монитор обмена": the frames of the running operation.
#define VUDERO_MONITOR_CONTROLS(X, N) \
  X(FormMonitor, Dialog) X(MonitorPause, CheckBox) X(MonitorClear, Button) X(MonitorFilter, Combo) \
  X(MonitorCopy, Button) X(MonitorSave, Button) X(MonitorNote, Label) X(MonitorFrames, Table)

// The help window, "Справка": the pages' headings, the page, its history
// and a search within it.
#define VUDERO_HELP_WINDOW_CONTROLS(X, N) \
  X(FormHelp, Dialog) X(HelpContents, Tree) X(HelpPage, Memo) X(HelpBack, Button) X(HelpForward, Button) \
  X(HelpHome, Button) X(HelpSearch, LineEdit) X(HelpFindNext, Button)
// clang-format on

#define VUDERO_DIALOG_CONTROL(id, k) inline constexpr ControlName id{#id, ControlKind::k};
#define VUDERO_DIALOG_CONTROL_NAMED(id, objectName, k) inline constexpr ControlName id{#objectName, ControlKind::k};
#define VUDERO_CONNECT_ENTRY(id, ...) ctl::connect::id,
#define VUDERO_SPAN_ENTRY(id, ...) ctl::span::id,
#define VUDERO_REPORT_PARAMS_ENTRY(id, ...) ctl::report::id,
#define VUDERO_DEVICE_LIST_ENTRY(id, ...) ctl::devices::id,
#define VUDERO_ABOUT_ENTRY(id, ...) ctl::about::id,
#define VUDERO_MONITOR_ENTRY(id, ...) ctl::monitor::id,
#define VUDERO_HELP_ENTRY(id, ...) ctl::help::id,

namespace ctl::connect {
VUDERO_CONNECT_DIALOG_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::connect

namespace ctl::span {
VUDERO_SPAN_DIALOG_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)

// The four archive kinds in the order hourly, daily, monthly, events, and
// the boxes of systems 1..6.
inline constexpr std::array<ControlName, 4> kSliders{RxSliderH, RxSliderD, RxSliderM, RxSliderE};
inline constexpr std::array<ControlName, 4> kSpinEdits{RxSpinEditH, RxSpinEditD, RxSpinEditM, RxSpinEditE};
inline constexpr std::array<ControlName, 6> kSystemBoxes{CheckBox1, CheckBox2, CheckBox3,
                                                         CheckBox4, CheckBox5, CheckBox6};
}  // namespace ctl::span

namespace ctl::report {
VUDERO_REPORT_PARAMS_DIALOG_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::report

namespace ctl::devices {
VUDERO_DEVICE_LIST_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::devices

namespace ctl::about {
VUDERO_ABOUT_BOX_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::about

namespace ctl::monitor {
VUDERO_MONITOR_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::monitor

namespace ctl::help {
VUDERO_HELP_WINDOW_CONTROLS(VUDERO_DIALOG_CONTROL, VUDERO_DIALOG_CONTROL_NAMED)
}  // namespace ctl::help

inline constexpr ControlName kConnectDialogControls[] = {
    VUDERO_CONNECT_DIALOG_CONTROLS(VUDERO_CONNECT_ENTRY, VUDERO_CONNECT_ENTRY)};
inline constexpr ControlName kSpanDialogControls[] = {
    VUDERO_SPAN_DIALOG_CONTROLS(VUDERO_SPAN_ENTRY, VUDERO_SPAN_ENTRY)};
inline constexpr ControlName kReportParamsDialogControls[] = {
    VUDERO_REPORT_PARAMS_DIALOG_CONTROLS(VUDERO_REPORT_PARAMS_ENTRY, VUDERO_REPORT_PARAMS_ENTRY)};

inline constexpr ControlName kDeviceListControls[] = {
    VUDERO_DEVICE_LIST_CONTROLS(VUDERO_DEVICE_LIST_ENTRY, VUDERO_DEVICE_LIST_ENTRY)};
inline constexpr ControlName kAboutBoxControls[] = {VUDERO_ABOUT_BOX_CONTROLS(VUDERO_ABOUT_ENTRY, VUDERO_ABOUT_ENTRY)};
inline constexpr ControlName kMonitorControls[] = {VUDERO_MONITOR_CONTROLS(VUDERO_MONITOR_ENTRY, VUDERO_MONITOR_ENTRY)};
inline constexpr ControlName kHelpWindowControls[] = {
    VUDERO_HELP_WINDOW_CONTROLS(VUDERO_HELP_ENTRY, VUDERO_HELP_ENTRY)};

#undef VUDERO_DIALOG_CONTROL
#undef VUDERO_DIALOG_CONTROL_NAMED
#undef VUDERO_CONNECT_ENTRY
#undef VUDERO_SPAN_ENTRY
#undef VUDERO_REPORT_PARAMS_ENTRY
#undef VUDERO_DEVICE_LIST_ENTRY
#undef VUDERO_ABOUT_ENTRY
#undef VUDERO_MONITOR_ENTRY
#undef VUDERO_HELP_ENTRY

}  // namespace vudero
