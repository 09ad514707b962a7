// SPDX-License-Identifier: Apache-2.0
// Where the program finds its data files: beside itself in a build tree,
// in <prefix>/share/vudero when installed as <prefix>/bin/vudero.

#include "settings/data_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

TEST(DataLocation, BesideTheProgramUnlessInstalled) {
  const fs::path dir = testing::MakeTempDir();
  const std::string program = (dir / "bin").string() + "/";
  fs::create_directories(program);

  // A build tree: nothing at the installed place.
  EXPECT_EQ(DataDirectory(program), program);
  EXPECT_EQ(DataFilePath(program, "1.jpg"), program + "1.jpg");

  // Installed: <prefix>/bin/../share/vudero, written without the "..".
  const fs::path installed = fs::path(program) / InstalledDataFromProgramDir();
  EXPECT_EQ(installed.lexically_normal(), dir / "share" / "vudero" / "");
  fs::create_directories(installed);
  EXPECT_EQ(DataDirectory(program), (dir / "share" / "vudero").string() + "/");
  EXPECT_EQ(DataFilePath(program, "Zezizur.JPG"), (dir / "share" / "vudero" / "Zezizur.JPG").string());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vudero
