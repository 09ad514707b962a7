// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Настройки подключения": the link, the device address, the TCP peer and
// the PIN. Shown without being modal; the start operations read it at once,
// "ОК" stores it in the settings file, "Отмена" reloads it from there.

#include <QDialog>

#include <vector>

#include "settings/access.h"
#include "settings/connection_entries.h"
#include "settings/connection_settings.h"
#include "settings/settings_file.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vudero {

class CheckedSpinBox;
class TFormComPort;

class TFormConnect : public QDialog {
  Q_OBJECT
 public:
  TFormConnect(const AccessConfig& access, QWidget* parent = nullptr);

  void SetSettingsLocation(SettingsLocation where) { settings_ = std::move(where); }
  // The computer's device list, whose port list fills the port selector.
  void SetDeviceList(TFormComPort& devices);

  // The dialog's values as the controls hold them now.
  ConnectionSettings Current() const;
  void Apply(const ConnectionSettings& s);

  // Reload from the settings file; with a sender it also closes the dialog.
  void ButtonCancelClick(bool bySender);
  // Store in the settings file; with a sender it also closes the dialog.
  void ButtonOkClick(bool bySender);
  void RSClick();
  void NetAddrChange();
  // Refreshes the device list; its port list then replaces the items of
  // the port selector.
  void RefreshPorts();

  int NetAddr() const;
  QString NetAddrText() const;
  QString PortText() const;
  bool PinUnlocksWrite() const;

  // Whether a field in use holds a text that is no value of it (no number,
  // or out of its range); the starts and "ОК" refuse to go on with it.
  bool HasRefusedEntry() const;
  // Brings the dialog up with the refused field focused and its range shown.
  void ShowRefusedEntry();

 signals:
  void NetAddrChanged(int address);
  void AutoSearchVisibilityChanged(bool visible);
  void WorkerTimingChanged(int attemptCount, int pauseMs);
  void WriteUnlockChanged(bool unlocked);

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close button: a refused entry is dropped by a reload, so
  // no text the dialog refused stays behind it.
  void reject() override;

 private:
  void BuildLayout();
  void FillPorts();
  std::string RememberedPin() const;
  void SetRememberedPin(const std::string& remembered);

  // The link, auto-search and search range: what the fields' ranges and
  // visibility follow (without the PIN, whose hash takes a while).
  ConnectionSettings LinkChoice() const;

  struct NumberEntry {
    ConnectionField field;
    QWidget* widget;
    QString text;
  };
  // The numeric fields the chosen link uses, with what they hold.
  std::vector<NumberEntry> EntriesInUse() const;
  bool Accepts(ConnectionField field, const QString& text) const;
  // Marks the refused fields and names their ranges below them.
  void CheckEntries();
  QWidget* FirstRefusedField() const;

  const AccessConfig& access_;
  TFormComPort* devices_ = nullptr;
  SettingsLocation settings_;
  std::string pinRemembered_;
  bool pinEdited_ = false;  // the user changed the PIN field since it was filled

  QRadioButton* rs_;
  QRadioButton* tcp_;
  QRadioButton* modem_;
  QGroupBox* groupRS_;
  QGroupBox* groupTCP_;
  QComboBox* port_;
  QComboBox* baudRate_;
  QLabel* labelNum_;
  QComboBox* num_;
  QPushButton* button1_;
  CheckedSpinBox* netAddr_;
  CheckedSpinBox* netAddrEnd_;
  QCheckBox* checkBoxScan_;
  QLineEdit* pinCode_;
  QComboBox* ipAddr_;
  QComboBox* ipPort_;
  CheckedSpinBox* repeat_;
  CheckedSpinBox* pause_;
  QLabel* refusal_;
  QPushButton* buttonOk_;
  QPushButton* buttonCancel_;
};

}  // namespace vudero
