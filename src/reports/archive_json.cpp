// SPDX-License-Identifier: Apache-2.0
#include "reports/archive_json.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "files/whole_file.h"
#include "reports/json_values.h"

namespace vudero {
namespace {

using nlohmann::ordered_json;

enum class FieldKind { RowNumber, Time, Number, Energy, Text };

struct ColumnField {
  const char* key;  // an energy's key gets the unit's suffix
  FieldKind kind;
};

// The record tables' columns in record_col order.
constexpr ColumnField kRecordFields[] = {
    {"row", FieldKind::RowNumber},     {"time", FieldKind::Time},        {"Q", FieldKind::Energy},
    {"V1_m3", FieldKind::Number},      {"V2_m3", FieldKind::Number},     {"M1_t", FieldKind::Number},
    {"M2_t", FieldKind::Number},       {"t1_C", FieldKind::Number},      {"t2_C", FieldKind::Number},
    {"t3_C", FieldKind::Number},       {"P1_MPa", FieldKind::Number},    {"P2_MPa", FieldKind::Number},
    {"P3_MPa", FieldKind::Number},     {"totalQ", FieldKind::Energy},    {"totalV1_m3", FieldKind::Number},
    {"totalV2_m3", FieldKind::Number}, {"totalM1_t", FieldKind::Number}, {"totalM2_t", FieldKind::Number},
    {"Tall_h", FieldKind::Number},     {"Terr_h", FieldKind::Number},    {"Tdt_h", FieldKind::Number},
    {"Tgmax_h", FieldKind::Number},    {"Tgmin_h", FieldKind::Number},   {"faultClass", FieldKind::Number},
    {"dTall_h", FieldKind::Number},    {"dTerr_h", FieldKind::Number},   {"dTdt_h", FieldKind::Number},
    {"dTgmax_h", FieldKind::Number},   {"dTgmin_h", FieldKind::Number},
};
static_assert(std::size(kRecordFields) == kRecordColumns);

// The event table's captioned columns in event_col order; an event has no
// record number of its own.
constexpr ColumnField kEventFields[] = {
    {"row", FieldKind::Number}, {"time", FieldKind::Time}, {"event", FieldKind::Text}};
static_assert(std::size(kEventFields) == kEventHeaders.size());

// The number column shows "k(n)": the table's row k and the device's record
// number n, or k alone for a record without a number.
void PutRowNumber(ordered_json& line, std::string_view text) {
  const auto open = text.find('(');
  line["row"] = ShownNumber(text.substr(0, open));
  if (open == std::string_view::npos) {
    line["record"] = nullptr;
    return;
  }
  const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  std::uint64_t number = 0;
  const auto res = std::from_chars(inside.data(), inside.data() + inside.size(), number);
  if (text.back() == ')' && res.ec == std::errc() && res.ptr == inside.data() + inside.size()) {
    line["record"] = number;
  } else {
    line["record"] = nullptr;
  }
}

void PutField(ordered_json& line, const ColumnField& field, std::string_view text, std::string_view energy) {
  switch (field.kind) {
    case FieldKind::RowNumber:
      PutRowNumber(line, text);
      return;
    case FieldKind::Time:
      line["time"] = ShownTime(text);
      line["time_text"] = text;
      return;
    case FieldKind::Number:
      line[field.key] = ShownNumber(text);
      return;
    case FieldKind::Energy:
      line[std::string(field.key) + "_" + std::string(energy)] = ShownNumber(text);
      return;
    case FieldKind::Text:
      line[field.key] = text;
      return;
  }
}

}  // namespace

std::string ArchiveTableJsonLines(const DisplayState& state, ArchiveTableKind kind) {
  const TextTable& cells = ArchiveCells(state.archives, kind);
  const std::vector<int> columns = ExportedColumns(state, kind);
  const ColumnField* fields = kind == ArchiveTableKind::Events ? kEventFields : kRecordFields;
  const std::string_view energy = EnergyKeySuffix(ShownEnergyUnit(state));
  std::string out;
  // Row 0 holds the captions, which the keys replace.
  for (int row = 1; row < cells.RowCount(); ++row) {
    if (RowIsEmpty(cells, row)) continue;
    ordered_json line = ordered_json::object();
    for (const int col : columns) PutField(line, fields[col], TrimmedCell(cells.Cell(row, col)), energy);
    // A device text that is not UTF-8 must not cost the whole table.
    out += line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    out += '\n';
  }
  return out;
}

std::string WriteArchiveTableJsonLines(const DisplayState& state, ArchiveTableKind kind, const std::string& path) {
  return WriteWholeFile(path, ArchiveTableJsonLines(state, kind));
}

}  // namespace vudero
