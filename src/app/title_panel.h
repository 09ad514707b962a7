// SPDX-License-Identifier: Apache-2.0
#pragma once
// The title area of the main window: the device-type line LabelVRT, the
// scheme line and the system buttons of an indicator (PanelKontur).

#include <QFrame>

class QLabel;
class QRadioButton;

namespace vudero {

class TitlePanel : public QFrame {
  Q_OBJECT
 public:
  explicit TitlePanel(QWidget* parent = nullptr);

  QLabel* labelVrt() const { return labelVrt_; }
  QLabel* schemeLabel() const { return schemeLabel_; }
  QFrame* panelKontur() const { return panelKontur_; }

 signals:
  // A system button was chosen: 0..7.
  void SystemChosen(int system);

 private:
  QLabel* labelVrt_;
  QLabel* schemeLabel_;
  QFrame* panelKontur_;
};

}  // namespace vudero
