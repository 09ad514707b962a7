// SPDX-License-Identifier: Apache-2.0
#include "workflow/completion.h"

#include <gtest/gtest.h>

#include "version/program_version.h"
#include "workflow/captions.h"

#include <cctype>

namespace vudero {
namespace {

using S = Step;
using C = WorkerCommand;
using R = ExchangeResult;

// cycle is whether cycle mode is still on when the exchange ends. steps is the exact ordered list
// PlanCompletion must return.
struct Case {
  const char* name;
  WorkerCommand command;
  ExchangeResult result;
  bool cycle;
  std::vector<Step> steps;
};

// The whole vector is compared, so both the order and the number of steps are checked. In cycle
// mode a successful round swaps the closing ReturnToIdle for the step that starts the next round.
// A failed current read in a cycle still goes on, but a cancelled one only returns to idle.
TEST(Completion, DispatchTable) {
  // An indicator read drops a foreign archive and sets the mode even when it fails, but not on
  // LinkFailed. A failed indicator archive leaves the mode alone. A heat archive clears indicator
  // mode first. A config write always restores the one-shot bytes and shows the verification time,
  // and only Ok settles the image into the base.
  const Case cases[] = {
      {"current read",
       C::ReadCurrent,
       R::Ok,
       false,
       {S::LoadConfigFromReceive, S::Display, S::CaptionReadOk, S::ReturnToIdle}},
      {"current read in cycle",
       C::ReadCurrent,
       R::Ok,
       true,
       {S::LoadConfigFromReceive, S::Display, S::CaptionReadOk, S::StartCurrentRead}},
      {"failed read in cycle goes on", C::ReadCurrent, R::BadCrc, true, {S::ShowErrorCaption, S::StartCurrentRead}},
      {"failed read", C::ReadCurrent, R::BadCrc, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"cancelled cycle round", C::ReadCurrent, R::Cancelled, true, {S::ReturnToIdle}},
      {"indicator read",
       C::ReadIndicator,
       R::Ok,
       false,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ReturnToIdle, S::CaptionReadOk, S::Display}},
      {"indicator cycle",
       C::ReadIndicator,
       R::Ok,
       true,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::Display, S::StartIndicatorCycleRound}},
      {"failed indicator cycle",
       C::ReadIndicator,
       R::ReadFailed,
       true,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ShowErrorCaption, S::StartIndicatorRead}},
      {"indicator read that never opened the link",
       C::ReadIndicator,
       R::LinkFailed,
       false,
       {S::ShowErrorCaption, S::ReturnToIdle}},
      {"indicator archive",
       C::ReadIndicatorArchive,
       R::Ok,
       true,
       {S::SetIndicatorMode, S::ReturnToIdle, S::CaptionReadOk, S::Display}},
      {"failed indicator archive keeps mode",
       C::ReadIndicatorArchive,
       R::BadCrc,
       true,
       {S::ShowErrorCaption, S::ReturnToIdle}},
      {"heat archive",
       C::ReadArchive,
       R::Ok,
       false,
       {S::ClearIndicatorMode, S::LoadConfigFromReceive, S::CopyHeatArchive, S::Display, S::CaptionReadOk,
        S::ReturnToIdle}},
      {"heat archive in cycle",
       C::ReadArchive,
       R::Ok,
       true,
       {S::ClearIndicatorMode, S::LoadConfigFromReceive, S::CopyHeatArchive, S::Display, S::CaptionReadOk,
        S::StartHeatArchiveRead}},
      {"config write",
       C::WriteConfig,
       R::Ok,
       false,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::SettleWrittenImage, S::ReturnToIdle,
        S::CaptionConfigWritten}},
      {"failed config write keeps the base",
       C::WriteConfig,
       R::WriteFailed,
       true,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::ShowErrorCaption, S::ReturnToIdle}},
      // A stopped write says how far it got: the device may be partly written.
      {"stopped config write",
       C::WriteConfig,
       R::Cancelled,
       false,
       {S::RestoreOneShotBytes, S::ShowVerificationTime, S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped serial write", C::WriteSerial, R::Cancelled, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped read leaves the caption", C::ReadCurrent, R::Cancelled, false, {S::ReturnToIdle}},
      {"serial write",
       C::WriteSerial,
       R::Ok,
       false,
       {S::ReturnToIdle, S::CaptionSerialWritten, S::PauseOneSecond, S::StartCurrentRead, S::BumpNextSerial}},
      {"failed serial write", C::WriteSerial, R::WriteFailed, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"service command", C::ServiceExtra, R::Ok, true, {S::ReturnToIdle}},
  };
  // Each failure prints the row's name, so a broken row is named in the output.
  for (const Case& c : cases) {
    EXPECT_EQ(PlanCompletion(c.command, c.result, c.cycle), c.steps) << c.name;
  }
}

// The fourth argument tells PlanCompletion that Stop ended the cycle.
TEST(Completion, StoppedCycleSaysSoUnlessTheRoundFailed) {
  // Stop clears cycle mode first, so the completion sees no cycle.
  const Case cases[] = {
      {"stopped round", C::ReadCurrent, R::Cancelled, false, {S::ReturnToIdle, S::CaptionCycleStopped}},
      {"round done as Stop came",
       C::ReadCurrent,
       R::Ok,
       false,
       {S::LoadConfigFromReceive, S::Display, S::ReturnToIdle, S::CaptionCycleStopped}},
      {"round failed as Stop came", C::ReadCurrent, R::BadCrc, false, {S::ShowErrorCaption, S::ReturnToIdle}},
      {"stopped indicator round",
       C::ReadIndicator,
       R::Cancelled,
       false,
       {S::DropArchiveOfAnotherIndicator, S::SetIndicatorMode, S::ReturnToIdle, S::CaptionCycleStopped}},
  };
  for (const Case& c : cases) {
    // Compared with the dispatch table, rows that end Ok or Cancelled gain CaptionCycleStopped
    // after ReturnToIdle. A failed round keeps its error caption instead.
    EXPECT_EQ(PlanCompletion(c.command, c.result, c.cycle, true), c.steps) << c.name;
  }
}

// ErrorCaption is built from the program name, kProgramVersion, a fixed marker, StatusDateTime of
// the given moment and then the message.
TEST(Captions, StatusLineTexts) {
  EXPECT_EQ(ReadingCaption("COM1", "1"), "Чтение (COM1, Адр:1)");
  EXPECT_EQ(AutoSearchCaption("/dev/ttyS0", "12"), "Автопоиск по RS-485 /dev/ttyS0 / Адр: 12");
  // Both strings are built from the same time point, so the test cannot straddle a change of
  // second.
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
