// SPDX-License-Identifier: Apache-2.0
// A spreadsheet report from a template of any content, with subscriber
// texts of any bytes. A damaged template is refused; a report that is saved
// opens again and its data sheet is well-formed XML. Parts that only claim
// to be huge must never be allocated (the fuzzer's memory limit catches it).
// Input: byte 0 = length of the subscriber text, byte 1 = length of the
// address text, then both texts, then the template file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/archive_dates.h"
#include "reports/spreadsheet_report.h"
#include "workbook/xlsx_package.h"
#include "workbook/xml_text.h"

using namespace vudero;

namespace {

std::string FuzzDir() {
  const std::string dir = "/tmp/vudero-fuzz-" + std::to_string(getpid()) + "-templates/";
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Take(const std::uint8_t*& data, std::size_t& size, std::size_t n) {
  n = n < size ? n : size;
  std::string s(reinterpret_cast<const char*>(data), n);
  data += n;
  size -= n;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const std::string dir = FuzzDir();
  const std::size_t abonentLength = data[0], addressLength = data[1];
  data += 2;
  size -= 2;
  ReportRequest request;
  request.parameters.abonent = Take(data, size, abonentLength);
  request.parameters.address = Take(data, size, addressLength);
  request.parameters.programVersion = "VUDEro";
  std::ofstream(dir + TemplateFileName(0, ReportKind::Daily), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  DisplayState state;
  ConfigImageBytes image{};
  auto& days = state.archives.day;
  days.rowTexts.Reset(2, 2);
  days.rowTexts.Set(1, DayDate, "01.12.2026");
  days.rowValues[1][row_value::PeriodQ] = 1.5;
  request.kind = ReportKind::Daily;
  request.selection = ReportSelection{.first = 1, .last = 1};
  request.templateDir = dir;
  request.outputPath = dir + "report.xlsx";
  std::remove(request.outputPath.c_str());

  const ReportOutcome outcome = BuildSpreadsheetReport(state, image, request);
  if (!outcome.saved) return 0;
  std::string why;
  const auto saved = workbook::XlsxPackage::Open(request.outputPath, &why);
  if (!saved) {
    std::fprintf(stderr, "the saved report does not open: %s\n", why.c_str());
    __builtin_trap();
  }
  const auto sheets = saved->SheetParts();
  pugi::xml_document sheet;
  if (sheets.size() < 2 || !saved->ReadXml(sheets[1], sheet)) {
    std::fprintf(stderr, "the saved data sheet is not well-formed\n");
    __builtin_trap();
  }
  // pugixml reads control characters and stray bytes without complaint;
  // spreadsheet programs do not. The texts written hold none.
  for (const char* cell : {"B10", "B11"}) {
    const pugi::xml_node c =
        sheet.find_node([&](pugi::xml_node n) { return std::string(n.attribute("r").value()) == cell; });
    const std::string text = c.first_child().first_child().child_value();
    if (workbook::XmlSafeText(text) != text) {
      std::fprintf(stderr, "%s holds what XML cannot\n", cell);
      __builtin_trap();
    }
  }
  return 0;
}
