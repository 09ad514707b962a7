#include "app/pages/indicator_page.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

namespace vudero {

IndicatorPage::IndicatorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(pages::kIndicatorName);
  auto* layout = new QVBoxLayout(this);
  panel_ = new QFrame(this);
  panel_->setObjectName("PanelVRTi");
  layout->addWidget(panel_);
}

}  // namespace vudero
