// SPDX-License-Identifier: Apache-2.0
// What the line does to replies: injected faults and the modem in front of
// the device.

#include <gtest/gtest.h>

#include <string>

#include "link/frames.h"
#include "sim/fault_injector.h"
#include "sim/line_session.h"
#include "sim/modem_line.h"
#include "sim_test_support.h"

namespace vudero::sim {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// A read reply from address 1, function 0x03, with four data bytes: 3 header bytes + 4 data bytes
// + 2 CRC bytes = 9 bytes.
const std::vector<std::uint8_t> kReply = [] {
  const std::uint8_t data[] = {1, 2, 3, 4};
  return BuildReadReply(1, 0x03, data, 4);
}();

// The reply with one thing done to it, for the faults that keep it around.
std::vector<std::uint8_t> Edited(std::vector<std::uint8_t> bytes, void (*edit)(std::vector<std::uint8_t>&)) {
  edit(bytes);
  return bytes;
}

struct FaultCase {
  const char* name;
  FaultKind kind;
  // The size the faulted wire must have, whether its CRC passes, and whether the carrier-lost flag
  // is raised.
  std::size_t size;
  bool validCrc;
  bool carrierLost;
  std::vector<std::uint8_t> wire = {};  // when given: exactly these bytes
};

class FaultOnWire : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultOnWire, ReplacesTheReply) {
  const FaultCase c = GetParam();
  // Every reply is hit with the second argument 1; FaultEvery shows 3 hitting each third reply.
  FaultInjector faults(c.kind, 1, 3);
  const std::vector<std::uint8_t> wire = faults.Apply(kReply);
  EXPECT_EQ(wire.size(), c.size);
  // The CRC check needs at least two bytes, so empty wires count as invalid.
  EXPECT_EQ(wire.size() >= 2 && HasValidCrc(wire.data(), wire.size()), c.validCrc);
  EXPECT_EQ(faults.TakeCarrierLost(), c.carrierLost);
  // Taking the flag clears it.
  EXPECT_FALSE(faults.TakeCarrierLost());
  if (c.kind == FaultKind::Short || c.kind == FaultKind::BadCrc) {
    // Short and BadCrc keep the first seven bytes, everything before the CRC. Short then drops one
    // CRC byte, giving 8.
    EXPECT_TRUE(std::equal(kReply.begin(), kReply.end() - 2, wire.begin()));
  }
  if (c.kind == FaultKind::NoCarrier) {
    // This text is 14 bytes, the size the NoCarrier case expects.
    EXPECT_EQ(Text(wire), "\r\nNO CARRIER\r\n");
  }
  if (c.kind == FaultKind::Garbage) {
    EXPECT_NE(wire, std::vector<std::uint8_t>(kReply.begin(), kReply.begin() + 7));
  }
  if (!c.wire.empty()) {
    EXPECT_EQ(wire, c.wire);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultOnWire,
    ::testing::Values(
        FaultCase{"None", FaultKind::None, 9, true, false}, FaultCase{"Silent", FaultKind::Silent, 0, false, false},
        FaultCase{"Short", FaultKind::Short, 8, false, false}, FaultCase{"BadCrc", FaultKind::BadCrc, 9, false, false},
        FaultCase{"NoCarrier", FaultKind::NoCarrier, 14, false, true},
        FaultCase{"Garbage", FaultKind::Garbage, kGarbageLength, false, false},
        FaultCase{"StrayBefore", FaultKind::StrayBefore, 10, false, false,
                  Edited(kReply, [](auto& b) { b.insert(b.begin(), 0x00); })},
        // Still a valid CRC by chance of the code: the CRC of the
        // bytes up to the CRC's low byte is its high byte.
        FaultCase{"StrayAfter", FaultKind::StrayAfter, 10, true, false,
                  Edited(kReply, [](auto& b) { b.push_back(0x00); })},
        FaultCase{"FlippedBit", FaultKind::FlippedBit, 9, false, false, Edited(kReply, [](auto& b) { b[4] ^= 0x01; })},
        // The classic frame: function 0x03 refused with code 3.
        FaultCase{"Exception", FaultKind::Exception, 5, true, false, {0x01, 0x83, 0x03, 0x01, 0x31}},
        // The next device's reply: its address, a CRC of its own.
        FaultCase{"OtherAddress", FaultKind::OtherAddress, 9, true, false,
                  Edited(kReply,
                         [](auto& b) {
                           // The reply now comes from address 2, and its CRC is recomputed over
                           // the first seven bytes into the last two.
                           b[0] = 2;
                           AppendCrc(b.data(), b.size() - 2);
                         })},
        FaultCase{"DroppedMidReply", FaultKind::DroppedMidReply, 4, false, false, {kReply.begin(), kReply.begin() + 4}},
        FaultCase{"SlowReply", FaultKind::SlowReply, 9, true, false, kReply}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaultEvery, HitsEveryKthReplyOnly) {
  FaultInjector faults(FaultKind::Silent, 3);
  std::string hits;
  // Hits land on the third and sixth of seven replies.
  for (int i = 0; i < 7; ++i) hits += faults.Apply(kReply).empty() ? 'x' : '.';
  EXPECT_EQ(hits, "..x..x.");
}

TEST(FaultTimes, ASingleGlitchHitsOneReplyOnly) {
  // Every second reply would include the fourth and sixth. Only the second is expected, so a
  // single hit is all this injector gives. A cut without the line-dropped flag would show as '?'.
  FaultInjector faults(FaultKind::DroppedMidReply, 2, 1, 1, 0);
  std::string hits;
  for (int i = 0; i < 6; ++i) {
    const bool cut = faults.Apply(kReply).size() < kReply.size();
    hits += cut ? (faults.TakeLineDropped() ? 'x' : '?') : '.';
  }
  EXPECT_EQ(hits, ".x....");
  EXPECT_FALSE(faults.TakeLineDropped());
}

TEST(FaultTimes, ASlowReplyWaitsTheGivenTime) {
  // The delay is handed over once, then reads as 0.
  FaultInjector faults(FaultKind::SlowReply, 1, 1, 0, 750);
  faults.Apply(kReply);
  EXPECT_EQ(faults.TakeDelayMs(), 750);
  EXPECT_EQ(faults.TakeDelayMs(), 0);
}

TEST(FaultKindNames, ParseAsOnTheCommandLine) {
  EXPECT_EQ(ParseFaultKind("bad-crc"), FaultKind::BadCrc);
  EXPECT_EQ(ParseFaultKind("no-carrier"), FaultKind::NoCarrier);
  EXPECT_EQ(ParseFaultKind("stray-before"), FaultKind::StrayBefore);
  EXPECT_EQ(ParseFaultKind("stray-after"), FaultKind::StrayAfter);
  EXPECT_EQ(ParseFaultKind("flipped-bit"), FaultKind::FlippedBit);
  EXPECT_EQ(ParseFaultKind("exception"), FaultKind::Exception);
  EXPECT_EQ(ParseFaultKind("other-address"), FaultKind::OtherAddress);
  EXPECT_EQ(ParseFaultKind("dropped"), FaultKind::DroppedMidReply);
  EXPECT_EQ(ParseFaultKind("slow"), FaultKind::SlowReply);
  // An unknown name gives no kind.
  EXPECT_EQ(ParseFaultKind("loud"), std::nullopt);
}

struct ModemStep {
  std::string in;
  std::string answer;
  std::string toDevice;
  bool connected;
  // Added to the step's simulated time before its bytes are fed.
  std::chrono::milliseconds pauseBefore = 0ms;
};

void RunSteps(ModemLine& modem, const std::vector<ModemStep>& steps) {
  // Time starts from now and moves only by each step's pause, so guard-pause handling does not
  // depend on how fast the test runs.
  auto now = ModemLine::Clock::now();
  for (const ModemStep& step : steps) {
    SCOPED_TRACE(step.in);
    now += step.pauseBefore;
    const auto in = Bytes(step.in);
    const ModemLine::Output out = modem.Feed(in.data(), in.size(), now);
    EXPECT_EQ(out.toLine, step.answer);
    EXPECT_EQ(Text(out.toDevice), step.toDevice);
    EXPECT_EQ(modem.Connected(), step.connected);
  }
}

TEST(Modem, DialsCarriesDataAndHangsUp) {
  // As the steps show: "+++" 10 ms after data is still data, and after a 1500 ms pause it escapes
  // to command mode with OK and drops the connection.
  ModemLine modem("CONNECT 9600", 1000ms);
  RunSteps(modem, {{"ATZH0E0&D2\r", "\r\nOK\r\n", "", false},
                   {"ATD5551234\r", "\r\nCONNECT 9600\r\n", "", true},
                   {"ATE0Q1\r\x01+++\x03", "", "ATE0Q1\r\x01+++\x03", true},  // data, even "+++"
                   {"+++", "", "+++", true, 10ms},                            // no guard pause: data
                   {"+++", "\r\nOK\r\n", "", false, 1500ms},
                   {"ATH\r", "\r\nOK\r\n", "", false}});
}

TEST(Modem, QuietLineGetsNoAnswer) {
  ModemLine modem("CONNECT 9600");
  // The first command line gets no answer at all. A later lowercase "at" is still answered OK.
  RunSteps(modem, {{"ATE0Q1\r", "", "", false}, {"at\r", "\r\nOK\r\n", "", false}});
}

struct DialCase {
  std::string reply;
  std::string answer;
  bool connected;
};

class ModemDial : public ::testing::TestWithParam<DialCase> {};

TEST_P(ModemDial, AnswersTheDialStringAsConfigured) {
  const DialCase c = GetParam();
  ModemLine modem(c.reply);
  RunSteps(modem, {{"ATD1\r", c.answer, "", c.connected}});
}

INSTANTIATE_TEST_SUITE_P(Replies, ModemDial,
                         ::testing::Values(DialCase{"CONNECT 2400", "\r\nCONNECT 2400\r\n", true},
                                           DialCase{"BUSY", "\r\nBUSY\r\n", false},
                                           DialCase{"NO DIALTONE", "\r\nNO DIALTONE\r\n", false},
                                           DialCase{"", "", false}));

TEST(LineSession, NoCarrierFaultDropsTheCallAndDisconnectHangsUp) {
  testing::DeviceUnderTest d;
  // Every second reply is turned into NO CARRIER.
  FaultInjector faults(FaultKind::NoCarrier, 2);
  ModemLine modem("CONNECT 9600", 0ms);
  LineSession session(*d.handler, faults, &modem);
  auto feed = [&](const std::vector<std::uint8_t>& bytes) { return session.OnBytes(bytes.data(), bytes.size()); };
  const auto request = [] {
    const auto r = BuildRegisterReadRequest(1, 0, 4);
    return std::vector<std::uint8_t>(r.begin(), r.end());
  }();

  // The dial yields one output, its CONNECT answer.
  ASSERT_EQ(feed(Bytes("ATD1\r")).size(), 1u);
  auto out = feed(request);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].isReply);
  // The first request passes untouched: a 9-byte read reply.
  EXPECT_EQ(out[0].bytes.size(), 9u);
  out = feed(request);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Text(out[0].bytes), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(modem.Connected());
  // After the carrier drop the modem is back in command mode, where a binary frame gets nothing.
  EXPECT_TRUE(feed(request).empty());  // no call: frames are no commands

  ASSERT_EQ(feed(Bytes("ATD1\r")).size(), 1u);
  session.OnDisconnect();  // the port was closed: DTR low ends the call
  EXPECT_FALSE(modem.Connected());
}

}  // namespace
}  // namespace vudero::sim
