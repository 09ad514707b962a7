// SPDX-License-Identifier: Apache-2.0
#pragma once
// Page "Сервисные настройки": diagnostics, calibration and the service
// commands; offered only when the settings carry the service access word.

#include <QWidget>

class QPushButton;

namespace vudero {

class ServicePage : public QWidget {
  Q_OBJECT
 public:
  explicit ServicePage(QWidget* parent = nullptr);
  // Its caption is the next serial number to write.
  QPushButton* nextSerial() const { return nextSerial_; }

 private:
  QPushButton* nextSerial_;
};

}  // namespace vudero
