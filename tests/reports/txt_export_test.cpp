// SPDX-License-Identifier: Apache-2.0
#include "reports/txt_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display_pass.h"
#include "export_fixture.h"
#include "file_size_limit.h"
#include "model/number_format.h"
#include "reports/cp1251.h"
#include "reports/stream_number.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::ImageBuilder;
using testing::ReadFileBytes;
using testing::RecordTable;

// Windows-1251 for "ВРТ" and the log's failure text.
constexpr char kVrt1251[] = "\xC2\xD0\xD2";
// Follows "out.txt" on the log's failure line, before the reason in parentheses, as the
// failed-export test builds the whole line.
constexpr char kCannotWrite1251[] =
    " - (error!) \xED\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE \xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC "
    "\xF4\xE0\xE9\xEB!";

// Ends every line, the last one too, with CR LF, as the export writes its files; an empty list
// gives an empty string.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Channel 1 with t1, t2 and energy: ChannelMask bits 0, 1, 6 and 9.
constexpr std::uint16_t kChannel1Only = 0x0243;

// Each test gets a scratch folder of its own: "prog" is the program folder that holds out.txt,
// "cwd" is where the log goes, and both exist before any export runs.
class TxtExportTest : public ::testing::Test {
 protected:
  // The image and the controls set here are what DeviceSection expects, so a test that changes one
  // of them must change the expected lines to match.
  void SetUp() override {
    dir_ = testing::ScratchDir("vudero-export-");
    paths_.programDir = (dir_ / "prog").string() + "/";
    paths_.logDir = (dir_ / "cwd").string();
    fs::create_directories(dir_ / "prog");
    fs::create_directories(dir_ / "cwd");

    // Traced into DeviceSection: serial 0xFFFFFFFE is written signed as -2; version 100 × 0.01
    // gives 1; TimeOn 5400 s / 3600 gives 1.5 h; TimeGMax 36 s gives 0.01 h; TimeErr 4294963696 s
    // gives 1193045.47 h; Gmin1 is 2 % of 25, so 0.5.
    image_.Clock(0x31, 0x12, 0x16, 0x23, 0x59, 0x05)
        .U32(addr::SerialNumber, 0xFFFFFFFE)
        .U16(addr::VersionCode, 100)
        .U16(addr::SchemeCode, 3)
        .U16(addr::ChannelMask, kChannel1Only)
        .U32(addr::FaultWord, 0x84)  // bits 2 and 7: bit 7 wins
        .U32(addr::TimeOn, 5400)
        .U32(addr::TimeRun, 3600)
        .U32(addr::TimeErr, 0xFFFFF1F0)  // unsigned: 4294963696 s
        .U32(addr::TimeGMin, 0)
        .U32(addr::TimeGMax, 36)
        .U32(addr::TimeDt, 7200)
        .Float(addr::G1MaxFlow, 25)
        .Float(addr::G1UMin, 2);
    controls_[ctl::Du1].text = "25";
    controls_[ctl::LabeledEditQ].text = "1000.5";
    controls_[ctl::LabeledEditM1].text = "12.345";
    controls_[ctl::LabeledEditT1].text = "70.12";
    controls_[ctl::EditG1v].text = "1.2345";
    // Channel 2 and P1 are not in the mask: none of these may show.
    controls_[ctl::Du2].text = "50";
    controls_[ctl::LabeledEditM2].text = "9";
    controls_[ctl::LabeledEditP1].text = "0.6";
    // Tables with no rows stand for archives that were never read, so only the device section is
    // written.
    hour_ = RecordTable("h", 0);
    day_ = RecordTable("d", 0);
  }
  // Removes the scratch folder even when a test fails, so a later run starts from nothing.
  void TearDown() override { fs::remove_all(dir_); }

  // The device name is passed as UTF-8; the expected bytes are its Windows-1251 form.
  TxtOutSource Source() const { return {image_.image, controls_, "ВРТ", hour_, day_}; }
  std::string OutBytes() const { return ReadFileBytes(paths_.OutPath()); }
  std::string LogBytes() const { return ReadFileBytes(paths_.LogPath()); }

  // Keys come in file order and cover channel 1 only. S1T2 is empty because no control holds t2.
  // Du2, M2 and P1 stay out although their controls have text.
  std::vector<std::string> DeviceSection() const {
    return {"[0]",          "Date=31.12.16", "Time=23:59:05",     std::string("DevName=") + kVrt1251,
            "DevNumber=-2", "SoftVer=1",     "NumSystems=1",      "S1Formula=Q",
            "S1Type=3",     "S1Du1=25",      "S1Gmax1=25",        "S1Gmin1=0.5",
            "S1Q1=1000.5",  "S1M1=12.345",   "S1T1=70.12",        "S1T2=",
            "S1G1=1.2345",  "S1Tall=1.5",    "S1Tgood=1",         "S1Tmin=0",
            "S1Tmax=0.01",  "S1Tdt=2",       "S1Terr=1193045.47", "S1Err=4"};
  }

  fs::path dir_;
  TxtOutPaths paths_;
  ImageBuilder image_;
  ControlValues controls_;
  TextTable hour_;
  TextTable day_;
};

TEST_F(TxtExportTest, DeviceSectionOnlyWhenNoArchiveWasRead) {
  // A stale file from an earlier pass is replaced, not appended to.
  std::ofstream(paths_.OutPath()) << "old contents\r\n";
  std::ofstream(dir_ / "cwd" / "out.txt") << "another program's file";
  // The returned running-time texts go back to the window, in the order checked below.
  const RunningTimeTexts times = WriteInterchangeFiles(Source(), paths_);

  EXPECT_EQ(OutBytes(), CrLf(DeviceSection()));
  EXPECT_EQ(LogBytes(), "log start\r\nlog end done\r\n");
  // Somebody else's "out.txt" in the log's folder is not ours to delete.
  EXPECT_EQ(ReadFileBytes(dir_ / "cwd" / "out.txt"), "another program's file");
  // Order and text of the six running-time fields; each text is the counter in hours, as in the
  // device section.
  const std::vector<std::pair<ControlName, std::string>> expectedTimes{
      {ctl::LabeledEditTnar, "1.5"}, {ctl::LabeledEditTrab, "1"},     {ctl::LabeledEditTerr, "1193045.47"},
      {ctl::LabeledEditTgmin, "0"},  {ctl::LabeledEditTgmax, "0.01"}, {ctl::LabeledEditdT, "2"}};
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(times[i].objectName.name, expectedTimes[i].first.name);
    EXPECT_EQ(times[i].text, expectedTimes[i].second);
  }
}

// Record numbers run on from the hourly table into the daily one. A row whose time is "---" or
// blank is skipped and takes no number.
TEST_F(TxtExportTest, HourlyRowsThenDailyRowsNumberedOnAndShortTimesSkipped) {
  hour_ = RecordTable("h", 3);
  hour_.Set(1, record_col::Time, "16.12.2026 01:00");
  hour_.Set(2, record_col::Time, "---");  // empty record
  hour_.Set(3, record_col::Time, "16.12.2026 02:00");
  day_ = RecordTable("d", 2);
  day_.Set(1, record_col::Time, "15.12.2026 ");
  day_.Set(2, record_col::Time, " ");  // stamp not valid
  WriteInterchangeFiles(Source(), paths_);

  // The columns exported for t1, t2, channel 1 and energy, in file order.
  const std::vector<std::pair<std::string, int>> keys{
      {"dQ1=", 2},    {"dM1=", 5},    {"T1=", 7},    {"T2=", 8},     {"Q1=", 13},   {"M1=", 16},
      {"Tall=", 18},  {"Terr=", 19},  {"Tdt=", 20},  {"Tmax=", 21},  {"Tmin=", 22}, {"Err=", 23},
      {"dTall=", 24}, {"dTerr=", 25}, {"dTdt=", 26}, {"dTmax=", 27}, {"dTmin=", 28}};
  auto expected = DeviceSection();
  // Each record section is two blank lines, "[n]" and one more blank line, then its type and time.
  // Each value is expected as the table's letter, the row, "c" and the column, e.g. "h3c7" for T1
  // of hourly row 3.
  const auto record = [&](int n, const char* type, const std::string& time, const std::string& tag) {
    for (const std::string& l : {std::string(), std::string(), "[" + std::to_string(n) + "]", std::string()})
      expected.push_back(l);
    expected.push_back(std::string("RecType=") + type);
    expected.push_back("DateTime=" + time);
    for (const auto& [key, col] : keys) expected.push_back("S1" + key + tag + "c" + std::to_string(col));
  };
  // Hourly row 2 is skipped, so hourly row 3 is record 2 and daily row 1 follows as record 3. The
  // daily time keeps its trailing space.
  record(1, "H", "16.12.2026 01:00", "h1");
  record(2, "H", "16.12.2026 02:00", "h3");
  record(3, "D", "15.12.2026 ", "d1");
  EXPECT_EQ(OutBytes(), CrLf(expected));
}

// Mask 0x02FF enables every channel. With the controls cleared, the measured keys stay present but
// empty. Gmin1 = 1234567 × 4 % = 49382.68, written as 49382.7; Gmin2 = 16 × 2.5 % = 0.4.
TEST_F(TxtExportTest, EveryChannelInTableOrder) {
  image_.U16(addr::ChannelMask, 0x02FF).U32(addr::FaultWord, 0);
  image_.Float(addr::G1MaxFlow, 1234567).Float(addr::G1UMin, 4).Float(addr::G2MaxFlow, 16).Float(addr::G2UMin, 2.5);
  controls_ = {};
  WriteInterchangeFiles(Source(), paths_);

  const std::string out = OutBytes();
  const std::string expectedMiddle = CrLf(
      {"S1Type=3", "S1Du1=", "S1Gmax1=1.23457e+06", "S1Gmin1=49382.7", "S1Du2=", "S1Gmax2=16", "S1Gmin2=0.4", "S1Q1=",
       "S1M1=", "S1M2=", "S1T1=", "S1T2=", "S1T3=", "S1P1=", "S1P2=", "S1P3=", "S1G1=", "S1G2=", "S1Tall=1.5"});
  EXPECT_NE(out.find(expectedMiddle), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("S1Err=0\r\n")) << out;
}

// The limits come from the image's floats, not from the controls' texts. E.g. 0.1234565f × 1 % =
// 0.001234565, which rounds once to 0.00123457.
TEST_F(TxtExportTest, FlowLimitsAreRoundedOnceFromTheDeviceValues) {
  // 99999.95 as a single is 99999.953125; its display text "99999.95" read
  // back would round down in the sixth digit.
  struct Case {
    float gmax, gminPercent;
    const char* gmaxText;
    const char* gminText;
  };
  const Case cases[] = {
      {99999.95f, 100, "100000", "100000"},
      {0.1234565f, 1, "0.123457", "0.00123457"},
      {25, 2, "25", "0.5"},
      {1234567, 4, "1.23457e+06", "49382.7"},
  };
  for (const Case& c : cases) {
    image_.Float(addr::G1MaxFlow, c.gmax).Float(addr::G1UMin, c.gminPercent);
    // Controls show the shortest text; the export must not read these back.
    controls_[ctl::RxSpinEditG1max].text = ShowShortest(c.gmax);
    controls_[ctl::RxSpinEditG1min].text = ShowShortest(c.gminPercent);
    WriteInterchangeFiles(Source(), paths_);
    EXPECT_NE(OutBytes().find(std::string("\r\nS1Gmax1=") + c.gmaxText + "\r\nS1Gmin1=" + c.gminText + "\r\n"),
              std::string::npos)
        << c.gmax << "\n"
        << OutBytes();
  }
}

// Mask 0x0040 has channel 1 without bits 0, 1 and 9. So T1, T2, Q1, Tdt and their archive
// counterparts are absent, and Terr is followed directly by Err.
TEST_F(TxtExportTest, WithoutEnergyTheEnergyKeysStayOut) {
  image_.U16(addr::ChannelMask, 0x0040);  // channel 1 only
  hour_ = RecordTable("h", 1);
  hour_.Set(1, record_col::Time, "16.12.2026 01:00");
  WriteInterchangeFiles(Source(), paths_);
  const std::string out = OutBytes();
  for (const char* absent : {"S1Q1=", "S1Tdt=", "S1dQ1=", "S1dTdt=", "S1T1="})
    EXPECT_EQ(out.find(absent), std::string::npos) << absent;
  EXPECT_NE(out.find("S1Terr=1193045.47\r\nS1Err=4\r\n"), std::string::npos);
  EXPECT_NE(out.find("S1Tmin=h1c22\r\nS1Err=h1c23\r\nS1dTall=h1c24\r\nS1dTerr=h1c25\r\nS1dTmax=h1c27\r\n"),
            std::string::npos);
}

// Version code × 0.01 printed as a stream number: 320 gives 3.2, 100 gives 1, 0 gives 0.
TEST_F(TxtExportTest, SoftwareVersionIsAStreamNumber) {
  const std::pair<std::uint16_t, const char*> cases[] = {{100, "1"}, {320, "3.2"}, {162, "1.62"}, {0, "0"}};
  for (const auto& [code, text] : cases) {
    image_.U16(addr::VersionCode, code);
    WriteInterchangeFiles(Source(), paths_);
    EXPECT_NE(OutBytes().find(std::string("\r\nDevNumber=-2\r\nSoftVer=") + text + "\r\nNumSystems=1\r\n"),
              std::string::npos)
        << code;
  }
}

// "log end done" tells an importer the file is whole: a failed export puts
// its reason there instead and leaves the previous file as it was.
TEST_F(TxtExportTest, AFailedExportLogsWhyAndNeverSaysDone) {
  // One case per way the write can fail; sizeLimit 0 means no file-size limit is set.
  struct Case {
    const char* name;
    std::string programDir;
    unsigned long sizeLimit;  // 0: none
    const char* reason;
  };
  // The missing folder is not created by the export. The 200-byte limit is shorter than the device
  // section alone.
  const Case cases[] = {
      {"missing folder", (dir_ / "missing").string() + "/", 0, "No such file or directory"},
      {"full disk", paths_.programDir, 200, "File too large"},  // the device section alone is longer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good export first, so there is an earlier file that the failure must leave untouched.
    WriteInterchangeFiles(Source(), paths_);
    const std::string previous = OutBytes();
    ASSERT_EQ(previous, CrLf(DeviceSection()));

    TxtOutPaths paths = paths_;
    paths.programDir = c.programDir;
    // A version of 320 makes any new output differ from the earlier file; it is set back to 100
    // right after the failed run.
    image_.U16(addr::VersionCode, 320);
    std::string failure = "not set";
    {
      // The limit is held only inside this block, so the checks below can read files freely.
      std::optional<testing::FileSizeLimit> diskFull;
      if (c.sizeLimit) diskFull.emplace(c.sizeLimit);
      WriteInterchangeFiles(Source(), paths, &failure);
    }
    image_.U16(addr::VersionCode, 100);
    EXPECT_EQ(failure, c.reason);
    EXPECT_EQ(LogBytes(), std::string("log start\r\nout.txt") + kCannotWrite1251 + " (" + c.reason + ")\r\n");
    EXPECT_EQ(OutBytes(), previous);
    // Only the full-disk case points at the real program folder, which exists.
    EXPECT_EQ(fs::exists(c.programDir), c.sizeLimit != 0);
    std::vector<std::string> left;
    // No temporary file may be left beside out.txt after a failed write.
    for (const auto& entry : fs::directory_iterator(dir_ / "prog")) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.txt"});
  }
  // With room again the export completes.
  std::string failure = "not set";
  WriteInterchangeFiles(Source(), paths_, &failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(LogBytes(), "log start\r\nlog end done\r\n");
}

// With exportNow false nothing is written, the old out.txt stays and no log is created. With
// exportNow true the device section is written and its times reach the controls.
TEST_F(TxtExportTest, DisplayPassWithoutDeviceDataWritesNothing) {
  DisplayState state;
  state.controls = controls_;
  state.deviceName = "ВРТ";
  std::ofstream(paths_.OutPath()) << "previous";

  state.exportNow = false;
  EXPECT_FALSE(ExportAfterDisplay(state, image_.image, paths_).has_value());
  EXPECT_EQ(OutBytes(), "previous");
  EXPECT_FALSE(fs::exists(paths_.LogPath()));

  state.exportNow = true;
  const auto times = ExportAfterDisplay(state, image_.image, paths_);
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ(OutBytes(), CrLf(DeviceSection()));
  ApplyRunningTimes(*times, state.controls);
  EXPECT_EQ(state.controls[ctl::LabeledEditTerr].text, "1193045.47");
}

// The display pass and RunningTimeFields must give the same text. 0x7FFFFFFF and 0x80000000 both
// round to 596523.24 h; 0xFFFFFFFF is 1193046.47 h, not negative.
TEST(RunningTimesTest, WindowAndExportReadTheCountersAlike) {
  // The counters are unsigned: the top bit is no sign.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0"}, {5400, "1.5"}, {0x7FFFFFFF, "596523.24"}, {0x80000000, "596523.24"}, {0xFFFFFFFF, "1193046.47"}};
  for (const auto& [seconds, hours] : cases) {
    SCOPED_TRACE(seconds);
    // Each case builds a fresh image, so no counter carries over from the case before it.
    auto images = std::make_unique<DeviceImages>();
    ImageBuilder image;
    image.Clock(0x31, 0x12, 0x16, 0x23, 0x59, 0x05);
    for (std::size_t counter :
         {addr::TimeOn, addr::TimeRun, addr::TimeErr, addr::TimeGMin, addr::TimeGMax, addr::TimeDt}) {
      image.U32(counter, seconds);
    }
    images->configImage = image.image;
    DisplayState state = InitialDisplayState();
    RunDisplayPass(*images, {}, {}, state);
    for (const RunningTimeText& t : RunningTimeFields(images->configImage)) {
      EXPECT_EQ(t.text, hours) << t.objectName;
      EXPECT_EQ(state.Text(t.objectName), t.text) << t.objectName;
    }
  }
}

TEST(StreamNumberTest, GeneralNotationSixDigitsPointAlways) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {1.0, "1"},
      {320 * 0.01, "3.2"},
      {162 * 0.01, "1.62"},
      {12.50, "12.5"},
      {25 * 2 * 0.01, "0.5"},
      {1234567, "1.23457e+06"},
      {123456, "123456"},
      {999999.5, "1e+06"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {-2.5, "-2.5"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(StreamNumber(x), text) << x;
}

// Bits 0, 7 and 9 give class 4, bits 2 and 4 give 3, bits 3 and 5 give 2, and bit 6 gives 1. 0x68
// sets bits 3, 5 and 6, and the 2 wins. Bits 10 and up are ignored, so 0xFFFFFC00 gives 0.
TEST(FaultWordClassTest, MostSeriousClassWins) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0"},    {0x40, "1"}, {0x08, "2"},  {0x20, "2"}, {0x04, "3"},       {0x10, "3"},
      {0x01, "4"}, {0x84, "4"}, {0x200, "4"}, {0x68, "2"}, {0xFFFFFC00, "0"},
  };
  for (const auto& [word, cls] : cases) EXPECT_EQ(FaultWordClass(word), cls) << std::hex << word;
}

// Characters with a Windows-1251 code become that byte; characters without one, and broken UTF-8,
// become "?".
TEST(Cp1251Test, CyrillicAndUnmappable) {
  EXPECT_EQ(Utf8ToCp1251("ВРТ-И ёЁ №"), "\xC2\xD0\xD2-\xC8 \xB8\xA8 \xB9");
  // The literal is split so that "C" is not read as part of the hex escape before it.
  EXPECT_EQ(Utf8ToCp1251("°C"),
            "\xB0"
            "C");
  EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xACz"), "a\x88z");  // the euro sign has a code
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");     // CJK has none
  EXPECT_EQ(Utf8ToCp1251("a\xFFz"), "a?z");             // broken UTF-8
}

}  // namespace
}  // namespace vudero
