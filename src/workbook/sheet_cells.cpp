// SPDX-License-Identifier: Apache-2.0
#include "workbook/sheet_cells.h"

#include <charconv>
#include <string>

#include "workbook/xml_names.h"
#include "workbook/xml_text.h"

namespace vudero::workbook {
namespace {

// from_chars leaves n untouched when the text does not start with digits or is out of range, so a
// missing or malformed number reads as 0.
int NumberAttribute(std::string_view text) {
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// A cell without a readable reference gets column 0, which lies left of every column of the block.
int ColumnOf(pugi::xml_node cell) {
  const auto at = ParseCellName(cell.attribute("r").value());
  return at ? at->column : 0;
}

// The row element of sheet row `number`, made in its place when missing.
pugi::xml_node RowElement(pugi::xml_node sheetData, int number) {
  // Rows are taken to be in ascending r order: the scan stops at the first row numbered above
  // `number` and the new row goes before it; for rows 1, 3, 7 and number 4 it stops at 7 and
  // inserts row 4 there.
  pugi::xml_node before;
  for (pugi::xml_node row : sheetData.children()) {
    if (LocalName(row.name()) != "row") continue;
    const int r = NumberAttribute(row.attribute("r").value());
    if (r == number) return row;
    if (r > number) {
      before = row;
      break;
    }
  }
  // The new element takes the prefix of the part's root, so it matches the sheet's other elements.
  const std::string name = Qualified(sheetData, "row");
  pugi::xml_node row =
      before ? sheetData.insert_child_before(name.c_str(), before) : sheetData.append_child(name.c_str());
  row.append_attribute("r") = number;
  return row;
}

// Drops the cell's value and type and keeps its reference and style.
void Empty(pugi::xml_node cell) {
  while (pugi::xml_node child = cell.first_child()) cell.remove_child(child);
  // These attributes describe the value that was just removed, so they go with it; r and the style
  // attribute s are left on the cell.
  for (const char* attribute : {"t", "cm", "vm", "ph"}) cell.remove_attribute(attribute);
}

void Fill(pugi::xml_node cell, const Cell& value) {
  // Emptying first means a cell whose block value is Empty ends with no value, and a text cell
  // that becomes a number loses its old type and inline string.
  Empty(cell);
  if (value.kind == Cell::Kind::Number) {
    // A number is written as its text in v with no t attribute, which marks the cell as numeric.
    cell.append_child(Qualified(cell, "v").c_str()).text().set(value.value.c_str());
  } else if (value.kind == Cell::Kind::Text) {
    // An inline string keeps the text inside the sheet part, so the shared strings part never
    // needs to change.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child(Qualified(cell, "is").c_str()).append_child(Qualified(cell, "t").c_str());
    // xml:space="preserve" keeps leading and trailing spaces of the text when it is read back.
    t.append_attribute("xml:space") = "preserve";
    // The text is passed through XmlSafeText first, since a control character or stray byte would
    // make the part unreadable.
    t.text().set(XmlSafeText(value.value).c_str());
  }
}

void WriteRow(pugi::xml_node row, int number, const CellBlock& block) {
  // Cells of the row in column order, made where the block has a value.
  pugi::xml_node next = row.first_child();
  for (int column = 1; column <= block.Columns(); ++column) {
    while (next && (LocalName(next.name()) != "c" || ColumnOf(next) < column)) next = next.next_sibling();
    const Cell& value = block.At(number, column);
    // An existing cell is filled even when the block's value is Empty, which clears its value but
    // keeps its style.
    if (next && ColumnOf(next) == column) {
      Fill(next, value);
      continue;
    }
    // No new cell element is made for an empty value, so blank areas of the block add nothing to
    // the sheet.
    if (value.kind == Cell::Kind::Empty) continue;
    const std::string name = Qualified(row, "c");
    pugi::xml_node cell = next ? row.insert_child_before(name.c_str(), next) : row.append_child(name.c_str());
    cell.append_attribute("r") = CellName(number, column).c_str();
    Fill(cell, value);
  }
  // A row's span hint would no longer cover its cells.
  row.remove_attribute("spans");
}

}  // namespace

bool WriteBlock(pugi::xml_document& sheet, const CellBlock& block) {
  pugi::xml_node sheetData = Child(sheet.document_element(), "sheetData");
  if (!sheetData) return false;
  // The block is written from row 1 and column 1 of the sheet; At takes sheet row and column
  // numbers starting at 1.
  for (int number = 1; number <= block.Rows(); ++number) {
    bool any = false;
    for (int column = 1; column <= block.Columns() && !any; ++column)
      any = block.At(number, column).kind != Cell::Kind::Empty;
    pugi::xml_node row;
    // When several row elements carry this number, the last one wins.
    for (pugi::xml_node r : sheetData.children())
      if (LocalName(r.name()) == "row" && NumberAttribute(r.attribute("r").value()) == number) row = r;
    // A row that does not exist and would receive only empty values is skipped, so no empty row
    // element is created.
    if (!row && !any) continue;
    WriteRow(row ? row : RowElement(sheetData, number), number, block);
  }
  return true;
}

}  // namespace vudero::workbook
