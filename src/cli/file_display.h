#pragma once
// A data file opened as the loader opens it and shown by one display pass,
// as the window does after "Открыть": what the export and the report read.

#include <memory>
#include <string>

#include "display/display_state.h"
#include "model/device_images.h"

namespace vudero {

struct DisplayedFile {
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  DisplayState state;
};

// Empty on success, otherwise why the file was not loaded.
std::string LoadAndDisplay(const std::string& file, int system, int energyUnit, DisplayedFile& shown);

}  // namespace vudero
