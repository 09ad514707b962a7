// SPDX-License-Identifier: Apache-2.0
#include "reports/txt_out_lines.h"

#include <cstdint>

#include "archive/archive_tables.h"
#include "archive/decode_archives.h"
#include "model/config_tables.h"
#include "model/current_values.h"
#include "model/number_format.h"
#include "reports/stream_number.h"

namespace vudero {
namespace {

// Prefixed puts this before every system key, so the key "Q1=" is written as "S1Q1=".
constexpr char kSystemPrefix[] = "S1";

// ChannelMask bits, and a field every device exports.
using namespace channel_bit;
// No mask bit has this value; Has checks for it before shifting, so such a field is exported
// whatever the channel mask holds.
constexpr int kAlways = -1;

// Tests one bit of the channel mask: with mask 0x0005, bit 2 gives true and bit 1 gives false.
bool Has(std::uint16_t mask, int bit) { return bit == kAlways || ((mask >> bit) & 1U) != 0; }

// A control missing from the display state gives an empty value, so its key line is still written,
// just with nothing after the "=".
std::string_view ControlText(const ControlValues& controls, const ControlName& name) {
  const ControlValue* value = controls.Find(name);
  return value ? std::string_view(value->text) : std::string_view();
}

// The key carries its own "=", so Prefixed("Type=", "3") gives "S1Type=3".
std::string Prefixed(std::string_view key, std::string_view value) {
  std::string line(kSystemPrefix);
  line.append(key).append(value);
  return line;
}

// Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte
// Cyrillic letter counts once.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Each of the three clock bytes goes through HexText with width 2, and the parts are joined by
// `sep`, '.' for the date and ':' for the time.
std::string ClockLine(std::string_view key, std::uint8_t a, std::uint8_t b, std::uint8_t c, char sep) {
  std::string line(key);
  line += HexText(a, 2);
  line += sep;
  line += HexText(b, 2);
  line += sep;
  line += HexText(c, 2);
  return line;
}

// Lines 10 to 26 that copy a display text: key, source control, mask bit.
struct CopiedField {
  std::string_view key;
  ControlName control;
  int bit;
};
// The table's order is the order of the lines; an entry is dropped when its bit is clear, so G1
// and M1 appear or vanish together.
constexpr CopiedField kCurrentFields[] = {
    {"Q1=", ctl::LabeledEditQ, Q},   {"M1=", ctl::LabeledEditM1, G1}, {"M2=", ctl::LabeledEditM2, G2},
    {"T1=", ctl::LabeledEditT1, T1}, {"T2=", ctl::LabeledEditT2, T2}, {"T3=", ctl::LabeledEditT3, T3},
    {"P1=", ctl::LabeledEditP1, P1}, {"P2=", ctl::LabeledEditP2, P2}, {"P3=", ctl::LabeledEditP3, P3},
    {"G1=", ctl::EditG1v, G1},       {"G2=", ctl::EditPTK2G2v, G2},
};

// Flow channel n: its diameter text, maximum flow and minimum flow. The
// flows are the values the spin edits RxSpinEditGnmax and RxSpinEditGnmin
// show, taken from the configuration itself: their display texts, read
// back, would round a second time.
struct FlowChannel {
  std::string_view duKey, gmaxKey, gminKey;
  ControlName duControl;
  float ConfigBlock::*gmax;
  float ConfigBlock::*gminPercent;
  int bit;
};
// The minimum flow is configured as a percentage of the maximum: Gmax 50 with 4 percent is written
// as Gmin 2.
constexpr FlowChannel kFlowChannels[] = {
    {"Du1=", "Gmax1=", "Gmin1=", ctl::Du1, &ConfigBlock::g1MaxFlow, &ConfigBlock::g1uMin, G1},
    {"Du2=", "Gmax2=", "Gmin2=", ctl::Du2, &ConfigBlock::g2MaxFlow, &ConfigBlock::g2uMin, G2},
};

// Lines 27 to 32: key, index into RunningTimeTexts, mask bit.
struct TimeField {
  std::string_view key;
  int field;
  int bit;
};
// `field` indexes the six running-time texts, and the output order differs from index order: Terr
// (index 2) is written last, and Tdt only with the Q bit.
constexpr TimeField kTimeFields[] = {
    {"Tall=", 0, kAlways}, {"Tgood=", 1, kAlways}, {"Tmin=", 3, kAlways},
    {"Tmax=", 4, kAlways}, {"Tdt=", 5, Q},         {"Terr=", 2, kAlways},
};

// Record section keys: key, table column, mask bit. The volume columns
// (V1, V2 and their totals) are not exported.
struct RecordField {
  std::string_view key;
  int column;
  int bit;
};
// Within each record section, lines follow this order, each kept only when its bit is set in the
// mask.
constexpr RecordField kRecordFields[] = {
    {"dQ1=", record_col::Q, Q},
    {"dM1=", record_col::M1, G1},
    {"dM2=", record_col::M2, G2},
    {"T1=", record_col::T1, T1},
    {"T2=", record_col::T2, T2},
    {"T3=", record_col::T3, T3},
    {"P1=", record_col::P1, P1},
    {"P2=", record_col::P2, P2},
    {"P3=", record_col::P3, P3},
    {"Q1=", record_col::TotalQ, Q},
    {"M1=", record_col::TotalM1, G1},
    {"M2=", record_col::TotalM2, G2},
    {"Tall=", record_col::Tall, kAlways},
    {"Terr=", record_col::Terr, kAlways},
    {"Tdt=", record_col::Tdt, Q},
    {"Tmax=", record_col::Tgmax, kAlways},
    {"Tmin=", record_col::Tgmin, kAlways},
    {"Err=", record_col::Faults, kAlways},
    {"dTall=", record_col::DTall, kAlways},
    {"dTerr=", record_col::DTerr, kAlways},
    {"dTdt=", record_col::DTdt, Q},
    {"dTmax=", record_col::DTgmax, kAlways},
    {"dTmin=", record_col::DTgmin, kAlways},
};

// Counted in characters by CharacterCount, so a three-character "---" or an empty stamp falls
// below the limit.
constexpr std::size_t kShortestExportedTime = 7;  // "---" and empty stamps stay out

// `number` is shared across calls, so the daily sections continue numbering where the hourly ones
// stopped; row 0 holds headers and is skipped.
void AppendRecordSections(const TextTable& table, char recType, std::uint16_t mask, int& number,
                          std::vector<std::string>& lines) {
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view time = table.Cell(row, record_col::Time);
    // A skipped row takes no section number, so numbers stay consecutive.
    if (CharacterCount(time) < kShortestExportedTime) continue;
    // Each section starts with two blank lines, then its bracketed number, then one blank line.
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back("[" + std::to_string(number++) + "]");
    lines.emplace_back();
    lines.push_back(std::string("RecType=") + recType);
    lines.push_back("DateTime=" + std::string(time));
    for (const auto& f : kRecordFields) {
      if (Has(mask, f.bit)) lines.push_back(Prefixed(f.key, table.Cell(row, f.column)));
    }
  }
}

}  // namespace

RunningTimeTexts RunningTimeFields(const ConfigImageBytes& image) {
  return RunningTimeTextsOf(DecodeCurrentValues(image));
}

// Masking to the low ten bits before narrowing to 16 bits keeps bits 10 and up out of the class.
std::string FaultWordClass(std::uint32_t faultWord) {
  // The classes are those of the archive's fault column; only bits 0..9
  // take part, and a word without any of them is class 0.
  const std::string cls = FaultClass(static_cast<std::uint16_t>(faultWord & 0x3FF));
  return cls.empty() ? "0" : cls;
}

// Config and current values are decoded from the image again here; the fixed lines come first,
// then the channels and values allowed by the mask, and the fault class always last.
std::vector<std::string> DeviceSectionLines(const TxtOutSource& source, const RunningTimeTexts& times) {
  const ConfigBlock config = DecodeConfig(source.image);
  const CurrentValues current = DecodeCurrentValues(source.image);
  const DeviceClock& clock = current.clock;
  const std::uint16_t mask = config.channelMask;

  std::vector<std::string> lines;
  lines.push_back("[0]");
  lines.push_back(ClockLine("Date=", clock.day, clock.month, clock.year, '.'));
  lines.push_back(ClockLine("Time=", clock.hour, clock.minute, clock.second, ':'));
  lines.push_back("DevName=" + std::string(source.deviceName));
  // The serial number is printed as a signed 32-bit number.
  lines.push_back("DevNumber=" + std::to_string(static_cast<std::int32_t>(config.serialNumber)));
  // The version code is in hundredths: 123 gives "SoftVer=1.23".
  lines.push_back("SoftVer=" + StreamNumber(config.versionCode * 0.01));
  lines.push_back("NumSystems=1");
  lines.push_back(Prefixed("Formula=Q", ""));
  lines.push_back(Prefixed("Type=", std::to_string(config.schemeCode)));

  for (const auto& ch : kFlowChannels) {
    if (!Has(mask, ch.bit)) continue;
    // Widened to double so the product below is computed in double; StreamNumber then rounds it to
    // six significant digits.
    const double gmax = config.*ch.gmax;
    const double gminPercent = config.*ch.gminPercent;
    lines.push_back(Prefixed(ch.duKey, ControlText(source.controls, ch.duControl)));
    lines.push_back(Prefixed(ch.gmaxKey, StreamNumber(gmax)));
    lines.push_back(Prefixed(ch.gminKey, StreamNumber(gmax * gminPercent * 0.01)));
  }
  for (const auto& f : kCurrentFields) {
    if (Has(mask, f.bit)) lines.push_back(Prefixed(f.key, ControlText(source.controls, f.control)));
  }
  for (const auto& f : kTimeFields) {
    if (Has(mask, f.bit)) lines.push_back(Prefixed(f.key, times[f.field].text));
  }
  // Written for every device, whatever the mask.
  lines.push_back(Prefixed("Err=", FaultWordClass(current.faultWord)));
  return lines;
}

std::vector<std::string> RecordSectionLines(const TxtOutSource& source) {
  // Only the channel mask is needed here; section numbering starts at 1.
  const std::uint16_t mask = DecodeConfig(source.image).channelMask;
  std::vector<std::string> lines;
  int number = 1;
  AppendRecordSections(source.hourTable, 'H', mask, number, lines);
  AppendRecordSections(source.dayTable, 'D', mask, number, lines);
  return lines;
}

}  // namespace vudero
