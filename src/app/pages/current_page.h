#pragma once
// Page "Текущие": current values, clock and the verification group. The
// display pass fills it.

#include <QWidget>

class QGroupBox;

namespace vudero {

class CurrentPage : public QWidget {
  Q_OBJECT
 public:
  explicit CurrentPage(QWidget* parent = nullptr);

  QGroupBox* clockGroup() const { return clockGroup_; }
  QGroupBox* verificationGroup() const { return verificationGroup_; }

 private:
  QGroupBox* clockGroup_;
  QGroupBox* verificationGroup_;
};

}  // namespace vudero
