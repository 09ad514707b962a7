// SPDX-License-Identifier: Apache-2.0
#include "app/traffic_monitor.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "app/traffic_model.h"
#include "link/worker.h"
#include "model/dialog_control_names.h"

namespace vudero {
namespace {

// Timer interval in milliseconds between two takes from the frame queue.
constexpr int kPollMs = 100;

}  // namespace

// The model, filter and timer are children of this window, so Qt deletes them with it.
TrafficMonitor::TrafficMonitor(FrameQueue& queue, LinkWorker& worker, QWidget* parent)
    : QWidget(parent, Qt::Window),
      queue_(queue),
      worker_(worker),
      model_(new TrafficModel(TrafficModel::kDefaultLimit, this)),
      filter_(new QSortFilterProxyModel(this)),
      timer_(new QTimer(this)) {
  ui::NameObject(this, ctl::monitor::FormMonitor);
  setWindowTitle(QString::fromUtf8("Монитор обмена"));
  resize(900, 500);

  pause_ = ui::Named(new QCheckBox(QString::fromUtf8("&Пауза"), this), ctl::monitor::MonitorPause);
  auto* clear = ui::Named(new QPushButton(QString::fromUtf8("&Очистить"), this), ctl::monitor::MonitorClear);
  direction_ = ui::Named(new QComboBox(this), ctl::monitor::MonitorFilter);
  // Index 0 means every frame; items 1 and 2 are DirectionText itself, so the fixed-string filter
  // on the Direction column matches their cells.
  direction_->addItems(
      {QString::fromUtf8("Все кадры"), DirectionText(FrameDirection::Sent), DirectionText(FrameDirection::Received)});
  auto* copy = ui::Named(new QPushButton(QString::fromUtf8("&Копировать"), this), ctl::monitor::MonitorCopy);
  auto* save = ui::Named(new QPushButton(QString::fromUtf8("&Сохранить..."), this), ctl::monitor::MonitorSave);
  note_ = ui::Named(new QLabel(this), ctl::monitor::MonitorNote);

  filter_->setSourceModel(model_);
  filter_->setFilterKeyColumn(TrafficModel::Direction);
  view_ = ui::Named(new QTableView(this), ctl::monitor::MonitorFrames);
  view_->setModel(filter_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setWordWrap(false);
  // Row height is the font height plus 4 pixels, which keeps the rows compact.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setStretchLastSection(true);
  // Column widths are measured from sample texts, with two trailing characters as margin.
  view_->setColumnWidth(TrafficModel::Time, view_->fontMetrics().horizontalAdvance("00:00:00.000__"));
  view_->setColumnWidth(TrafficModel::Direction, view_->fontMetrics().horizontalAdvance("Направление__"));
  view_->setColumnWidth(TrafficModel::Bytes, view_->fontMetrics().horizontalAdvance(QString(40, '0')));

  auto* bar = new QHBoxLayout;
  bar->addWidget(pause_);
  bar->addWidget(clear);
  bar->addWidget(direction_);
  bar->addWidget(copy);
  bar->addWidget(save);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(note_);
  layout->addWidget(view_, 1);

  connect(clear, &QPushButton::clicked, this, [this] {
    model_->Clear();
    // Both of the window's own drop counters restart with the model's, so the note starts empty
    // again.
    queueDropped_ = pausedDropped_ = 0;
    UpdateNote();
  });
  connect(direction_, &QComboBox::currentIndexChanged, this,
          [this](int index) { filter_->setFilterFixedString(index == 0 ? QString() : direction_->itemText(index)); });
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(ShownText(true)); });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("Сохранить обмен"), "traffic.txt",
                                                      QString::fromUtf8("Текст (*.txt)"));
    // This message lasts only until the next UpdateNote, which every timer tick calls while the
    // window is shown.
    if (!path.isEmpty() && !SaveText(path)) note_->setText(QString::fromUtf8("Не удалось записать ") + path);
  });
  // The timer is only configured here; showEvent starts it.
  connect(timer_, &QTimer::timeout, this, &TrafficMonitor::TakeFrames);
  timer_->setInterval(kPollMs);
  UpdateNote();
}

// The worker's observer is cleared, as hideEvent does, so it is not left pointing at the queue
// this window fed from.
TrafficMonitor::~TrafficMonitor() { worker_.SetFrameObserver(nullptr); }

void TrafficMonitor::showEvent(QShowEvent* event) {
  // Frames are gathered only while someone watches.
  worker_.SetFrameObserver(&queue_);
  timer_->start();
  QWidget::showEvent(event);
}

void TrafficMonitor::hideEvent(QHideEvent* event) {
  worker_.SetFrameObserver(nullptr);
  timer_->stop();
  QWidget::hideEvent(event);
}

void TrafficMonitor::TakeFrames() {
  std::size_t dropped = 0;
  // Take reports through `dropped` how many frames the queue lost to overflow since the last take.
  std::vector<ObservedFrame> frames = queue_.Take(&dropped);
  queueDropped_ += dropped;
  if (pause_->isChecked()) {
    // While paused, frames are still taken out of the queue, so it does not fill up; they are
    // counted and discarded.
    pausedDropped_ += frames.size();
  } else {
    // The position is read before Append, because the new rows raise the maximum. The view follows
    // the tail only when it was already at the bottom; a missing scroll bar counts as the bottom.
    const bool atEnd = view_->verticalScrollBar() == nullptr ||
                       view_->verticalScrollBar()->value() == view_->verticalScrollBar()->maximum();
    model_->Append(std::move(frames));
    if (atEnd) view_->scrollToBottom();
  }
  UpdateNote();
}

void TrafficMonitor::UpdateNote() {
  QStringList notes;
  // The model is built with kDefaultLimit in the constructor, so the limit this note shows is the
  // one in effect.
  if (model_->Dropped() > 0)
    notes << QString::fromUtf8("Старые строки удалены: %1 (храним не более %2)")
                 .arg(model_->Dropped())
                 .arg(TrafficModel::kDefaultLimit);
  if (queueDropped_ > 0) notes << QString::fromUtf8("Пропущено при переполнении очереди: %1").arg(queueDropped_);
  if (pausedDropped_ > 0) notes << QString::fromUtf8("Пропущено на паузе: %1").arg(pausedDropped_);
  note_->setText(notes.join("; "));
  // The label takes no space when nothing was dropped.
  note_->setVisible(!notes.isEmpty());
}

QString TrafficMonitor::ShownText(bool selectedOnly) const {
  QStringList lines;
  const QModelIndexList selected = view_->selectionModel()->selectedRows();
  // Asking for the selection with nothing selected falls back to every row that passes the filter.
  if (selectedOnly && !selected.isEmpty()) {
    QList<int> rows;
    // Proxy rows are mapped to model rows. The sort makes the copy follow model order, oldest
    // first, not the order of selection.
    for (const QModelIndex& index : selected) rows << filter_->mapToSource(index).row();
    std::sort(rows.begin(), rows.end());
    for (int row : rows) lines << model_->LineText(row);
  } else {
    for (int row = 0; row < filter_->rowCount(); ++row)
      lines << model_->LineText(filter_->mapToSource(filter_->index(row, 0)).row());
  }
  // Every line ends in a newline, the last included; no rows give an empty text.
  return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

bool TrafficMonitor::SaveText(const QString& path) const {
  QFile file(path);
  // Truncate replaces any earlier content of the file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray text = ShownText(false).toUtf8();
  // A short write counts as a failure as well.
  return file.write(text) == text.size();
}

}  // namespace vudero
