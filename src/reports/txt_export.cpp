// SPDX-License-Identifier: Apache-2.0
#include "reports/txt_export.h"

#include <fstream>
#include <vector>

#include "files/whole_file.h"
#include "reports/cp1251.h"

namespace vudero {
namespace {

constexpr char kLogStart[] = "log start";
constexpr char kLogEnd[] = "log end done";
constexpr char kCannotWrite[] = " - (error!) невозможно записать файл!";

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

// The lines as the files hold them: Windows-1251, each ending in CR LF.
std::string FileText(const std::vector<std::string>& lines) {
  std::string utf8;
  for (const std::string& line : lines) utf8.append(line).append("\r\n");
  return Utf8ToCp1251(utf8);
}

// The log is replaced whole like every output; on a disk too full for a
// second file it is rewritten in place instead, since a log that cannot
// say why the export failed leaves an importer guessing.
void WriteLog(const std::string& path, const std::vector<std::string>& lines) {
  const std::string text = FileText(lines);
  if (WriteWholeFile(path, text).empty()) return;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

std::string TxtOutPaths::OutPath() const { return Join(programDir, outputName); }
std::string TxtOutPaths::LogPath() const { return Join(logDir, outputName + kTxtOutLogSuffix); }

RunningTimeTexts WriteInterchangeFiles(const TxtOutSource& source, const TxtOutPaths& paths, std::string* failure) {
  RunningTimeTexts times = RunningTimeFields(source.image);  // returned: not const, so it moves
  std::vector<std::string> lines = DeviceSectionLines(source, times);
  for (std::string& line : RecordSectionLines(source)) lines.push_back(std::move(line));

  // The log first says an export is under way and at the end how it went:
  // "log end done" only once the whole new interchange file is in place.
  // A file that cannot be written leaves the previous one as it was.
  const std::string log = paths.LogPath();
  WriteLog(log, {kLogStart});
  const std::string why = WriteWholeFile(paths.OutPath(), FileText(lines));
  if (why.empty())
    WriteLog(log, {kLogStart, kLogEnd});
  else
    WriteLog(log, {kLogStart, paths.outputName + kCannotWrite + " (" + why + ")"});
  if (failure) *failure = why;
  return times;
}

RunningTimeTexts WriteInterchangeFiles(const DisplayState& state, const ConfigImageBytes& image,
                                       const TxtOutPaths& paths, std::string* failure) {
  const TxtOutSource source{image, state.controls, state.deviceName, state.archives.hour.cells,
                            state.archives.day.cells};
  return WriteInterchangeFiles(source, paths, failure);
}

std::optional<RunningTimeTexts> ExportAfterDisplay(const DisplayState& state, const ConfigImageBytes& image,
                                                   const TxtOutPaths& paths, std::string* failure) {
  if (!state.exportNow) return std::nullopt;
  return WriteInterchangeFiles(state, image, paths, failure);
}

void ApplyRunningTimes(const RunningTimeTexts& times, ControlValues& controls) {
  for (const auto& t : times) controls[t.objectName].text = t.text;
}

}  // namespace vudero
