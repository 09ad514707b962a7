#pragma once
// The state of the window's named controls as plain values, so that the
// display (image -> controls) and the configuration writer (controls ->
// image) agree on names and types without a window behind them.

#include <map>
#include <string>
#include <string_view>

namespace vudero {

struct ControlValue {
  std::string text;    // edits, spin edits, the text of a combo box
  int itemIndex = -1;  // combo boxes; -1 = nothing selected
  bool checked = false;  // check boxes
  bool visible = true;
};

// Keyed by the control's objectName; grid cells by CellKey.
using ControlValues = std::map<std::string, ControlValue, std::less<>>;

// Key of one cell of a string grid: "StringGridAD[3,2]" is column 3, row 2.
inline std::string CellKey(std::string_view grid, int col, int row) {
  return std::string(grid) + "[" + std::to_string(col) + "," + std::to_string(row) + "]";
}

}  // namespace vudero
