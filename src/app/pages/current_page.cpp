#include "app/pages/current_page.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

namespace vudero {

CurrentPage::CurrentPage(QWidget* parent) : QWidget(parent) {
  setObjectName(pages::kCurrentName);
  auto* layout = new QVBoxLayout(this);
  clockGroup_ = new QGroupBox(this);
  clockGroup_->setObjectName("GroupBox20");
  verificationGroup_ = new QGroupBox("Поверка", this);
  verificationGroup_->setObjectName("GroupBoxPoverka");
  verificationGroup_->hide();  // shown on demand from the menu
  layout->addWidget(clockGroup_);
  layout->addWidget(verificationGroup_);
  layout->addStretch();
}

}  // namespace vudero
