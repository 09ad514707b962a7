// SPDX-License-Identifier: Apache-2.0
#include "poll/stored_export.h"

#include <gtest/gtest.h>

#include <map>

#include "cli/export_command.h"
#include "memory_store.h"
#include "stored_fixture.h"

namespace vudero::poll {
namespace {

using testing::CutIntoEntries;
using testing::MakeSimDataFile;
using testing::MemoryStore;
using testing::ReadFileBytes;
using testing::ScratchDir;

// Each Output is one export selection. When both fields are empty it means the full text report.
struct Output {
  std::string csv;   // a table's kind, or empty for "out.txt"
  std::string json;  // a table's kind as JSON Lines
};

// What vudero-cli export writes for the data file, and what vudero-poll
// export writes for the same device from the store, byte for byte.
void ExpectSameOutputs(const testing::SimDataFile& file, int system, const std::filesystem::path& dir) {
  // The store holds the simulated device as the poller would: its archive is cut into entries
  // under the id "boiler".
  MemoryStore store;
  store.meters["boiler"] = CutIntoEntries(*file.images, system);
  const Output outputs[] = {{"", ""},       {"hourly", ""}, {"daily", ""}, {"monthly", ""},
                            {"events", ""}, {"", "hourly"}, {"", "events"}};
  for (const int unit : {0, 2}) {
    for (const Output& o : outputs) {
      // The unit number is appended to each path so the two unit passes never overwrite each
      // other's files.
      const std::string name = o.csv.empty() && o.json.empty() ? "txt" : o.csv + o.json;
      const auto cliOut = dir / ("cli-" + name + std::to_string(unit));
      const auto pollOut = dir / ("poll-" + name + std::to_string(unit));
      // The text report is written as out.txt inside a folder that must already exist. Table
      // exports write straight to the given path.
      const bool folder = o.csv.empty() && o.json.empty();
      if (folder) {
        std::filesystem::create_directories(cliOut);
        std::filesystem::create_directories(pollOut);
      }
      ExportOptions cli;
      cli.file = file.path;
      // The CLI needs system 1 for a heat meter, while the store keeps 0 as CutIntoEntries set it.
      cli.system = system == 0 ? 1 : system;
      cli.unit = unit;
      cli.outDir = cliOut.string();
      cli.csvTable = o.csv;
      cli.jsonTable = o.json;
      ASSERT_EQ(RunExport(cli), "") << name;

      StoredExportOptions poll;
      poll.meter = "boiler";
      poll.unit = unit;
      poll.archive = ArchiveExportRequest{pollOut.string(), o.csv, o.json};
      ASSERT_EQ(ExportStoredMeter(store, poll), "") << name;

      const auto cliFile = folder ? cliOut / "out.txt" : cliOut;
      const auto pollFile = folder ? pollOut / "out.txt" : pollOut;
      const std::string expected = ReadFileBytes(cliFile);
      // The size floor stops two nearly empty outputs from passing as equal.
      EXPECT_GT(expected.size(), 200u) << name;
      // A plain == keeps a large byte mismatch from being printed in full.
      EXPECT_TRUE(ReadFileBytes(pollFile) == expected) << name << " unit " << unit << " differs";
    }
  }
}

TEST(StoredExportTest, HeatMeterExportsAsItsDataFile) {
  const auto dir = ScratchDir("vudero-stored-export-");
  ExpectSameOutputs(MakeSimDataFile(sim::DeviceKind::Heat, dir, 11), 0, dir);
}

TEST(StoredExportTest, IndicatorSystemExportsAsItsFlashFile) {
  const auto dir = ScratchDir("vudero-stored-export-");
  ExpectSameOutputs(MakeSimDataFile(sim::DeviceKind::Indicator, dir, 4), 2, dir);
}

TEST(StoredExportTest, AMeterWithoutAUsableStoredStateIsAFailure) {
  const auto dir = ScratchDir("vudero-stored-export-");
  MemoryStore store;
  // This meter has no head at all, so its stored state cannot be rebuilt into images.
  store.meters["broken"].meter.system = 0;  // no configuration stored
  StoredExportOptions options;
  options.archive = ArchiveExportRequest{dir.string(), "", ""};
  options.meter = "absent";
  // An unknown id gives the same message as a meter that was never read.
  EXPECT_EQ(ExportStoredMeter(store, options), "meter absent has no successful read stored");
  options.meter = "broken";
  EXPECT_EQ(ExportStoredMeter(store, options), "meter broken: the stored state does not fit the device's memory");
  // Neither failure leaves an out.txt behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

}  // namespace
}  // namespace vudero::poll
