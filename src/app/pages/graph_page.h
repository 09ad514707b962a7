#pragma once
// Page "График": the trend chart of cyclic reading, its series switches
// (panel MakeTxtOut) and its print button.

#include <QWidget>

class QFrame;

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
  TrendChart* chart() const { return chart_; }

 private:
  QFrame* seriesPanel_;
  QFrame* printPanel_;
  TrendChart* chart_;
};

}  // namespace vudero
