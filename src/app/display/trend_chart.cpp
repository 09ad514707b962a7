// SPDX-License-Identifier: Apache-2.0
#include "app/display/trend_chart.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>

#include "app/display/named_controls.h"

namespace vudero {

namespace {
constexpr qint64 kMsPerDay = qint64{24} * 60 * 60 * 1000;
}

const TrendSeries kTrendSeries[8] = {
    {ctl::CheckBox1, "T1", "T11", &TrendRow::tempT1, true, false},
    {ctl::CheckBox2, "T2", "T2", &TrendRow::tempT2, true, false},
    {ctl::CheckBox3, "T3", "Tк", &TrendRow::tempT3, true, false},
    {ctl::CheckBox4, "G1", "Tн", &TrendRow::flowG1Vol, true, true},
    {ctl::CheckBox5, "G2", "T21", &TrendRow::graphT21, false, true},
    {ctl::CheckBox7, "W", "TЗ", &TrendRow::powerW, false, false},
    {ctl::CheckBox6, "P2", "TР", &TrendRow::pressP2, false, false},
    {ctl::CheckBox8, "P1", "Klap", &TrendRow::pressP1, false, false},
};

TrendChart::TrendChart(QWidget* parent) : QWidget(parent) {
  auto* chart = new QChart;
  timeAxis_ = new QDateTimeAxis(chart);
  timeAxis_->setFormat("dd.MM hh:mm");
  valueAxis_ = new QValueAxis(chart);
  valueAxis_->setLabelFormat("%.3f");
  // Axis labels are shown whole: the chart makes room for them.
  timeAxis_->setTruncateLabels(false);
  valueAxis_->setTruncateLabels(false);
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(valueAxis_, Qt::AlignLeft);
  for (const TrendSeries& s : kTrendSeries) {
    auto* series = new QLineSeries(chart);
    series->setName(s.title);
    series->setPointsVisible(true);  // a single read is one point
    chart->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(valueAxis_);
    series->setVisible(s.seriesActive);
    series_.push_back(series);
  }
  view_ = new QChartView(chart, this);
  ui::NameObject(view_, ctl::DBChart2);
  view_->setRenderHint(QPainter::Antialiasing);
  // The chart asks for more room once it has labels and a legend; a fixed
  // minimum keeps the window's minimum size as it was at start.
  view_->setMinimumSize(view_->fontMetrics().averageCharWidth() * 50, view_->fontMetrics().height() * 10);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

QLineSeries* TrendChart::Series(const QString& title) const {
  for (QLineSeries* s : series_) {
    if (s->name() == title) return s;
  }
  return nullptr;
}

void TrendChart::Show(const std::deque<TrendRow>& rows, bool boundToTrend) {
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (std::size_t i = 0; i < series_.size(); ++i) {
    QList<QPointF> points;
    if (boundToTrend) {
      points.reserve(static_cast<qsizetype>(rows.size()));
      for (const TrendRow& row : rows) {
        const double v = row.*(kTrendSeries[i].field);
        points.append(QPointF(static_cast<double>(row.dateTime), v));
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    series_[i]->replace(points);
  }
  if (boundToTrend && !rows.empty()) {
    // One sample still needs a span of time to be drawn.
    const qint64 first = rows.front().dateTime;
    const qint64 last = std::max<qint64>(rows.back().dateTime, first + 60000);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // Ticks of a short span differ only in their seconds.
    timeAxis_->setFormat(last - first < kMsPerDay ? "hh:mm:ss" : "dd.MM hh:mm");
    valueAxis_->setRange(low, high > low ? high : low + 1);
    // Round ticks, and labels that read at a glance.
    valueAxis_->applyNiceNumbers();
  }
}

void TrendChart::RenderForPrint(QPainter& painter, const QRectF& target, int deviceDpi) {
  QChart* chart = view_->chart();
  const QSizeF shown = chart->size();
  // The size the chart would have on a screen of 96 dpi as big as the target.
  const double toScreen = 96.0 / deviceDpi;
  chart->resize(target.size() * toScreen);
  if (chart->layout()) chart->layout()->activate();
  chart->scene()->render(&painter, target, QRectF(chart->pos(), chart->size()), Qt::IgnoreAspectRatio);
  chart->resize(shown);
  if (chart->layout()) chart->layout()->activate();
}

void TrendChart::BuildSeriesBoxes(QWidget* panel) {
  auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
  if (!layout) layout = new QHBoxLayout(panel);
  for (const TrendSeries& s : kTrendSeries) {
    auto* box = new QCheckBox(s.caption, panel);
    ui::NameObject(box, s.box);
    box->setToolTip(s.title);
    box->setChecked(s.boxChecked);
    // Programmatic changes (the flowmeter set-up) switch the series too.
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
      if (QLineSeries* series = Series(box->toolTip())) series->setVisible(on);
    });
    layout->addWidget(box);
  }
  auto* hidden = new QCheckBox("G", panel);
  ui::NameObject(hidden, ctl::CheckBox9);
  hidden->setToolTip("G");
  hidden->hide();
  layout->addWidget(hidden);
  layout->addStretch();
}

}  // namespace vudero
