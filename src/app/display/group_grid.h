// SPDX-License-Identifier: Apache-2.0
#pragma once
// Groups of values set out in rows of a few columns, in the order they
// were added. A hidden group gives its place to the ones after it, so that
// what a device lacks leaves no blank block on the page.

#include <QPointer>
#include <QWidget>

#include <vector>

class QGridLayout;

namespace vudero::ui {

class GroupGrid : public QWidget {
  Q_OBJECT
 public:
  GroupGrid(int columns, QWidget* parent = nullptr);

  // Adds a group at the end, `span` columns wide.
  void Add(QWidget* group, int span = 1);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Item {
    QPointer<QWidget> widget;  // null once the group is gone
    int span;
  };
  void Place();

  int columns_;
  QGridLayout* grid_;
  std::vector<Item> items_;
};

}  // namespace vudero::ui
