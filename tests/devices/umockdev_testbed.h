// SPDX-License-Identifier: Apache-2.0
#pragma once
// A recorded fake device tree for libudev: umockdev's testbed, built in the
// test process. The tests run under umockdev-wrapper (their launcher in
// CMake), which redirects libudev and /sys to the testbed.

#include <umockdev.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vudero::testing {

class FakeDeviceTree {
 public:
  FakeDeviceTree() : bed_(umockdev_testbed_new()) {}
  ~FakeDeviceTree() { g_object_unref(bed_); }
  FakeDeviceTree(const FakeDeviceTree&) = delete;
  FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

  static bool Active() { return umockdev_in_mock_environment(); }

  // Devices in umockdev's record format (P:, N:, S:, E:, A:, L: lines).
  void Add(const std::string& records) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(bed_, records.c_str(), &error)) {
      ADD_FAILURE() << "testbed refused the records: " << (error ? error->message : "?");
      if (error) g_error_free(error);
    }
  }

  // A driver of `bus` living in kernel module `module`, as
  // /sys/bus/<bus>/drivers/<driver>/module.
  void AddDriverModule(const std::string& bus, const std::string& driver, const std::string& module) {
    namespace fs = std::filesystem;
    gchar* sys = umockdev_testbed_get_sys_dir(bed_);
    const fs::path root(sys);
    g_free(sys);
    const fs::path driverDir = root / "bus" / bus / "drivers" / driver;
    fs::create_directories(driverDir);
    fs::create_directories(root / "module" / module);
    fs::create_directory_symlink("../../../../module/" + module, driverDir / "module");
  }

 private:
  UMockdevTestbed* bed_;
};

}  // namespace vudero::testing
