#include "workflow/help_files.h"

#include "model/image_loading.h"
#include "settings/data_location.h"

namespace vudero {

std::string HelpFileName(const DeviceImages& images) {
  return KindCode(images) != 0 ? kFlowmeterHelp : kHeatMeterHelp;
}

std::string HelpFilePath(const std::string& programDir, const DeviceImages& images) {
  return DataFilePath(programDir, HelpFileName(images));
}

}  // namespace vudero
