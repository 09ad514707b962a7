#include "app/pages/graph_page.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

#include "app/display/named_controls.h"

namespace vudero {

GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetGraph);
  auto* layout = new QVBoxLayout(this);
  printPanel_ = new QFrame(this);
  ui::NameObject(printPanel_, ctl::PanelGrafPrint);
  seriesPanel_ = new QFrame(this);
  ui::NameObject(seriesPanel_, ctl::MakeTxtOut);
  layout->addWidget(printPanel_);
  layout->addStretch();
  layout->addWidget(seriesPanel_);
}

}  // namespace vudero
