// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "link/port_names.h"

namespace vudero {
namespace {

// Maps user port names to device paths: COM followed by a number from 1 up, in any letter case,
// becomes /dev/ttyS with that number less one (COM12 gives ttyS11), a name holding a slash stays
// as it is, and any other name gets "/dev/" put before it, including COM, COM0 and COMX.
TEST(PortNames, DevicePaths) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},      {"COM12", "/dev/ttyS11"},     {"com3", "/dev/ttyS2"},
      {"ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/7", "/dev/pts/7"}, {"./local-pty", "./local-pty"},
      {"COM", "/dev/COM"},         {"COM0", "/dev/COM0"},        {"COMX", "/dev/COMX"},
  };
  // The name is streamed into the failure message, so a mismatch shows which case broke.
  for (const auto& c : cases) EXPECT_EQ(PortDevicePath(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace vudero
