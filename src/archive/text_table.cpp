// SPDX-License-Identifier: Apache-2.0
#include "archive/text_table.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace vudero {
namespace {
// Typical archive cell, so that the first fill reserves the arena once.
constexpr std::size_t kExpectedCellBytes = 8;

// Generations are unique across all tables, so a table moved into another's
// place never passes for the one a view last showed.
std::uint64_t NextGeneration() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void TextTable::Reset(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  cells_.assign(static_cast<std::size_t>(rows_) * columns_, Ref{});
  arena_.clear();
  arena_.reserve(cells_.size() * kExpectedCellBytes);
  generation_ = NextGeneration();
}

void TextTable::AppendRow() {
  ++rows_;
  cells_.resize(static_cast<std::size_t>(rows_) * columns_);
}

void TextTable::Set(int row, int column, std::string_view text) {
  assert(row >= 0 && row < rows_ && column >= 0 && column < columns_);
  cells_[static_cast<std::size_t>(row) * columns_ + column] = {static_cast<std::uint32_t>(arena_.size()),
                                                               static_cast<std::uint32_t>(text.size())};
  arena_.append(text);
}

void TextTable::ClearRow(int row) {
  assert(row >= 0 && row < rows_);
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_, columns_, Ref{});
}

std::string_view TextTable::Cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
  const Ref ref = cells_[static_cast<std::size_t>(row) * columns_ + column];
  return std::string_view(arena_).substr(ref.offset, ref.size);
}

}  // namespace vudero
