// SPDX-License-Identifier: Apache-2.0
#include "app/pages/archive_page.h"

#include <QVBoxLayout>

#include "app/display/archive_table_model.h"
#include "app/display/named_controls.h"

namespace vudero {

// The page and its table view take the names passed in, and the view gets stretch 1 so it fills
// the page's height.
ArchivePage::ArchivePage(const ControlName& pageName, const ControlName& gridName, QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, pageName);
  auto* layout = new QVBoxLayout(this);
  view_ = ui::Named(new ArchiveTableView(this), gridName);
  layout->addWidget(view_, 1);
}

}  // namespace vudero
