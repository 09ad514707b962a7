// SPDX-License-Identifier: Apache-2.0
#pragma once
// One archive page: the view of a table of decoded records, under the
// grid's name. The hourly, daily, monthly and event pages differ only in
// their names.

#include <QWidget>

#include "model/control_names.h"

namespace vudero {

class ArchiveTableView;

class ArchivePage : public QWidget {
  Q_OBJECT
 public:
  ArchivePage(const ControlName& pageName, const ControlName& gridName, QWidget* parent = nullptr);
  ArchiveTableView* view() const { return view_; }

 private:
  ArchiveTableView* view_;
};

}  // namespace vudero
