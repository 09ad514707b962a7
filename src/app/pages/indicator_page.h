// SPDX-License-Identifier: Apache-2.0
#pragma once
// Page "Конфигурация ВРТ-И": the indicator's own block, shown only while
// the dialog's address is an indicator's.

#include <QWidget>

class QFrame;

namespace vudero {

class IndicatorPage : public QWidget {
  Q_OBJECT
 public:
  explicit IndicatorPage(QWidget* parent = nullptr);
  QFrame* panel() const { return panel_; }

 private:
  QFrame* panel_;
};

}  // namespace vudero
