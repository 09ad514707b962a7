// SPDX-License-Identifier: Apache-2.0
#include "app/display/archive_table_model.h"

#include "archive/archive_tables.h"

#include <QHeaderView>

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace vudero {
namespace {

// Takes an explicit length, so the view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

void ArchiveTableModel::Show(const TextTable* table) {
  // Only the same table object, with an unchanged generation, the same column count and no fewer
  // rows, counts as grown; anything else resets the model.
  const bool onlyGrown = table && table == table_ && table->Generation() == generation_ &&
                         table->ColumnCount() == columns_ && table->RowCount() >= rows_;
  if (!onlyGrown) {
    beginResetModel();
    table_ = table;
    rows_ = table ? table->RowCount() : 0;
    columns_ = table ? table->ColumnCount() : 0;
    generation_ = table ? table->Generation() : 0;
    endResetModel();
    return;
  }
  // Any cell may have been set again (the header, the row the pass filled).
  const int shownBefore = rowCount();
  // Every shown cell is marked changed, since a pass may rewrite cells in rows the view already
  // has.
  if (shownBefore > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(shownBefore - 1, columns_ - 1));
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
  // The header row is not shown, and an empty table shows zero rows.
  const int shownNow = std::max(table->RowCount() - 1, 0);
  // Rows_ 11 shows 10 rows (0..9); with the table now at 14 rows, rows 10..12 are inserted. When
  // no rows were added, rows_ keeps its value.
  if (shownNow > shownBefore) {
    beginInsertRows({}, shownBefore, shownNow - 1);
    rows_ = table->RowCount();
    endInsertRows();
  }
}

int ArchiveTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_) return 0;
  // Row 0 holds the header, so one fewer row is shown than the table has.
  return std::max(rows_ - 1, 0);
}

int ArchiveTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : columns_;
}

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !table_ || !index.isValid()) return {};
  // Model row r is table row r + 1, which skips the header.
  return Q(table_->Cell(index.row() + 1, index.column()));
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !table_) return {};
  // Rows are numbered from 1, the way SelectedTableRows counts them.
  if (orientation == Qt::Vertical) return section + 1;
  // Without a header row, or past the last column, there is no title.
  if (table_->RowCount() == 0 || section >= table_->ColumnCount()) return {};
  return Q(table_->Cell(0, section));
}

ArchiveTableView::ArchiveTableView(QWidget* parent) : QTableView(parent), model_(new ArchiveTableModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // One line a record, so thousands of rows need no wrapping.
  setWordWrap(false);
  // Row height is the font's line height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The table numbers its rows in its own column N; a row header would
  // number them a second time.
  verticalHeader()->hide();
  // Tab leaves the table for the next control; the arrows move in it.
  setTabKeyNavigation(false);
}

void ArchiveTableView::Refresh(const TextTable* table, const std::vector<bool>& columnVisible) {
  RefreshArchiveView(this, model_, table, columnVisible);
}

std::vector<int> SelectedTableRows(const QTableView* view) {
  std::vector<int> rows;
  if (!view->selectionModel()) return rows;
  // Converted to 1-based table rows and sorted, because the selection model does not list rows in
  // order.
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void RefreshArchiveView(QTableView* view, ArchiveTableModel* model, const TextTable* table,
                        const std::vector<bool>& columnVisible) {
  // Read before Show, because a model reset clears the view's selection.
  const std::vector<int> selected = SelectedTableRows(view);
  model->Show(table);
  if (view->model() != model) view->setModel(model);
  QItemSelection selection;
  for (int row : selected) {
    // Rows past the new row count are dropped, for example when a shorter table replaces the old
    // one.
    if (row - 1 < model->rowCount()) {
      selection.select(model->index(row - 1, 0), model->index(row - 1, model->columnCount() - 1));
    }
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  for (int c = 0; c < model->columnCount(); ++c) {
    // Columns beyond the end of columnVisible are shown, so an empty vector shows them all.
    const bool shown =
        static_cast<std::size_t>(c) >= columnVisible.size() || columnVisible[static_cast<std::size_t>(c)];
    view->setColumnHidden(c, !shown);
  }
  // The date and time column fits its text without measuring every row.
  const int dateWidth = view->fontMetrics().horizontalAdvance("00.00.0000 00:00:00") + 16;
  constexpr int kTime = record_col::Time;
  // Record and event tables keep the time in the same column, so one width check serves both.
  static_assert(kTime == event_col::Time);
  // The column is only ever widened, so a width the user set larger stays as it is.
  if (model->columnCount() > kTime && view->columnWidth(kTime) < dateWidth) view->setColumnWidth(kTime, dateWidth);
}

}  // namespace vudero
