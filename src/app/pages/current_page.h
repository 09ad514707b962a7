// SPDX-License-Identifier: Apache-2.0
#pragma once
// Page "Текущие": current values, clock and the verification group. The
// display pass fills it.

#include <QWidget>

class QGroupBox;
class QScrollArea;

namespace vudero {

class CurrentPage : public QWidget {
  Q_OBJECT
 public:
  explicit CurrentPage(QWidget* parent = nullptr);

  QGroupBox* clockGroup() const { return clockGroup_; }
  QGroupBox* verificationGroup() const { return verificationGroup_; }
  // Shows or hides the verification group; a group switched on is
  // scrolled into view, as it sits below the long list of values.
  void ShowVerification(bool show);

 private:
  QScrollArea* scroll_;
  QGroupBox* clockGroup_;
  QGroupBox* verificationGroup_;
};

}  // namespace vudero
