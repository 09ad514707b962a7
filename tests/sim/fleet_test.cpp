// SPDX-License-Identifier: Apache-2.0
// A simulated fleet as the poller meets it: a port per meter or one shared
// line, read with plain request frames, and the files that describe it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link_rig.h"
#include "sim/block_layout.h"
#include "sim/byte_order.h"
#include "sim/fleet.h"

namespace vudero::sim {
namespace {

using Clock = std::chrono::steady_clock;

// A reply that never comes is waited for this long; a silent meter is
// given the same time to stay silent.
constexpr auto kReplyWait = std::chrono::seconds(10);
// A silent meter is held for 300 ms rather than 10 s. A reply slower than this would be counted as
// silence.
constexpr auto kSilenceWait = std::chrono::milliseconds(300);

// One open line to a meter: a TCP connection or the shared pty.
class Line {
 public:
  // Owns the descriptor and closes it on destruction. A failed connect or open passes −1, which
  // leaves `Ok()` false.
  explicit Line(int fd) : fd_(fd) {}
  ~Line() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Ok() const { return fd_ >= 0; }

  // Sends the request and collects up to `expected` reply bytes, or what
  // came before `wait` ran out.
  std::vector<std::uint8_t> Ask(std::span<const std::uint8_t> request, std::size_t expected,
                                Clock::duration wait = kReplyWait) {
    // A short write gives an empty reply, the same as a silent meter.
    if (::write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return {};
    std::vector<std::uint8_t> reply;
    const auto until = Clock::now() + wait;
    // Ends once `expected` bytes are in, when the deadline passes, or on end of file or a read
    // error. One read may bring more than `expected` bytes.
    while (reply.size() < expected && Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      // Polls in 20 ms slices, so the deadline is checked at least that often. A poll error is
      // simply retried until the deadline.
      if (::poll(&p, 1, 20) <= 0) continue;
      std::uint8_t buffer[4096];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      reply.insert(reply.end(), buffer, buffer + n);
    }
    return reply;
  }

 private:
  int fd_;
};

// Connects to a port on the loopback address only. Returns −1 if the connection is refused.
int ConnectTcp(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int OpenPty(const std::string& path) {
  // Raw mode stops the terminal from changing bytes such as CR or control characters in the binary
  // frames. The attribute calls' results are not checked.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  termios raw{};
  ::tcgetattr(fd, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(fd, TCSANOW, &raw);
  return fd;
}

// Where a row's meter keeps its serial number: its own block, or the slot
// of the indicator's system.
std::uint32_t SerialAddress(const FleetRow& row) {
  // System 0 reads the serial at `addr::SerialNumber` in the meter's own block. System 1 reads it
  // in the first slot at `kIndicatorSlotBase`. System 2 reads it one `kIndicatorSlotSize` further
  // on.
  const std::size_t slot = row.system > 0 ? kIndicatorSlotBase + kIndicatorSlotSize * (row.system - 1) : 0;
  return static_cast<std::uint32_t>(slot + addr::SerialNumber);
}

constexpr std::size_t kSerialBytes = 4;
// A sound serial reply is therefore 4 + 5 = 9 bytes.
constexpr std::size_t kReadReplyOverhead = 5;  // address, function, length, CRC

struct SerialReply {
  std::vector<std::uint8_t> bytes;
  // Needs both the exact length and a valid CRC. A faulty meter's reply of the right length still
  // fails here.
  bool Sound() const {
    return bytes.size() == kSerialBytes + kReadReplyOverhead && HasValidCrc(bytes.data(), bytes.size());
  }
  // The four serial bytes follow address, function and length, and are read big-endian.
  std::uint32_t Serial() const { return GetBe(bytes.data() + 3, kSerialBytes); }
};

SerialReply AskSerial(Line& line, const FleetRow& row, Clock::duration wait = kReplyWait) {
  const auto request = BuildRegisterReadRequest(row.address, SerialAddress(row), kSerialBytes);
  return {line.Ask(request, kSerialBytes + kReadReplyOverhead, wait)};
}

std::string ReadFile(const std::string& path) {
  // A missing file gives an empty string.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  // A trailing newline adds no empty last element.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TcpFleet, EveryPortServesItsOwnMeterAndTheUnhealthyMisbehave) {
  SimOptions base;
  // Port 0 lets the fleet choose its ports. Each row's `link` then holds its port as decimal text,
  // which is why `stoi` is used below.
  base.tcpPort = 0;
  base.seed = 11;
  base.clockStart = JoinCivil(2026, 3, 4, 5, 6, 7);
  // Rate 0 holds every meter's clock at `clockStart`, so the BCD bytes checked below are exact.
  base.clockRate = 0;
  // Six meters, of which the checks below expect exactly one silent and one faulty.
  Fleet fleet(base, FleetOptions{6, 1, 1, "", ""});
  std::string error;
  ASSERT_TRUE(fleet.Start(&error)) << error;

  const std::vector<FleetRow>& rows = fleet.Rows();
  ASSERT_GE(rows.size(), 7u);  // one indicator among six, with one or two systems
  std::set<std::string> ports;
  std::set<std::uint32_t> serials;
  std::map<MeterState, std::set<std::string>> byState;
  for (const FleetRow& row : rows) {
    ports.insert(row.link);
    serials.insert(row.serial);
    byState[row.state].insert(row.link);
  }
  // Six ports for seven or more rows: an indicator's system rows share the indicator's port.
  EXPECT_EQ(ports.size(), 6u);
  EXPECT_EQ(serials.size(), rows.size());
  // Counted by link, so an unhealthy indicator with two system rows still counts once.
  EXPECT_EQ(byState[MeterState::Silent].size(), 1u);
  EXPECT_EQ(byState[MeterState::Faulty].size(), 1u);

  for (const FleetRow& row : rows) {
    SCOPED_TRACE(FleetListText({row}));
    // Each row gets a fresh connection, closed at the end of its iteration.
    Line line(ConnectTcp(std::stoi(row.link)));
    ASSERT_TRUE(line.Ok());
    switch (row.state) {
      case MeterState::Ok: {
        const SerialReply reply = AskSerial(line, row);
        ASSERT_TRUE(reply.Sound());
        EXPECT_EQ(reply.Serial(), row.serial);
        break;
      }
      case MeterState::Silent:
        EXPECT_TRUE(AskSerial(line, row, kSilenceWait).bytes.empty());
        break;
      case MeterState::Faulty: {
        const SerialReply reply = AskSerial(line, row);
        // A faulty meter answers with a frame of the right length whose CRC fails.
        EXPECT_EQ(reply.bytes.size(), kSerialBytes + kReadReplyOverhead);
        EXPECT_FALSE(reply.Sound());
        break;
      }
    }
  }

  // Every meter of its own keeps the one frozen clock the fleet was given.
  for (const FleetRow& row : rows) {
    // Only healthy meters of their own, with system 0, are asked for the clock in their own block.
    if (row.state != MeterState::Ok || row.system != 0) continue;
    Line line(ConnectTcp(std::stoi(row.link)));
    // The read starts one byte before the year. The data then begins after the 3-byte header, so
    // the year sits at reply offset 4.
    const std::size_t length = kClockLast - kClockFirst + 2;  // from the even byte before the year
    const auto reply =
        line.Ask(BuildRegisterReadRequest(row.address, kClockFirst - 1, length), length + kReadReplyOverhead);
    ASSERT_EQ(reply.size(), length + kReadReplyOverhead);
    const std::uint8_t* clock = reply.data() + 4;  // year, month, day, weekday, hour, minute, second in BCD
    // 2026-03-04 05:06:07 in BCD, with a two-digit year. Weekday 3 is Wednesday, counting Monday
    // as 1.
    EXPECT_EQ(std::vector<std::uint8_t>(clock, clock + 7),
              (std::vector<std::uint8_t>{0x26, 0x03, 0x04, 0x03, 0x05, 0x06, 0x07}));
  }
}

TEST(SharedLineFleet, OnlyTheAddressedMeterAnswers) {
  SimOptions base;
  base.ptyPath = testing::UniqueTempPath("fleet-pty");
  base.seed = 4;
  // Five meters sit on one pseudo-terminal, with addresses 1 to 5.
  Fleet fleet(base, FleetOptions{5, 1, 1, "", ""});
  std::string error;
  ASSERT_TRUE(fleet.Start(&error)) << error;
  EXPECT_EQ(fleet.StartLine(), "fleet of 5 meters listening pty " + base.ptyPath);
  ASSERT_EQ(fleet.Rows().size(), 5u);

  Line line(OpenPty(base.ptyPath));
  ASSERT_TRUE(line.Ok());
  // Twice round, so that a silent or spoilt meter is seen not to upset
  // the requests to the others after it.
  for (int round = 0; round < 2; ++round) {
    for (const FleetRow& row : fleet.Rows()) {
      SCOPED_TRACE(FleetListText({row}));
      EXPECT_EQ(row.link, base.ptyPath);
      EXPECT_NE(row.kind, DeviceKind::Indicator);
      const SerialReply reply =
          AskSerial(line, row, row.state == MeterState::Silent ? Clock::duration(kSilenceWait) : kReplyWait);
      switch (row.state) {
        case MeterState::Ok:
          ASSERT_TRUE(reply.Sound());
          // The reply's first byte shows that the meter asked, and no other on the line, answered.
          EXPECT_EQ(reply.bytes[0], row.address);
          EXPECT_EQ(reply.Serial(), row.serial);
          break;
        case MeterState::Silent:
          EXPECT_TRUE(reply.bytes.empty());
          break;
        case MeterState::Faulty:
          EXPECT_EQ(reply.bytes.size(), kSerialBytes + kReadReplyOverhead);
          EXPECT_FALSE(reply.Sound());
          break;
      }
    }
  }
  // An address nobody on the line has.
  FleetRow nobody;
  // Address 6 is one past the five meters, so no one should answer.
  nobody.address = 6;
  EXPECT_TRUE(AskSerial(line, nobody, kSilenceWait).bytes.empty());
}

TEST(FleetFiles, ListAndConfigurationDescribeTheSameMeters) {
  const std::string list = testing::UniqueTempPath("fleet.list");
  const std::string config = testing::UniqueTempPath("fleet.toml");
  SimOptions base;
  base.tcpPort = 0;
  // No silent or faulty meters, so every listed state must be "ok". A list file and a
  // configuration file are asked for.
  Fleet fleet(base, FleetOptions{6, 0, 0, list, config});
  std::string error;
  ASSERT_TRUE(fleet.Start(&error)) << error;

  const std::vector<std::string> listed = Lines(ReadFile(list));
  // One header line, then one line per row in the same order as `Rows()`.
  ASSERT_EQ(listed.size(), fleet.Rows().size() + 1);
  EXPECT_EQ(listed[0], "# port\taddress\tkind\tserial\tsystem\tstate");
  std::set<std::string> kinds;
  for (std::size_t i = 1; i < listed.size(); ++i) {
    std::istringstream fields(listed[i]);
    std::string port, address, kind, serial, system, state, more;
    fields >> port >> address >> kind >> serial >> system >> state;
    // Exactly six whitespace-separated fields: reading a seventh must fail.
    EXPECT_FALSE(fields >> more) << listed[i];
    const FleetRow& row = fleet.Rows()[i - 1];
    EXPECT_EQ(port, row.link);
    EXPECT_EQ(serial, std::to_string(row.serial));
    EXPECT_EQ(system, std::to_string(row.system));
    EXPECT_EQ(state, "ok");
    kinds.insert(kind);
  }
  // With six meters, the expected kinds are heat, flow-e and indicator, and nothing else.
  EXPECT_EQ(kinds, (std::set<std::string>{"heat", "flow-e", "indicator"}));

  // The configuration, read loosely by lines: a table per listed row.
  const std::vector<std::string> lines = Lines(ReadFile(config));
  std::vector<std::string> tables, ids, links, systems;
  for (const std::string& line : lines) {
    // A line starting with `[` opens a table: one for the defaults, then one per row.
    // `rfind(prefix, 0) == 0` below tests for a prefix.
    if (!line.empty() && line[0] == '[') tables.push_back(line);
    if (line.rfind("id = ", 0) == 0) ids.push_back(line);
    if (line.rfind("tcp = ", 0) == 0) links.push_back(line);
    if (line.rfind("system = ", 0) == 0) systems.push_back(line);
  }
  ASSERT_EQ(tables.size(), fleet.Rows().size() + 1);
  EXPECT_EQ(tables[0], "[defaults]");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "every = \"1h\""), lines.end());
  ASSERT_EQ(ids.size(), fleet.Rows().size());
  ASSERT_EQ(links.size(), fleet.Rows().size());
  EXPECT_EQ(ids[0], "id = \"m001\"");
  // The first meter's TCP link is the loopback address with its port.
  EXPECT_EQ(links[0], "tcp = \"127.0.0.1:" + fleet.Rows()[0].link + "\"");
  std::size_t indicatorRows = 0;
  for (const FleetRow& row : fleet.Rows()) indicatorRows += row.system > 0;
  // A `system = ` line appears only for indicator rows, which are those with `system > 0`.
  EXPECT_EQ(systems.size(), indicatorRows);
  EXPECT_EQ(systems[0], "system = 1");
  // After Start, no file named the list path plus ".partial" remains.
  EXPECT_FALSE(std::ifstream(list + ".partial").good());
  std::remove(list.c_str());
  std::remove(config.c_str());
}

TEST(FleetFiles, SharedLineConfigurationNamesTheSerialLine) {
  const std::string config = testing::UniqueTempPath("fleet-line.toml");
  SimOptions base;
  base.ptyPath = testing::UniqueTempPath("fleet-line-pty");
  Fleet fleet(base, FleetOptions{2, 0, 0, "", config});
  std::string error;
  ASSERT_TRUE(fleet.Start(&error)) << error;
  const std::string text = ReadFile(config);
  // The second meter, at address 2, names the pty as its serial line at 9600 baud. The three keys
  // must stand on consecutive lines in that order. No TCP link appears anywhere.
  EXPECT_NE(text.find("serial = \"" + base.ptyPath + "\"\nbaud = 9600\naddress = 2\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("tcp = "), std::string::npos);
  std::remove(config.c_str());
}

TEST(Simulator, ClockStartsWhereItIsToldAndStandsStill) {
  SimOptions options;
  options.tcpPort = 0;
  options.clockStart = JoinCivil(2025, 12, 31, 23, 59, 58);
  // Rate 0 with a start two seconds before the new year: `Now()` must equal the start exactly.
  options.clockRate = 0;
  Simulator simulator(options);
  std::string error;
  ASSERT_TRUE(simulator.Start(&error)) << error;
  // WithDevice runs the lambda on the simulator's device and returns its result.
  const CivilSeconds now = simulator.WithDevice([](SimDevice& device) { return device.Clock().Now(); });
  EXPECT_EQ(now, *options.clockStart);
}

}  // namespace
}  // namespace vudero::sim
