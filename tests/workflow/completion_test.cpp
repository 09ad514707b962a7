// SPDX-License-Identifier: Apache-2.0
#include "workflow/completion.h"

#include <gtest/gtest.h>

#include "version/program_version.h"
#include "workflow/captions.h"

#include <cctype>

namespace vudero {
namespace {

using S = Step;

struct Case {
  const char* name;
  int command, result;
  bool cycle;
  std::vector<Step> steps;
};

TEST(Completion, DispatchTable) {
  const Case cases[] = {
      {"current read", 1, 0, false, {S::LoadConfigFromReceive, S::Display, S::CaptionReadOk, S::ReturnToIdle}},
      {"current read in cycle", 1, 0, true, {S::LoadConfigFromReceive, S::Display, S::CaptionReadOk, S::ReadTek}},
      {"failed read in cycle goes on", 1, 2, true, {S::ShowErrorCaption, S::ReadTek}},
      {"failed read", 1, 2, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"cancelled cycle round", 1, -1, true, {S::ReturnToIdle}},
      {"indicator read",
       13,
       0,
       false,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ReturnToIdle, S::CaptionReadOk, S::Display}},
      {"indicator cycle",
       13,
       0,
       true,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::Display, S::ButtonTekClkInd}},
      {"failed indicator cycle",
       13,
       1,
       true,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ShowErrorCaption, S::ButtonTekInd}},
      {"indicator read that never opened the link", 13, -2, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"indicator archive", 14, 0, true, {S::SetIndicatorMode, S::ReturnToIdle, S::CaptionReadOk, S::Display}},
      {"failed indicator archive keeps mode", 14, 2, true, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"heat archive",
       3,
       0,
       false,
       {S::ClearIndicatorMode, S::LoadConfigFromReceive, S::CopyHeatArchive, S::Display, S::CaptionReadOk,
        S::ReturnToIdle}},
      {"heat archive in cycle",
       3,
       0,
       true,
       {S::ClearIndicatorMode, S::LoadConfigFromReceive, S::CopyHeatArchive, S::Display, S::CaptionReadOk,
        S::ReadArch}},
      {"config write",
       4,
       0,
       false,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::SettleWrittenImage, S::ReturnToIdle,
        S::CaptionConfigWritten}},
      {"failed config write keeps the base",
       4,
       3,
       true,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::ShowErrorCaption, S::ReturnToIdle}},
      // A stopped write says how far it got: the device may be partly written.
      {"stopped config write",
       4,
       -1,
       false,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped serial write", 6, -1, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped read leaves the caption", 1, -1, false, {S::ReturnToIdle}},
      {"serial write",
       6,
       0,
       false,
       {S::ReturnToIdle, S::CaptionSerialWritten, S::PauseOneSecond, S::ReadTek, S::BumpNextSerial}},
      {"failed serial write", 6, 3, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"service command", 261, 0, true, {S::ReturnToIdle}},
  };
  for (const Case& c : cases) {
    const auto command = static_cast<WorkerCommand>(c.command);
    const auto result = static_cast<ExchangeResult>(c.result);
    EXPECT_EQ(PlanCompletion(command, result, c.cycle), c.steps) << c.name;
  }
}

TEST(Completion, StoppedCycleSaysSoUnlessTheRoundFailed) {
  // Stop clears cycle mode first, so the completion sees no cycle.
  const Case cases[] = {
      {"stopped round", 1, -1, false, {S::ReturnToIdle, S::CaptionCycleStopped}},
      {"round done as Stop came",
       1,
       0,
       false,
       {S::LoadConfigFromReceive, S::Display, S::ReturnToIdle, S::CaptionCycleStopped}},
      {"round failed as Stop came", 1, 2, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped indicator round",
       13,
       -1,
       false,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ReturnToIdle, S::CaptionCycleStopped}},
  };
  for (const Case& c : cases) {
    const auto command = static_cast<WorkerCommand>(c.command);
    const auto result = static_cast<ExchangeResult>(c.result);
    EXPECT_EQ(PlanCompletion(command, result, c.cycle, true), c.steps) << c.name;
  }
}

TEST(Captions, StatusLineTexts) {
  EXPECT_EQ(ReadingCaption("COM1", "1"), "Чтение (COM1, Адр:1)");
  EXPECT_EQ(AutoSearchCaption("/dev/ttyS0", "12"), "Автопоиск по RS-485 /dev/ttyS0 / Адр: 12");
  const auto when = std::chrono::system_clock::now();
  const std::string caption = ErrorCaption("Ошибка записи конфигурации!", when);
  EXPECT_EQ(caption, std::string("VUDEro ") + kProgramVersion + " | Ошибка: " + StatusDateTime(when) +
                         " Ошибка записи конфигурации!");
  // dd.mm.yyyy hh:mm:ss
  const std::string shape = "00.00.0000 00:00:00";
  const std::string text = StatusDateTime(when);
  ASSERT_EQ(text.size(), shape.size()) << text;
  for (std::size_t i = 0; i < shape.size(); ++i)
    EXPECT_EQ(shape[i] == '0', std::isdigit(static_cast<unsigned char>(text[i])) != 0) << text;
}

}  // namespace
}  // namespace vudero
