/*
 * Loads a data file into the images the DisplayedFile owns and runs one display pass from a fresh
 * initial state. The export and the report then read what the window would show.
 */
#include "cli/file_display.h"

#include "display/display_pass.h"
#include "reports/data_files.h"

namespace vudero {

std::string LoadAndDisplay(const std::string& file, int system, int energyUnit, DisplayedFile& shown) {
  const LoadResult loaded = LoadDataFile(file, *shown.images);
  if (!loaded.loaded) {
    std::string message = "not loaded: " + (loaded.caption.empty() ? file : loaded.caption);
    if (!loaded.refusal.empty()) message += " (" + loaded.refusal + ")";
    return message;
  }
  // The system number counts from 1 and the images index from 0, so system 1 selects index 0.
  shown.images->SelectedSystem = system - 1;
  DisplaySettings settings;
  settings.energyUnit = energyUnit;
  shown.state = InitialDisplayState();
  RunDisplayPass(*shown.images, settings, DisplayInputs{}, shown.state);
  return {};
}

}  // namespace vudero
