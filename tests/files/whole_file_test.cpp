// SPDX-License-Identifier: Apache-2.0
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../reports/file_size_limit.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream fails before the first byte.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own scratch folder, so Listing can show that a write left nothing beside its
// target, such as a temporary copy.
class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep the folders of separate runs and separate tests apart.
    // remove_all first clears whatever an earlier run that ended early left behind.
    dir_ = fs::temp_directory_path() / ("vudero-whole-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  // Sorted so that the comparisons with expected name lists do not depend on the order the folder
  // is listed in.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(WholeFileTest, ReplacesTheFileAndKeepsItsPermissionsAndLinks) {
  const std::string path = Path("a.csv");
  EXPECT_EQ(WriteWholeFile(path, "first"), "");
  EXPECT_EQ(ReadFileBytes(path), "first");

  ::chmod(path.c_str(), 0640);
  // The file was set to 0640 just before. The replacement must carry the same mode bits, and the
  // 07777 mask also takes in the setuid, setgid and sticky bits.
  EXPECT_EQ(WriteWholeFile(path, "second, longer"), "");
  EXPECT_EQ(ReadFileBytes(path), "second, longer");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);

  // Through a link the linked file is replaced; the link stays a link.
  fs::create_symlink(path, Path("link.csv"));
  // Writing through link.csv must change a.csv's contents. Afterwards link.csv is still a symlink
  // and Listing shows no third name.
  EXPECT_EQ(WriteWholeFile(Path("link.csv"), "third"), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ(ReadFileBytes(path), "third");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.csv", "link.csv"}));
}

TEST_F(WholeFileTest, AWriteThatFailsPartWayLeavesThePreviousFileAndNothingElse) {
  const std::string old = Path("old.txt");
  ASSERT_EQ(WriteWholeFile(old, "previous"), "");
  // 5000 bytes is more than the 1000-byte limit set below, so every write of it fails partway
  // through.
  const std::string big(5000, 'x');
  {
    testing::FileSizeLimit diskFull(1000);
    // A failed replacement keeps the old file, and a failed new file leaves no file at all. Both
    // report the error text of the failed write.
    EXPECT_EQ(WriteWholeFile(old, big), "File too large");
    EXPECT_EQ(WriteWholeFile(Path("new.txt"), big), "File too large");
  }
  EXPECT_EQ(ReadFileBytes(old), "previous");
  EXPECT_EQ(Listing(), std::vector<std::string>{"old.txt"});

  // Writes in pieces fail the same way and the rest are dropped.
  {
    testing::FileSizeLimit diskFull(1000);
    WholeFileWriter file(old);
    // 600 bytes fit under the 1000-byte limit, but a second 600 would make 1200, so that write
    // fails. From then on every Write fails, even of one byte, and Commit reports the error.
    EXPECT_TRUE(file.Write(big.substr(0, 600)));
    EXPECT_FALSE(file.Write(big.substr(0, 600)));
    EXPECT_FALSE(file.Write("y"));
    EXPECT_EQ(file.Commit(), "File too large");
  }
  EXPECT_EQ(ReadFileBytes(old), "previous");
  EXPECT_EQ(Listing(), std::vector<std::string>{"old.txt"});
}

TEST_F(WholeFileTest, AFileNeverCommittedIsDiscarded) {
  ASSERT_EQ(WriteWholeFile(Path("kept"), "kept"), "");
  {
    // The writer goes out of scope without Commit. The old contents must stay, with no leftover
    // file.
    WholeFileWriter file(Path("kept"));
    file.Write("abandoned");
  }
  EXPECT_EQ(ReadFileBytes(Path("kept")), "kept");
  EXPECT_EQ(Listing(), std::vector<std::string>{"kept"});
}

// A device cannot be replaced: it is written directly and its failures count.
TEST_F(WholeFileTest, DevicesAndFoldersAreNotReplaced) {
  struct Case {
    std::string path;
    std::string failure;
  };
  fs::create_directories(dir_ / "folder");
  // /dev/null takes the bytes, so its expected failure is empty. /dev/full fails with no space
  // left. A folder, and a path under a missing folder, fail with their own errors.
  const Case cases[] = {
      {"/dev/null", ""},
      {"/dev/full", "No space left on device"},
      {Path("folder"), "Is a directory"},
      {Path("missing/file"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteWholeFile(c.path, "bytes"), c.failure) << c.path;
  }
  // /dev/null is still a character device, so it was written directly and not swapped for a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"folder"});
  // The write to the folder created nothing inside it.
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

}  // namespace
}  // namespace vudero
