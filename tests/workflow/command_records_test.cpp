// SPDX-License-Identifier: Apache-2.0
// What a start hands to the worker: the link target from the connection
// settings and the record's buffers from the images.

#include "workflow/command_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "archive/indicator_plan.h"
#include "workflow/link_targets.h"

namespace vudero {
namespace {

// The target's kind follows s.link, and netAddr is carried into netAddress unchanged. Only the
// baud and port texts go through parsing.
TEST(LinkTargets, FromTheConnectionSettings) {
  ConnectionSettings s;
  s.port = "/dev/ttyUSB0";
  // This baud text is not a number, so the RS target falls back to 9600. A numeric text such as
  // "38400" below is used as it stands.
  s.baudRate = "fast";
  s.phoneNumber = "84951234567";
  s.netAddr = 7;
  // The IP port text is not a number either, and the TCP target below gets port 10001.
  s.ipPort = "none";
  s.ipAddr = "10.1.1.1";

  s.link = LinkKind::RS;
  LinkTarget t = MakeLinkTarget(s);
  ASSERT_FALSE(t.IsTcp());
  EXPECT_EQ(std::get<SerialLine>(t.line).port, "/dev/ttyUSB0");
  EXPECT_EQ(std::get<SerialLine>(t.line).baud, 9600);
  EXPECT_FALSE(t.DialsModem());
  EXPECT_EQ(t.netAddress, 7);

  // A modem link is still a SerialLine, but it also carries the phone number, and DialsModem turns
  // true.
  s.link = LinkKind::Modem;
  s.baudRate = "38400";
  t = MakeLinkTarget(s);
  EXPECT_EQ(std::get<SerialLine>(t.line).phone, "84951234567");
  EXPECT_EQ(std::get<SerialLine>(t.line).baud, 38400);
  EXPECT_TRUE(t.DialsModem());

  s.link = LinkKind::TCP;
  t = MakeLinkTarget(s);
  ASSERT_TRUE(t.IsTcp());
  EXPECT_EQ(std::get<TcpPeer>(t.line).host, "10.1.1.1");
  EXPECT_EQ(std::get<TcpPeer>(t.line).port, 10001);
  EXPECT_EQ(t.netAddress, 7);

  // Auto-search never dials and never uses TCP.
  for (LinkKind link : {LinkKind::TCP, LinkKind::Modem}) {
    // s.link is left at TCP and then Modem, which shows that MakeAutoSearchTarget ignores the
    // kind. Port and address still come from the settings.
    s.link = link;
    t = MakeAutoSearchTarget(s);
    ASSERT_FALSE(t.IsTcp());
    EXPECT_FALSE(t.DialsModem());
    EXPECT_EQ(std::get<SerialLine>(t.line).port, "/dev/ttyUSB0");
    EXPECT_EQ(t.netAddress, 7);
  }
}

TEST(CommandRecords, EachCommandGetsItsBuffers) {
  // The receive area reaches index 0x40FFF, as the copy test below reads it, so the images are
  // built on the heap rather than on the stack.
  auto images = std::make_unique<DeviceImages>();
  // This is a TCP target with net address 3. Every record built from it must carry the 3 through,
  // and the read loop checks that.
  const LinkTarget target{TcpPeer{"h", 1}, 3};

  // Each read names its area and, in device order, the spans it fetches:
  // register bytes [0, registerBytes), record positions from recordsAt.
  struct ReadCase {
    WorkerCommand command;
    std::span<std::uint8_t> destination;
    std::size_t registerBytes, recordsAt, recordBytes;
    std::span<std::uint8_t> indicatorImage;
    bool planned;
  };
  // Worked example for ReadArchive: it fetches register bytes [0, 1122), then 0x40000 record bytes
  // from device position 0x1000. Only ReadIndicatorArchive gets an indicator image and a plan.
  const ReadCase reads[] = {
      {WorkerCommand::ReadCurrent, images->receiveArea, 1122, 0, 0, {}, false},
      {WorkerCommand::ReadArchive, images->receiveArea, 1122, 0x1000, 0x40000, {}, false},
      {WorkerCommand::ReadIndicator, images->indicatorArchiveBuffer, 0x8000, 0, 0, {}, false},
      {WorkerCommand::ReadIndicatorArchive, images->indicatorArchiveBuffer, 0x8000, 0x10000, 0, images->indicatorImage,
       true},
  };
  for (const ReadCase& c : reads) {
    SCOPED_TRACE(CodeOf(c.command));
    // Every read leaves image empty and points progress at the one shared progressValue, so the
    // caller watches a single counter whatever the command.
    const CommandRecord read = MakeCommandRecord(c.command, target, *images);
    EXPECT_EQ(read.command, c.command);
    EXPECT_EQ(read.destination.data(), c.destination.data());
    EXPECT_EQ(read.destination.size(), c.destination.size());
    EXPECT_EQ(read.registerBytes, c.registerBytes);
    EXPECT_EQ(read.recordsAt, c.recordsAt);
    EXPECT_EQ(read.recordBytes, c.recordBytes);
    EXPECT_EQ(read.indicatorImage.data(), c.indicatorImage.data());
    EXPECT_EQ(read.indicatorImage.size(), c.indicatorImage.size());
    EXPECT_EQ(static_cast<bool>(read.indicatorPlan), c.planned);
    EXPECT_TRUE(read.image.empty());
    EXPECT_EQ(read.progress, &images->progressValue);
    EXPECT_EQ(read.target.netAddress, 3);
  }

  // The serial number field: device addresses 630..633, image offset 488.
  const CommandRecord serial = MakeCommandRecord(WorkerCommand::WriteSerial, target, *images);
  EXPECT_EQ(serial.image.data(), images->configImage.data());
  EXPECT_EQ(serial.fieldOffset, 488u);
  EXPECT_EQ(serial.fieldSize, 4u);

  // WriteConfig chooses by indicatorMode. Mode 1 gives the indicator image and base at
  // kIndicatorSize, and mode 0 gives the config pair at kConfigSize. The image and its base always
  // come from the same pair.
  for (std::uint8_t mode : {0, 1}) {
    images->indicatorMode = mode;
    const CommandRecord write = MakeCommandRecord(WorkerCommand::WriteConfig, target, *images);
    EXPECT_EQ(write.image.data(), mode ? images->indicatorImage.data() : images->configImage.data());
    EXPECT_EQ(write.base.data(), mode ? images->indicatorBase.data() : images->configBase.data());
    EXPECT_EQ(write.image.size(), mode ? kIndicatorSize : kConfigSize);
  }
}

TEST(CommandRecords, IndicatorArchivePlansWithTheSpanOfItsStart) {
  auto images = std::make_unique<DeviceImages>();
  // These non-default spans make the plan depend on the settings, so the comparison at the end can
  // tell the saved copy from the live settings.
  images->archiveSpan.records = {48, 10, 5, 10};
  images->archiveSpan.systemOn = {1, 1, 0, 0, 0, 0};
  const ArchiveSpanSettings atStart = images->archiveSpan;
  const CommandRecord record =
      MakeCommandRecord(WorkerCommand::ReadIndicatorArchive, LinkTarget{TcpPeer{"h", 1}, 65}, *images);
  images->archiveSpan = ArchiveSpanSettings{};  // a later change must not reach the running read

  EXPECT_EQ(record.indicatorImage.data(), images->indicatorImage.data());
  EXPECT_EQ(record.indicatorImage.size(), kIndicatorSize);
  ASSERT_TRUE(record.indicatorPlan);
  // Each byte gets i*7, wrapped modulo 256, so the ring pointers the plan reads are not all zero.
  for (std::size_t i = 0; i < kIndicatorSize; ++i) images->indicatorImage[i] = static_cast<std::uint8_t>(i * 7);
  const auto planned = record.indicatorPlan(images->indicatorImage);
  // The plan must equal one made from the settings as they were when the record was built, not as
  // they are now.
  EXPECT_EQ(planned, PlanIndicatorArchive(images->indicatorImage.data(), atStart));
  // With the settings reset to their defaults the plan comes out different, which proves the
  // record kept its own copy.
  EXPECT_NE(planned, PlanIndicatorArchive(images->indicatorImage.data(), images->archiveSpan));
}

// The indicator archive's progress runs against the records its plan can
// come to before the plan is made: no plan may read more, whatever the ring
// pointers say, and empty rings (the most a plan reads) reach it.
TEST(CommandRecords, IndicatorArchiveBoundsItsPlanBeforeTheBlockIsRead) {
  auto images = std::make_unique<DeviceImages>();
  // This helper runs the record's plan on the current indicator image and adds up last - first
  // over the spans it returns.
  const auto plannedRecords = [&](const CommandRecord& record) {
    std::size_t records = 0;
    for (const RecordSpan& span : record.indicatorPlan(images->indicatorImage))
      records += static_cast<std::size_t>(span.last - span.first);
    return records;
  };
  struct Spans {
    std::array<std::int32_t, 4> records;
    std::array<std::int32_t, 6> systemOn;
  };
  // The rows cover one system on, a mix, counts too large for any ring, and zero requested records
  // with every system on.
  const Spans settings[] = {
      {{24, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
      {{48, 10, 5, 10}, {1, 1, 0, 0, 0, 1}},
      {{1'000'000, 1'000'000, 1'000'000, 1'000'000}, {1, 1, 1, 1, 1, 1}},  // more than any ring holds
      {{0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},
  };
  for (const Spans& spans : settings) {
    images->archiveSpan.records = spans.records;
    images->archiveSpan.systemOn = spans.systemOn;
    // The record is built once for each settings row, before the image is filled, so its bound is
    // fixed before the block is read.
    const CommandRecord record =
        MakeCommandRecord(WorkerCommand::ReadIndicatorArchive, LinkTarget{TcpPeer{"h", 1}, 65}, *images);
    // Step 0 leaves every byte zero, which gives the empty rings. Steps 7 and 1 give varied
    // pointers, and step 255 is overwritten with 0xFF on the next line.
    for (unsigned step : {0u, 7u, 1u, 255u}) {
      SCOPED_TRACE(step);
      for (std::size_t i = 0; i < kIndicatorSize; ++i) images->indicatorImage[i] = static_cast<std::uint8_t>(i * step);
      if (step == 255) std::fill(images->indicatorImage.begin(), images->indicatorImage.end(), 0xFF);
      if (step == 0) {
        // Empty rings must reach the bound exactly, so indicatorRecordsAtMost is the exact maximum
        // a plan can reach, not just some upper limit.
        EXPECT_EQ(plannedRecords(record), record.indicatorRecordsAtMost);
      } else {
        EXPECT_LE(plannedRecords(record), record.indicatorRecordsAtMost);
      }
    }
  }
}

}  // namespace
}  // namespace vudero
