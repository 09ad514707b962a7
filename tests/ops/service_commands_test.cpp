// SPDX-License-Identifier: Apache-2.0
#include "ops/service_commands.h"

#include <gtest/gtest.h>

#include <limits>

#include "../model/device_memory_fixture.h"
#include "model/image_access.h"
#include "ops/calibration_step.h"
#include "ops/control_parsing.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kConfigSize>;

// Reads the 16-bit field at device address A; the image holds device addresses in reverse, so
// address A sits at index kConfigSize - 1 - A.
std::uint16_t U16At(const ConfigImageBytes& image, std::size_t A) { return ImageU16(image.data(), kConfigSize, A); }

// Bit 15 is set for every accepted word and bit 14 marks the flow run, over the whole seconds of
// the time: "300" gives 0x12C, so 0xC12C for flow and 0x812C for heat, and "300.9" drops its
// fraction to the same word. "0", "1" and "-5" give no word without throwing, while "1.5" gives
// 0x8001.
TEST(ServiceCommands, VerificationWord) {
  const struct {
    const char* time;
    VerificationRun run;
    std::optional<std::uint16_t> word;
  } cases[] = {
      {"300", VerificationRun::Flow, 0xC12C},      {"300", VerificationRun::Heat, 0x812C},
      {"300.9", VerificationRun::Heat, 0x812C},    {"1", VerificationRun::Heat, std::nullopt},
      {"1", VerificationRun::Flow, std::nullopt},  {"0", VerificationRun::Flow, std::nullopt},
      {"-5", VerificationRun::Heat, std::nullopt}, {"1.5", VerificationRun::Heat, 0x8001},
      {"16383", VerificationRun::Flow, 0xFFFF},    {"16383", VerificationRun::Heat, 0xBFFF},
  };
  // Each case is checked twice: once for the word alone, and once as written into an image whose
  // address 656 holds 7.
  for (const auto& c : cases) {
    EXPECT_EQ(VerificationWord(c.time, c.run), c.word) << c.time;
    ConfigImageBytes image = Memory().U16(656, 7).Image();
    // SetVerificationWord reports whether it wrote, and with no word the field must keep its 7.
    EXPECT_EQ(SetVerificationWord(image, c.time, c.run), c.word.has_value()) << c.time;
    EXPECT_EQ(U16At(image, 656), c.word.value_or(7)) << c.time;
  }
  // A time that reaches bit 14 (the flow run's mark) or bit 15, or no
  // number at all, is refused for either run with the range it may take.
  for (const char* time : {"16384", "32767", "32768", "16383.5e1", "x"}) {
    // Both runs refuse with the same caption and range, because the limit of 16383 is the same for
    // heat and flow. "16383.5e1" is 163835 and lies past it.
    for (const VerificationRun run : {VerificationRun::Heat, VerificationRun::Flow}) {
      try {
        VerificationWord(time, run);
        ADD_FAILURE() << time << " accepted";
      } catch (const ConversionError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("«Время поверки, сек»"), std::string::npos) << message;
        EXPECT_NE(message.find("от 0 до 16383"), std::string::npos) << message;
      }
    }
  }
}

// ClockBytes gives BCD in the order seconds, minutes, hours, weekday, day, month, year. tm_mon 5
// becomes 0x06, tm_year 126 becomes 0x26, and tm_wday goes in as it is, so Sunday is 0x00.
TEST(ServiceCommands, ClockBytesOfALocalTime) {
  std::tm t{};  // 14:05:09 on Wednesday 24 June 2026
  t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9, t.tm_mday = 24, t.tm_mon = 5, t.tm_year = 126, t.tm_wday = 3;
  EXPECT_EQ(ClockBytes(t), (std::array<std::uint8_t, 7>{0x09, 0x05, 0x14, 0x03, 0x24, 0x06, 0x26}));
  // Year 100 gives 0x00, so only the last two digits of the year are kept.
  std::tm e{};  // 23:59:59 on Sunday 31 December 2000
  e.tm_hour = 23, e.tm_min = 59, e.tm_sec = 59, e.tm_mday = 31, e.tm_mon = 11, e.tm_year = 100, e.tm_wday = 0;
  EXPECT_EQ(ClockBytes(e), (std::array<std::uint8_t, 7>{0x59, 0x59, 0x23, 0x00, 0x31, 0x12, 0x00}));

  ConfigImageBytes image{};
  SetClock(image, t);
  // Indices 548 to 554 hold device addresses 573 down to 567, so the seconds come first in image
  // order.
  const std::vector<std::uint8_t> bytes(image.begin() + 548, image.begin() + 555);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x09, 0x05, 0x14, 0x03, 0x24, 0x06, 0x26}));
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 573),
            0x09);  // seconds at the highest address
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 567), 0x26);
}

TEST(ServiceCommands, CommandWords) {
  // The 7 at address 630 stands apart from the command word, so an unintended write elsewhere
  // would show up when the image is compared with base.
  const ConfigImageBytes base = Memory().U16(302, 0).U16(630, 7).Image();
  const struct {
    CommandWord word;
    // Address 302 holds the high byte; it is 0x10 for every command, and only the low byte tells
    // the commands apart.
    std::uint8_t high, low;  // device bytes 302, 303
  } cases[] = {{CommandWord::ClockForward, 0x10, 0x51},
               {CommandWord::ClockBack, 0x10, 0x52},
               {CommandWord::ClearArchives, 0x10, 0x55}};
  for (const auto& c : cases) {
    ConfigImageBytes image = base;
    SetCommandWord(image, c.word);
    EXPECT_EQ(ImageU8(image.data(), kConfigSize, 302), c.high);
    EXPECT_EQ(ImageU8(image.data(), kConfigSize, 303), c.low);
    // Clearing the command word again must give back base exactly, which proves that
    // SetCommandWord wrote nothing beyond addresses 302 and 303.
    SetImageU16(image.data(), kConfigSize, 302, 0);
    EXPECT_EQ(image, base) << "only the command word";
  }
}

// The first question always names the new caption. In this table the second question is absent
// only when the current number is 500001. Otherwise it asks about an equal number when current and
// new match, or about a number that is not the default.
TEST(ServiceCommands, SerialNumberQuestions) {
  const struct {
    std::uint32_t current;
    const char* caption;
    std::optional<std::string> second;
  } cases[] = {
      {500001, "123456", std::nullopt},
      {123456, "123456", "Текущий серийный номер равен новому! Записать все равно?"},
      {123455, "123456", "Текущий серийный номер - не номер по умолчению! Записать все равно?"},
      {0, "abc", "Текущий серийный номер равен новому! Записать все равно?"},  // reads as
                                                                               // 0
  };
  for (const auto& c : cases) {
    const ConfigImageBytes image = Memory().U32(630, c.current).Image();
    const SerialNumberQuestions q = SerialQuestions(image, c.caption);
    EXPECT_EQ(q.first, std::string("Записать новый S/N ") + c.caption);
    EXPECT_EQ(q.second, c.second) << c.current << " -> " << c.caption;
  }
  // A caption of 4294967296, one past the 32-bit range, stores 0. NextSerialCaption adds one, and
  // from an empty caption it gives "1".
  ConfigImageBytes image{};
  SetSerialNumber(image, "123456");
  EXPECT_EQ(ImageU32(image.data(), kConfigSize, 630), 123456u);
  SetSerialNumber(image, "4294967296");
  EXPECT_EQ(ImageU32(image.data(), kConfigSize, 630), 0u);
  EXPECT_EQ(NextSerialCaption("123456"), "123457");
  EXPECT_EQ(NextSerialCaption(""), "1");
}

// All samples go into pair 0 as a sum and a count, so the step sees their mean; pairs 1 to 3 keep
// a count of 0.
CalibrationPairs FlowPair(std::initializer_list<double> samples) {
  CalibrationPairs pairs{};
  for (const double s : samples) {
    pairs[0].sum += s;
    ++pairs[0].count;
  }
  return pairs;
}

TEST(CalibrationStep, Rows) {
  Memory m;
  // Address 740 holds the zero, 742 holds Ku, 808, 804 and 792 hold the channel offsets, and 784
  // down to 768 hold the coefficients of rows 13 to 17.
  m.U16(740, 100).F(742, 0.5f).U32(808, 11).U32(804, 22).U32(792, 33);
  m.F(784, 1.0f).F(780, 2.0f).F(776, 3.0f).F(772, 4.0f).F(768, 5.0f);
  const ConfigImageBytes base = m.Image();

  // Row 2: raw counts 110, 112, 114 over a zero of 100 collect 10, 12, 14.
  ConfigImageBytes image = base;
  // The mean of 10, 12 and 14 is 12, which is added to the old zero of 100, so 112 is both stored
  // and shown.
  EXPECT_EQ(ApplyCalibrationStep(image, {2, "", 60}, FlowPair({10, 12, 14})), 112.0);
  EXPECT_EQ(ImageI16(image.data(), kConfigSize, 740), 112);

  // Row 3: Ku × reference ÷ (G1max × average) = 0.5 × 30 ÷ (60 × 0.25).
  image = base;
  const auto shown = ApplyCalibrationStep(image, {3, "30", 60}, FlowPair({0.25}));
  // 0.5 × 30 ÷ (60 × 0.25) = 15 ÷ 15 = 1.0.
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 742), 1.0f);
  EXPECT_DOUBLE_EQ(*shown, 16777216 * 0.4);

  // Row 7 (point 7): reference ÷ G1max and the average.
  image = base;
  // 6 ÷ 60 = 0.1 is stored at 724 and the mean 0.2 at 692, and the step shows their ratio, 0.5.
  EXPECT_DOUBLE_EQ(*ApplyCalibrationStep(image, {7, "6", 60}, FlowPair({0.2})), 0.5);
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 752 - 28), 0.1f);
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 720 - 28), 0.2f);

  // Row 12: channel 2 never in range keeps its offset.
  image = base;
  // Pair 1 maps to 808, pair 2 to 804 and pair 3 to 792. Each mean replaces the old offset and is
  // cut toward zero: -9 ÷ 2 = -4.5 becomes -4, and 7.5 becomes 7. Pair 2 has no samples, so 804
  // keeps its 22.
  CalibrationPairs zeros{};
  zeros[1] = {-9.0, 2};
  zeros[3] = {7.5, 1};
  EXPECT_EQ(ApplyCalibrationStep(image, {12, "", 60}, zeros), std::nullopt);
  EXPECT_EQ(ImageI32(image.data(), kConfigSize, 808), -4);
  EXPECT_EQ(ImageI32(image.data(), kConfigSize, 804), 22);
  EXPECT_EQ(ImageI32(image.data(), kConfigSize, 792), 7);

  // Rows 13..17: reference × old coefficient ÷ average, each at its own
  // address.
  const std::size_t coefficients[] = {784, 780, 776, 772, 768};
  for (int row = 13; row <= 17; ++row) {
    image = base;
    const std::size_t A = coefficients[row - 13];
    const float old = ImageFloat(base.data(), kConfigSize, A);
    // The mean is (50 + 150 + 200) ÷ 3 = 133.3, so 100 × old ÷ 133.3 = 0.75 × old.
    const auto shown = ApplyCalibrationStep(image, {row, "100", 60}, FlowPair({50, 150, 200}));
    EXPECT_FLOAT_EQ(static_cast<float>(*shown), old * 0.75f);
    EXPECT_FLOAT_EQ(ImageFloat(image.data(), kConfigSize, A), old * 0.75f) << row;
    // Copying the four bytes of the coefficient back from base lets the whole-image comparison
    // catch a write to any other field.
    for (std::size_t b = 0; b < 4; ++b) image[kConfigSize - 1 - A - b] = base[kConfigSize - 1 - A - b];
    EXPECT_EQ(image, base) << "row " << row << " wrote another field";
  }

  // A reference that is no number stops the step with the image unchanged.
  image = base;
  try {
    // A comma is not taken as a decimal point. The error names the grid cell at column 2, row 14,
    // and the image stays as it was.
    ApplyCalibrationStep(image, {14, "1,5", 60}, FlowPair({1}));
    ADD_FAILURE() << "accepted";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.control(), "StringGridKlbr[2,14]");
    EXPECT_NE(std::string(e.what()).find("«Калибровка, Калибр R2=100 ом, эталон»"), std::string::npos) << e.what();
  }
  EXPECT_EQ(image, base);
}

// A step whose samples give nothing sound writes nothing and says why:
// no infinity or NaN, and no measured point of 0, reaches the device.
TEST(CalibrationStep, RefusedWithoutSoundSamples) {
  Memory m;
  m.U16(740, 100).F(742, 0.5f).U32(808, 11).U32(804, 22).U32(792, 33);
  // 784 holds 1.01 rather than 1.0, and 776 holds a NaN bit pattern; 776 is the coefficient that
  // row 15 reads.
  m.F(784, 1.01f).F(780, 2.0f).U32(776, 0x7FC00000).F(772, 4.0f).F(768, 5.0f);
  const ConfigImageBytes base = m.Image();
  CalibrationPairs resistanceOnly{};
  resistanceOnly[1] = {-9.0, 2};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int row;
    const char* reference;
    float g1Max;
    CalibrationPairs averages;
    const char* why;
  } cases[] = {
      {13, "100", 60, FlowPair({0, 0}), "«Калибр R1=100 ом»"},  // R1 measured 0
      {13, "100", 60, FlowPair({0, 0}), "среднее замеров равно 0"},
      {3, "30", 60, resistanceOnly, "нет замеров"},  // row 12's samples, then row 3
      {3, "30", 0, FlowPair({0.25}), "G1max прибора равно 0"},
      {3, "30", 60, FlowPair({0}), "равно 0"},
      {4, "6", 60, resistanceOnly, "нет замеров для этой строки (строка 4 «Калибр 0.1%»)"},
      {11, "6", 60, FlowPair({0}), "равно 0"},
      {5, "6", 60, FlowPair({1e-50}), "равно 0"},  // 0 as a single
      {7, "6", 0, FlowPair({0.2}), "G1max прибора равно 0"},
      {2, "", 60, resistanceOnly, "нет замеров"},
      {12, "", 60, FlowPair({5}), "нет замеров"},
      {14, "1e38", 60, FlowPair({1e-3}), "не конечное число"},  // past the largest single
      {15, "10", 60, FlowPair({2}), "не конечное число"},       // the old coefficient is NaN
      {16, "10", 60, FlowPair({nan}), "не число"},
  };
  for (const auto& c : cases) {
    ConfigImageBytes image = base;
    try {
      ApplyCalibrationStep(image, {c.row, c.reference, c.g1Max}, c.averages);
      ADD_FAILURE() << "row " << c.row << " wrote " << c.why;
    } catch (const WriteRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    EXPECT_EQ(image, base) << "row " << c.row << ": " << c.why;
  }
}

}  // namespace
}  // namespace vudero
