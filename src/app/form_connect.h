#pragma once
// "Настройки подключения": the link, the device address, the TCP peer and
// the PIN. Shown without being modal; the start operations read it at once,
// "ОК" stores it in the settings file, "Отмена" reloads it from there.

#include <QDialog>

#include "settings/access.h"
#include "settings/connection_settings.h"
#include "settings/settings_file.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vudero {

class TFormConnect : public QDialog {
  Q_OBJECT
 public:
  TFormConnect(const AccessConfig& access, QWidget* parent = nullptr);

  void SetSettingsLocation(SettingsLocation where) { settings_ = std::move(where); }

  // The dialog's values as the controls hold them now.
  ConnectionSettings Current() const;
  void Apply(const ConnectionSettings& s);

  // Reload from the settings file; with a sender it also closes the dialog.
  void ButtonCancelClick(bool bySender);
  // Store in the settings file; with a sender it also closes the dialog.
  void ButtonOkClick(bool bySender);
  void RSClick();
  void NetAddrChange();
  void RefreshPorts();

  int NetAddr() const;
  QString NetAddrText() const;
  QString PortText() const;
  void SetNetAddr(int address);
  // Start-up without a settings file puts the deployment's default PIN here.
  void SetRememberedPin(const std::string& remembered);
  bool PinUnlocksWrite() const;

 signals:
  void NetAddrChanged(int address);
  void AutoSearchVisibilityChanged(bool visible);
  void WorkerTimingChanged(int attemptCount, int pauseMs);
  void WriteUnlockChanged(bool unlocked);
  void PortListRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  std::string RememberedPin() const;

  const AccessConfig& access_;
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
  QSpinBox* netAddr_;
  QSpinBox* netAddrEnd_;
  QCheckBox* checkBoxScan_;
  QLineEdit* pinCode_;
  QComboBox* ipAddr_;
  QComboBox* ipPort_;
  QSpinBox* repeat_;
  QSpinBox* pause_;
  QPushButton* buttonOk_;
  QPushButton* buttonCancel_;
};

}  // namespace vudero
