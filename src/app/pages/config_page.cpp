#include "app/pages/config_page.h"

#include <QVBoxLayout>

#include "app/pages/page_names.h"

namespace vudero {

ConfigPage::ConfigPage(QWidget* parent) : QWidget(parent) {
  setObjectName(pages::kConfigName);
  new QVBoxLayout(this);
}

}  // namespace vudero
