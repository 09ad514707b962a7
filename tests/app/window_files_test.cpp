// The window's data files and text export: what a read shows is saved,
// opened again and exported the same way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app_harness.h"

namespace vudero::testing {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowFiles, ReadSavedOpensAgainAndExportsTheSame) {
  SimulatorOnTcp device(sim::DeviceKind::Heat);
  device.StopClock();
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  // The pass after the read wrote the interchange file into the program folder.
  const auto out = h.Dir() / "out.txt";
  const std::string afterRead = FileText(out);
  ASSERT_EQ(afterRead.rfind("[0]\r\nDate=", 0), 0u) << afterRead.substr(0, 40);

  // A name typed without an extension gets "ar5"; the folder is remembered.
  h.Window().SaveDataFileAs(QString::fromStdString((h.Dir() / "k1").string()));
  const auto saved = h.Dir() / "k1.ar5";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), 266240u);
  EXPECT_EQ(h.Window().WorkDir(), h.Dir().string() + "/");
  EXPECT_NE(FileText(h.Dir() / "qvox.ini").find("WorkDir=" + h.Dir().string() + "/"), std::string::npos);

  const auto read = h.Images().ConfigImage;
  h.Images().ConfigImage.fill(0);
  h.Images().ConfigBase.fill(0);
  std::filesystem::remove(out);
  h.Window().LoadDataFile(QString::fromStdString(saved.string()));
  EXPECT_EQ(h.Images().ConfigImage, read);
  EXPECT_EQ(h.Images().ConfigBase, read);
  EXPECT_EQ(h.Window().windowTitle().toStdString(), saved.string());
  EXPECT_EQ(FileText(out), afterRead);  // the opened file shows, and exports, as the read did

  // A file that cannot be opened names the stage and changes nothing.
  const std::string missing = (h.Dir() / "none.qvd").string();
  h.Window().LoadDataFile(QString::fromStdString(missing));
  EXPECT_EQ(h.Window().windowTitle().toStdString(), missing + " ошибка открытия файла ");
  EXPECT_EQ(h.Images().ConfigImage, read);
}

}  // namespace
}  // namespace vudero::testing
