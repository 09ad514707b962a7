// SPDX-License-Identifier: Apache-2.0
// Cells, protection and recalculation written into SpreadsheetML parts.

#include <gtest/gtest.h>

#include <sstream>

#include "workbook/cell_block.h"
#include "workbook/protection.h"
#include "workbook/sheet_cells.h"
#include "workbook/xml_text.h"

namespace vudero::workbook {
namespace {

// Raw output without a declaration, so expectations compare exact strings.
std::string Xml(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

// A parse failure records a test failure yet returns the empty document, so later checks fail
// instead of crashing.
pugi::xml_document Parse(const char* text) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(text));
  return doc;
}

// Columns count 1-based with letters as digits: 26 is Z, 27 is AA, 81 = 3·26 + 3 is CC, 702 =
// 26·26 + 26 is ZZ, 703 is AAA.
TEST(CellNames, ColumnsAndCells) {
  struct Case {
    int row, column;
    const char* name;
  } cases[] = {{1, 1, "A1"},   {80, 81, "CC80"}, {15, 44, "AR15"}, {3, 26, "Z3"},
               {3, 27, "AA3"}, {1, 702, "ZZ1"},  {1, 703, "AAA1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellName(c.row, c.column), c.name);
    const auto at = ParseCellName(c.name);
    ASSERT_TRUE(at) << c.name;
    EXPECT_EQ(at->row, c.row);
    EXPECT_EQ(at->column, c.column);
  }
  // Rejected: empty, missing letters or digits, lowercase, row 0, letters after the row, signs,
  // and XFE, one past the last spreadsheet column XFD.
  for (const char* bad : {"", "A", "1", "a1", "A0", "A1B", "XFE1", "A-1", "A+1"})
    EXPECT_FALSE(ParseCellName(bad)) << bad;
}

// A 3 by 3 block covers A1:C3: B1 keeps its style but loses its value and type, row 1 loses spans,
// row 3 is inserted between rows 1 and 5, and new cells take the sheet's x: prefix.
TEST(WriteBlock, FillsTheRectangleAndKeepsEverythingElse) {
  // B1 holds a value and a style inside the rectangle, D1 and A5 lie outside it.
  auto sheet = Parse(
      "<x:worksheet xmlns:x='m'><x:sheetData>"
      "<x:row r='1' spans='1:4'><x:c r='B1' s='3' t='s'><x:v>0</x:v></x:c><x:c r='D1'><x:v>9</x:v></x:c></x:row>"
      "<x:row r='5'><x:c r='A5'><x:f>1+1</x:f></x:c></x:row>"
      "</x:sheetData></x:worksheet>");
  CellBlock block(3, 3);
  block.SetText("C1", "a<b");
  block.SetNumber("A1", 2.5);
  block.SetSingle("A3", 0.1f);
  block.SetText("C9", "outside the block");  // ignored
  ASSERT_TRUE(WriteBlock(sheet, block));
  EXPECT_EQ(Xml(sheet),
            "<x:worksheet xmlns:x=\"m\"><x:sheetData>"
            "<x:row r=\"1\"><x:c r=\"A1\"><x:v>2.5</x:v></x:c><x:c r=\"B1\" s=\"3\"/>"
            "<x:c r=\"C1\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">a&lt;b</x:t></x:is></x:c>"
            "<x:c r=\"D1\"><x:v>9</x:v></x:c></x:row>"
            "<x:row r=\"3\"><x:c r=\"A3\"><x:v>0.1</x:v></x:c></x:row>"
            "<x:row r=\"5\"><x:c r=\"A5\"><x:f>1+1</x:f></x:c></x:row>"
            "</x:sheetData></x:worksheet>");

  // A root that is not a worksheet with sheetData makes WriteBlock return false.
  auto notASheet = Parse("<workbook/>");
  EXPECT_FALSE(WriteBlock(notASheet, block));
}

// Texts from devices and users: what XML 1.0 cannot hold is dropped,
// bytes that are not UTF-8 become U+FFFD, everything else is kept.
TEST(XmlSafeText, KeepsWhatXmlHoldsAndNothingElse) {
  // Each pair is an input and the text expected back; each invalid UTF-8 byte becomes its own
  // U+FFFD, while characters XML cannot hold vanish.
  const std::pair<std::string, std::string> cases[] = {
      {"ООО \"Ромашка\" <1> & 2", "ООО \"Ромашка\" <1> & 2"},
      {"ООО\x01\x02 Ромашка\x0b", "ООО Ромашка"},
      {std::string("a\0b", 3), "ab"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {"\x7f\xc2\x85", "\x7f\xc2\x85"},  // DEL and NEL are XML characters
      {"\xff\xfe", "\uFFFD\uFFFD"},      // never UTF-8
      {"a\x80"
       "b",
       "a\uFFFD"
       "b"},                                             // a lone continuation byte
      {"end\xd0", "end\uFFFD"},                          // cut off
      {"\xd0\x41", "\uFFFDA"},                           // a sequence broken by ASCII
      {"\xc0\xaf", "\uFFFD\uFFFD"},                      // overlong "/"
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xef\xbf\xbe\xef\xbf\xbf", ""},                  // U+FFFE, U+FFFF
      {"\xf0\x9f\x94\xa5 \xe2\x82\xac", "\xf0\x9f\x94\xa5 \xe2\x82\xac"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(XmlSafeText(in), out) << in;
}

// Control bytes, invalid UTF-8, "]]>" and "&" together must still yield text that parses again.
TEST(WriteBlock, HostileTextsLeaveTheSheetWellFormed) {
  auto sheet = Parse("<worksheet><sheetData/></worksheet>");
  CellBlock block(2, 2);
  block.SetText("A1", "ООО\x01\x02 Ромашка\x0b");
  block.SetText("B1", "\xff<\xd0");
  block.SetText("A2", std::string("\0\x1f]]>&", 6));
  ASSERT_TRUE(WriteBlock(sheet, block));
  pugi::xml_document again;
  const std::string text = Xml(sheet);
  ASSERT_TRUE(again.load_string(text.c_str())) << text;
  // pugixml reads control characters too; they must not be there at all.
  for (char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << text;
  EXPECT_NE(text.find("ООО Ромашка</t>"), std::string::npos) << text;
  EXPECT_NE(text.find("\uFFFD&lt;\uFFFD</t>"), std::string::npos) << text;
}

// The old password attribute gives way to SHA-512 hash, salt and spin count, and the element stays
// between sheetData and mergeCells.
TEST(Protection, ElementsGoWhereTheSchemaOrdersThem) {
  auto sheet = Parse(
      "<worksheet><sheetData/><sheetProtection password='CC3D' sheet='1'/><mergeCells/><pageMargins/></worksheet>");
  const PasswordHash hash{"aGFzaA==", "c2FsdA==", 100000};
  ASSERT_TRUE(ProtectSheet(sheet, hash));
  EXPECT_EQ(Xml(sheet),
            "<worksheet><sheetData/><sheetProtection algorithmName=\"SHA-512\" hashValue=\"aGFzaA==\" "
            "saltValue=\"c2FsdA==\" spinCount=\"100000\" sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"
            "<mergeCells/><pageMargins/></worksheet>");

  // Structure protection without a hash writes only lockStructure, after workbookPr; calcPr goes
  // after definedNames.
  auto book = Parse("<workbook><workbookPr/><bookViews/><sheets/><definedNames/></workbook>");
  ASSERT_TRUE(ProtectStructure(book, std::nullopt));
  ASSERT_TRUE(RecalculateOnOpen(book));
  EXPECT_EQ(Xml(book),
            "<workbook><workbookPr/><workbookProtection lockStructure=\"1\"/><bookViews/><sheets/>"
            "<definedNames/><calcPr fullCalcOnLoad=\"1\"/></workbook>");

  // An existing calcPr keeps its other attributes and only its flag turns to 1.
  auto calcOff = Parse("<workbook><sheets/><calcPr calcId='1' fullCalcOnLoad='0'/></workbook>");
  ASSERT_TRUE(RecalculateOnOpen(calcOff));
  EXPECT_EQ(Xml(calcOff), "<workbook><sheets/><calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/></workbook>");

  // Each of the three returns false for the wrong kind of part.
  EXPECT_FALSE(ProtectSheet(book, hash));
  EXPECT_FALSE(ProtectStructure(sheet, hash));
  EXPECT_FALSE(RecalculateOnOpen(sheet));
}

}  // namespace
}  // namespace vudero::workbook
