// SPDX-License-Identifier: Apache-2.0
#include "app/pages/graph_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "app/display/trend_chart.h"

namespace vudero {

// Stacks the print panel, the chart, a stretch and the series panel. The chart's factor of 1 gives
// it the spare height, since addStretch has factor 0. The series boxes are built into their panel
// before it is laid out.
GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetGraph);
  auto* layout = new QVBoxLayout(this);
  printPanel_ = ui::Named(new QFrame(this), ctl::PanelGrafPrint);
  printButton_ = ui::Named(new QPushButton("Печать", printPanel_), ctl::Button2);
  auto* printLayout = new QHBoxLayout(printPanel_);
  printLayout->setContentsMargins(0, 0, 0, 0);
  printLayout->addWidget(printButton_);
  printLayout->addStretch();
  chart_ = new TrendChart(this);
  seriesPanel_ = ui::Named(new QFrame(this), ctl::MakeTxtOut);
  chart_->BuildSeriesBoxes(seriesPanel_);
  layout->addWidget(printPanel_);
  layout->addWidget(chart_, 1);
  layout->addStretch();
  layout->addWidget(seriesPanel_);
}

}  // namespace vudero
