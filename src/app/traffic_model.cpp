// SPDX-License-Identifier: Apache-2.0
#include "app/traffic_model.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>

namespace vudero {
namespace {

// Header texts indexed by column, in the order of the Column enum; headerData checks the section
// against ColumnCount before indexing.
const char* const kHeaders[] = {"Время", "Направление", "Байты", "Значение"};

}  // namespace

QString DirectionText(FrameDirection direction) {
  // This same text fills the Direction column and the monitor's filter choices, so a filter string
  // matches a cell exactly.
  return QString::fromUtf8(direction == FrameDirection::Sent ? "Передано" : "Принято");
}

void TrafficModel::Append(std::vector<ObservedFrame> frames) {
  if (frames.empty()) return;
  // Frames beyond the limit in one batch never become lines at all.
  const std::size_t limit = static_cast<std::size_t>(limit_);
  // When one batch alone exceeds the limit, its earliest frames are skipped, because the loop
  // below starts at `skip`. For example, with a limit of 100000 and 100005 frames, the first 5 are
  // counted as dropped and never stored.
  std::size_t skip = frames.size() > limit ? frames.size() - limit : 0;
  dropped_ += skip;
  const std::size_t incoming = frames.size() - skip;
  // The oldest stored lines make room for the incoming ones. For example, with 99990 lines held
  // and 20 arriving, 10 rows are removed from the top first, and views are told through the remove
  // notifications.
  const std::size_t overflow = lines_.size() + incoming > limit ? lines_.size() + incoming - limit : 0;
  if (overflow > 0) {
    beginRemoveRows({}, 0, static_cast<int>(overflow) - 1);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(overflow));
    endRemoveRows();
    dropped_ += overflow;
  }
  // New rows go after the existing ones, so their first row is the current size once the overflow
  // is removed.
  const int first = static_cast<int>(lines_.size());
  beginInsertRows({}, first, first + static_cast<int>(incoming) - 1);
  for (std::size_t i = skip; i < frames.size(); ++i) {
    // The meaning is decoded once, here, so painting and copying only read the stored text and
    // check.
    FrameMeaning meaning = DescribeFrame(frames[i].direction, frames[i].bytes);
    lines_.push_back({std::move(frames[i]), std::move(meaning)});
  }
  endInsertRows();
}

void TrafficModel::Clear() {
  beginResetModel();
  lines_.clear();
  // The dropped count restarts with the lines, which is what Dropped() promises.
  dropped_ = 0;
  endResetModel();
}

QString TrafficModel::Cell(const Line& line, int column, std::size_t byteLimit) const {
  switch (column) {
    case Time: {
      // The frame's time point is reduced to milliseconds since the epoch; QDateTime then shows it
      // in local time with milliseconds.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(line.frame.at.time_since_epoch()).count();
      return QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss.zzz");
    }
    case Direction:
      return DirectionText(line.frame.direction);
    case Bytes:
      return QString::fromStdString(HexBytes(line.frame.bytes, byteLimit));
    case Meaning:
      return QString::fromStdString(line.meaning.text);
    default:
      return {};
  }
}

QString TrafficModel::LineText(int row) const {
  const Line& line = lines_[static_cast<std::size_t>(row)];
  QStringList cells;
  // SIZE_MAX puts no cut on the hex text, so copies and saves carry every byte, unlike the
  // display's kShownBytes.
  for (int col = 0; col < ColumnCount; ++col) cells << Cell(line, col, SIZE_MAX);
  return cells.join('\t');
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Line& line = lines_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) return Cell(line, index.column(), kShownBytes);
  if (role == Qt::BackgroundRole) {
    // A frame whose CRC does not match stands out; so does a refusal.
    if (line.meaning.check == FrameCheck::BadCrc) return QBrush(QColor(255, 205, 205));
    if (line.meaning.exception) return QBrush(QColor(255, 240, 190));
  }
  return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  return QString::fromUtf8(kHeaders[section]);
}

}  // namespace vudero
