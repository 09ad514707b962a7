// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Монитор обмена": a window of its own listing the frames of the current
// operation as they pass. It takes them from the data module's frame queue
// every 100 ms; the worker never waits for it.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace vudero {

class FrameQueue;
class LinkWorker;
class TrafficModel;

class TrafficMonitor : public QWidget {
  Q_OBJECT
 public:
  TrafficMonitor(FrameQueue& queue, LinkWorker& worker, QWidget* parent = nullptr);
  ~TrafficMonitor() override;

  TrafficModel* Model() const { return model_; }
  QTableView* View() const { return view_; }
  // Takes what the queue holds now (the timer does this on its own).
  void TakeFrames();
  // The shown lines (after the direction filter) as text; the selected
  // ones only when any are selected.
  QString ShownText(bool selectedOnly) const;
  // Writes all shown lines to `path` (UTF-8); false when it could not.
  bool SaveText(const QString& path) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateNote();

  FrameQueue& queue_;
  LinkWorker& worker_;
  TrafficModel* model_;
  QSortFilterProxyModel* filter_;
  QTableView* view_;
  QCheckBox* pause_;
  QComboBox* direction_;
  QLabel* note_;
  QTimer* timer_;
  std::size_t queueDropped_ = 0;   // frames the full queue dropped
  std::size_t pausedDropped_ = 0;  // frames that came while paused
};

}  // namespace vudero
