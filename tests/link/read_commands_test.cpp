// SPDX-License-Identifier: Apache-2.0
// Read commands end to end: the test plays the device over a pseudo-terminal
// or loopback TCP and the worker runs with the fast timing profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "device_peer.h"
#include "link/crc16.h"
#include "link/frame_observer.h"
#include "link/frames.h"
#include "link/register_probe.h"
#include "link/trace_file.h"
#include "memory_device.h"
#include "version/program_version.h"
#include "worker_rig.h"

namespace vudero::testing {
namespace {

// The worker's opening string; on both the pseudo-terminal and the TCP line it is the first
// message the peer records, and it is counted once among the bytes sent when the bytes moved are
// checked.
const Bytes kOpening = AsBytes("ATE0Q1\r");

// The transport the test device is played on; the tests that loop over both values run the same
// checks on each.
enum class Line { PseudoTerminal, Tcp };

// Builds a peer that answers only frames: the script's text handler is left null, and the handler
// gets each request frame and returns the reply bytes, or none for silence.
std::unique_ptr<DevicePeer> MakePeer(Line line, std::function<Bytes(const Bytes&)> onFrame) {
  PeerScript script{std::move(onFrame), nullptr};
  return line == Line::Tcp ? DevicePeer::OnLoopbackTcp(std::move(script))
                           : DevicePeer::OnPseudoTerminal(std::move(script));
}

// Picks the matching rig call: the TCP run is given the peer's port number, the serial run its
// port path; the rig's return value is passed back unchanged.
bool RunOn(WorkerRig& rig, Line line, DevicePeer& peer, WorkerCommand command) {
  return line == Line::Tcp ? rig.RunTcp(command, peer.TcpPort()) : rig.RunSerial(command, peer.PortPath());
}

// Copies a built request array into Bytes so it can be compared with the frames the peer recorded.
template <std::size_t N>
Bytes AsVector(const std::array<std::uint8_t, N>& frame) {
  return Bytes(frame.begin(), frame.end());
}

// A status caption "VUDEro <version> | " + latency + " " + message was shown.
bool CaptionShown(const std::vector<std::string>& captions, const std::string& message) {
  // Matches a caption that starts with "VUDEro <version> | " and ends in a space and then the
  // message; the latency between them is not checked. The length test comes first because the
  // compare starts at size - message.size() - 1, which would wrap for a caption no longer than the
  // message.
  return std::any_of(captions.begin(), captions.end(), [&](const std::string& c) {
    return c.rfind(std::string("VUDEro ") + kProgramVersion + " | ", 0) == 0 && c.size() > message.size() &&
           c.compare(c.size() - message.size() - 1, std::string::npos, " " + message) == 0;
  });
}

// Each line gets its own device, peer and rig, so nothing carries over from the pseudo-terminal
// run to the TCP run.
TEST(ReadCommands, HeatMeterBlockOverEitherLine) {
  for (Line line : {Line::PseudoTerminal, Line::Tcp}) {
    SCOPED_TRACE(line == Line::Tcp ? "tcp" : "pseudo-terminal");
    MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 1));
    auto peer = MakePeer(line, [&](const Bytes& f) { return device.Answer(f); });
    WorkerRig rig("heat-block");
    ASSERT_TRUE(RunOn(rig, line, *peer, WorkerCommand::ReadCurrent));

    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
    EXPECT_EQ(rig.worker->GetMessage(), "");
    // The block lands at the start of the receive area, byte for byte as the device holds it.
    EXPECT_EQ(Bytes(rig.images.receiveArea.begin(), rig.images.receiveArea.begin() + kConfigSize), device.Memory());
    // Exactly two messages: the opening string and one request for the whole block, 1122 from
    // register 0 at address 1; no retry was needed.
    const std::vector<Bytes> expected{kOpening, AsVector(BuildRegisterReadRequest(1, 0, 1122))};
    EXPECT_EQ(peer->Messages(), expected);

    // The trace: "start", the sent bytes, the received ones, then a summary
    // per reply read; the CRC read's summary covers the whole reply.
    const std::string trace = rig.Trace();
    // Each sent byte is traced on its own line as direction, decimal, hex and character: 'A' is
    // 65, 0x41.
    EXPECT_EQ(trace.rfind("start out        65  41  A\n out        84  54  T\n", 0), 0u);
    // The same request is put to the device again only to have its reply, whose inverted sum the
    // trace's summary line must carry.
    const Bytes reply = device.Answer(AsVector(BuildRegisterReadRequest(1, 0, 1122)));
    char summary[40];
    // The reply is 1127 bytes: address, function and count (3), the 1122 data bytes and the 2-byte
    // CRC; the summary names that length twice, then the checksum.
    std::snprintf(summary, sizeof summary, "\n1127 1127 CSUM=%02X\n",
                  TraceFile::InvertedSum(reply.data(), reply.size()));
    EXPECT_NE(trace.find(summary), std::string::npos) << summary;
    // The reply is read in pieces: the address byte 01 alone with its own summary, whose inverted
    // sum is FE, then the function byte 03.
    EXPECT_NE(trace.find("\n i   1  01  \n1 1 CSUM=FE\n i   3  03  \n"), std::string::npos);
  }
}

// Each case fixes how the device answers per request number, and the expected result code, error
// count and number of frames the peer sees; 5 frames means every attempt was used.
TEST(ReadCommands, RepliesAreJudgedAndRetried) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 3));
  struct Case {
    const char* name;
    std::function<Bytes(const Bytes&, int request)> answer;
    std::int32_t result;
    std::string message;  // final message, or one seen in a caption when the retry succeeded
    std::int32_t errorCount;
    std::size_t requests;
  };
  const Case cases[] = {
      {"silent device", [](const Bytes&, int) { return Bytes{}; }, 1, "Не пришло ни одного байта", 5, 5},
      {"bad CRC every time",
       [&](const Bytes& f, int) {
         Bytes r = device.Answer(f);
         // Flipping the low bit of the last byte, the CRC's high byte, makes every reply fail its
         // check while its length stays right.
         r.back() ^= 0x01;
         return r;
       },
       2, "Не сошлась контрольная сумма", 5, 5},
      {"one byte short, then a good reply",
       [&](const Bytes& f, int request) {
         Bytes r = device.Answer(f);
         // Only the first reply loses its last byte, so 1126 of 1127 arrive, and the retry gets
         // the whole reply.
         if (request == 0) r.pop_back();
         return r;
       },
       0, "Пришло 1126 байт вместо 1127", 0, 2},
      {"silent twice, then a good reply",
       [&](const Bytes& f, int request) { return request < 2 ? Bytes{} : device.Answer(f); }, 0,
       "Не пришло ни одного байта", 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts the frames this case's peer received; the handler passes the count before it is
    // raised, so the first request is 0.
    int requests = 0;
    auto peer = MakePeer(Line::PseudoTerminal, [&](const Bytes& f) { return c.answer(f, requests++); });
    WorkerRig rig("judge");
    ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, peer->PortPath()));
    EXPECT_EQ(CodeOf(rig.worker->GetResult()), c.result);
    EXPECT_EQ(rig.worker->ErrorCount(), c.errorCount);
    // Frames() holds only the request frames, not the opening string, so it counts the attempts
    // made.
    EXPECT_EQ(peer->Frames().size(), c.requests);
    // A failed read keeps its last message; after a retry that succeeded, the failure's message is
    // looked for only among the captions shown.
    if (c.result != 0) {
      EXPECT_EQ(rig.worker->GetMessage(), c.message);
    }
    EXPECT_TRUE(CaptionShown(rig.Captions(), c.message));
    if (c.result == 0) {
      EXPECT_EQ(Bytes(rig.images.receiveArea.begin(), rig.images.receiveArea.begin() + kConfigSize), device.Memory());
    }
  }
}

// Every frame is answered with a modem's NO CARRIER text, which the worker takes as a lost link:
// with 3 attempts the read fails with error count 0, after 3 connections and 3 frames.
TEST(ReadCommands, NoCarrierReopensTheLinkWhileAttemptsRemain) {
  auto peer = MakePeer(Line::Tcp, [](const Bytes&) { return AsBytes("\r\nNO CARRIER\r\n"); });
  WorkerRig rig("no-carrier");
  rig.worker->SetAttemptCount(3);
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadCurrent, peer->TcpPort()));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::ReadFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "");  // left as it was
  EXPECT_EQ(rig.worker->ErrorCount(), 0);
  EXPECT_EQ(peer->Frames().size(), 3u);
  EXPECT_EQ(peer->Connections(), 3);  // the first connect and a reopen after each of the first two
}

// 2730 records are read 20 per request: 136 requests of 20 make 2720, and a 137th takes the last
// 10; frame 0 is the register block read before them.
TEST(ReadCommands, HeatMeterArchiveInPackedRecordReads) {
  constexpr std::size_t kRecords = 2730;
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 5), MemoryDevice::Records(kRecords, 9));
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return device.Answer(f); });
  WorkerRig rig("archive");
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadArchive, peer->TcpPort()));
  ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  // A heat meter archive read leaves indicator mode at 0.
  EXPECT_EQ(rig.worker->IndicatorModeLeft(), std::optional<std::uint8_t>(0));

  const auto& area = rig.images.receiveArea;
  const Bytes records = MemoryDevice::Records(kRecords, 9);
  // The records land at kHeatArchiveOffset in the receive area, after the register block.
  EXPECT_TRUE(std::equal(records.begin(), records.end(), area.begin() + kHeatArchiveOffset));
  EXPECT_TRUE(std::equal(area.begin(), area.begin() + kConfigSize, device.Memory().begin()));

  const auto frames = peer->Frames();
  ASSERT_EQ(frames.size(), 1u + 137u);
  for (std::size_t k = 0; k < 137; ++k) {
    // Request k starts at record 20·k; only the last one, k = 136, asks for 10.
    const auto count = static_cast<std::uint8_t>(k < 136 ? 20 : 10);
    EXPECT_EQ(frames[1 + k], AsVector(BuildRecordReadRequest(1, static_cast<std::uint32_t>(20 * k), count))) << k;
  }
}

// A record plan of command 3 reads only the spans it returns, batch by
// batch, seeing the register bytes and what each batch brought; a plan
// that never says "done" is asked a bounded number of times.
TEST(ReadCommands, HeatMeterArchiveFollowsItsRecordPlan) {
  // The block and the record set are kept, so the plan's view of the block and of the first batch
  // can be compared with them.
  const Bytes block = MemoryDevice::Pattern(kConfigSize, 5);
  const Bytes records = MemoryDevice::Records(2730, 9);
  MemoryDevice device(WorkerRig::kAddress, block, records);
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return device.Answer(f); });
  WorkerRig rig("record-plan");
  const LinkTarget target{TcpPeer{"127.0.0.1", peer->TcpPort()}, WorkerRig::kAddress};
  // Records are 96 bytes apart from kHeatArchiveOffset: record 100 starts 9600 bytes in.
  const auto recordAt = [&](std::size_t n) {
    return rig.images.receiveArea.begin() + static_cast<std::ptrdiff_t>(kHeatArchiveOffset + 96 * n);
  };

  int calls = 0;
  bool sawBlock = false, sawFirstBatch = false;
  CommandRecord record = rig.Record(WorkerCommand::ReadArchive, target);
  // The plan is called after the block read with the block, then after each batch with the area
  // read so far; spans are half-open, so {10, 12} asks for records 10 and 11, and an empty list
  // ends the read.
  record.recordPlan = [&](std::span<const std::uint8_t> head, std::span<const std::uint8_t> area) {
    ++calls;
    if (calls == 1) {
      sawBlock = std::equal(head.begin(), head.end(), block.begin(), block.end());
      // Two spans in one batch: each becomes its own request, records 10..11 and 2728..2729.
      return std::vector<RecordSpan>{{10, 12}, {2728, 2730}};
    }
    if (calls == 2) {
      // The second call sees the first batch's records in place, at the same 96-byte offsets as on
      // the device.
      sawFirstBatch = std::equal(records.begin() + 10 * 96, records.begin() + 12 * 96, area.begin() + 10 * 96);
      return std::vector<RecordSpan>{{100, 101}};
    }
    // The third call returns nothing, so the read ends after three calls and three record
    // requests.
    return std::vector<RecordSpan>{};
  };
  rig.worker->Start(std::move(record));
  ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
  ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(sawBlock);
  EXPECT_TRUE(sawFirstBatch);
  EXPECT_EQ(rig.worker->IndicatorModeLeft(), std::optional<std::uint8_t>(0));
  EXPECT_EQ(rig.images.progressValue.load(), 100);
  EXPECT_TRUE(std::equal(records.begin() + 100 * 96, records.begin() + 101 * 96, recordAt(100)));
  // Records 12 to 99 were never asked for and stay zero.
  EXPECT_TRUE(std::all_of(recordAt(12), recordAt(100), [](std::uint8_t b) { return b == 0; }));
  const auto frames = peer->Frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], AsVector(BuildRecordReadRequest(1, 10, 2)));
  EXPECT_EQ(frames[2], AsVector(BuildRecordReadRequest(1, 2728, 2)));
  // Each span becomes one record request of end − begin records.
  EXPECT_EQ(frames[3], AsVector(BuildRecordReadRequest(1, 100, 1)));

  // The same worker again, with a plan that always wants one more record.
  calls = 0;
  record = rig.Record(WorkerCommand::ReadArchive, target);
  // This plan never returns an empty list, so only the worker's bound on plan calls ends the read,
  // which still ends Ok.
  record.recordPlan = [&](std::span<const std::uint8_t>, std::span<const std::uint8_t>) {
    ++calls;
    return std::vector<RecordSpan>{{0, 1}};
  };
  const std::uint64_t bytesBefore = rig.worker->BytesMoved();
  rig.worker->Start(std::move(record));
  ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(calls, kRecordPlanCallsAtMost);
  // Every byte both ways is counted: the opening string and the requests
  // as sent, the replies with their data and a few bytes of framing each.
  const auto all = peer->Frames();
  // The 4 frames of the first run, then 1 block request and 64 record reads in this one.
  ASSERT_EQ(all.size(), 4u + 1u + 64u);
  // Only the opening string and the frames after index 4 belong to this run; the first run's bytes
  // are taken off through bytesBefore.
  std::uint64_t sent = kOpening.size();
  for (std::size_t i = 4; i < all.size(); ++i) sent += all[i].size();
  const std::uint64_t moved = rig.worker->BytesMoved() - bytesBefore;
  const std::uint64_t data = kConfigSize + 64 * 96;
  EXPECT_GT(moved, sent + data);
  // 65 replies (the block and 64 records) add their framing on top of the data; up to 16 bytes
  // each are allowed.
  EXPECT_LT(moved, sent + data + 65 * 16);
}

// The progress byte as each request goes out.
class ProgressAtRequests final : public FrameObserver {
 public:
  explicit ProgressAtRequests(const std::atomic<std::uint8_t>& progress) : progress_(progress) {}
  void OnFrame(ObservedFrame frame) override {
    if (frame.direction != FrameDirection::Sent) return;
    // The mutex keeps OnFrame's appends and Take's swap from running over the same vector at once.
    std::lock_guard lock(mutex_);
    samples_.push_back(progress_.load());
  }
  std::vector<int> Take() {
    std::lock_guard lock(mutex_);
    // Hands over the samples so far and leaves the list empty, so each case sees only the requests
    // of its own read.
    return std::exchange(samples_, {});
  }

 private:
  // Held by reference to the rig's atomic, so the observer must not outlive the rig.
  const std::atomic<std::uint8_t>& progress_;
  std::mutex mutex_;
  std::vector<int> samples_;
};

// The bar runs once from 0 to 100 over a whole read of several parts (the
// meter's block then its records; the indicator's block then spans that
// lie anywhere in its memory), in step with the requests, and a failed
// attempt takes nothing back. One read after the other on the same window.
TEST(ReadCommands, ProgressRunsOnceOverTheWholeRead) {
  const Bytes records = MemoryDevice::Records(2730, 4);
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kIndicatorHeadSize, 3), records);
  int requests = 0;
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) {
    Bytes reply = device.Answer(f);
    // Every 7th reply gets its last byte flipped, so its CRC fails and the read is retried; the
    // progress samples must still never go down.
    if (++requests % 7 == 0) reply.back() ^= 0xFF;  // a bad CRC now and then: the block is read again
    return reply;
  });
  WorkerRig rig("progress");
  ProgressAtRequests observer(rig.images.progressValue);
  rig.worker->SetFrameObserver(&observer);
  // The spans come unordered and one lies far out, at record 2000; in total they hold 80 + 40 + 1
  // = 121 records.
  rig.plan = [](std::span<const std::uint8_t>) { return std::vector<RecordSpan>{{100, 180}, {20, 60}, {2000, 2001}}; };
  struct Case {
    const char* name;
    WorkerCommand command;
    // 121 equals the plan's total, 400 lies above it; the cases that have no indicator records
    // pass 0.
    std::size_t recordsAtMost;  // the plan's bound before the indicator block is read
  };
  const Case cases[] = {
      {"heat meter archive", WorkerCommand::ReadArchive, 0},
      {"indicator archive, spans as bounded", WorkerCommand::ReadIndicatorArchive, 121},
      {"indicator archive, fewer records than the bound", WorkerCommand::ReadIndicatorArchive, 400},
      {"indicator block alone", WorkerCommand::ReadIndicator, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRecord record = rig.Record(
        c.command, LinkTarget{TcpPeer{"127.0.0.1", peer->TcpPort()}, 1},
        c.command == WorkerCommand::ReadArchive ? std::span<std::uint8_t>{} : rig.images.indicatorArchiveBuffer);
    // The same rig, window and observer serve every case, so each read must start again from 0.
    record.indicatorRecordsAtMost = c.recordsAtMost;
    rig.worker->Start(record);
    ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
    ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
    const std::vector<int> samples = observer.Take();
    ASSERT_GT(samples.size(), 10u);
    // A read starts at 0 and, being sorted, never drops back, not even across the retries after
    // bad CRCs.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end())) << ::testing::PrintToString(samples);
    EXPECT_EQ(rig.images.progressValue.load(), 100);
    // In step with the requests: never far ahead of the share already sent.
    for (std::size_t k = 0; k < samples.size(); ++k) {
      // Sample k may be at most 15 points ahead of its share of the requests: with 21 samples,
      // sample 10 may be 65 at most.
      EXPECT_LE(samples[k], 100.0 * static_cast<double>(k) / static_cast<double>(samples.size() - 1) + 15) << k;
    }
    // The last request goes out with the bar near the end, at 85 or more.
    EXPECT_GE(samples.back(), 85);
  }
}

// The cancel comes from the peer's handler while the 3rd record request is being answered; f[1] is
// the frame's function byte.
TEST(ReadCommands, CancelInTheMiddleOfALongRead) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 5), MemoryDevice::Records(2730, 2));
  WorkerRig rig("cancel");
  int recordRequests = 0;
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) {
    if (f[1] == kFunctionRecordRead && ++recordRequests == 3) rig.worker->CancelCommand();
    return device.Answer(f);
  });
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadArchive, peer->TcpPort()));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Cancelled);
  EXPECT_EQ(rig.worker->GetMessage(), "Отменено пользователем");
  // The block and 3 record requests went out; no 4th record request followed the cancel.
  EXPECT_EQ(peer->Frames().size(), 1u + 3u);
}

// Descriptors of the lines: sockets and pseudo-terminal slaves.
int OpenLineDescriptors() {
  namespace fs = std::filesystem;
  // Counts the process's own descriptors whose link target is a socket or a pseudo-terminal slave,
  // so both the worker's link and the peer's end are counted; an unreadable entry leaves an empty
  // target and counts as nothing.
  int n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    // The bool is added as 0 or 1.
    n += target.rfind("socket:", 0) == 0 || target.rfind("/dev/pts/", 0) == 0;
  }
  return n;
}

// Waits (up to 5 s) for the peer to see the link closed.
bool LineDescriptorsBackTo(int count) {
  // Polls every 10 ms, 500 times at most, and then checks once more.
  for (int i = 0; i < 500 && OpenLineDescriptors() != count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return OpenLineDescriptors() == count;
}

struct CancelPoint {
  Line line;
  int recordRequest;  // the record read (1..137) during which the user cancels
};

// Parameterised on the line and on which record request the cancel comes with.
class CancelAnywhere : public ::testing::TestWithParam<CancelPoint> {};

// Wherever in the heat meter archive (137 record reads) the cancel comes,
// the read ends there as cancelled and closes the link.
TEST_P(CancelAnywhere, EndsCancelledWithTheLinkClosed) {
  const CancelPoint c = GetParam();
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 5), MemoryDevice::Records(2730, 2));
  WorkerRig rig("cancel-anywhere");
  int recordRequests = 0;
  std::atomic<std::int64_t> cancelledAt{0};
  auto peer = MakePeer(c.line, [&](const Bytes& f) {
    // Only record requests are counted; the block request does not raise the count.
    if (f[1] == kFunctionRecordRead && ++recordRequests == c.recordRequest) {
      // Kept as steady_clock ticks in an atomic because the peer's handler sets it and the test
      // thread reads it after the run.
      cancelledAt = std::chrono::steady_clock::now().time_since_epoch().count();
      rig.worker->CancelCommand();
    }
    return device.Answer(f);
  });
  const int linesBefore = OpenLineDescriptors();
  ASSERT_TRUE(RunOn(rig, c.line, *peer, WorkerCommand::ReadArchive));
  const auto ended = std::chrono::steady_clock::now().time_since_epoch().count();
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Cancelled);
  EXPECT_EQ(rig.worker->GetMessage(), "Отменено пользователем");
  // The read stops at the current block, or at the next one when part of
  // the current reply had come before the cancel was seen.
  const std::size_t frames = peer->Frames().size();
  // At least the block and every record request up to the cancel's; at most one more.
  EXPECT_GE(frames, 1u + static_cast<std::size_t>(c.recordRequest));
  EXPECT_LE(frames, 2u + static_cast<std::size_t>(c.recordRequest));
  // The descriptor count must return to what it was before the run, so the link is closed on both
  // sides.
  EXPECT_TRUE(LineDescriptorsBackTo(linesBefore));
  // How long the cancel took, for the record (timing is a benchmark's job).
  ::testing::Test::RecordProperty("cancel_to_suspended_us",
                                  static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                       std::chrono::steady_clock::duration(ended - cancelledAt.load()))
                                                       .count()));
}

// Five points across the 137 record reads, the first, the last and three between, on each line;
// names read like TcpAtRecordRead34.
INSTANTIATE_TEST_SUITE_P(SpreadOverTheRead, CancelAnywhere,
                         ::testing::Values(CancelPoint{Line::Tcp, 1}, CancelPoint{Line::Tcp, 34},
                                           CancelPoint{Line::Tcp, 69}, CancelPoint{Line::Tcp, 103},
                                           CancelPoint{Line::Tcp, 137}, CancelPoint{Line::PseudoTerminal, 1},
                                           CancelPoint{Line::PseudoTerminal, 34}, CancelPoint{Line::PseudoTerminal, 69},
                                           CancelPoint{Line::PseudoTerminal, 103},
                                           CancelPoint{Line::PseudoTerminal, 137}),
                         [](const auto& info) {
                           return std::string(info.param.line == Line::Tcp ? "Tcp" : "Pty") + "AtRecordRead" +
                                  std::to_string(info.param.recordRequest);
                         });

TEST(ReadCommands, StartWhileRunningOnlyCancels) {
  // A silent peer and 1000 attempts keep the first read busy long enough for the second Start to
  // meet it running.
  auto peer = MakePeer(Line::Tcp, [](const Bytes&) { return Bytes{}; });
  WorkerRig rig("restart");
  rig.worker->SetAttemptCount(1000);
  const LinkTarget target{TcpPeer{"127.0.0.1", peer->TcpPort()}, 1};
  EXPECT_TRUE(rig.worker->Start(rig.Record(WorkerCommand::ReadCurrent, target)));
  EXPECT_FALSE(rig.worker->Suspended());
  CommandRecord write;
  write.command = WorkerCommand::WriteConfig;
  write.target = target;
  // A Start while a command runs is refused and cancels the running read; the write never begins.
  EXPECT_FALSE(rig.worker->Start(write));
  ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Cancelled);
  EXPECT_EQ(rig.worker->GetMessage(), "Отменено пользователем");
  // Only register reads (function 0x03) reached the peer, so nothing of the write went out.
  for (const Bytes& frame : peer->Frames()) EXPECT_EQ(frame[1], kFunctionRegisterRead);
}

// With one attempt, the silent case fails at once, and indicator mode must still be left at 1.
TEST(ReadCommands, IndicatorBlockSetsIndicatorModeEvenWhenTheReadFails) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kIndicatorHeadSize, 4));
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "answering");
    auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return silent ? Bytes{} : device.Answer(f); });
    WorkerRig rig("indicator");
    rig.worker->SetAttemptCount(1);
    ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadIndicator, peer->TcpPort()));
    EXPECT_EQ(rig.worker->IndicatorModeLeft(), std::optional<std::uint8_t>(1));
    EXPECT_EQ(rig.worker->GetResult(), silent ? ExchangeResult::ReadFailed : ExchangeResult::Ok);
    if (silent) continue;
    const auto frames = peer->Frames();
    // The register block takes 19 requests: they step by 1800, frame 1 starts at 1800 and the
    // last, frame 18, at 32400 with 368.
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_EQ(frames[1], AsVector(BuildRegisterReadRequest(1, 1800, 1800)));
    EXPECT_EQ(frames[18], AsVector(BuildRegisterReadRequest(1, 32400, 368)));
    EXPECT_TRUE(std::equal(rig.images.indicatorArchiveBuffer.begin(),
                           rig.images.indicatorArchiveBuffer.begin() + kIndicatorHeadSize, device.Memory().begin()));
  }
}

TEST(ReadCommands, IndicatorArchiveReadsThePlannedSpans) {
  const Bytes head = MemoryDevice::Pattern(kIndicatorHeadSize, 6);
  const Bytes records = MemoryDevice::Records(200, 8);
  MemoryDevice device(WorkerRig::kAddress, head, records);
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return device.Answer(f); });
  WorkerRig rig("indicator-archive");
  Bytes imageSeenByPlan;
  // Keeps a copy of the image the plan was given, to compare with the reversed head.
  rig.plan = [&](std::span<const std::uint8_t> image) {
    imageSeenByPlan.assign(image.begin(), image.end());
    return std::vector<RecordSpan>{{5, 30}, {150, 151}};
  };
  auto& buffer = rig.images.indicatorArchiveBuffer;
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadIndicatorArchive, peer->TcpPort(), buffer));
  ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(rig.worker->IndicatorModeLeft(), std::optional<std::uint8_t>(1));

  // The image is the first kIndicatorSize bytes of the head in reverse order; the plan sees it,
  // and it is also copied to the indicator image.
  Bytes reversed(head.begin(), head.begin() + kIndicatorSize);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(imageSeenByPlan, reversed);
  EXPECT_TRUE(std::equal(rig.images.indicatorImage.begin(), rig.images.indicatorImage.end(), reversed.begin()));
  const auto recordAt = [&](std::size_t n) {
    return buffer.begin() + static_cast<std::ptrdiff_t>(kIndicatorRecordsOffset + 96 * n);
  };
  // Spans land at kIndicatorRecordsOffset plus 96 bytes per record number in the indicator buffer.
  EXPECT_TRUE(std::equal(records.begin() + 5 * 96, records.begin() + 30 * 96, recordAt(5)));
  EXPECT_TRUE(std::equal(records.begin() + 150 * 96, records.begin() + 151 * 96, recordAt(150)));
  // Records 30 to 149 were not planned and stay zero.
  EXPECT_TRUE(std::all_of(recordAt(30), recordAt(150), [](std::uint8_t b) { return b == 0; }));
  const auto frames = peer->Frames();
  ASSERT_EQ(frames.size(), 19u + 3u);
  EXPECT_EQ(frames[19], AsVector(BuildRecordReadRequest(1, 5, 20)));
  // The span {5, 30} holds 25 records and is split into one request of 20 and one of 5; {150, 151}
  // is a single record.
  EXPECT_EQ(frames[20], AsVector(BuildRecordReadRequest(1, 25, 5)));
  EXPECT_EQ(frames[21], AsVector(BuildRecordReadRequest(1, 150, 1)));
}

TEST(ReadCommands, TheIndicatorImageCopyIsAsLongAsItsSpanAndWithinTheBytesRead) {
  const Bytes head = MemoryDevice::Pattern(kIndicatorHeadSize, 7);
  MemoryDevice device(WorkerRig::kAddress, head, MemoryDevice::Records(10, 1));
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return device.Answer(f); });
  struct Case {
    std::size_t imageSize;
    bool copied;
  };
  // Image sizes of 100 and of the whole head fit; one byte more than the head, and 0, are refused.
  for (const Case c :
       {Case{100, true}, Case{kIndicatorHeadSize, true}, Case{kIndicatorHeadSize + 1, false}, Case{0, false}}) {
    SCOPED_TRACE(c.imageSize);
    WorkerRig rig("indicator-copy");
    // Filled with 0xEE so a refused copy can be seen to have left it untouched.
    Bytes image(c.imageSize, 0xEE);
    std::size_t seenByPlan = 0;
    CommandRecord record =
        rig.Record(WorkerCommand::ReadIndicatorArchive, LinkTarget{TcpPeer{"127.0.0.1", peer->TcpPort()}, 1});
    record.indicatorImage = image;
    record.indicatorPlan = [&](std::span<const std::uint8_t> seen) {
      seenByPlan = seen.size();
      return std::vector<RecordSpan>{{0, 1}};
    };
    const std::size_t framesBefore = peer->Frames().size();
    ASSERT_TRUE(rig.worker->Start(std::move(record)));
    ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
    const std::size_t frames = peer->Frames().size() - framesBefore;
    if (c.copied) {
      EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
      Bytes reversed(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(c.imageSize));
      std::reverse(reversed.begin(), reversed.end());
      EXPECT_EQ(image, reversed);
      EXPECT_EQ(seenByPlan, c.imageSize);
      // The 19 register requests and one record request for the span {0, 1}.
      EXPECT_EQ(frames, 19u + 1u);
    } else {
      EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::ReadFailed);
      EXPECT_EQ(rig.worker->GetMessage(), "Запрошенный участок памяти не помещается в буфер");
      EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0xEE; }));
      // The refusal comes after the block was read and before the plan is called.
      EXPECT_EQ(frames, 19u);  // the register span only; the plan never ran
    }
  }
}

TEST(ReadCommands, ASpanPastTheBufferFailsBeforeAnythingIsSent) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kIndicatorHeadSize, 6));
  auto peer = MakePeer(Line::Tcp, [&](const Bytes& f) { return device.Answer(f); });
  WorkerRig rig("span-past-buffer");
  // Records from a corrupt ring pointer: far beyond the 9 MB buffer.
  rig.plan = [](std::span<const std::uint8_t>) { return std::vector<RecordSpan>{{100000, 100020}}; };
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadIndicatorArchive, peer->TcpPort()));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::ReadFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Запрошенный участок памяти не помещается в буфер");
  // Only the block's 19 register requests went out.
  EXPECT_EQ(peer->Frames().size(), 19u);  // the indicator block only

  // A destination too small for the block is refused the same way.
  std::vector<std::uint8_t> own(100);
  // A 100-byte destination cannot hold the heat meter block and is refused with the same message.
  ASSERT_TRUE(rig.RunTcp(WorkerCommand::ReadCurrent, peer->TcpPort(), own));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::ReadFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Запрошенный участок памяти не помещается в буфер");
}

// Three meters on one TCP line, each reply followed a moment later by a
// stray byte: the scan's purge before each address drains the socket too,
// so every meter is found.
TEST(RegisterProbe, AByteAfterEachReplyDoesNotHideTheNextMeter) {
  const Bytes data{0x12, 0x34, 0x56, 0x78};
  // Each reply echoes the request's address byte f[0], so any address answers; the script's
  // trailing 0x00 with its 20 is the stray byte that follows each reply.
  PeerScript script{[&](const Bytes& f) { return BuildReadReply(f[0], kFunctionRegisterRead, data.data(), 4); },
                    nullptr, Bytes{0x00}, 20};
  auto peer = DevicePeer::OnLoopbackTcp(std::move(script));
  RegisterProbe probe;
  // An empty string from Open is the expected result.
  ASSERT_EQ(probe.Open(TcpPeer{"127.0.0.1", peer->TcpPort()}), "");
  for (std::uint8_t address : {3, 4, 5}) {
    SCOPED_TRACE(int{address});
    // Four registers from 0, with a wait of 5000; each address must be answered with the same 4
    // data bytes, even though the previous reply's stray byte came after it.
    const ProbeReply reply = probe.ReadRegisters(address, 0, 4, 5000);
    EXPECT_EQ(reply.outcome, ProbeOutcome::Answered);
    EXPECT_EQ(reply.data, data);
    // The stray byte is on its way a moment after the reply; let it land.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace
}  // namespace vudero::testing
