// SPDX-License-Identifier: Apache-2.0
#pragma once
// Page "График": the trend chart of cyclic reading, its series switches
// (panel MakeTxtOut) and its print button.

#include <QWidget>

class QFrame;
class QPushButton;

namespace vudero {
class TrendChart;
}

namespace vudero {

class GraphPage : public QWidget {
  Q_OBJECT
 public:
  explicit GraphPage(QWidget* parent = nullptr);
  QFrame* seriesPanel() const { return seriesPanel_; }
  QFrame* printPanel() const { return printPanel_; }
  QPushButton* printButton() const { return printButton_; }  // Button2 "Печать"
  TrendChart* chart() const { return chart_; }

 private:
  QFrame* seriesPanel_;
  QFrame* printPanel_;
  QPushButton* printButton_;
  TrendChart* chart_;
};

}  // namespace vudero
