// SPDX-License-Identifier: Apache-2.0
#pragma once
// A grid of texts for a table model to show. All texts of a table live in
// one arena, so filling thousands of rows costs no allocation per cell; the
// arena keeps its capacity from one fill to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vudero {

class TextTable {
 public:
  // Every cell empty, with the given shape.
  void Reset(int rows, int columns);
  // One more empty row at the end, the others kept as they are, in
  // amortised constant time.
  void AppendRow();
  void Set(int row, int column, std::string_view text);
  void ClearRow(int row);

  std::string_view Cell(int row, int column) const;
  int RowCount() const { return rows_; }
  int ColumnCount() const { return columns_; }
  // Raised by every Reset: while it stays the same, rows were only
  // appended and cells set, so a view may add the new rows to those it has.
  std::uint64_t Generation() const { return generation_; }

 private:
  struct Ref {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  int rows_ = 0;
  int columns_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<Ref> cells_;
  std::string arena_;
};

}  // namespace vudero
