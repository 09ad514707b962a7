// SPDX-License-Identifier: Apache-2.0
#pragma once
// The trend chart `DBChart2` of the graph tab over the trend table, and
// the series check boxes of the panel below it.

#include <QWidget>

#include <deque>

#include "display/display_state.h"
#include "model/control_names.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QPainter;
class QValueAxis;

namespace vudero {

struct TrendSeries {
  ControlName box;      // the check box
  const char* caption;  // its caption
  const char* title;    // the series title, also the box's hint
  float TrendRow::*field;
  bool boxChecked;    // at start
  bool seriesActive;  // at start
};
extern const TrendSeries kTrendSeries[8];

class TrendChart : public QWidget {
  Q_OBJECT
 public:
  explicit TrendChart(QWidget* parent = nullptr);

  // The rows of `ArchMem1`, or nothing when the chart is bound to the
  // never-filled second table.
  void Show(const std::deque<TrendRow>& rows, bool boundToTrend);

  // The check boxes on `panel`; each switches the series its hint names.
  void BuildSeriesBoxes(QWidget* panel);
  // The first series with this title; nullptr when there is none.
  QLineSeries* Series(const QString& title) const;

  // Draws the chart with the series active now into `target` of a painter
  // on a device of `deviceDpi`: laid out anew at that size, so that texts
  // keep their proportions on paper.
  void RenderForPrint(QPainter& painter, const QRectF& target, int deviceDpi);

 private:
  QChartView* view_;
  QDateTimeAxis* timeAxis_;
  QValueAxis* valueAxis_;
  std::vector<QLineSeries*> series_;
};

}  // namespace vudero
