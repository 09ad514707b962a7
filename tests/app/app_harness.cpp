// SPDX-License-Identifier: Apache-2.0
#include "app_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/read_panels.h"
#include "settings/access.h"

namespace vudero::testing {

namespace {

// One QApplication for the whole test program.
class QtEnvironment : public ::testing::Environment {
 public:
  // argc and argv are static because QApplication keeps references to them for its whole life, so
  // they must outlive app_.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "app_gui_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  // Runs once after every test of the program, so the single QApplication outlives each harness
  // and the widgets it creates.
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registering during static initialisation hands the environment to gtest, which owns and deletes
// it; the pointer is kept only so the registration happens.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Gives each test its own directory, for example vudero-app-DeviceReads-CycleRunsRoundsUntilStop
// under the temp directory. It is wiped first so that files from an earlier run, such as qvox.ini,
// cannot leak in. It needs a running test, because current_test_info is null outside one.
std::filesystem::path FreshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("vudero-app-") + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// Port 0 lets the simulator pick a free TCP port, which Port() reads back. A failed start is
// recorded as a test failure, but construction still completes.
SimulatorOnTcp::SimulatorOnTcp(sim::DeviceKind kind, sim::FaultKind fault, int faultEvery) {
  sim::SimOptions options;
  options.kind = kind;
  options.tcpPort = 0;
  options.fault = fault;
  options.faultEvery = faultEvery;
  sim_ = std::make_unique<sim::Simulator>(options);
  std::string error;
  if (!sim_->Start(&error)) ADD_FAILURE() << "simulator: " << error;
}

// Takes the computer's time once and gives the device a clock that always returns that instant.
// Refresh is called inside the same WithDevice access.
void SimulatorOnTcp::StopClock() {
  const sim::CivilSeconds now = sim::ComputerCivilNow();
  sim_->WithDevice([&](sim::SimDevice& d) {
    d.Clock() = sim::DeviceClock([now] { return now; });
    d.Refresh();
  });
}

// The buffer is sized first and then filled from register 0 within WithDevice, so the copy is
// taken while the simulator's device is held.
std::vector<std::uint8_t> SimulatorOnTcp::Memory(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  sim_->WithDevice([&](sim::SimDevice& d) { d.ReadRegisters(0, size, bytes.data()); });
  return bytes;
}

ScopedAccessFile::ScopedAccessFile()
    // One file per process: ctest runs the tests of this binary side by side.
    : path_(std::filesystem::temp_directory_path() / ("vudero-app-access-" + std::to_string(::getpid()) + ".conf")) {
  // The file is written before setenv, so the variable never names a file that does not exist yet.
  std::ofstream(path_) << MakeAccessFile("314159", "2718", "2718", nullptr);
  setenv("VUDERO_ACCESS_FILE", path_.c_str(), 1);
}

// Undoes the constructor in reverse order: the variable goes first, then the file.
ScopedAccessFile::~ScopedAccessFile() {
  unsetenv("VUDERO_ACCESS_FILE");
  std::filesystem::remove(path_);
}

std::string TcpSettings(int port, int address, const std::string& extra) {
  return "[Setting]\nInterface=TCP\nIPaddr=127.0.0.1\nIPport=" + std::to_string(port) +
         "\nNetAddr=" + std::to_string(address) + "\nIPRepeat=1\nIPDelay=50\n" + extra;
}

// An empty settingsText writes no qvox.ini, so the app starts as on a first run. programDir gets a
// trailing slash, and the trace file goes into the same fresh directory. The fast timing profile
// and a zero startup pause keep reads short.
AppHarness::AppHarness(const std::string& settingsText) : dir_(FreshDir()) {
  if (!settingsText.empty()) std::ofstream(dir_ / "qvox.ini") << settingsText;
  AppOptions options;
  options.programDir = dir_.string() + "/";
  options.timing = TimingProfile::Fast();
  options.tracePath = (dir_ / "test.txt").string();
  options.startupPauseMs = 0;
  app_ = std::make_unique<VuderoApp>(options);
  Window().show();
}

// The window is closed while the app still exists, then the app is destroyed.
AppHarness::~AppHarness() {
  Window().close();
  app_.reset();
}

// A missing button fails through ClickWidget's assertion, which reports the object name.
void AppHarness::Click(const ControlName& name) { ClickWidget(Find<QAbstractButton>(name), ui::ObjectName(name)); }

// ASSERT_NE only returns from this void helper on failure; the calling test carries on.
void AppHarness::ClickWidget(QWidget* button, const QString& name) {
  ASSERT_NE(button, nullptr) << name.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

bool AppHarness::WaitForCaption(const QString& caption, int timeoutMs) {
  return QTest::qWaitFor([&] { return Window().windowTitle() == caption; }, timeoutMs);
}

// Idle means Timer1 has stopped, one of the two read panels is shown and PanelStop is hidden. The
// timer is looked up once, before polling starts.
bool AppHarness::WaitForIdle(int timeoutMs) {
  auto* timer = Window().findChild<QTimer*>(ui::ObjectName(ctl::Timer1));
  return QTest::qWaitFor(
      [&] { return !timer->isActive() && (Shown(ctl::PanelRead) || Shown(ctl::PanelRead2)) && !Shown(ctl::PanelStop); },
      timeoutMs);
}

bool AppHarness::Shown(const ControlName& name) { return IsShown(Find(name)); }

// isVisibleTo the top-level window checks the widget and every parent up to that window, so a
// widget inside a hidden panel counts as not shown even while the window itself is hidden. A null
// widget gives false.
bool AppHarness::IsShown(const QWidget* widget) const { return widget && widget->isVisibleTo(widget->window()); }

}  // namespace vudero::testing
