#include "app/pages/config_page.h"

#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "app/pages/page_names.h"

namespace vudero {

ConfigPage::ConfigPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetCfg);
  new QVBoxLayout(this);
}

}  // namespace vudero
