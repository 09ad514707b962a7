#include "reports/txt_export.h"

#include <unistd.h>

#include "reports/line_file.h"

namespace vudero {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

}  // namespace

std::string TxtOutPaths::OutPath() const { return Join(programDir, outputName); }
std::string TxtOutPaths::LogPath() const { return Join(logDir, outputName + kTxtOutLogSuffix); }

RunningTimeTexts MakeTxtOutClick(const TxtOutSource& source, const TxtOutPaths& paths, std::string* failure) {
  // The old files go first, so that a file that cannot be written again
  // never describes an earlier device. Only our own two files are removed;
  // a folder of the same name is no file of ours and stays.
  ::unlink(paths.OutPath().c_str());
  ::unlink(paths.LogPath().c_str());

  LineFile log(paths.LogPath());
  log.WriteLine("log start");
  LineFile out(paths.OutPath());
  if (!out.IsOpen()) log.WriteLine(paths.outputName + " - (error!) невозможно записать файл!");

  const RunningTimeTexts times = RunningTimeFields(source.image);
  for (const auto& line : DeviceSectionLines(source, times)) out.WriteLine(line);
  for (const auto& line : RecordSectionLines(source)) out.WriteLine(line);
  out.Close();
  if (failure) *failure = out.Failure();

  log.WriteLine("log end done");
  log.Close();
  return times;
}

RunningTimeTexts MakeTxtOutClick(const DisplayState& state, const ConfigImageBytes& image,
                                 const TxtOutPaths& paths, std::string* failure) {
  const TxtOutSource source{image, state.controls, state.DeviceName, state.archives.hour.cells,
                            state.archives.day.cells};
  return MakeTxtOutClick(source, paths, failure);
}

std::optional<RunningTimeTexts> ExportAfterDisplay(const DisplayState& state,
                                                   const ConfigImageBytes& image,
                                                   const TxtOutPaths& paths, std::string* failure) {
  if (!state.exportNow) return std::nullopt;
  return MakeTxtOutClick(state, image, paths, failure);
}

void ApplyRunningTimes(const RunningTimeTexts& times, ControlValues& controls) {
  for (const auto& t : times) controls[t.objectName].text = t.text;
}

}  // namespace vudero
