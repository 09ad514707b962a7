#pragma once
// One archive page: a table of decoded records. The hourly, daily, monthly
// and event pages differ only in their names.

#include <QWidget>

#include "model/control_names.h"

class QTableWidget;

namespace vudero {

class ArchivePage : public QWidget {
  Q_OBJECT
 public:
  ArchivePage(const ControlName& pageName, const ControlName& gridName, QWidget* parent = nullptr);
  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_;
};

}  // namespace vudero
