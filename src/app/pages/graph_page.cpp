#include "app/pages/graph_page.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

namespace vudero {

GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
  setObjectName(pages::kGraphName);
  auto* layout = new QVBoxLayout(this);
  printPanel_ = new QFrame(this);
  printPanel_->setObjectName("PanelGrafPrint");
  seriesPanel_ = new QFrame(this);
  seriesPanel_->setObjectName("MakeTxtOut");
  layout->addWidget(printPanel_);
  layout->addStretch();
  layout->addWidget(seriesPanel_);
}

}  // namespace vudero
