// SPDX-License-Identifier: Apache-2.0
// The data-file loader on files of any size and content, in both layouts
// (".qvd" and the flash layout ".bin"). A refused file must leave every
// image as it was.
// Input: byte 0 bit 0 picks ".bin", bit 1 pads the file with zeros to the
// full size of its layout (a flash file is 8 MB, too long for a corpus);
// the rest is the file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/device_images.h"
#include "reports/data_files.h"

using namespace vudero;

namespace {

std::string FuzzFile(const char* extension) { return "/tmp/vudero-fuzz-" + std::to_string(getpid()) + extension; }

bool SameImages(const DeviceImages& a, const DeviceImages& b) {
  return a.configImage == b.configImage && a.configBase == b.configBase && a.indicatorImage == b.indicatorImage &&
         a.heatArchiveStore == b.heatArchiveStore && a.indicatorArchiveBuffer == b.indicatorArchiveBuffer &&
         a.indicatorMode.load() == b.indicatorMode.load();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string qvd = FuzzFile(".qvd");
  static const std::string bin = FuzzFile(".bin");
  static const auto untouched = std::make_unique<DeviceImages>();
  static auto images = std::make_unique<DeviceImages>();
  const std::string& name = (data[0] & 1) ? bin : qvd;
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    const std::size_t full = (data[0] & 1) ? kFlashFileSize : kHeatArchiveOffset + kHeatArchiveSize;
    if ((data[0] & 2) && size - 1 < full) {
      static const std::vector<char> zeros(kFlashFileSize, 0);
      out.write(zeros.data(), static_cast<std::streamsize>(full - (size - 1)));
    }
  }
  const LoadResult result = LoadDataFile(name, *images);
  if (!result.loaded && !SameImages(*images, *untouched)) std::abort();
  if (result.loaded) images = std::make_unique<DeviceImages>();
  std::remove(name.c_str());
  return 0;
}
