// SPDX-License-Identifier: Apache-2.0
#include "workbook/cell_block.h"

#include <charconv>
#include <cmath>

namespace vudero::workbook {
namespace {

// Stores a sheet rectangle as one row-major vector and converts between column numbers and letter
// names. Every setter goes through Find, which yields null outside the block, so out-of-range
// writes are dropped without a sign. The named setters parse the name first and drop the write
// when the name cannot be read. Numbers are stored as text in the shortest form that reads back to
// the same value, for double and float alike.
constexpr int kLetters = 26;
constexpr int kMaxColumns = 16384;  // XFD
constexpr int kMaxRows = 1048576;

template <typename T>
std::string Shortest(T value) {
  // NaN and infinities are stored as 0.
  if (!std::isfinite(value)) return "0";
  // Forty characters leave room beyond the longest shortest form of a double.
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

CellBlock::CellBlock(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows) * columns) {}

Cell* CellBlock::Find(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return nullptr;
  // Row-major: cell (2, 3) of a four-column block is index 1 * 4 + 2 = 6.
  return &cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

const Cell& CellBlock::At(int row, int column) const {
  // Reads outside the block return one shared empty cell.
  static const Cell kEmpty;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return kEmpty;
  return cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

void CellBlock::SetNumber(int row, int column, double value) {
  if (Cell* c = Find(row, column)) *c = {Cell::Kind::Number, Shortest(value)};
}

void CellBlock::SetSingle(int row, int column, float value) {
  // The float overload of Shortest is used, so 0.1f gives 0.1.
  if (Cell* c = Find(row, column)) *c = {Cell::Kind::Number, Shortest(value)};
}

void CellBlock::SetText(int row, int column, std::string text) {
  if (Cell* c = Find(row, column)) *c = {Cell::Kind::Text, std::move(text)};
}

void CellBlock::Clear(int row, int column) {
  if (Cell* c = Find(row, column)) *c = {};
}

void CellBlock::SetNumber(const std::string& name, double value) {
  if (auto at = ParseCellName(name)) SetNumber(at->row, at->column, value);
}

void CellBlock::SetSingle(const std::string& name, float value) {
  if (auto at = ParseCellName(name)) SetSingle(at->row, at->column, value);
}

void CellBlock::SetText(const std::string& name, std::string text) {
  if (auto at = ParseCellName(name)) SetText(at->row, at->column, std::move(text));
}

std::string ColumnName(int column) {
  std::string name;
  // Base 26 has no zero letter, so 1 is subtracted before each digit. For 28: (27 % 26) = 1 gives
  // B, n becomes 27 / 26 = 1, and 0 gives A, so the name is AB.
  for (int n = column; n > 0; n = (n - 1) / kLetters)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % kLetters));
  return name;
}

std::string CellName(int row, int column) { return ColumnName(column) + std::to_string(row); }

std::optional<CellPosition> ParseCellName(const std::string& name) {
  CellPosition at;
  std::size_t i = 0;
  // Only upper-case letters are read, so "b2" finds no letters and is rejected.
  for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i) {
    at.column = at.column * kLetters + (name[i] - 'A' + 1);
    // Stopping once the column passes 16384 also keeps the running value small on long runs of
    // letters.
    if (at.column > kMaxColumns) return std::nullopt;
  }
  // Letters with no row after them, or a row with no letters, are not names.
  if (i == 0 || i == name.size()) return std::nullopt;
  const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), at.row);
  // The rest must be exactly a decimal row from 1 to 1048576; trailing text or a row out of range
  // rejects it. E.g. "CC80" gives column 3 * 26 + 3 = 81 and row 80.
  if (ec != std::errc{} || end != name.data() + name.size() || at.row < 1 || at.row > kMaxRows) return std::nullopt;
  return at;
}

}  // namespace vudero::workbook
