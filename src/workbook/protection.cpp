// SPDX-License-Identifier: Apache-2.0
#include "workbook/protection.h"

#include "workbook/xml_names.h"

namespace vudero::workbook {
namespace {

// The algorithm name written beside a given hash; the header states the hash is SHA-512 over salt
// and password, so a hash made any other way would not verify under this name.
constexpr char kAlgorithm[] = "SHA-512";

// Only the local name of the root is compared, so a root named "x:worksheet" counts as "worksheet"
// as well.
bool IsRoot(pugi::xml_document& doc, std::string_view local) {
  return LocalName(doc.document_element().name()) == local;
}

void ClearAttributes(pugi::xml_node node) {
  while (pugi::xml_attribute a = node.first_attribute()) node.remove_attribute(a);
}

}  // namespace

bool ProtectSheet(pugi::xml_document& sheet, const std::optional<PasswordHash>& password) {
  if (!IsRoot(sheet, "worksheet")) return false;
  // Returns the existing sheetProtection, or inserts one after the last present sibling that the
  // list puts before it; children not in the list are ignored when placing it.
  pugi::xml_node protection = ChildInOrder(
      sheet.document_element(), "sheetProtection",
      {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection"});
  // Clearing first makes each call set the protection from scratch, so a call without a password
  // also drops a hash left by an earlier call.
  ClearAttributes(protection);
  if (password) {
    protection.append_attribute("algorithmName") = kAlgorithm;
    protection.append_attribute("hashValue") = password->hashValue.c_str();
    protection.append_attribute("saltValue") = password->saltValue.c_str();
    protection.append_attribute("spinCount") = password->spinCount;
  }
  // These three flags are written whether or not a password was given; the password only adds the
  // hash attributes above.
  protection.append_attribute("sheet") = 1;
  protection.append_attribute("objects") = 1;
  protection.append_attribute("scenarios") = 1;
  return true;
}

bool ProtectStructure(pugi::xml_document& workbook, const std::optional<PasswordHash>& password) {
  if (!IsRoot(workbook, "workbook")) return false;
  // Same placement rule: a new workbookProtection goes after whichever of fileVersion, fileSharing
  // or workbookPr comes last, or first when none is present.
  pugi::xml_node protection = ChildInOrder(workbook.document_element(), "workbookProtection",
                                           {"fileVersion", "fileSharing", "workbookPr", "workbookProtection"});
  ClearAttributes(protection);
  if (password) {
    // The workbook element stores the same four hash values as a sheet, under workbook-prefixed
    // attribute names.
    protection.append_attribute("workbookAlgorithmName") = kAlgorithm;
    protection.append_attribute("workbookHashValue") = password->hashValue.c_str();
    protection.append_attribute("workbookSaltValue") = password->saltValue.c_str();
    protection.append_attribute("workbookSpinCount") = password->spinCount;
  }
  protection.append_attribute("lockStructure") = 1;
  return true;
}

bool RecalculateOnOpen(pugi::xml_document& workbook) {
  if (!IsRoot(workbook, "workbook")) return false;
  // calcPr comes late in the workbook's schema order, so it is placed after definedNames, sheets
  // and the others when they are present.
  pugi::xml_node calc = ChildInOrder(workbook.document_element(), "calcPr",
                                     {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews",
                                      "sheets", "functionGroups", "externalReferences", "definedNames", "calcPr"});
  // An existing attribute is reused, because appending would give the element the same attribute
  // twice; either way its value ends as 1.
  pugi::xml_attribute full = calc.attribute("fullCalcOnLoad");
  (full ? full : calc.append_attribute("fullCalcOnLoad")) = 1;
  return true;
}

}  // namespace vudero::workbook
