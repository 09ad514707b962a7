// SPDX-License-Identifier: Apache-2.0
#include "app/form_connect.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "app/checked_spin_box.h"
#include "app/display/named_controls.h"
#include "app/form_com_port.h"
#include "model/dialog_control_names.h"

namespace vudero {

namespace {

namespace names = ctl::connect;
using ui::Named;

// An editable combo with NoInsert: pressing Enter never adds the typed text as an item, so the
// item list holds only what the code puts there, and Text reads the edit text separately.
QComboBox* EditableCombo(QWidget* parent, const ControlName& name) {
  auto* combo = Named(new QComboBox(parent), name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

// An edit with an up-down: the spin box carries the up-down's name, its
// text field the edit's.
CheckedSpinBox* UpDown(QWidget* parent, const ControlName& upDownName, const ControlName& editName, int min, int max) {
  auto* spin = Named(new CheckedSpinBox(parent), upDownName);
  spin->setRange(min, max);
  // The spin box's own text field is found as a child; if none is found, only the spin box gets a
  // name.
  if (auto* edit = spin->findChild<QLineEdit*>()) ui::NameObject(edit, editName);
  return spin;
}

// For an editable combo this is the edit text, which may be a value that is not among the items.
std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }

// Copies the items in list order; the edit text is not included unless it is also an item.
std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(combo->count()));
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

void SetItems(QComboBox* combo, const std::vector<std::string>& items, const std::string& text) {
  // Signals stay blocked while the items and text are replaced, so editTextChanged (and so
  // CheckEntries) does not fire for the half-filled states; the text is set after clear() because
  // clearing drops it.
  const QSignalBlocker block(combo);
  combo->clear();
  for (const auto& item : items) combo->addItem(QString::fromStdString(item));
  combo->setEditText(QString::fromStdString(text));
}

// A label whose mnemonic focuses `buddy`.
QLabel* BuddyLabel(const char* text, QWidget* buddy) {
  // The label takes the buddy's parent, so `buddy` must already have a parent when this is called.
  auto* label = new QLabel(QString::fromUtf8(text), buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

// A refused field is tinted, as its range is named below the fields.
void MarkRefused(QWidget* field, bool refused) {
  if (!refused) {
    // A default QPalette returns the field to the colours it inherits, which undoes every role set
    // below, not only Base.
    field->setPalette(QPalette());
    return;
  }
  // Starting from the field's own palette keeps all other roles; only Base, the background behind
  // the text, changes.
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, QColor(255, 214, 214));
  field->setPalette(palette);
}

// Wide enough for a serial device's path, such as "/dev/ttyUSB0" or a
// pseudo-terminal's.
constexpr int kPortPathChars = 28;

}  // namespace

// `access_` is held by reference, so the AccessConfig must outlive the dialog.
TFormConnect::TFormConnect(const AccessConfig& access, QWidget* parent) : QDialog(parent), access_(access) {
  ui::NameObject(this, names::FormConnect);
  setWindowTitle("Настройки подключения");
  setModal(false);
  // A dialog of the main window: its own title only, no help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  BuildLayout();
  // Sets the group visibility and the address maximum for the initially checked RS link, and runs
  // the first entry check.
  RSClick();
}

void TFormConnect::BuildLayout() {
  auto* layout = new QVBoxLayout(this);

  auto* links = new QHBoxLayout;
  rs_ = Named(new QRadioButton("&RS232/485", this), names::RS);
  tcp_ = Named(new QRadioButton("&TCP-IP", this), names::TCP);
  modem_ = Named(new QRadioButton("&Модем", this), names::Modem);
  rs_->setChecked(true);
  for (QRadioButton* r : {rs_, tcp_, modem_}) {
    links->addWidget(r);
    // Switching links toggles two buttons, the old one off and the new one on; only the "on" call
    // runs RSClick, so the layout is rearranged once per switch.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RSClick();
    });
  }
  layout->addLayout(links);

  groupRS_ = Named(new QGroupBox("Настройки интерфейса", this), names::GroupRS);
  auto* rsForm = new QFormLayout(groupRS_);
  port_ = EditableCombo(groupRS_, names::Port);
  // COM1..COM10 are the items until FillPorts gets at least one port from the device list.
  for (int i = 1; i <= 10; ++i) port_->addItem(QString("COM%1").arg(i));
  port_->setMinimumContentsLength(kPortPathChars);
  port_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  button1_ = Named(new QPushButton("?", groupRS_), names::Button1);
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(port_, 1);
  portRow->addWidget(button1_);
  rsForm->addRow(BuddyLabel("&COM-порт", port_), portRow);
  baudRate_ = EditableCombo(groupRS_, names::BaudRate);
  for (const char* rate : {"300", "1200", "9600", "38400", "115200"}) baudRate_->addItem(rate);
  // "9600" is also one of the items, so the initial text matches the list.
  baudRate_->setEditText("9600");
  rsForm->addRow("С&корость обмена", baudRate_);
  labelNum_ = Named(new QLabel("Номер &телефона", groupRS_), names::LabelNum);
  num_ = EditableCombo(groupRS_, names::PhoneNumber);
  labelNum_->setBuddy(num_);
  rsForm->addRow(labelNum_, num_);

  groupTCP_ = Named(new QGroupBox("Настройки интерфейса TCP-IP", this), names::GroupTCP);
  auto* tcpForm = new QFormLayout(groupTCP_);
  ipAddr_ = EditableCombo(groupTCP_, names::IpAddress);
  ipAddr_->setEditText("192.168.0.1");
  tcpForm->addRow("&IP-адрес", ipAddr_);
  ipPort_ = EditableCombo(groupTCP_, names::IpPort);
  ipPort_->setEditText("10001");
  tcpForm->addRow("П&орт", ipPort_);
  repeat_ = UpDown(groupTCP_, names::UDNetRepeat, names::Edit1, kRepeatMin, kRepeatMax);
  repeat_->setValue(5);
  tcpForm->addRow("&Nповт", repeat_);
  pause_ = UpDown(groupTCP_, names::UDNetPause, names::Edit2, kPauseMin, kPauseMax);
  pause_->setValue(100);
  tcpForm->addRow("П&ауза", pause_);

  // The two groups take the same place, as wide as the wider: the dialog
  // keeps its width (and its whole title) whichever link is chosen.
  auto* linkGroups = new QGridLayout;
  // Both groups are fully built and neither is hidden yet, so both size hints cover all their
  // rows.
  const int width = std::max(groupRS_->sizeHint().width(), groupTCP_->sizeHint().width());
  for (QGroupBox* group : {groupRS_, groupTCP_}) {
    group->setMinimumWidth(width);
    // Both groups share cell 0,0 and overlap; RSClick shows only the ones the chosen link uses.
    linkGroups->addWidget(group, 0, 0);
  }
  layout->addLayout(linkGroups);

  auto* addressGroup = Named(new QGroupBox("Сетевой а&дрес прибора", this), names::GroupNetAddr);
  auto* addressRow = new QHBoxLayout(addressGroup);
  netAddr_ = Named(new CheckedSpinBox(addressGroup), names::NetAddr);
  netAddr_->setRange(0, kNetAddrMax);
  netAddrEnd_ = Named(new CheckedSpinBox(addressGroup), names::NetAddrEnd);
  netAddrEnd_->setRange(0, kAutoSearchAddrMax);
  netAddrEnd_->setValue(64);
  checkBoxScan_ = Named(new QCheckBox("Автосканирование", addressGroup), names::CheckBoxScan);
  // The box is never offered: auto-search comes from the settings file only.
  checkBoxScan_->hide();
  addressRow->addWidget(netAddr_);
  addressRow->addWidget(netAddrEnd_);
  addressRow->addWidget(checkBoxScan_);
  layout->addWidget(addressGroup);
  // A change of either address bound runs NetAddrChange, which clamps the address to the current
  // settings and emits NetAddrChanged.
  connect(netAddr_, &QSpinBox::valueChanged, this, &TFormConnect::NetAddrChange);
  connect(netAddrEnd_, &QSpinBox::valueChanged, this, &TFormConnect::NetAddrChange);
  // The box is hidden but can still be set. Apply blocks this signal while it loads and then calls
  // RSClick itself.
  connect(checkBoxScan_, &QCheckBox::toggled, this, &TFormConnect::RSClick);

  auto* pinRow = new QFormLayout;
  pinCode_ = Named(new QLineEdit(this), names::PinCode);
  pinCode_->setEchoMode(QLineEdit::Password);
  // textEdited fires only for user input, not for setText, so filling the field in
  // SetRememberedPin leaves pinEdited_ false.
  connect(pinCode_, &QLineEdit::textEdited, this, [this] { pinEdited_ = true; });
  pinRow->addRow("П&ин-код", pinCode_);
  layout->addLayout(pinRow);

  refusal_ = new QLabel(this);
  QPalette refusalPalette = refusal_->palette();
  refusalPalette.setColor(QPalette::WindowText, QColor(176, 0, 0));
  refusal_->setPalette(refusalPalette);
  refusal_->setWordWrap(true);
  // The label stays hidden until CheckEntries finds at least one refused field.
  refusal_->hide();
  layout->addWidget(refusal_);

  // Every numeric field keeps what was typed; what it refuses shows here.
  const std::pair<CheckedSpinBox*, ConnectionField> spins[] = {{netAddr_, ConnectionField::NetAddr},
                                                               {netAddrEnd_, ConnectionField::NetAddrEnd},
                                                               {repeat_, ConnectionField::Repeat},
                                                               {pause_, ConnectionField::Pause}};
  for (const auto& [spin, field] : spins) {
    // The structured binding is copied into the capture. Accepts reads LinkChoice on each call, so
    // the range a typed text is judged against follows the link chosen at that moment.
    spin->SetAccepts([this, field = field](const QString& text) { return Accepts(field, text); });
    connect(spin, &CheckedSpinBox::TypedChanged, this, &TFormConnect::CheckEntries);
  }
  for (QComboBox* combo : {baudRate_, ipPort_})
    connect(combo, &QComboBox::editTextChanged, this, &TFormConnect::CheckEntries);

  auto* buttons = new QHBoxLayout;
  buttonOk_ = Named(new QPushButton("\xD0\x9E\xD0\x9A", this), names::ButtonOk);  // "ОК", Cyrillic
  buttonCancel_ = Named(new QPushButton("Отмена", this), names::ButtonCancel);
  // Enter confirms, Esc cancels.
  buttonOk_->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(buttonOk_);
  buttons->addWidget(buttonCancel_);
  layout->addLayout(buttons);
  // As tall as what it shows: no empty band when a shorter group or the
  // refusal line goes.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // `bySender` is true, so each click also closes the dialog after storing or reloading.
  connect(buttonOk_, &QPushButton::clicked, this, [this] { ButtonOkClick(true); });
  connect(buttonCancel_, &QPushButton::clicked, this, [this] { ButtonCancelClick(true); });
  // "?": the list refreshed and shown.
  connect(button1_, &QPushButton::clicked, this, [this] {
    // The refresh may finish later; its Refreshed signal then fills the port selector through
    // FillPorts. Without a device list, the click does nothing.
    RefreshPorts();
    if (devices_) {
      devices_->show();
      devices_->raise();
      devices_->activateWindow();
    }
  });
}

void TFormConnect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each time the dialog is shown, the port list is refreshed and the values are reloaded from the
  // settings file without closing. FillPorts keeps the edit text, so a late refresh does not
  // replace the loaded port.
  RefreshPorts();
  ButtonCancelClick(false);
  RSClick();
}

void TFormConnect::SetDeviceList(TFormComPort& devices) {
  // Only the pointer is kept; the device list must live as long as this dialog.
  devices_ = &devices;
  connect(devices_, &TFormComPort::Refreshed, this, &TFormConnect::FillPorts);
}

void TFormConnect::RefreshPorts() {
  if (devices_) devices_->Button1Click();
}

void TFormConnect::FillPorts() {
  std::vector<std::string> ports;
  // devices_ is set here, because FillPorts is connected only in SetDeviceList.
  for (const QString& port : devices_->Ports()) ports.push_back(port.toStdString());
  if (ports.empty()) return;  // keep the COM1..COM10 names, which the link understands too
  // The current edit text is passed back, so the chosen port stays in the field even when the new
  // list does not contain it.
  SetItems(port_, ports, Text(port_));
  // The list opens as wide as its longest name (a by-id link), the field keeps its width.
  port_->view()->setMinimumWidth(port_->view()->sizeHintForColumn(0) + port_->view()->frameWidth() * 2);
}

ConnectionSettings TFormConnect::Current() const {
  // The link, auto-search and search end come from LinkChoice; the rest is read from the controls
  // below.
  ConnectionSettings s = LinkChoice();
  s.port = Text(port_);
  s.baudRate = Text(baudRate_);
  s.phoneNumber = Text(num_);
  s.phoneHistory = Items(num_);
  s.netAddr = netAddr_->value();
  s.ipPort = Text(ipPort_);
  s.ipAddr = Text(ipAddr_);
  s.ipHistory = Items(ipAddr_);
  s.repeat = repeat_->value();
  s.pause = pause_->value();
  // The PIN to keep depends on whether the field was edited since it was filled, so an untouched
  // field yields the remembered PIN.
  s.pinRemembered = RememberedPin();
  return s;
}

std::string TFormConnect::RememberedPin() const {
  // PinAfterEdit gets the edit flag, the field's text, the remembered PIN and the access rules,
  // and decides from them which PIN is kept.
  return PinAfterEdit(pinEdited_, pinCode_->text().toStdString(), pinRemembered_, access_);
}

void TFormConnect::Apply(const ConnectionSettings& s) {
  {
    // The blockers keep RSClick and NetAddrChange from running while the values are only partly
    // applied; both run once below, after the blockers go out of scope.
    const QSignalBlocker b1(rs_), b2(tcp_), b3(modem_), b4(netAddr_), b5(netAddrEnd_), b6(checkBoxScan_);
    (s.link == LinkKind::TCP ? tcp_ : s.link == LinkKind::Modem ? modem_ : rs_)->setChecked(true);
    port_->setEditText(QString::fromStdString(s.port));
    baudRate_->setEditText(QString::fromStdString(s.baudRate));
    SetItems(num_, s.phoneHistory, s.phoneNumber);
    SetItems(ipAddr_, s.ipHistory, s.ipAddr);
    ipPort_->setEditText(QString::fromStdString(s.ipPort));
    checkBoxScan_->setChecked(s.autoSearch);
    // The maximum for the new settings is set before the values, so setValue clamps the address
    // against it and not against the range of the link chosen before.
    netAddr_->setMaximum(NetAddrMaximum(s));
    netAddrEnd_->setValue(s.netAddrEnd);
    netAddr_->setValue(s.netAddr);
    repeat_->setValue(s.repeat);
    pause_->setValue(s.pause);
  }
  // This runs outside the blockers; its setText does not count as an edit, because textEdited
  // fires only for typing.
  SetRememberedPin(s.pinRemembered);
  // With signals free again, the layout and entry marks follow the loaded link, and the address is
  // clamped and announced once.
  RSClick();
  NetAddrChange();
}

void TFormConnect::RSClick() {
  // Arrange derives the visible groups, the address maximum and the auto-search visibility from
  // the full current values.
  const ConnectionView view = Arrange(Current());
  groupRS_->setVisible(view.groupRS);
  groupTCP_->setVisible(view.groupTCP);
  labelNum_->setVisible(view.phoneNumberVisible);
  num_->setVisible(view.phoneNumberVisible);
  netAddrEnd_->setVisible(view.netAddrEndVisible);
  // Lowering the maximum can lower the address; signals are not blocked here, so NetAddrChange can
  // follow.
  netAddr_->setMaximum(view.netAddrMax);
  // This is emitted on every call, even when the visibility is unchanged.
  emit AutoSearchVisibilityChanged(view.autoSearchVisible);
  CheckEntries();
}

ConnectionSettings TFormConnect::LinkChoice() const {
  ConnectionSettings s;
  // When neither TCP nor Modem is checked, the link is RS.
  s.link = tcp_->isChecked() ? LinkKind::TCP : modem_->isChecked() ? LinkKind::Modem : LinkKind::RS;
  s.autoSearch = checkBoxScan_->isChecked();
  s.netAddrEnd = netAddrEnd_->value();
  return s;
}

bool TFormConnect::Accepts(ConnectionField field, const QString& text) const {
  // Only an Accepted verdict accepts the text; any other verdict refuses it.
  return CheckEntry(text.toStdString(), RangeOf(field, LinkChoice())).verdict == EntryVerdict::Accepted;
}

std::vector<TFormConnect::NumberEntry> TFormConnect::EntriesInUse() const {
  const ConnectionView view = Arrange(LinkChoice());
  // The address is always in use; the other fields join only when the view for the chosen link
  // shows them.
  std::vector<NumberEntry> entries{{ConnectionField::NetAddr, netAddr_, netAddr_->text()}};
  if (view.netAddrEndVisible) entries.push_back({ConnectionField::NetAddrEnd, netAddrEnd_, netAddrEnd_->text()});
  if (view.groupRS) entries.push_back({ConnectionField::BaudRate, baudRate_, baudRate_->currentText()});
  if (view.groupTCP) {
    entries.push_back({ConnectionField::IpPort, ipPort_, ipPort_->currentText()});
    entries.push_back({ConnectionField::Repeat, repeat_, repeat_->text()});
    entries.push_back({ConnectionField::Pause, pause_, pause_->text()});
  }
  return entries;
}

void TFormConnect::CheckEntries() {
  const ConnectionSettings current = LinkChoice();
  QStringList refusals;
  // All six fields lose their tint first, so a field that the chosen link no longer uses does not
  // stay marked.
  for (QWidget* field : std::initializer_list<QWidget*>{netAddr_, netAddrEnd_, baudRate_, ipPort_, repeat_, pause_})
    MarkRefused(field, false);
  for (const NumberEntry& entry : EntriesInUse()) {
    const NumberRange range = RangeOf(entry.field, current);
    // Each field in use shows its range as a tooltip, whether or not its text is refused.
    entry.widget->setToolTip(QString::fromStdString(RangeText(range)));
    if (CheckEntry(entry.text.toStdString(), range).verdict == EntryVerdict::Accepted) continue;
    MarkRefused(entry.widget, true);
    refusals << QString::fromStdString(RefusalText(entry.field, range));
  }
  // There is one line per refused field, in EntriesInUse order; with none, the label is hidden.
  refusal_->setText(refusals.join('\n'));
  refusal_->setVisible(!refusals.isEmpty());
}

QWidget* TFormConnect::FirstRefusedField() const {
  const ConnectionSettings current = LinkChoice();
  // Returns the first refused field in EntriesInUse order: address, search end, baud rate, TCP
  // port, repeat, pause.
  for (const NumberEntry& entry : EntriesInUse())
    if (CheckEntry(entry.text.toStdString(), RangeOf(entry.field, current)).verdict != EntryVerdict::Accepted)
      return entry.widget;
  return nullptr;
}

bool TFormConnect::HasRefusedEntry() const { return FirstRefusedField() != nullptr; }

void TFormConnect::ShowRefusedEntry() {
  show();
  raise();
  activateWindow();
  // The marks and refusal lines are brought up to date before focus moves to the first refused
  // field.
  CheckEntries();
  if (QWidget* field = FirstRefusedField()) field->setFocus(Qt::OtherFocusReason);
}

void TFormConnect::reject() {
  // ButtonCancelClick(false) reloads without rejecting, so QDialog::reject below runs exactly
  // once.
  if (HasRefusedEntry()) ButtonCancelClick(false);
  QDialog::reject();
}

void TFormConnect::NetAddrChange() {
  const int clamped = ClampNetAddr(Current(), netAddr_->value());
  if (clamped != netAddr_->value()) {
    // The signal is blocked so that the corrected value does not run NetAddrChange again; the emit
    // below reports the final value.
    const QSignalBlocker block(netAddr_);
    netAddr_->setValue(clamped);
  }
  emit NetAddrChanged(netAddr_->value());
}

void TFormConnect::ButtonCancelClick(bool bySender) {
  ConnectionSettings s = Current();
  // s starts from the controls' values and is then filled by LoadConnection from the settings file
  // at settings_.
  LoadConnection(s, settings_, access_);
  Apply(s);
  // The worker timing is sent even when nothing changed, so the worker always follows the reloaded
  // repeat count and pause.
  emit WorkerTimingChanged(s.repeat, s.pause);
  // This calls the base QDialog::reject, not the override, so the values are not reloaded a second
  // time.
  if (bySender) QDialog::reject();
}

void TFormConnect::ButtonOkClick(bool bySender) {
  // Nothing refused is stored, nor replaced by another value.
  if (HasRefusedEntry()) {
    // With a refused field, nothing is stored, no signal goes out and the dialog stays open with
    // that field focused.
    ShowRefusedEntry();
    return;
  }
  ConnectionSettings s = Current();
  IniFile ini = settings_.Open();
  StoreConnection(s, ini);  // a failed save is not reported
  // Applying what was stored resets the PIN state (pinRemembered_ from s, pinEdited_ cleared) and
  // reruns the layout and the address clamp.
  Apply(s);
  emit WorkerTimingChanged(s.repeat, s.pause);
  // After Apply, RememberedPin returns s.pinRemembered, so the unlock check uses the PIN that was
  // just stored.
  emit WriteUnlockChanged(PinUnlocksWrite());
  // close() hides the dialog without going through reject, so the values just stored are not
  // reloaded.
  if (bySender) close();
}

int TFormConnect::NetAddr() const { return netAddr_->value(); }
QString TFormConnect::NetAddrText() const { return netAddr_->text(); }
QString TFormConnect::PortText() const { return port_->currentText(); }
void TFormConnect::SetRememberedPin(const std::string& remembered) {
  // The remembered PIN is never shown: the field holds a stand-in of four
  // characters that typing replaces and deleting empties (which forgets it).
  pinRemembered_ = remembered;
  // Filling the field starts a new edit state: until the user types, the remembered PIN is kept as
  // it is.
  pinEdited_ = false;
  // An empty remembered PIN leaves the field empty.
  pinCode_->setText(remembered.empty() ? QString() : QString(4, QChar('*')));
}

bool TFormConnect::PinUnlocksWrite() const { return access_.PinUnlocksWrite(RememberedPin()); }

}  // namespace vudero
