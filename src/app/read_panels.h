// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command panels of the main window: the heat meter's read panel, the
// indicator's read panel, the progress panel and the stop panel.

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vudero {

class ReadPanels : public QFrame {
  Q_OBJECT
 public:
  explicit ReadPanels(QWidget* parent = nullptr);

  QFrame* panelRead = nullptr;
  QPushButton* buttonTek = nullptr;
  QPushButton* buttonTekClk = nullptr;
  QPushButton* buttonArch = nullptr;
  QPushButton* speedButtonSave = nullptr;
  QPushButton* speedButtonAvtoSearch = nullptr;

  QFrame* panelRead2 = nullptr;
  QPushButton* buttonTekInd = nullptr;
  QPushButton* buttonArchInd = nullptr;
  QPushButton* buttonTekClkInd = nullptr;

  QFrame* panelProgress = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* errCount = nullptr;

  QFrame* panelStop = nullptr;
  QPushButton* stopButton = nullptr;
};

}  // namespace vudero
