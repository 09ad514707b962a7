// SPDX-License-Identifier: Apache-2.0
#pragma once
// A rectangle of worksheet cells starting at A1, as a report fills it in one
// go: each cell is empty, a number or a text. Rows and columns count from 1
// as on the sheet.

#include <optional>
#include <string>
#include <vector>

namespace vudero::workbook {

struct Cell {
  enum class Kind { Empty, Number, Text };
  Kind kind = Kind::Empty;
  std::string value;  // the number as the file writes it, or the text (UTF-8)
};

class CellBlock {
 public:
  CellBlock(int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Writes outside the block are ignored.
  void SetNumber(int row, int column, double value);
  // A single-precision value, written as its shortest decimal form so that
  // 0.1f reads 0.1 and not 0.100000001490116.
  void SetSingle(int row, int column, float value);
  void SetText(int row, int column, std::string text);
  void Clear(int row, int column);
  // The same by cell name ("B2"); an unreadable name is ignored.
  void SetNumber(const std::string& name, double value);
  void SetSingle(const std::string& name, float value);
  void SetText(const std::string& name, std::string text);

  const Cell& At(int row, int column) const;

 private:
  Cell* Find(int row, int column);
  int rows_;
  int columns_;
  std::vector<Cell> cells_;
};

// Column 1 is "A", 27 "AA", 81 "CC".
std::string ColumnName(int column);
std::string CellName(int row, int column);

struct CellPosition {
  int row = 0;
  int column = 0;
};
// "CC80" → {80, 81}; nothing when the text is not a cell name.
std::optional<CellPosition> ParseCellName(const std::string& name);

}  // namespace vudero::workbook
