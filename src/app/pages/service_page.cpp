#include "app/pages/service_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

#include "app/display/named_controls.h"

namespace vudero {

ServicePage::ServicePage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetServ);
  auto* layout = new QVBoxLayout(this);
  nextSerial_ = new QPushButton(this);
  ui::NameObject(nextSerial_, ctl::NextSerial);
  // Writing a serial number belongs to the service commands, which enable it.
  nextSerial_->setEnabled(false);
  layout->addWidget(nextSerial_);
  layout->addStretch();
}

}  // namespace vudero
