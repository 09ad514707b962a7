#include "app/pages/archive_page.h"

#include <QTableWidget>
#include <QVBoxLayout>

#include "app/display/named_controls.h"

namespace vudero {

ArchivePage::ArchivePage(const ControlName& pageName, const ControlName& gridName, QWidget* parent)
    : QWidget(parent) {
  ui::NameObject(this, pageName);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  ui::NameObject(grid_, gridName);
  grid_->setRowCount(2);
  layout->addWidget(grid_);
}

}  // namespace vudero
