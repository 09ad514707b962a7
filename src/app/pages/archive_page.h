#pragma once
// One archive page: a table of decoded records. The hourly, daily, monthly
// and event pages differ only in their names.

#include <QWidget>

class QTableWidget;

namespace vudero {

class ArchivePage : public QWidget {
  Q_OBJECT
 public:
  ArchivePage(const char* pageName, const char* gridName, QWidget* parent = nullptr);
  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_;
};

}  // namespace vudero
