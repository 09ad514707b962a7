// SPDX-License-Identifier: Apache-2.0
#include "reports/data_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "file_size_limit.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own directory under the temp path, named by process id and test
// name, and removed in TearDown.
class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vudero-files-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }

  // Each seed writes a different pattern into the three image areas, so a round trip that drops,
  // shifts or swaps bytes fails the comparisons; the indicator buffer gets only every 97th byte
  // below kFlashBodySize.
  static void Fill(DeviceImages& im, std::uint8_t seed) {
    // The sum wraps in uint8_t: with seed 11 and i = 300, byte 300 holds 311 mod 256 = 55.
    for (std::size_t i = 0; i < im.configImage.size(); ++i) im.configImage[i] = std::uint8_t(seed + i);
    for (std::size_t i = 0; i < im.heatArchiveStore.size(); ++i)
      im.heatArchiveStore[i] = std::uint8_t(seed * 3 + i * 7);
    for (std::size_t i = 0; i < kFlashBodySize; i += 97) im.indicatorArchiveBuffer[i] = std::uint8_t(seed + i);
  }

  // This writes a file of exactly n bytes, each equal to value (0x5A unless given).
  static void WriteBytes(const std::string& path, std::size_t n, std::uint8_t value = 0x5A) {
    std::ofstream(path, std::ios::binary) << std::string(n, static_cast<char>(value));
  }

  fs::path dir_;
};

TEST_F(DataFilesTest, HeatMeterFileRoundTrip) {
  auto saved = std::make_unique<DeviceImages>();
  Fill(*saved, 11);
  const auto path = Path("k1.qvd");
  ASSERT_TRUE(SaveDataFile(path, *saved).ok);
  EXPECT_EQ(fs::file_size(path), kHeatFileSize);

  auto opened = std::make_unique<DeviceImages>();
  // Mode 1 is set before loading so the test can see that loading a heat meter file resets it to
  // 0.
  opened->indicatorMode = 1;
  const LoadResult r = LoadDataFile(path, *opened);
  EXPECT_TRUE(r.loaded);
  EXPECT_TRUE(r.setCaption);
  EXPECT_EQ(r.caption, path);
  EXPECT_EQ(opened->configImage, saved->configImage);
  // The load also copies the configuration into configBase.
  EXPECT_EQ(opened->configBase, saved->configImage);
  EXPECT_EQ(opened->heatArchiveStore, saved->heatArchiveStore);
  EXPECT_EQ(opened->indicatorMode, 0);
  // The gap between the configuration and the archive is zero on disk.
  std::ifstream in(path, std::ios::binary);
  // The buffer is prefilled with 1, so a short read would leave nonzero bytes and fail the check
  // below.
  std::string head(4096, '\1');
  in.read(head.data(), 4096);
  // Every byte from offset 1122 to 4095 must be zero; 1122 is also the smallest heat meter file
  // size the loader accepts, per the bad-file cases.
  EXPECT_EQ(head.substr(1122), std::string(4096 - 1122, '\0'));
}

TEST_F(DataFilesTest, FlashFileRoundTripOnlyUnderBin) {
  auto saved = std::make_unique<DeviceImages>();
  Fill(*saved, 5);
  saved->indicatorMode = 1;
  const auto path = Path("ind.bin");
  ASSERT_TRUE(SaveDataFile(path, *saved).ok);
  ASSERT_EQ(fs::file_size(path), kFlashFileSize);
  std::ifstream in(path, std::ios::binary);
  std::string head(16, ' ');
  in.read(head.data(), 16);
  // A flash file is expected to start with these 16 characters before its body.
  EXPECT_EQ(head, "0123456789ABCDEF");

  auto opened = std::make_unique<DeviceImages>();
  const LoadResult r = LoadDataFile(path, *opened);
  EXPECT_TRUE(r.loaded);
  // Unlike a heat meter file, a loaded flash file does not ask to set the caption.
  EXPECT_FALSE(r.setCaption);
  EXPECT_EQ(opened->indicatorMode, 1);
  // Only the first kFlashBodySize bytes of the indicator buffer are compared.
  EXPECT_TRUE(std::equal(saved->indicatorArchiveBuffer.begin(), saved->indicatorArchiveBuffer.begin() + kFlashBodySize,
                         opened->indicatorArchiveBuffer.begin()));

  // The same bytes under another extension (capitals included) are a heat meter file.
  const auto upper = Path("ind.BIN");
  // IsFlashFileName is case-sensitive, so ind.BIN loads as a heat meter file: the mode drops to 0,
  // and configImage[0] takes the first byte of the flash header, '0'.
  fs::copy_file(path, upper);
  auto other = std::make_unique<DeviceImages>();
  other->indicatorMode = 1;
  EXPECT_TRUE(LoadDataFile(upper, *other).loaded);
  EXPECT_EQ(other->indicatorMode, 0);
  EXPECT_EQ(other->configImage[0], '0');
}

TEST_F(DataFilesTest, ShortHeatMeterFileLeavesMissingArchiveZero) {
  const auto path = Path("short.qvd");
  // 4096 + 100 bytes of 0x33: the assertions below show the archive is read from offset 4096, so
  // exactly its first 100 bytes are present.
  WriteBytes(path, 4096 + 100, 0x33);
  auto im = std::make_unique<DeviceImages>();
  // The archive is prefilled with 0xEE so the test can tell that the missing part is zeroed rather
  // than left as it was.
  im->heatArchiveStore.assign(kHeatArchiveSize, 0xEE);
  ASSERT_TRUE(LoadDataFile(path, *im).loaded);
  EXPECT_EQ(im->heatArchiveStore[99], 0x33);
  EXPECT_EQ(im->heatArchiveStore[100], 0);
  EXPECT_EQ(im->heatArchiveStore.back(), 0);
}

TEST_F(DataFilesTest, RefusedSizeShowsOnlyTheName) {
  const auto path = Path("big.qvd");
  WriteBytes(path, kRefusedHeatFileSize);
  auto im = std::make_unique<DeviceImages>();
  const LoadResult r = LoadDataFile(path, *im);
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.caption, path);
  // Only the refusal text carries the byte count; the caption is the bare path, and the image is
  // not touched.
  EXPECT_EQ(r.refusal, "8421392 байт: файлы этого размера не открываются");
  EXPECT_EQ(im->configImage[0], 0);
}

struct BadFileCase {
  const char* label;
  const char* leaf;
  // Negative sizes are markers, not lengths: nothing is written, -1 creates a directory at the
  // path, and -2 leaves it absent.
  long long size;  // -1: a directory, -2: missing
  const char* captionTail;
};

TEST_F(DataFilesTest, BadFilesChangeNoImage) {
  const BadFileCase cases[] = {
      {"empty", "empty.qvd", 0, " ошибка чтения файла текущих (0 байт, меньше 1122)"},
      {"too short", "tiny.qvd", 1121, " ошибка чтения файла текущих (1121 байт, меньше 1122)"},
      {"flash of the wrong size", "cut.bin", 1000, " ошибка определения размера файла (1000 байт вместо 8454160)"},
      {"directory", "folder.qvd", -1, " ошибка открытия файла "},
      {"directory as flash", "folder.bin", -1, " ошибка открытия флешфайла "},
      {"missing", "none.qvd", -2, " ошибка открытия файла "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = Path(c.leaf);
    if (c.size >= 0) WriteBytes(path, static_cast<std::size_t>(c.size));
    if (c.size == -1) fs::create_directories(path);
    auto im = std::make_unique<DeviceImages>();
    Fill(*im, 9);
    // before is filled with the same seed, giving the image that a failed load must leave
    // unchanged.
    const auto before = std::make_unique<DeviceImages>();
    Fill(*before, 9);
    const LoadResult r = LoadDataFile(path, *im);
    EXPECT_FALSE(r.loaded);
    EXPECT_TRUE(r.setCaption);
    // Each caption tail starts with a space and is appended to the full path.
    EXPECT_EQ(r.caption, path + c.captionTail);
    EXPECT_EQ(im->configImage, before->configImage);
    EXPECT_EQ(im->heatArchiveStore, before->heatArchiveStore);
    EXPECT_EQ(im->indicatorArchiveBuffer, before->indicatorArchiveBuffer);
  }
}

TEST_F(DataFilesTest, SaveFailureIsReported) {
  auto im = std::make_unique<DeviceImages>();
  // The parent directory does not exist, so creating the file fails.
  const auto path = Path("no-such-dir/k.qvd");
  const SaveResult r = SaveDataFile(path, *im);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.caption, path + " ошибка создания файла");
}

TEST_F(DataFilesTest, FailedSaveKeepsThePreviousFile) {
  struct Case {
    const char* leaf;
    std::uint8_t indicatorMode;
  };
  // Both kinds are covered: a heat meter file (.qvd, mode 0) and a flash file (.bin, mode 1).
  for (const Case& c : {Case{"k1.qvd", 0}, Case{"ind.bin", 1}}) {
    SCOPED_TRACE(c.leaf);
    const auto path = Path(c.leaf);
    auto good = std::make_unique<DeviceImages>();
    Fill(*good, 11);
    good->indicatorMode = c.indicatorMode;
    ASSERT_TRUE(SaveDataFile(path, *good).ok);
    const std::string previous = testing::ReadFileBytes(path);

    auto newer = std::make_unique<DeviceImages>();
    Fill(*newer, 12);
    newer->indicatorMode = c.indicatorMode;
    SaveResult r;
    {
      // The test expects this limit to make the save fail with the write error while the previous
      // file stays as it was.
      testing::FileSizeLimit diskFull(100000);
      r = SaveDataFile(path, *newer);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.caption, path + " ошибка записи файла");
    // The file on disk must still hold the bytes of the earlier successful save.
    EXPECT_TRUE(testing::ReadFileBytes(path) == previous) << "the previous file was not kept";

    // With room again the newer images replace the file whole.
    ASSERT_TRUE(SaveDataFile(path, *newer).ok);
    auto opened = std::make_unique<DeviceImages>();
    ASSERT_TRUE(LoadDataFile(path, *opened).loaded);
    if (c.indicatorMode) {
      EXPECT_TRUE(std::equal(newer->indicatorArchiveBuffer.begin(),
                             newer->indicatorArchiveBuffer.begin() + kFlashBodySize,
                             opened->indicatorArchiveBuffer.begin()));
    } else {
      EXPECT_EQ(opened->heatArchiveStore, newer->heatArchiveStore);
    }
  }
  // Nothing but the two data files is left in the folder.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // Only the two data files remain, so failed saves leave no temporary files behind.
  EXPECT_EQ(left, (std::vector<std::string>{"ind.bin", "k1.qvd"}));
}

TEST(DataFileNames, CleaningAndExtensions) {
  // Double quotes are removed wherever they appear in the name, not only at its ends.
  EXPECT_EQ(CleanDataFileName("\"/data/k1.qvw\""), "/data/k1.qvw");
  EXPECT_EQ(CleanDataFileName("/data/k\"1.qvd"), "/data/k1.qvd");
  EXPECT_EQ(CleanDataFileName("/data/k1.qvd"), "/data/k1.qvd");
  EXPECT_TRUE(IsFlashFileName("/a/b.bin"));
  // The .bin test is case-sensitive and looks at the last path component only.
  EXPECT_FALSE(IsFlashFileName("/a/b.BIN"));
  EXPECT_FALSE(IsFlashFileName("/a.bin/b"));
  EXPECT_EQ(WithDefaultExtension("/a/k1", "ar5"), "/a/k1.ar5");
  // A default extension is added only when the name has none.
  EXPECT_EQ(WithDefaultExtension("/a/k1.qvd", "ar5"), "/a/k1.qvd");
  EXPECT_EQ(FolderOf("/data/k1.qvd"), "/data/");
  // FolderOf keeps the trailing slash, and gives an empty string when the name has no folder.
  EXPECT_EQ(FolderOf("k1.qvd"), "");
}

}  // namespace
}  // namespace vudero
