// SPDX-License-Identifier: Apache-2.0
#include "app/display/group_grid.h"

#include <QEvent>
#include <QGridLayout>

#include <algorithm>

namespace vudero::ui {

// Zero margins keep the groups flush with the surrounding page.
GroupGrid::GroupGrid(int columns, QWidget* parent) : QWidget(parent), columns_(columns), grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
}

void GroupGrid::Add(QWidget* group, int span) {
  group->setParent(this);
  group->installEventFilter(this);
  // span is clamped to [1, columns_]: with 3 columns, 5 becomes 3 and 0 becomes 1.
  items_.push_back({group, std::clamp(span, 1, columns_)});
  Place();
}

bool GroupGrid::eventFilter(QObject* watched, QEvent* event) {
  // Showing or hiding a group reflows the grid. The event is passed on, not consumed.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) Place();
  return QWidget::eventFilter(watched, event);
}

// Removes every group, then re-adds the visible ones in order, wrapping when a span won't fit.
// E.g. with 3 columns, spans 2, 2, 1 land at row 0 cols 0–1, row 1 cols 0–1, and row 1 col 2.
void GroupGrid::Place() {
  for (const Item& item : items_) {
    if (item.widget) grid_->removeWidget(item.widget);
  }
  int row = 0, column = 0;
  for (const Item& item : items_) {
    if (!item.widget || item.widget->isHidden()) continue;
    if (column + item.span > columns_) {
      ++row;
      column = 0;
    }
    grid_->addWidget(item.widget, row, column, 1, item.span);
    column += item.span;
  }
}

}  // namespace vudero::ui
