/*
 * Checks that ListSerialPorts returns only serial device names from a directory, with ttyUSB
 * before ttyACM before ttyS, and with numbers compared by value (ttyS2 before ttyS10); it returns
 * an empty list for a missing directory.
 */
#include "settings/serial_ports.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace vudero {
namespace {

TEST(SerialPorts, ListsSerialDevicesInNaturalOrder) {
  const auto dir = testing::MakeTempDir();
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "tty0", "ttySx", "null"})
    std::ofstream(dir / name).put('x');
  const std::string d = dir.string();
  EXPECT_EQ(ListSerialPorts(d), (std::vector<std::string>{d + "/ttyUSB0", d + "/ttyACM1",
                                                            d + "/ttyS2", d + "/ttyS10"}));
  EXPECT_TRUE(ListSerialPorts(d + "/missing").empty());
}

}  // namespace
}  // namespace vudero
