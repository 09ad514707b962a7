// SPDX-License-Identifier: Apache-2.0
#include "app/form_com_port.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_pictures.h"
#include "app/display/named_controls.h"
#include "devices/udev_enumeration.h"
#include "model/dialog_control_names.h"

namespace vudero {

namespace {

namespace names = ctl::devices;
using ui::Named;

// What a tree node stands for: the root, a class, or a device of a class.
constexpr int kClassRole = Qt::UserRole;       // class index, -1 for the root
// Each item holds both indices: the root (-1, -1), a class (c, -1) and a device (c, d).
// TreeView1Click reads them in that order to choose which details to list.
constexpr int kDeviceRole = Qt::UserRole + 1;  // device index, -1 for root and class

QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList Lines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << Q(line);
  return list;
}

// The new item is created under parent and gets both role indices.
QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text, const QIcon& icon, int classIndex,
                      int deviceIndex) {
  auto* item = new QTreeWidgetItem(parent, QStringList{text});
  item->setIcon(0, icon);
  item->setData(0, kClassRole, classIndex);
  item->setData(0, kDeviceRole, deviceIndex);
  return item;
}

}  // namespace

TFormComPort::TFormComPort(QWidget* parent, Enumerator enumerate)
    : QDialog(parent), enumerate_(enumerate ? std::move(enumerate) : Enumerator(EnumerateSerialDevices)) {
  EnsureAppPictures();
  ui::NameObject(this, names::FormComPort);
  setWindowTitle("Перечень устройств компьютера");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  BuildLayout();
}

// The worker thread captures this, so a running enumeration is joined before the dialog is
// destroyed.
TFormComPort::~TFormComPort() {
  if (worker_.joinable()) worker_.join();
}

void TFormComPort::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  auto* tabs = Named(new QTabWidget(this), names::PageControl1);
  auto* page = new QWidget(tabs);
  tabs->addTab(page, "Устройства");
  layout->addWidget(tabs);

  auto* pageLayout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  button1_ = Named(new QPushButton("Обновить список", page), names::Button1);
  labelWait_ = Named(new QLabel("Подождите, идёт обновление списка...", page), names::LabelWait);
  labelWait_->hide();
  top->addWidget(button1_);
  top->addWidget(labelWait_);
  top->addStretch(1);
  pageLayout->addLayout(top);

  auto* split = new QSplitter(Qt::Horizontal, page);
  treeView1_ = Named(new QTreeWidget(split), names::TreeView1);
  treeView1_->setHeaderHidden(true);
  treeView1_->setColumnCount(1);
  treeView1_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  treeView1_->header()->setStretchLastSection(false);
  listBox1_ = Named(new QListWidget(split), names::ListBox1);
  split->addWidget(treeView1_);
  split->addWidget(listBox1_);
  // The details hold the longest lines (the by-id links).
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  pageLayout->addWidget(split, 1);

  memo1_ = Named(new QPlainTextEdit(page), names::Memo1);
  memo1_->setReadOnly(true);
  // The port list is kept as text in this hidden box, and Ports reads it back from there.
  memo1_->hide();
  pageLayout->addWidget(memo1_);

  connect(button1_, &QPushButton::clicked, this, &TFormComPort::Button1Click);
  connect(treeView1_, &QTreeWidget::currentItemChanged, this, &TFormComPort::TreeView1Click);
  resize(900, 480);
}

void TFormComPort::SetBusy(bool busy) {
  button1_->setEnabled(!busy);
  treeView1_->setEnabled(!busy);
  labelWait_->setVisible(busy);
}

// A click while the worker thread is still joinable does nothing, so only one enumeration runs at
// a time. The old tree and lists are cleared before enumerate_ runs away from the UI thread.
void TFormComPort::Button1Click() {
  if (worker_.joinable()) return;
  SetBusy(true);
  treeView1_->clear();
  listBox1_->clear();
  memo1_->clear();
  tree_ = {};
  worker_ = std::thread([this] {
    // enumerate_ runs on the worker thread, so it must not touch any widget.
    DeviceTree tree = enumerate_();
    // Back on the UI thread; dropped with the window if it is gone by then.
    QMetaObject::invokeMethod(
        this, [this, tree = std::move(tree)]() mutable { ShowTree(std::move(tree)); }, Qt::QueuedConnection);
  });
}

void TFormComPort::ShowTree(DeviceTree tree) {
  // By the time this runs, the worker has already posted this call. Joining here leaves it no
  // longer joinable, so the next Button1Click can start a new enumeration.
  if (worker_.joinable()) worker_.join();
  tree_ = std::move(tree);
  // Signals are blocked during the rebuild, so TreeView1Click does not run while items are being
  // removed and added.
  const QSignalBlocker quiet(treeView1_);
  treeView1_->clear();
  auto* root = new QTreeWidgetItem(treeView1_, QStringList{kDeviceTreeRoot});
  root->setIcon(0, QIcon(":/vudero/vudero.png"));  // the program's own icon
  root->setData(0, kClassRole, -1);
  root->setData(0, kDeviceRole, -1);
  // The c and d stored in each item are tree_ indices, so the details shown later read the same
  // entries.
  for (int c = 0; c < static_cast<int>(tree_.classes.size()); ++c) {
    const DeviceClass& deviceClass = tree_.classes[c];
    // On-board classes get the computer icon and every other class gets the network-drive icon;
    // devices share their class's icon.
    const QIcon icon = style()->standardIcon(deviceClass.group == DeviceGroup::OnBoard ? QStyle::SP_ComputerIcon
                                                                                       : QStyle::SP_DriveNetIcon);
    QTreeWidgetItem* classNode = Node(root, Q(deviceClass.name), icon, c, -1);
    for (int d = 0; d < static_cast<int>(deviceClass.devices.size()); ++d)
      Node(classNode, Q(DeviceNodeText(deviceClass.devices[d])), icon, c, d);
  }
  root->setExpanded(true);
  // The ports go one per line; an empty list leaves the box empty, which Ports reads as no ports.
  memo1_->setPlainText(Lines(PortList(tree_)).join('\n'));
  SetBusy(false);
  // Refreshed is emitted only after the tree, the port list and the controls have all been
  // updated.
  emit Refreshed();
}

void TFormComPort::TreeView1Click() {
  listBox1_->clear();
  const QTreeWidgetItem* item = treeView1_->currentItem();
  if (!item) return;
  const int c = item->data(0, kClassRole).toInt();
  const int d = item->data(0, kDeviceRole).toInt();
  // A class index outside the stored tree shows the root's details; a valid class with a device
  // index out of range shows that class.
  if (c < 0 || c >= static_cast<int>(tree_.classes.size())) {
    listBox1_->addItems(Lines(RootDetails()));
  } else if (d < 0 || d >= static_cast<int>(tree_.classes[c].devices.size())) {
    listBox1_->addItems(Lines(ClassDetails(tree_.classes[c])));
  } else {
    listBox1_->addItems(Lines(DeviceDetails(tree_.classes[c].devices[d])));
  }
}

QStringList TFormComPort::Ports() const {
  const QString text = memo1_->toPlainText();
  // An empty text gives an empty list, where split would give one empty entry.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

}  // namespace vudero
