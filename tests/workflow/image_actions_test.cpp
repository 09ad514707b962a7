// SPDX-License-Identifier: Apache-2.0
#include "workflow/image_actions.h"

#include <gtest/gtest.h>

#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

using A = ServiceAction;

// This is the byte span of the config image that an action may write. address and width are passed
// to ImageRange.
struct Touched {
  std::size_t address;
  std::size_t width;
  std::optional<std::uint32_t> value;  // read back as a 16- or 32-bit number
};

// proceed says whether the service plan goes on. commandField is the address reported as the
// command's own field. touched is the only span allowed to differ afterwards.
struct Case {
  const char* name;
  ServiceStep step;
  std::string verificationTime;
  bool proceed;
  bool refused;  // a message to tell
  std::optional<std::size_t> commandField;
  bool verificationStarted;
  std::optional<Touched> touched;  // nothing: the image stays as it was
};

TEST(ImageActions, EveryAction) {
  // These run flags are ORed with the seconds. A heat run of 100 gives 0x8000|100, and a flow run
  // of 16383 gives 0xC000|0x3FFF, which is 0xFFFF. The "16384" case is refused, and "100.7" writes
  // 100.
  constexpr std::uint16_t kHeatRun = 0x8000, kFlowRun = 0xC000;
  const Case cases[] = {
      {"heat verification",
       {A::PutVerificationWord, {}, VerificationRun::Heat},
       "100.7",
       true,
       false,
       addr::VerificationTime,
       true,
       Touched{addr::VerificationTime, 2, kHeatRun | 100}},
      {"flow verification",
       {A::PutVerificationWord, {}, VerificationRun::Flow},
       "16383",
       true,
       false,
       addr::VerificationTime,
       true,
       Touched{addr::VerificationTime, 2, kFlowRun | 16383}},
      // A second or less starts no run: nothing goes out as the command's own.
      {"verification of one second",
       {A::PutVerificationWord, {}, VerificationRun::Heat},
       "1",
       true,
       false,
       {},
       false,
       {}},
      {"verification time no number",
       {A::PutVerificationWord, {}, VerificationRun::Heat},
       "abc",
       false,
       true,
       {},
       false,
       {}},
      {"verification time too long",
       {A::PutVerificationWord, {}, VerificationRun::Flow},
       "16384",
       false,
       true,
       {},
       false,
       {}},
      {"clock",
       {A::PutClock, {}},
       "",
       true,
       false,
       addr::ClockYear,
       false,
       Touched{addr::ClockYear, addr::ClockSecond - addr::ClockYear + 1, {}}},
      {"+1c",
       {A::PutCommandWord, {}, VerificationRun::Heat, CommandWord::ClockForward},
       "",
       true,
       false,
       addr::CommandWord,
       false,
       Touched{addr::CommandWord, 2, 4177}},
      {"archive clearing",
       {A::PutCommandWord, {}, VerificationRun::Heat, CommandWord::ClearArchives},
       "",
       true,
       false,
       addr::CommandWord,
       false,
       Touched{addr::CommandWord, 2, 4181}},
      // The serial number goes with a command of its own, not as a command byte of a write.
      {"serial number", {A::PutSerialNumber, {}}, "", true, false, {}, false, Touched{addr::SerialNumber, 4, 123456}},
      {"no image action", {A::Ask, "?"}, "", false, false, {}, false, {}},
  };
  // All cases share these inputs and only verificationTime changes. nextSerialCaption supplies the
  // 123456 that PutSerialNumber writes.
  ImageActionInputs inputs;
  inputs.nextSerialCaption = "123456";
  // localTime feeds PutClock. Following struct tm, years count from 1900 and months from 0.
  inputs.localTime.tm_year = 126;
  inputs.localTime.tm_mon = 11;
  inputs.localTime.tm_mday = 17;
  inputs.localTime.tm_hour = 9;
  inputs.localTime.tm_min = 30;
  inputs.localTime.tm_sec = 15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every byte starts at 0x5A, so any write outside the touched span shows up as a difference.
    ConfigImageBytes before{};
    before.fill(0x5A);
    ConfigImageBytes image = before;
    inputs.verificationTime = c.verificationTime;

    const ImageActionOutcome outcome = ApplyImageAction(c.step, inputs, image);
    EXPECT_EQ(outcome.proceed, c.proceed);
    EXPECT_EQ(!outcome.refusal.empty(), c.refused);
    EXPECT_EQ(outcome.commandField.has_value(), c.commandField.has_value());
    if (outcome.commandField && c.commandField) {
      EXPECT_EQ(outcome.commandField->address, *c.commandField);
    }
    EXPECT_EQ(outcome.verificationStarted, c.verificationStarted);

    // Only the field of the action changes.
    const std::size_t first = c.touched ? ImageRange(kConfigSize, c.touched->address, c.touched->width) : 0;
    const std::size_t end = c.touched ? first + c.touched->width : 0;
    for (std::size_t i = 0; i < kConfigSize; ++i) {
      if (i < first || i >= end) {
        // ASSERT stops at the first stray byte, rather than reporting thousands of failures.
        ASSERT_EQ(image[i], before[i]) << "image byte " << i;
      }
    }
    if (!c.touched) continue;
    // The field must really change, so writing the value it already held would fail here.
    EXPECT_NE(image, before);
    // A 2-byte field is read back with ImageU16 and a 4-byte field with ImageU32. The clock has no
    // value, so only its span is checked.
    if (c.touched->value && c.touched->width == 2) {
      EXPECT_EQ(ImageU16(image.data(), kConfigSize, c.touched->address), *c.touched->value);
    }
    if (c.touched->value && c.touched->width == 4) {
      EXPECT_EQ(ImageU32(image.data(), kConfigSize, c.touched->address), *c.touched->value);
    }
  }
}

}  // namespace
}  // namespace vudero
