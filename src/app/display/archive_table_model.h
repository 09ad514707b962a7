// SPDX-License-Identifier: Apache-2.0
#pragma once
// A read-only table model over one decoded archive table: row 0 of the
// text table is the header, the others are the rows shown.

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>
#include <vector>

#include "archive/text_table.h"

namespace vudero {

class ArchiveTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ArchiveTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Shows `table` (which must outlive the model or the next Show). The same
  // table grown by appended rows is taken on by inserting the new rows, so
  // a cycle's history costs the view the same at every pass.
  void Show(const TextTable* table);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const TextTable* table_ = nullptr;
  // The shape the view was last told of.
  std::uint64_t generation_ = 0;
  int rows_ = 0;
  int columns_ = 0;
};

// Refreshes a view over `model` after the table changed: the selected
// rows (which the spreadsheet report reads) stay selected, and the
// columns follow `columnVisible` (empty: all shown).
void RefreshArchiveView(QTableView* view, ArchiveTableModel* model, const TextTable* table,
                        const std::vector<bool>& columnVisible);

// The view of one archive page over its own model: one line a record,
// whole rows selected.
class ArchiveTableView : public QTableView {
  Q_OBJECT
 public:
  explicit ArchiveTableView(QWidget* parent = nullptr);
  ArchiveTableModel* tableModel() const { return model_; }
  // RefreshArchiveView on this view.
  void Refresh(const TextTable* table, const std::vector<bool>& columnVisible);

 private:
  ArchiveTableModel* model_;
};

// The table rows (1-based, as in the text table) selected in the view.
std::vector<int> SelectedTableRows(const QTableView* view);

}  // namespace vudero
