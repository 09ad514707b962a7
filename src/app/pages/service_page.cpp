#include "app/pages/service_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

namespace vudero {

ServicePage::ServicePage(QWidget* parent) : QWidget(parent) {
  setObjectName(pages::kServiceName);
  auto* layout = new QVBoxLayout(this);
  nextSerial_ = new QPushButton(this);
  nextSerial_->setObjectName("NextSerial");
  // Writing a serial number belongs to the service commands, which enable it.
  nextSerial_->setEnabled(false);
  layout->addWidget(nextSerial_);
  layout->addStretch();
}

}  // namespace vudero
