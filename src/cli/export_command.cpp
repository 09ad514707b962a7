#include "cli/export_command.h"

#include <sys/stat.h>

#include <memory>

#include "display/display_pass.h"
#include "reports/data_files.h"
#include "reports/txt_export.h"

namespace vudero {

std::string RunExport(const ExportOptions& options) {
  struct stat st {};
  if (::stat(options.outDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "output folder " + options.outDir + " does not exist";

  auto images = std::make_unique<DeviceImages>();
  const LoadResult loaded = LoadDataFile(options.file, *images);
  if (!loaded.loaded) return "not loaded: " + (loaded.caption.empty() ? options.file : loaded.caption);

  images->SelectedSystem = options.system - 1;
  DisplaySettings settings;
  settings.energyUnit = options.unit;
  DisplayState state = InitialDisplayState();
  RunDisplayPass(*images, settings, DisplayInputs{}, state);

  // The log goes beside "out.txt", not into whatever folder the CLI runs in.
  const TxtOutPaths paths{options.outDir, options.outDir};
  if (!ExportAfterDisplay(state, images->ConfigImage, paths))
    return options.file + ": the image holds no device data (clock day or month is zero); nothing exported";
  // The export itself only reports into its log.
  struct stat out {};
  if (::stat(paths.OutPath().c_str(), &out) != 0) return "could not write " + paths.OutPath();
  return {};
}

}  // namespace vudero
