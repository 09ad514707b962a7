// SPDX-License-Identifier: Apache-2.0
#include "cli/device_write.h"

#include <array>
#include <functional>
#include <memory>

#include "cli/device_read.h"
#include "cli/interruption.h"
#include "model/config_controls.h"
#include "model/config_fields.h"
#include "ops/config_encoder.h"
#include "ops/control_parsing.h"
#include "ops/service_commands.h"
#include "reports/data_files.h"
#include "workflow/operations.h"

namespace vudero {
namespace {

// Changes the freshly read image before the write; returns a failure or "".
using ImageEdit = std::function<std::string(ConfigImageBytes& image)>;

// Read, edit, write: the configuration the device holds is the diff base.
// A service command's own bytes (`commandBytes`) go out even when the
// device holds them already.
std::string ReadEditWrite(const LinkOptions& link, bool all, const ImageEdit& edit,
                          std::span<const DeviceField> commandBytes = {}) {
  DataModule dm(link.timing, link.trace);
  if (std::string failure = ReadHeatMeter(dm, link, false); !failure.empty()) return failure;
  if (std::string failure = edit(dm.images.configImage); !failure.empty()) return failure;
  if (StopSignal() != 0) return StoppedText();
  StartConfigWrite(dm, link.target, all, commandBytes);
  return AwaitOperation(dm, WorkerCommand::WriteConfig, "write", link.verbosity);
}

// What a data file's controls would write. A file may serve as the
// template for many devices, so what belongs to one device only is left
// out: its serial number, its ADC registers, and the verification time,
// whose write starts a verification run.
ControlValues ConfigurationOfFile(const DeviceImages& file) {
  ControlValues controls = ConfigControls(file.configImage);
  controls.erase(ctl::SerialN);
  controls.erase(ctl::Poverka);
  for (int row = kAdcWriteFirstRow; row <= kAdcWriteLastRow; ++row) {
    controls.EraseCell(kAdcGridName, kAdcWriteColumn, row);
  }
  return controls;
}

}  // namespace

std::string RunWriteConfig(const WriteConfigOptions& options) {
  auto file = std::make_unique<DeviceImages>();
  const LoadResult loaded = LoadDataFile(options.file, *file);
  if (!loaded.loaded) {
    return "cannot use " + options.file + ": " + (loaded.refusal.empty() ? loaded.caption : loaded.refusal);
  }
  const ControlValues controls = ConfigurationOfFile(*file);
  return ReadEditWrite(options.link, options.all, [&](ConfigImageBytes& image) -> std::string {
    try {
      // The file's numbers go out as the file stores them.
      EncodeConfig(controls, image, file->configImage);
    } catch (const ConversionError& e) {
      return std::string("the file's configuration cannot be written: ") + e.what();
    }
    return {};
  });
}

std::string RunSetClock(const SetClockOptions& options) {
  return ReadEditWrite(
      options.link, false,
      [](ConfigImageBytes& image) {
        SetClock(image, LocalTimeNow());
        return std::string();
      },
      std::array{kClockField});
}

std::string RunClearArchives(const ClearArchivesOptions& options) {
  return ReadEditWrite(
      options.link, false,
      [](ConfigImageBytes& image) {
        SetCommandWord(image, CommandWord::ClearArchives);
        return std::string();
      },
      std::array{kCommandWordField});
}

}  // namespace vudero
