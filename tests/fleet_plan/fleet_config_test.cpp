// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/fleet_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vudero::fleet {
namespace {

using ::testing::HasSubstr;

// One config text that must be refused. `line` is the 1-based line the error has to name, and
// `fragment` is a piece its message has to contain. The "toml syntax" entry leaves `fragment`
// empty, so only its line is checked there, because HasSubstr("") matches any message.
struct Malformed {
  const char* name;
  const char* text;
  int line;
  const char* fragment;
};

// Each text is refused as a whole, with the line of what is wrong.
const Malformed kMalformed[] = {
    {"toml syntax", "[[meter]]\nid = \"a\"\naddress = = 1\n", 3, ""},
    {"unknown top-level key", "[defaults]\nattempts = 3\n\npoll_every = \"1h\"\n", 4, "unknown key \"poll_every\""},
    {"typo in defaults", "[defaults]\nattemps = 3\n", 2, "unknown key \"attemps\" in [defaults]"},
    {"typo in meter", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\nadress = 1\n", 4, "unknown key \"adress\" in [[meter]]"},
    {"link key in defaults", "[defaults]\nbaud = 9600\n", 2, "unknown key \"baud\" in [defaults]"},
    {"defaults not a table", "defaults = 3\n", 1, "[defaults]"},
    {"meter not a list", "[meter]\nid = \"a\"\n", 1, "[[meter]]"},
    {"attempts as text", "[defaults]\nattempts = \"3\"\n", 2,
     "\"attempts\" wants a whole number from 1 to 100, not a text"},
    {"attempts zero", "[defaults]\nattempts = 0\n", 2, "from 1 to 100, not 0"},
    {"attempts above", "[defaults]\nattempts = 101\n", 2, "not 101"},
    {"pause too short", "[defaults]\npause_ms = 10\n", 2, "\"pause_ms\" wants a whole number from 50 to 10000"},
    {"pause fractional", "[defaults]\npause_ms = 100.0\n", 2, "not a fractional number"},
    {"duration without unit", "[defaults]\nevery = \"90\"\n", 2, "\"every\" wants a duration"},
    {"duration fractional", "[defaults]\nevery = \"1.5h\"\n", 2, "not \"1.5h\""},
    {"duration zero", "[defaults]\nbackoff = \"0m\"\n", 2, "\"backoff\" wants a duration"},
    {"duration negative", "[defaults]\nevery = \"-5m\"\n", 2, "\"every\" wants a duration"},
    {"duration signed", "[defaults]\nevery = \"+5m\"\n", 2, "\"every\" wants a duration"},
    {"duration unknown unit", "[defaults]\nevery = \"1w\"\n", 2, "\"every\" wants a duration"},
    {"duration with blank", "[defaults]\nevery = \"1 h\"\n", 2, "\"every\" wants a duration"},
    {"duration huge", "[defaults]\nbackoff_max = \"9999999999999999d\"\n", 2, "at most 3650d"},
    {"duration as number", "[defaults]\nevery = 3600\n", 2, "not a whole number"},
    {"archive unknown", "[defaults]\narchives = [\"hourly\",\n  \"weekly\"]\n", 3, "not \"weekly\""},
    {"archive twice", "[defaults]\narchives = [\"daily\", \"daily\"]\n", 2, "names \"daily\" twice"},
    {"archives as text", "[defaults]\narchives = \"hourly\"\n", 2, "\"archives\" wants a list of names, not a text"},
    {"backoff above its ceiling", "[defaults]\nbackoff = \"2d\"\n", 2, "\"backoff_max\" is shorter than \"backoff\""},
    {"meter backoff above the default ceiling", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 1\nbackoff = \"2d\"\n",
     5, "\"backoff_max\" is shorter"},
    {"missing id", "[[meter]]\ntcp = \"h:1\"\naddress = 1\n", 1, "needs \"id\""},
    {"empty id", "[[meter]]\nid = \"\"\ntcp = \"h:1\"\naddress = 1\n", 2, "\"id\" is empty"},
    {"id with a line break", "[[meter]]\nid = \"a\\nb\"\ntcp = \"h:1\"\naddress = 1\n", 2, "control character"},
    {"id as number", "[[meter]]\nid = 7\ntcp = \"h:1\"\naddress = 1\n", 2, "\"id\" wants a text, not a whole number"},
    {"no link", "[[meter]]\nid = \"a\"\naddress = 1\n", 1, "needs one link"},
    {"two links", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 1\nserial = \"/dev/ttyS0\"\n", 5,
     "exclude each other"},
    {"tcp without port", "[[meter]]\nid = \"a\"\ntcp = \"10.0.0.7\"\naddress = 1\n", 3, "wants HOST:PORT"},
    {"tcp without host", "[[meter]]\nid = \"a\"\ntcp = \":10001\"\naddress = 1\n", 3, "wants HOST:PORT"},
    {"tcp port zero", "[[meter]]\nid = \"a\"\ntcp = \"h:0\"\naddress = 1\n", 3, "from 1 to 65535, not \"0\""},
    {"tcp port above", "[[meter]]\nid = \"a\"\ntcp = \"h:65536\"\naddress = 1\n", 3, "not \"65536\""},
    {"tcp port negative", "[[meter]]\nid = \"a\"\ntcp = \"h:-1\"\naddress = 1\n", 3, "not \"-1\""},
    {"tcp port empty", "[[meter]]\nid = \"a\"\ntcp = \"h:\"\naddress = 1\n", 3, "not \"\""},
    {"tcp port with text", "[[meter]]\nid = \"a\"\ntcp = \"h:10001x\"\naddress = 1\n", 3, "not \"10001x\""},
    {"baud with tcp", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\nbaud = 9600\naddress = 1\n", 4, "\"baud\" belongs to"},
    {"baud not offered", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nbaud = 600\naddress = 1\n", 4,
     "one of 300, 1200, 9600, 38400, 115200, not 600"},
    {"baud as text", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nbaud = \"9600\"\naddress = 1\n", 4, "one of 300"},
    {"phone on serial", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nphone = \"123\"\naddress = 1\n", 4,
     "\"phone\" belongs to \"modem\""},
    {"phone on tcp", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\nphone = \"123\"\naddress = 1\n", 4, "belongs to \"modem\""},
    {"modem without phone", "[[meter]]\nid = \"a\"\nmodem = \"/dev/ttyACM0\"\naddress = 1\n", 1, "needs \"phone\""},
    {"phone injecting a command", "[[meter]]\nid = \"a\"\nmodem = \"/dev/ttyACM0\"\nphone = \"123;H\"\naddress = 1\n",
     4, "\"phone\" takes digits"},
    {"phone with a return", "[[meter]]\nid = \"a\"\nmodem = \"/dev/ttyACM0\"\nphone = \"123\\rATZ\"\naddress = 1\n", 4,
     "control character"},
    {"serial path empty", "[[meter]]\nid = \"a\"\nserial = \"\"\naddress = 1\n", 3, "\"serial\" is empty"},
    {"missing address", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\n", 1, "needs \"address\""},
    {"address above", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 256\n", 4, "from 0 to 255, not 256"},
    {"address negative", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = -1\n", 4, "not -1"},
    {"indicator without system", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 70\n", 4,
     "address 70 is an indicator's"},
    {"system on a meter of its own", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 64\nsystem = 2\n", 5,
     "\"system\" belongs to a meter on an indicator"},
    {"system above", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 70\nsystem = 7\n", 5, "from 1 to 6, not 7"},
    {"system zero", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 70\nsystem = 0\n", 5, "from 1 to 6, not 0"},
    {"meter as a value", "meter = [1]\n", 1, "[[meter]]"},
    {"duplicate id",
     "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 1\n\n[[meter]]\nid = \"a\"\ntcp = \"h:2\"\naddress = 1\n", 6,
     "id \"a\" is taken by the meter at line 1"},
    {"one address twice on a gateway",
     "[[meter]]\nid = \"a\"\ntcp = \"gw:4001\"\naddress = 3\n[[meter]]\nid = \"b\"\ntcp = \"gw:4001\"\naddress = 3\n",
     5, "address 3 on tcp:gw:4001 is taken by meter \"a\" (line 1)"},
    {"one address twice on a serial line",
     "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\naddress = 3\n[[meter]]\nid = \"b\"\nserial = \"/dev/ttyS0\"\n"
     "baud = 1200\naddress = 3\n",
     5, "address 3 on serial:/dev/ttyS0 is taken"},
    {"one indicator system twice",
     "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 70\nsystem = 2\n[[meter]]\nid = \"b\"\ntcp = \"h:1\"\naddress = "
     "70\n"
     "system = 2\n",
     6, "address 70 system 2 on tcp:h:1 is taken"},
    {"one address twice behind one phone",
     "[[meter]]\nid = \"a\"\nmodem = \"/dev/ttyACM0\"\nphone = \"1\"\naddress = 3\n[[meter]]\nid = \"b\"\n"
     "modem = \"/dev/ttyACM0\"\nphone = \"1\"\naddress = 3\n",
     6, "on modem:/dev/ttyACM0:1 is taken"},
    {"one device as serial line and modem",
     "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyUSB0\"\naddress = 3\n[[meter]]\nid = \"b\"\nmodem = \"/dev/ttyUSB0\"\n"
     "phone = \"1\"\naddress = 3\n",
     5, "\"/dev/ttyUSB0\" cannot be both a serial line and a modem (meter \"a\", line 1)"},
    {"site on a TCP meter", "[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 1\nsite = \"north\"\n", 5,
     "a TCP meter is reached from every site"},
    {"site empty", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nsite = \"\"\naddress = 1\n", 4,
     "\"site\" is empty"},
    {"site with a blank", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nsite = \"north 2\"\naddress = 1\n", 4,
     "not \"north 2\""},
    {"site with a line key's @",
     "[[meter]]\nid = \"a\"\nmodem = \"/dev/ttyACM0\"\nphone = \"1\"\nsite = \"a@b\"\naddress = 1\n", 5,
     "\"site\" wants 1 to 64"},
    {"site too long",
     "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nsite = "
     "\"s12345678901234567890123456789012345678901234567890123456789012345\"\n"
     "address = 1\n",
     4, "\"site\" wants 1 to 64"},
    {"site as number", "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nsite = 7\naddress = 1\n", 4,
     "\"site\" wants a text"},
    {"one address twice on one site's line",
     "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyS0\"\nsite = \"n\"\naddress = 3\n[[meter]]\nid = \"b\"\n"
     "serial = \"/dev/ttyS0\"\nsite = \"n\"\naddress = 3\n",
     6, "address 3 on serial:/dev/ttyS0@n is taken by meter \"a\""},
    {"one device of one site as serial line and modem",
     "[[meter]]\nid = \"a\"\nserial = \"/dev/ttyUSB0\"\nsite = \"n\"\naddress = 3\n[[meter]]\nid = \"b\"\n"
     "modem = \"/dev/ttyUSB0\"\nsite = \"n\"\nphone = \"1\"\naddress = 3\n",
     6, "\"/dev/ttyUSB0@n\" cannot be both"},
};

// gtest finds this overload through argument-dependent lookup, since it sits in the same namespace
// as Malformed. A failing case then prints its name instead of a byte dump of the struct.
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

// A value-parameterized fixture: INSTANTIATE_TEST_SUITE_P below turns each entry of kMalformed
// into a test of its own.
class MalformedConfig : public ::testing::TestWithParam<Malformed> {};

// The parse gets "fleet.toml" as the file name, so the error text can be checked against a fixed
// prefix without writing a file.
TEST_P(MalformedConfig, IsRefusedWithItsLine) {
  const Malformed& c = GetParam();
  const auto parsed = ParseFleetConfig(c.text, "fleet.toml");
  // ASSERT ends the case here, so the std::get below never meets a FleetConfig and never throws
  // bad_variant_access.
  ASSERT_TRUE(std::holds_alternative<ConfigError>(parsed)) << c.text;
  const auto& error = std::get<ConfigError>(parsed);
  // On a wrong line the full text, file and line included, is printed to show what was actually
  // refused.
  EXPECT_EQ(error.line, c.line) << error.Text();
  EXPECT_THAT(error.what, HasSubstr(c.fragment));
  // Checked apart from the fragment, because an empty fragment would let an empty message pass the
  // HasSubstr check above.
  EXPECT_FALSE(error.what.empty());
  // rfind(prefix, 0) returns 0 only when Text() starts with the prefix. For the "toml syntax"
  // entry the prefix is "fleet.toml:3: ", so Text() has to join file name, line and message in
  // that order.
  EXPECT_EQ(error.Text().rfind("fleet.toml:" + std::to_string(c.line) + ": ", 0), 0u) << error.Text();
}

// gtest accepts only letters, digits and underscores in test names and refuses duplicates. The
// generator turns "typo in defaults" into "typo_in_defaults", so entry names must stay distinct
// after this mapping.
INSTANTIATE_TEST_SUITE_P(Table, MalformedConfig, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                           std::string name = info.param.name;
                           // The cast keeps a negative char, such as a byte of UTF-8, out of
                           // isalnum, where it would be undefined behaviour.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A valid fleet. The meters after [defaults] override some keys and inherit the rest. "far-site"
// and "far-site-2" share one modem and address 1 but dial different numbers. "plant-s2" and
// "plant-s3" share a gateway and indicator address 70 with different systems. The malformed table
// refuses the same address on the same number or system, so these pairs show where the address
// check draws its line. The line numbers asserted below depend on this text's exact layout.
const char* const kFleet = R"([defaults]
attempts = 4
pause_ms = 200
every = "30m"
archives = ["hourly", "daily"]
backoff = "1m"
backoff_max = "2h"

[[meter]]
id = "boiler-3"
tcp = "10.0.0.7:10001"
address = 1

[[meter]]
id = "school"
serial = "/dev/ttyUSB0"
baud = 38400
address = 0
every = "15m"
archives = []

[[meter]]
id = "far-site"
modem = "/dev/ttyACM0"
phone = "+7 495 555-12-34,,W1"
address = 1
attempts = 9
backoff_max = "1d"

[[meter]]
id = "far-site-2"
modem = "/dev/ttyACM0"
phone = "5551234"
baud = 1200
address = 1

[[meter]]
id = "plant-s2"
tcp = "10.0.0.7:10001"
address = 70
system = 2
archives = ["events"]

[[meter]]
id = "plant-s3"
tcp = "10.0.0.7:10001"
address = 70
system = 3

[[meter]]
id = "other-gateway"
tcp = "10.0.0.8:10001"
address = 1
)";

// Every meter's settings arrive merged: each key comes from the meter if given there, and
// otherwise from [defaults].
TEST(FleetConfig, ParsesMetersWithDefaultsOverriddenPerMeter) {
  const auto parsed = ParseFleetConfig(kFleet, "fleet.toml");
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(parsed)) << std::get<ConfigError>(parsed).Text();
  const FleetConfig& config = std::get<FleetConfig>(parsed);

  const MeterSettings& d = config.defaults;
  EXPECT_EQ(d.attempts, 4);
  EXPECT_EQ(d.pauseMs, 200);
  EXPECT_EQ(d.every, std::chrono::minutes(30));
  // Archive names map to slots of the array: "hourly" to 0 and "daily" to 1, while "events" lands
  // in slot 3, as meter 4 shows further down.
  EXPECT_EQ(d.archives, (std::array<bool, 4>{true, true, false, false}));
  EXPECT_EQ(d.backoff, std::chrono::minutes(1));
  EXPECT_EQ(d.backoffMax, std::chrono::hours(2));

  ASSERT_EQ(config.meters.size(), 7u);
  const auto& boiler = config.meters[0];
  EXPECT_EQ(boiler.id, "boiler-3");
  EXPECT_EQ(boiler.line, 9);
  ASSERT_TRUE(boiler.target.IsTcp());
  EXPECT_EQ(std::get<TcpPeer>(boiler.target.line).host, "10.0.0.7");
  EXPECT_EQ(std::get<TcpPeer>(boiler.target.line).port, 10001);
  EXPECT_EQ(boiler.target.netAddress, 1);
  EXPECT_EQ(boiler.system, 0);
  EXPECT_EQ(boiler.settings.attempts, 4);
  EXPECT_EQ(boiler.settings.every, std::chrono::minutes(30));

  const auto& school = config.meters[1];
  EXPECT_EQ(school.line, 14);
  const auto& serial = std::get<SerialLine>(school.target.line);
  EXPECT_EQ(serial.port, "/dev/ttyUSB0");
  EXPECT_EQ(serial.baud, 38400);
  EXPECT_TRUE(serial.phone.empty());
  EXPECT_EQ(school.target.netAddress, 0);
  EXPECT_EQ(school.settings.every, std::chrono::minutes(15));
  // An empty list switches every archive off instead of falling back to the defaults' hourly and
  // daily.
  EXPECT_EQ(school.settings.archives, (std::array<bool, 4>{}));
  EXPECT_EQ(school.settings.pauseMs, 200);

  const auto& far = config.meters[2];
  const auto& modem = std::get<SerialLine>(far.target.line);
  EXPECT_EQ(modem.port, "/dev/ttyACM0");
  EXPECT_EQ(modem.phone, "+7 495 555-12-34,,W1");
  // A modem meter without "baud" gets 9600. [defaults] cannot supply one, since the malformed
  // table refuses "baud" there.
  EXPECT_EQ(modem.baud, 9600);
  EXPECT_TRUE(far.target.DialsModem());
  EXPECT_EQ(far.settings.attempts, 9);
  // The merge works key by key: backoff comes from [defaults] (1m) while backoff_max comes from
  // the meter (1d), and the backoff/backoff_max check in the malformed table runs on these merged
  // values.
  EXPECT_EQ(far.settings.backoff, std::chrono::minutes(1));
  EXPECT_EQ(far.settings.backoffMax, std::chrono::hours(24));
  EXPECT_EQ(far.settings.every, std::chrono::minutes(30));
  EXPECT_EQ(std::get<SerialLine>(config.meters[3].target.line).baud, 1200);

  EXPECT_EQ(config.meters[4].system, 2);
  EXPECT_EQ(config.meters[4].target.netAddress, 70);
  EXPECT_EQ(config.meters[4].settings.archives, (std::array<bool, 4>{false, false, false, true}));
  EXPECT_EQ(config.meters[5].system, 3);
  // A meter without "archives" takes the defaults' array as a whole.
  EXPECT_EQ(config.meters[5].settings.archives, d.archives);
  EXPECT_EQ(config.meters[6].line, 50);
}

// A text holding only a comment is a valid, empty fleet. With no [defaults] table, the defaults
// are those of a value-initialised MeterSettings.
TEST(FleetConfig, WithoutDefaultsOrMetersTakesTheBuiltInSettings) {
  const auto parsed = ParseFleetConfig("# nothing to poll yet\n", "fleet.toml");
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(parsed));
  const FleetConfig& config = std::get<FleetConfig>(parsed);
  EXPECT_TRUE(config.meters.empty());
  EXPECT_EQ(config.defaults.attempts, MeterSettings{}.attempts);
  EXPECT_EQ(config.defaults.every, MeterSettings{}.every);

  // The smallest accepted meter: id, one link and an address; every setting then comes from the
  // built-in MeterSettings.
  const auto meter = ParseFleetConfig("[[meter]]\nid = \"a\"\ntcp = \"h:1\"\naddress = 1\n", "fleet.toml");
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(meter));
  const MeterSettings& s = std::get<FleetConfig>(meter).meters.at(0).settings;
  EXPECT_EQ(s.archives, MeterSettings{}.archives);
  EXPECT_EQ(s.backoffMax, MeterSettings{}.backoffMax);
}

// LineKey names the physical line that meters share, and LinkText names the full way one meter is
// reached. They differ only for a modem, where LinkText adds the number dialled.
TEST(FleetConfig, KeysAndTextsOfLinks) {
  struct Case {
    LinkTarget target;
    std::string lineKey;
    std::string linkText;
  };
  // Each LinkTarget is brace-built from its line (TcpPeer or SerialLine) and its network address.
  const Case cases[] = {
      {{TcpPeer{"10.0.0.7", 4001}, 1}, "tcp:10.0.0.7:4001", "tcp:10.0.0.7:4001"},
      {{SerialLine{"/dev/ttyUSB0", 9600, ""}, 2}, "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB0"},
      {{SerialLine{"/dev/ttyACM0", 9600, "5551234"}, 3}, "modem:/dev/ttyACM0", "modem:/dev/ttyACM0:5551234"},
  };
  // Tcp and serial cases expect the same text from both functions; only the modem case has two
  // different expected texts.
  for (const Case& c : cases) {
    EXPECT_EQ(LineKey(c.target), c.lineKey);
    EXPECT_EQ(LinkText(c.target), c.linkText);
  }
  // A site's serial line or modem is a line of that site; a TCP meter has none.
  EXPECT_EQ(LineKey({SerialLine{"/dev/ttyUSB0", 9600, ""}, 2}, "north"), "serial:/dev/ttyUSB0@north");
  // The site is appended after "@" as given; dots, dashes and underscores in it are kept.
  EXPECT_EQ(LineKey({SerialLine{"/dev/ttyACM0", 9600, "1"}, 2}, "s-2.b_c"), "modem:/dev/ttyACM0@s-2.b_c");
  // A TCP meter is reached from every site, so a site passed here leaves its key unchanged.
  EXPECT_EQ(LineKey({TcpPeer{"h", 1}, 1}, "north"), "tcp:h:1");
  // One modem is one line whatever number it dials.
  EXPECT_EQ(LineKey({SerialLine{"/dev/ttyACM0", 9600, "1"}, 1}), LineKey({SerialLine{"/dev/ttyACM0", 1200, "2"}, 5}));
}

// The same device path on different sites, or on no site, gives distinct keys, so equal addresses
// on them do not clash. The serial-versus-modem check also works per site, which lets
// "/dev/ttyACM0" be a modem on south and a serial line on north.
TEST(FleetConfig, OnePortNameOnTwoSitesIsTwoLines) {
  const auto parsed = ParseFleetConfig(R"([[meter]]
id = "north-1"
serial = "/dev/ttyUSB0"
site = "north"
address = 3

[[meter]]
id = "south-1"
serial = "/dev/ttyUSB0"
site = "south"
address = 3

[[meter]]
id = "south-modem"
modem = "/dev/ttyACM0"
phone = "1"
site = "south"
address = 3

[[meter]]
id = "north-modem-port"
serial = "/dev/ttyACM0"
site = "north"
address = 3

[[meter]]
id = "local"
serial = "/dev/ttyUSB0"
address = 3
)",
                                       "fleet.toml");
  // On failure the error text, with its line, shows which meter the parser wrongly refused.
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(parsed)) << std::get<ConfigError>(parsed).Text();
  const auto& meters = std::get<FleetConfig>(parsed).meters;
  ASSERT_EQ(meters.size(), 5u);
  EXPECT_EQ(meters[0].site, "north");
  EXPECT_EQ(LineKey(meters[0]), "serial:/dev/ttyUSB0@north");
  EXPECT_EQ(LineKey(meters[1]), "serial:/dev/ttyUSB0@south");
  EXPECT_EQ(LineKey(meters[2]), "modem:/dev/ttyACM0@south");
  // The meter without a site gets a key without "@", distinct from both sited keys for
  // "/dev/ttyUSB0".
  EXPECT_EQ(LineKey(meters[4]), "serial:/dev/ttyUSB0");
  EXPECT_EQ(meters[4].site, "");
}

// Each test gets its own folder under the temp directory, named after the run's random seed and
// the test's name. Different tests never share files, and TearDown removes the folder even after a
// failed assertion.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("fleet_config_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The name is taken relative to the test's folder, and the full path is returned for
  // LoadFleetConfig.
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = folder_ / name;
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before anything reads it. Binary mode keeps "\n" untranslated, so the line numbers
    // in errors match.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(ConfigFile, LoadsAFileAndNamesItInErrors) {
  const auto good = LoadFleetConfig(Write("good.toml", kFleet));
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(good));
  EXPECT_EQ(std::get<FleetConfig>(good).meters.size(), 7u);

  const std::string bad = Write("bad.toml", "[defaults]\nevery = \"1h\"\nevry = \"2h\"\n");
  const auto refused = LoadFleetConfig(bad);
  ASSERT_TRUE(std::holds_alternative<ConfigError>(refused));
  EXPECT_EQ(std::get<ConfigError>(refused).Text(), bad + ":3: unknown key \"evry\" in [defaults]");
}

// Both a missing path and a directory fail to read. Neither has a line, so line is 0 and Text()
// starts with the path directly, with no ":line" between path and message.
TEST_F(ConfigFile, AnUnreadableFileHasNoLine) {
  for (const std::string& path : {(folder_ / "missing.toml").string(), folder_.string()}) {
    const auto refused = LoadFleetConfig(path);
    ASSERT_TRUE(std::holds_alternative<ConfigError>(refused)) << path;
    const auto& error = std::get<ConfigError>(refused);
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.Text().rfind(path + ": cannot be read", 0), 0u) << error.Text();
  }
}

}  // namespace
}  // namespace vudero::fleet
