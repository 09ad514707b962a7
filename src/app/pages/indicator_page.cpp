#include "app/pages/indicator_page.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

#include "app/display/named_controls.h"

namespace vudero {

IndicatorPage::IndicatorPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetVRT_I);
  auto* layout = new QVBoxLayout(this);
  panel_ = new QFrame(this);
  ui::NameObject(panel_, ctl::PanelVRTi);
  layout->addWidget(panel_);
}

}  // namespace vudero
