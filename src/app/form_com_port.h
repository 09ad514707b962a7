// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Перечень устройств компьютера": the computer's serial devices as a tree
// of classes and devices, the details of the selected node, and the port
// list the connection dialog offers. A refresh enumerates on a thread of
// its own, so the window keeps answering while the waiting note shows.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <thread>

#include "devices/device_tree.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace vudero {

class TFormComPort : public QDialog {
  Q_OBJECT
 public:
  using Enumerator = std::function<DeviceTree()>;
  explicit TFormComPort(QWidget* parent = nullptr, Enumerator enumerate = {});
  // Waits for an enumeration still running.
  ~TFormComPort() override;

  // "Обновить список": rebuilds the tree, the details and the port list.
  // A refresh asked for while one runs is served by the running one.
  void Button1Click();
  // The details list for the selected node.
  void TreeView1Click();

  bool Refreshing() const { return worker_.joinable(); }
  // The port list (Memo1), one port name per line, in enumeration order.
  QStringList Ports() const;
  const DeviceTree& Tree() const { return tree_; }

 signals:
  // A refresh has rebuilt the list.
  void Refreshed();

 private:
  void BuildLayout();
  void SetBusy(bool busy);
  void ShowTree(DeviceTree tree);

  Enumerator enumerate_;
  DeviceTree tree_;
  std::thread worker_;

  QPushButton* button1_;
  QTreeWidget* treeView1_;
  QListWidget* listBox1_;
  QLabel* labelWait_;
  QPlainTextEdit* memo1_;
};

}  // namespace vudero
