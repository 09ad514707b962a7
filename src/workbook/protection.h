// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sheet and workbook protection and recalculation on open, in the parts of
// a SpreadsheetML package. A password is given only as the hash that the
// format stores (SHA-512 over salt and password, iterated spinCount times).

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace vudero::workbook {

struct PasswordHash {
  std::string hashValue;  // base64
  std::string saltValue;  // base64
  int spinCount = 0;
};

// Protects the sheet's cells, objects and scenarios, with the password when
// one is given; replaces an earlier protection. False when not a worksheet.
bool ProtectSheet(pugi::xml_document& sheet, const std::optional<PasswordHash>& password);
// Locks the workbook's structure (sheets cannot be added, removed, renamed
// or unhidden). False when the part is not a workbook.
bool ProtectStructure(pugi::xml_document& workbook, const std::optional<PasswordHash>& password);
// Asks the spreadsheet program to recalculate every formula when it opens
// the workbook. False when the part is not a workbook.
bool RecalculateOnOpen(pugi::xml_document& workbook);

}  // namespace vudero::workbook
