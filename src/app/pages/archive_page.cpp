#include "app/pages/archive_page.h"

#include <QTableWidget>
#include <QVBoxLayout>

namespace vudero {

ArchivePage::ArchivePage(const char* pageName, const char* gridName, QWidget* parent)
    : QWidget(parent) {
  setObjectName(pageName);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(gridName);
  grid_->setRowCount(2);
  layout->addWidget(grid_);
}

}  // namespace vudero
