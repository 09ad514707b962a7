// SPDX-License-Identifier: Apache-2.0
// The program's command line and its data files: the options, the data
// check, a data file named on the command line, and the scheme pictures
// found in an installed layout.

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../cli/process.h"
#include "../reports/scoped_env.h"
#include "app/command_line.h"
#include "app/data_check.h"
#include "app_harness.h"
#include "settings/data_location.h"
#include "version/program_version.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;
using Action = ProgramCommandLine::Action;

// A program folder of its own: <dir>/bin, and <dir>/share/vudero once
// Install() lays the data out as a package does.
class ProgramLayout {
 public:
  ProgramLayout() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("vudero-program-") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(Bin());
  }
  ~ProgramLayout() { fs::remove_all(dir_); }

  fs::path Bin() const { return dir_ / "bin"; }
  std::string ProgramDir() const { return Bin().string() + "/"; }
  // With a trailing "/", as DataDirectory gives it.
  fs::path Installed() const { return (Bin() / InstalledDataFromProgramDir()).lexically_normal(); }
  fs::path Dir() const { return dir_; }

  // The shipped scheme pictures, help pages with their pictures and report
  // templates into `to`.
  static void CopyPictures(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& picture : fs::directory_iterator(SCHEME_PICTURES))
      if (picture.path().extension() != ".sh") fs::copy(picture.path(), to / picture.path().filename());
    for (const auto& help : fs::directory_iterator(HELP_DIR)) fs::copy(help.path(), to / help.path().filename());
    fs::copy(VUDERO_TEMPLATE_DIR, to / "Templates");
  }
  void Install() { CopyPictures(Installed()); }

 private:
  fs::path dir_;
};

// A heat meter data file as the simulator's memory stands.
void SaveSimulatedHeatMeter(const fs::path& file) {
  sim::SimOptions options;
  options.tcpPort = 0;
  options.saveImage = file.string();
  sim::Simulator device(options);
  std::string error;
  ASSERT_TRUE(device.Start(&error)) << error;
  device.Stop();
}

TEST(ProgramCommandLine, OptionsAndDataFile) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {{}, Action::Window, "", ""},
      {{"/data/k1.qvd"}, Action::Window, "/data/k1.qvd", ""},
      {{"--", "-odd name.qvd"}, Action::Window, "-odd name.qvd", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"-h"}, Action::Help, "", ""},
      {{"--version"}, Action::Version, "", ""},
      {{"--make-access"}, Action::MakeAccess, "", ""},
      {{"--check-data"}, Action::CheckData, "", ""},
      {{"--frob"}, Action::Refused, "", "unknown option --frob"},
      {{"a.qvd", "b.qvd"}, Action::Refused, "", "give one data file at most"},
      {{"--version", "a.qvd"}, Action::Refused, "", "--version takes no other arguments"},
      {{"a.qvd", "--check-data"}, Action::Refused, "", "--check-data takes no other arguments"},
      {{""}, Action::Refused, "", "an empty file name"},
  };
  for (const Case& c : cases) {
    const ProgramCommandLine line = ParseProgramCommandLine(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.dataFile, c.file) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(DataCheck, FindsThePicturesBesideTheProgramOrInstalled) {
  ProgramLayout layout;
  ProgramLayout::CopyPictures(layout.Bin());
  std::ostringstream buildTree;
  EXPECT_EQ(CheckDataFiles(layout.ProgramDir(), buildTree), 0) << buildTree.str();
  EXPECT_EQ(buildTree.str().rfind("data directory: " + layout.ProgramDir() + "\n", 0), 0u) << buildTree.str();
  EXPECT_NE(buildTree.str().find("ok " + layout.ProgramDir() + "Zezizur.JPG\n"), std::string::npos);
  EXPECT_NE(buildTree.str().find("ok " + layout.ProgramDir() + "12.jpg\n"), std::string::npos);
  EXPECT_NE(buildTree.str().find("ok " + layout.ProgramDir() + "FluxaR.html\n"), std::string::npos);
  EXPECT_NE(buildTree.str().find("ok " + layout.ProgramDir() + "help-flow-config.png\n"), std::string::npos);
  EXPECT_NE(buildTree.str().find("ok " + layout.ProgramDir() + "Templates/KXB_rash_v_d.xlsx\n"), std::string::npos);

  // Installed, the data folder wins over anything beside the program.
  layout.Install();
  const std::string data = layout.Installed().string();
  fs::remove(layout.Installed() / "7.jpg");
  fs::remove(layout.Installed() / "VRT.html");
  std::ofstream(layout.Installed() / "4.jpg") << "not a picture";
  std::ostringstream installed;
  EXPECT_EQ(CheckDataFiles(layout.ProgramDir(), installed), 1);
  const std::string report = installed.str();
  EXPECT_EQ(report.rfind("data directory: " + data + "\n", 0), 0u) << report;
  EXPECT_NE(report.find("missing " + data + "7.jpg\n"), std::string::npos) << report;
  EXPECT_NE(report.find("missing " + data + "VRT.html\n"), std::string::npos) << report;
  EXPECT_NE(report.find("unreadable " + data + "4.jpg\n"), std::string::npos) << report;
  EXPECT_NE(report.find("ok " + data + "3.jpg\n"), std::string::npos) << report;
  EXPECT_EQ(report.find(layout.ProgramDir() + "3.jpg"), std::string::npos) << report;
}

// The help pages' pictures and the report templates are data files too: each
// missing or damaged one is named, and only the pictures of a page that is
// there can be known.
TEST(DataCheck, NamesAMissingHelpPictureAndAMissingOrDamagedTemplate) {
  ProgramLayout layout;
  layout.Install();
  const std::string data = layout.Installed().string();
  fs::remove(layout.Installed() / "help-heat-archive.png");  // shown by VRT.html only
  std::ofstream(layout.Installed() / "help-connection.png") << "not a picture";
  fs::remove(layout.Installed() / "Templates" / "KXA_rash_h.xlsx");
  std::ofstream(layout.Installed() / "Templates" / "KXA_1_d.xlsx") << "not a workbook";
  std::ostringstream check;
  EXPECT_EQ(CheckDataFiles(layout.ProgramDir(), check), 1);
  const std::string report = check.str();
  for (const std::string& line :
       {"missing " + data + "help-heat-archive.png\n", "unreadable " + data + "help-connection.png\n",
        "missing " + data + "Templates/KXA_rash_h.xlsx\n", "unreadable " + data + "Templates/KXA_1_d.xlsx\n",
        "ok " + data + "Templates/KXA_1_h.xlsx\n", "ok " + data + "help-flow-current.png\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
  // Each picture once, though both pages show it.
  const std::string connection = data + "help-connection.png\n";
  EXPECT_EQ(report.find(connection), report.rfind(connection)) << report;

  // Without the heat meter's page its pictures are not looked for.
  fs::remove(layout.Installed() / "VRT.html");
  std::ostringstream again;
  EXPECT_EQ(CheckDataFiles(layout.ProgramDir(), again), 1);
  EXPECT_EQ(again.str().find("help-heat-archive.png"), std::string::npos) << again.str();
}

TEST(DataCheck, TheWindowShowsTheSchemePictureFromTheInstalledFolder) {
  ProgramLayout layout;
  layout.Install();
  const fs::path file = layout.Dir() / "k1.qvd";
  SaveSimulatedHeatMeter(file);
  AppOptions options;
  options.programDir = layout.ProgramDir();
  options.tracePath = (layout.Dir() / "test.txt").string();
  options.startupPauseMs = 0;
  VuderoApp app(options);
  app.FormCfg().show();
  auto* picture = app.FormCfg().findChild<QLabel*>(ui::ObjectName(ctl::ImageTeploSxema));
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->pixmap().isNull());  // nothing read, nothing shown

  // Opened as "Открыть..." opens it: shown, named in the caption, its folder kept.
  app.FormCfg().OpenDataFile(QString::fromStdString(file.string()));
  EXPECT_EQ(app.FormCfg().windowTitle().toStdString(), file.string());
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(app.FormCfg().WorkDir(), layout.Dir().string() + "/");
  app.FormCfg().close();
}

TEST(ProgramOptions, EveryProgramAnswersHelpAndVersion) {
  ProgramLayout layout;
  const std::string version = kProgramVersion;
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {"vudero", {"--version"}, 0, "vudero " + version + "\n", ""},
      {"vudero-cli", {"--version"}, 0, "vudero-cli " + version + "\n", ""},
      {"vudero-sim", {"--version"}, 0, "vudero-sim " + version + "\n", ""},
      {"vudero", {"--help"}, 0, "usage: vudero [FILE]\n", ""},
      {"vudero-cli", {"--help"}, 0, "usage:\n", ""},
      {"vudero-sim", {"--help"}, 0, "usage: vudero-sim", ""},
      {"vudero", {"--frob"}, 2, "", "vudero: unknown option --frob\nusage: vudero [FILE]\n"},
      {"vudero", {"a.qvd", "b.qvd"}, 2, "", "vudero: give one data file at most\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = RunProgram(BinPath(c.program), c.args, layout.Dir());
    const std::string shown = std::string(c.program) + " " + ::testing::PrintToString(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << "\n" << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << shown << "\n" << r.out;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << shown << "\n" << r.err;
  }
}

// Without a display the window does not start: Qt would abort, the program
// says why and exits 1; the data check needs none and runs offscreen.
TEST(ProgramOptions, WithoutADisplayTheWindowRefusesAndTheDataCheckRuns) {
  ProgramLayout layout;
  const ScopedEnv noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr),
      noPlatform("QT_QPA_PLATFORM", nullptr);
  const ProcessResult window = RunProgram(BinPath("vudero"), {}, layout.Dir());
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_EQ(window.err, std::string("vudero: ") + kNoDisplay + "\n");
  const ProcessResult withFile = RunProgram(BinPath("vudero"), {"k1.qvd"}, layout.Dir());
  EXPECT_EQ(withFile.exitCode, 1);
  EXPECT_EQ(withFile.err, std::string("vudero: ") + kNoDisplay + "\n");

  const ProcessResult check = RunProgram(BinPath("vudero"), {"--check-data"}, layout.Dir());
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_EQ(check.out.rfind("data directory: ", 0), 0u) << check.out;
  EXPECT_EQ(check.out.find("missing"), std::string::npos) << check.out;
}

// The real executable, copied into a folder of its own, started with a data
// file as a desktop double click starts it: the file is opened and displayed
// (the display writes "out.txt" beside the program) and its folder is
// remembered as the open dialog remembers it.
TEST(ProgramOptions, DataFileOnTheCommandLineOpensAtStart) {
  ProgramLayout layout;
  fs::copy_file(BinPath("vudero"), layout.Bin() / "vudero");
  const fs::path data = layout.Dir() / "data";
  fs::create_directories(data);
  SaveSimulatedHeatMeter(data / "k1.qvd");

  const int devNull = ::open("/dev/null", O_WRONLY);
  const pid_t pid =
      detail::Spawn((layout.Bin() / "vudero").string(), {(data / "k1.qvd").string()}, layout.Dir(), devNull, devNull);
  ::close(devNull);
  const fs::path out = layout.Bin() / "out.txt";
  const std::string workDir = "WorkDir=" + data.string() + "/";
  const auto opened = [&] {
    return fs::exists(out) && detail::Slurp(layout.Bin() / "qvox.ini").find(workDir) != std::string::npos;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!opened() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);

  ASSERT_TRUE(opened()) << "the program did not open the file: " << detail::Slurp(layout.Bin() / "qvox.ini");
  EXPECT_EQ(detail::Slurp(out).rfind("[0]\r\nDate=", 0), 0u);
}

// Started from another folder (a desktop starts it from the home folder),
// the program leaves nothing there: the trace, the export and its log go
// beside the program with its settings.
TEST(ProgramOptions, AStartLeavesNothingInTheCurrentFolder) {
  ProgramLayout layout;
  fs::copy_file(BinPath("vudero"), layout.Bin() / "vudero");
  const fs::path data = layout.Dir() / "data";
  const fs::path current = layout.Dir() / "current";
  fs::create_directories(data);
  fs::create_directories(current);
  SaveSimulatedHeatMeter(data / "k1.qvd");

  const int devNull = ::open("/dev/null", O_WRONLY);
  const pid_t pid =
      detail::Spawn((layout.Bin() / "vudero").string(), {(data / "k1.qvd").string()}, current, devNull, devNull);
  ::close(devNull);
  const auto written = [&] {
    for (const char* name : {"test.txt", "out.txt", "out.txt.log"})
      if (!fs::exists(layout.Bin() / name)) return false;
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!written() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);

  std::string left;
  for (const auto& entry : fs::directory_iterator(current)) left += entry.path().filename().string() + " ";
  EXPECT_EQ(left, "");
  EXPECT_TRUE(written()) << "trace, export and log beside the program";
}

}  // namespace
}  // namespace vudero::testing
