#include "cli/device_write.h"

#include <functional>
#include <memory>

#include "cli/device_read.h"
#include "model/config_controls.h"
#include "model/config_fields.h"
#include "ops/config_encoder.h"
#include "ops/control_parsing.h"
#include "ops/service_commands.h"
#include "reports/data_files.h"
#include "workflow/command_records.h"

namespace vudero {
namespace {

// Changes the freshly read image before the write; returns a failure or "".
using ImageEdit = std::function<std::string(ConfigImageBytes& image)>;

std::string WriteConfiguration(DataModule& dm, const LinkOptions& link, bool all) {
  dm.Worker.SetWriteAll(all);
  dm.Worker.Start(MakeCommandRecord(WorkerCommand::WriteConfig, link.target, dm.Images));
  return AwaitOperation(dm, WorkerCommand::WriteConfig, "write");
}

// Read, edit, write: the configuration the device holds is the diff base.
std::string ReadEditWrite(const LinkOptions& link, bool all, const ImageEdit& edit) {
  DataModule dm(link.timing, link.trace);
  if (std::string failure = ReadHeatMeter(dm, link, false); !failure.empty()) return failure;
  if (std::string failure = edit(dm.Images.ConfigImage); !failure.empty()) return failure;
  return WriteConfiguration(dm, link, all);
}

// What a data file's controls would write. A file may serve as the
// template for many devices, so what belongs to one device only is left
// out: its serial number, its ADC registers, and the verification time,
// whose write starts a verification run.
ControlValues ConfigurationOfFile(const DeviceImages& file) {
  ControlValues controls = ConfigControls(file.ConfigImage);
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
      EncodeConfig(controls, image, file->ConfigImage);
    } catch (const ConversionError& e) {
      return std::string("the file's configuration cannot be written: ") + e.what();
    }
    return {};
  });
}

std::string RunSetClock(const SetClockOptions& options) {
  return ReadEditWrite(options.link, false, [](ConfigImageBytes& image) {
    SetClock(image, LocalTimeNow());
    return std::string();
  });
}

std::string RunClearArchives(const ClearArchivesOptions& options) {
  return ReadEditWrite(options.link, false, [](ConfigImageBytes& image) {
    SetCommandWord(image, CommandWord::ClearArchives);
    return std::string();
  });
}

}  // namespace vudero
