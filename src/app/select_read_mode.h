// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Выбор ": how many of the newest indicator archive records to read, per
// kind, and for which systems. The values live until the program exits.

#include <QDialog>

#include "archive/archive_span_choice.h"

class QCheckBox;
class QSlider;
class QSpinBox;

namespace vudero {

class TSelectReadMode : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectReadMode(QWidget* parent = nullptr);

  // The span for the next indicator archive read, taken on the UI thread.
  ArchiveSpanSettings CalcClick() const { return state_.SpanToRead(); }
  const ArchiveSpanChoice& State() const { return state_; }

 private:
  void RxSliderHChange(QObject* sender);
  void ButtonAllClick();
  void ShowState();

  ArchiveSpanChoice state_;
  QSlider* sliders_[4];
  QSpinBox* spins_[4];
  QCheckBox* systems_[ArchiveSpanChoice::kSystems];
};

}  // namespace vudero
