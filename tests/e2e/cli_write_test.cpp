// SPDX-License-Identifier: Apache-2.0
// The writing commands of vudero-cli against a simulator in this process,
// whose memory the test reads directly: each command changes what it says
// and nothing else, and a refused command sends nothing. The commands run
// with an access file of the test's own and its write PIN in a file.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "cli/device_read.h"
#include "model/config_layout.h"
#include "model/current_values.h"
#include "model/image_access.h"
#include "reports/data_files.h"
#include "settings/access.h"
#include "sim/heat_device.h"
#include "sim/simulator.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

class CliWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::ScratchDir("vudero-write-");
    std::ofstream(Path("access.conf")) << MakeAccessFile("314159", "2718", "1618", nullptr);
    std::ofstream(Path("pin")) << "2718\n";
    ::setenv("VUDERO_ACCESS_FILE", Path("access.conf").c_str(), 1);
    sim::SimOptions options;
    options.tcpPort = 0;
    // A still clock: two reads see one memory unless a write changed it
    // (unless a test lets time pass with every look at the clock).
    options.clockSource = [this] { return kStart + clockStep_ * clockLooks_++; };
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(sim_->Start(&error)) << error;
  }
  void TearDown() override {
    sim_->Stop();
    ::unsetenv("VUDERO_ACCESS_FILE");
    fs::remove_all(dir_);
  }

  std::string HostPort() const { return "127.0.0.1:" + std::to_string(sim_->TcpPort()); }
  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  // With the write PIN's file unless `input` brings the PIN.
  testing::ProcessResult Cli(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin() + 1, {"--tcp", HostPort(), "--address", "1", "--timing", "fast"});
    if (input.empty()) args.insert(args.end(), {"--pin-file", Path("pin")});
    return RunCli(args, dir_, input);
  }

  // The device's configuration block as it holds it, by device address.
  std::vector<std::uint8_t> DeviceBlock() {
    std::vector<std::uint8_t> block(kConfigSize);
    sim_->WithDevice([&](sim::SimDevice& d) { d.ReadRegisters(0, kConfigSize, block.data()); });
    return block;
  }
  static std::vector<std::size_t> ChangedAddresses(const std::vector<std::uint8_t>& a,
                                                   const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> changed;
    for (std::size_t A = 0; A < a.size(); ++A)
      if (a[A] != b[A]) changed.push_back(A);
    return changed;
  }

  // The program's own read of the device.
  std::unique_ptr<DataModule> Read() {
    auto dm = std::make_unique<DataModule>(TimingProfile::Fast(), Path("trace.txt"));
    LinkOptions link;
    link.target = LinkTarget{TcpPeer{"127.0.0.1", sim_->TcpPort()}, 1};
    link.timing = TimingProfile::Fast();
    EXPECT_EQ(ReadHeatMeter(*dm, link, false), "");
    return dm;
  }

  // Puts bytes straight into the device's memory, as its firmware would.
  void Poke(std::size_t address, std::vector<std::uint8_t> bytes) {
    sim_->WithDevice([&](sim::SimDevice& d) {
      auto& block = dynamic_cast<sim::HeatDevice&>(d).Meter().Block();
      std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(address));
    });
  }

  static inline const sim::CivilSeconds kStart = sim::JoinCivil(2024, 3, 9, 14, 27, 45);
  std::atomic<sim::CivilSeconds> clockStep_{0};
  std::atomic<sim::CivilSeconds> clockLooks_{0};
  fs::path dir_;
  std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(CliWriteTest, WriteConfigChangesExactlyTheEditedFields) {
  // A data file of this device with G1max and the G2 mode edited.
  auto file = Read();
  SetImageFloat(file->images.configImage.data(), kConfigSize, addr::G1MaxFlow, 77.5f);
  SetImageU8(file->images.configImage.data(), kConfigSize, addr::G2Mode, 2);
  ASSERT_TRUE(SaveDataFile(Path("k1.qvd"), file->images).ok);
  const std::vector<std::uint8_t> before = DeviceBlock();

  const auto missing = Cli({"write-config", "missing.qvd"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("vudero-cli: cannot use missing.qvd"), std::string::npos) << missing.err;
  EXPECT_EQ(DeviceBlock(), before);

  const auto written = Cli({"write-config", "k1.qvd"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  std::vector<std::uint8_t> expected = before;
  SetBeFloat(&expected[addr::G1MaxFlow], 77.5f);
  expected[addr::G2Mode] = 2;
  EXPECT_EQ(ChangedAddresses(expected, DeviceBlock()), std::vector<std::size_t>{});
  const ConfigBlock reread = DecodeConfig(Read()->images.configImage);
  EXPECT_EQ(reread.g1MaxFlow, 77.5f);
  EXPECT_EQ(reread.g2Mode, 2);

  // Written again, the file differs from the device in nothing; with --all
  // every window goes out and the device still holds the same.
  const std::vector<std::uint8_t> after = DeviceBlock();
  for (const char* all : {"", "--all"}) {
    std::vector<std::string> args{"write-config", "k1.qvd"};
    if (*all) args.push_back(all);
    const auto again = Cli(args);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ChangedAddresses(after, DeviceBlock()), std::vector<std::size_t>{}) << all;
  }
}

// The file's numbers go out as it stores them, also those whose text
// reads like the device's (-0.0 shows "0", every NaN "NAN").
TEST_F(CliWriteTest, WriteConfigSendsTheFilesStoredBytes) {
  auto file = Read();
  std::uint8_t* image = file->images.configImage.data();
  SetImageU32(image, kConfigSize, addr::G1Set, 0x80000000);      // -0.0
  SetImageU32(image, kConfigSize, addr::G1MaxFlow, 0x7FC12345);  // a NaN with a payload
  ASSERT_TRUE(SaveDataFile(Path("k2.qvd"), file->images).ok);
  sim_->WithDevice([](sim::SimDevice& d) {
    const std::uint8_t zero[4]{}, nan[4]{0x7F, 0xC0, 0, 0};
    d.WriteRegisters(addr::G1Set, zero, 4);
    d.WriteRegisters(addr::G1MaxFlow, nan, 4);
  });
  const std::vector<std::uint8_t> before = DeviceBlock();

  const auto written = Cli({"write-config", "k2.qvd"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  std::vector<std::uint8_t> expected = before;
  SetBeU32(&expected[addr::G1Set], 0x80000000);
  SetBeU32(&expected[addr::G1MaxFlow], 0x7FC12345);
  EXPECT_EQ(ChangedAddresses(expected, DeviceBlock()), std::vector<std::size_t>{});
}

TEST_F(CliWriteTest, ClearArchivesOnlyWithYes) {
  const std::uint32_t hours = DecodeCurrentValues(Read()->images.configImage).hourCount;
  ASSERT_GT(hours, 0u);
  const std::vector<std::uint8_t> before = DeviceBlock();

  const auto refused = Cli({"clear-archives"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir_ / "test.txt")) << "the link was opened";
  EXPECT_EQ(DeviceBlock(), before);

  const auto cleared = Cli({"clear-archives", "--yes"});
  ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
  const auto reread = Read();
  const CurrentValues v = DecodeCurrentValues(reread->images.configImage);
  EXPECT_EQ(v.hourCount, 0u);
  EXPECT_EQ(v.dayCount, 0u);
  EXPECT_EQ(v.monthCount, 0u);
  // The command word is done once: the device does not keep it.
  EXPECT_EQ(ImageU16(reread->images.configImage.data(), kConfigSize, addr::CommandWord), 0);
}

// The command goes out even when the device still holds its word.
TEST_F(CliWriteTest, ClearArchivesReachesADeviceHoldingTheCommandWord) {
  Poke(addr::CommandWord, {0x10, 0x55});
  ASSERT_GT(DecodeCurrentValues(Read()->images.configImage).hourCount, 0u);
  const auto cleared = Cli({"clear-archives", "--yes"});
  ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
  EXPECT_EQ(sim_->WritesServed(), 1);
  EXPECT_EQ(DecodeCurrentValues(Read()->images.configImage).hourCount, 0u);
}

// Between the read and the write of --all the device clock runs on; the
// write must not set it back to the time it was read at.
TEST_F(CliWriteTest, RewriteLeavesTheClockToTheDevice) {
  ASSERT_TRUE(SaveDataFile(Path("k1.qvd"), Read()->images).ok);
  clockStep_ = 3600;  // an hour passes with every look at the clock
  const auto written = Cli({"write-config", "k1.qvd", "--all"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_GT(sim_->WritesServed(), 0);
  sim_->WithDevice([&](sim::SimDevice& d) {
    const sim::CivilSeconds device = d.Clock().Now();
    const sim::CivilSeconds computer = kStart + clockStep_ * (clockLooks_ - 1);
    EXPECT_EQ(device - computer, 0) << "the device clock was set back";
  });
}

TEST_F(CliWriteTest, SetClockTakesTheComputersLocalTime) {
  const auto set = Cli({"set-clock"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const DeviceClock c = DecodeCurrentValues(Read()->images.configImage).clock;
  std::tm device{};
  device.tm_year = 100 + BcdValue(c.year);
  device.tm_mon = BcdValue(c.month) - 1;
  device.tm_mday = BcdValue(c.day);
  device.tm_hour = BcdValue(c.hour);
  device.tm_min = BcdValue(c.minute);
  device.tm_sec = BcdValue(c.second);
  device.tm_isdst = -1;
  const std::time_t shown = std::mktime(&device);
  EXPECT_LE(std::abs(std::difftime(std::time(nullptr), shown)), 10.0) << "device clock " << std::asctime(&device);
  EXPECT_EQ(c.weekday, device.tm_wday);  // as mktime worked it out from the date
}

TEST_F(CliWriteTest, WritesNeedTheAccessFilesWritePin) {
  auto file = Read();
  ASSERT_TRUE(SaveDataFile(Path("k1.qvd"), file->images).ok);
  fs::create_directories(dir_ / "unreadable.conf");
  std::ofstream(Path("template.conf")) << "# only comments, as the package ships it\n";
  std::ofstream(Path("wrong-pin")) << "2719\n";
  std::ofstream(Path("empty-pin")) << "\n";
  const std::vector<std::vector<std::string>> commands{
      {"write-config", "k1.qvd", "--all"}, {"set-clock"}, {"clear-archives", "--yes"}};
  struct Case {
    const char* accessFile;  // in the scratch folder
    const char* pinFile;     // empty: the PIN on standard input
    const char* input;
    const char* refusal;
  } cases[] = {
      {"missing.conf", "pin", "", "this computer has none; make one with `vudero --make-access`"},
      {"unreadable.conf", "pin", "",
       "unreadable.conf cannot be read (Is a directory); writing to a device needs "
       "it: its readers are root and the group \"vudero\""},
      {"template.conf", "pin", "", "template.conf sets no write PIN; make one with `vudero --make-access`"},
      {"access.conf", "wrong-pin", "", "the write PIN is wrong"},
      {"access.conf", "empty-pin", "", "no write PIN given"},
      {"access.conf", "absent-pin", "", "cannot read the PIN file"},
      {"access.conf", "", "2719\n", "the write PIN is wrong"},
      {"access.conf", "", "", "no write PIN given"},
  };
  const std::vector<std::uint8_t> before = DeviceBlock();
  for (const Case& c : cases) {
    ::setenv("VUDERO_ACCESS_FILE", Path(c.accessFile).c_str(), 1);
    for (std::vector<std::string> args : commands) {
      SCOPED_TRACE(std::string(c.accessFile) + " " + c.pinFile + " " + args.front());
      args.insert(args.begin() + 1, {"--tcp", HostPort(), "--address", "1", "--timing", "fast"});
      if (*c.pinFile) args.insert(args.end(), {"--pin-file", Path(c.pinFile)});
      const auto refused = RunCli(args, dir_, c.input);
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
      EXPECT_FALSE(fs::exists(dir_ / "test.txt")) << "the link was opened";
    }
  }
  EXPECT_EQ(DeviceBlock(), before);

  // The right PIN on standard input unlocks them as the file does.
  ::setenv("VUDERO_ACCESS_FILE", Path("access.conf").c_str(), 1);
  const auto cleared = Cli({"clear-archives", "--yes"}, "2718\n");
  ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
  EXPECT_EQ(DecodeCurrentValues(Read()->images.configImage).hourCount, 0u);
}

}  // namespace
}  // namespace vudero
