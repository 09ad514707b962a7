#include "app/pages/current_page.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "app/pages/page_names.h"

#include "app/display/named_controls.h"

namespace vudero {

CurrentPage::CurrentPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheet14);
  auto* layout = new QVBoxLayout(this);
  clockGroup_ = new QGroupBox(this);
  ui::NameObject(clockGroup_, ctl::GroupBox20);
  verificationGroup_ = new QGroupBox("Поверка", this);
  ui::NameObject(verificationGroup_, ctl::GroupBoxPoverka);
  verificationGroup_->hide();  // shown on demand from the menu
  layout->addWidget(clockGroup_);
  layout->addWidget(verificationGroup_);
  layout->addStretch();
}

}  // namespace vudero
