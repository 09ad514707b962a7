// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of the traffic monitor: one frame a line (time with
// milliseconds, direction, bytes in hex, meaning), past `limit` the oldest
// lines dropped and counted.

#include <QAbstractTableModel>

#include <cstdint>
#include <deque>
#include <vector>

#include "link/frame_decoder.h"
#include "link/frame_observer.h"

namespace vudero {

class TrafficModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column : int { Time = 0, Direction, Bytes, Meaning, ColumnCount };
  static constexpr int kDefaultLimit = 100000;
  // Bytes shown in the hex column; copying and saving give all of them.
  static constexpr std::size_t kShownBytes = 48;

  explicit TrafficModel(int limit = kDefaultLimit, QObject* parent = nullptr)
      : QAbstractTableModel(parent), limit_(limit) {}

  void Append(std::vector<ObservedFrame> frames);
  void Clear();
  // Lines dropped at the limit since the last Clear.
  std::size_t Dropped() const { return dropped_; }
  FrameCheck Check(int row) const { return lines_[static_cast<std::size_t>(row)].meaning.check; }
  // The whole line as text, tab separated, every byte in hex.
  QString LineText(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Line {
    ObservedFrame frame;
    FrameMeaning meaning;
  };
  QString Cell(const Line& line, int column, std::size_t byteLimit) const;

  int limit_;
  std::deque<Line> lines_;
  std::size_t dropped_ = 0;
};

// "Передано" or "Принято", as the direction column and its filter show it.
QString DirectionText(FrameDirection direction);

}  // namespace vudero
