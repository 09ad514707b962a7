// SPDX-License-Identifier: Apache-2.0
#include "workflow/help_files.h"

#include <algorithm>

#include "model/image_loading.h"
#include "settings/data_location.h"

namespace vudero {

// Any non-zero kind code picks the flowmeter help, and zero picks the heat meter help.
std::string HelpFileName(const DeviceImages& images) { return KindCode(images) != 0 ? kFlowmeterHelp : kHeatMeterHelp; }

std::string HelpFilePath(const std::string& programDir, const DeviceImages& images) {
  return DataFilePath(programDir, HelpFileName(images));
}

std::vector<std::string> HelpPictureNames(std::string_view page) {
  std::vector<std::string> names;
  // Searching again from at + 1 visits each "<img" once.
  for (std::size_t at = page.find("<img"); at != std::string_view::npos; at = page.find("<img", at + 1)) {
    const std::size_t tagEnd = page.find('>', at);
    // Without a closing '>', the tag runs to the end of the page.
    const std::string_view tag = page.substr(at, tagEnd == std::string_view::npos ? tagEnd : tagEnd - at);
    const std::size_t src = tag.find("src=\"");
    if (src == std::string_view::npos) continue;
    // 5 skips the characters of src=".
    const std::size_t first = src + 5;
    const std::size_t last = tag.find('"', first);
    // A tag whose quote is never closed is skipped.
    if (last == std::string_view::npos) continue;
    const std::string name(tag.substr(first, last - first));
    // A web address, a data: picture or an absolute path is not shipped with the page.
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) continue;
    // The first occurrence keeps its place in the list; repeats are dropped.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace vudero
