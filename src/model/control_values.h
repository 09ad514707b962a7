// SPDX-License-Identifier: Apache-2.0
#pragma once
// The state of the window's named controls as plain values, so that the
// display (image -> controls) and the configuration writer (controls ->
// image) agree on names and types without a window behind them.

#include <concepts>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/control_names.h"

namespace vudero {

struct ControlValue {
  std::string text;      // edits, spin edits, the text of a combo box
  int itemIndex = -1;    // combo boxes; -1 = nothing selected
  bool checked = false;  // check boxes
  bool visible = true;
};

// Key of one cell of a string grid: "StringGridAD[3,2]" is column 3, row 2.
inline std::string CellKey(const ControlName& grid, int col, int row) {
  return std::string(grid.name) + "[" + std::to_string(col) + "," + std::to_string(row) + "]";
}

// Values keyed by the control's objectName, grid cells by CellKey. They
// are reached through the registered names only; the window's binder,
// which reads names off the widgets, fills the map with try_emplace.
class ControlValues : public std::map<std::string, ControlValue, std::less<>> {
  using Base = std::map<std::string, ControlValue, std::less<>>;

 public:
  using Base::Base;

  ControlValue& operator[](const ControlName& c) { return Base::operator[](std::string(c.name)); }
  ControlValue& Cell(const ControlName& grid, int col, int row) { return Base::operator[](CellKey(grid, col, row)); }
  // Nothing when the control (cell) holds no value.
  const ControlValue* Find(const ControlName& c) const { return FindKey(c.name); }
  const ControlValue* FindCell(const ControlName& grid, int col, int row) const {
    return FindKey(CellKey(grid, col, row));
  }
  bool Has(const ControlName& c) const { return Find(c) != nullptr; }
  void erase(const ControlName& c) { Base::erase(std::string(c.name)); }
  void EraseCell(const ControlName& grid, int col, int row) { Base::erase(CellKey(grid, col, row)); }

  // The value of a control that must hold one (std::out_of_range if not).
  const ControlValue& at(const ControlName& c) const {
    if (const ControlValue* v = Find(c)) return *v;
    throw std::out_of_range("no value of " + std::string(c.name));
  }

  // A key read off the map itself (iteration); names go through Find, so
  // a text written out does not match here.
  template <typename Key>
  requires std::same_as<Key, std::string> Base::const_iterator find(const Key& key)
  const { return Base::find(key); }
  void contains() = delete;

 private:
  const ControlValue* FindKey(std::string_view key) const {
    const auto it = Base::find(key);
    return it == end() ? nullptr : &it->second;
  }
};

}  // namespace vudero
