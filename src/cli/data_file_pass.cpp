// SPDX-License-Identifier: Apache-2.0
#include "cli/data_file_pass.h"

#include "reports/data_files.h"

namespace vudero {

std::string OpenDataFile(const std::string& file, int system, DeviceImages& images) {
  const LoadResult loaded = LoadDataFile(file, images);
  if (!loaded.loaded) {
    // An empty caption falls back to the file name, and any refusal text is appended in
    // parentheses.
    std::string message = "not loaded: " + (loaded.caption.empty() ? file : loaded.caption);
    if (!loaded.refusal.empty()) message += " (" + loaded.refusal + ")";
    return message;
  }
  // The 1-based system becomes the 0-based selection, and it is set only once loading has
  // succeeded.
  images.selectedSystem = system - 1;
  return {};
}

std::string DisplayDataFile(const std::string& file, int system, int unit, DisplayedImages& out) {
  // The display pass runs only after the file has opened; out.images must point to the images to
  // load into.
  if (std::string failure = OpenDataFile(file, system, *out.images); !failure.empty()) return failure;
  return DisplayImages(file, unit, out);
}

}  // namespace vudero
