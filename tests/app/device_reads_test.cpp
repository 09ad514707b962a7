// SPDX-License-Identifier: Apache-2.0
// The window driven against the simulator: reads, failures, cycles, closing.

#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/select_read_mode.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "version/program_version.h"
#include "workflow/captions.h"

namespace vudero::testing {
namespace {

using sim::DeviceKind;
using sim::FaultKind;

// Copies `size` bytes starting at `from` and reverses them; for example, 10,20,30 taken from 0
// give 30,20,10. from+size must lie within `bytes`. The tests compare the images against device
// memory in this reversed order.
template <typename Bytes>
std::vector<std::uint8_t> Reversed(const Bytes& bytes, std::size_t from, std::size_t size) {
  std::vector<std::uint8_t> out(bytes.begin() + from, bytes.begin() + from + size);
  std::reverse(out.begin(), out.end());
  return out;
}

// The running caption names COM1 and address 1 even though the link is TCP, and the read panel
// stays hidden until the read ends.
TEST(DeviceReads, CurrentReadOverTcpFillsReversedImages) {
  SimulatorOnTcp device(DeviceKind::Heat);
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Images().indicatorMode = 1;  // a heat meter read leaves indicator mode

  h.Click(ctl::ButtonTek);
  EXPECT_EQ(h.Window().windowTitle(), "Чтение (COM1, Адр:1)");
  EXPECT_FALSE(h.Shown(ctl::PanelRead));
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  // The whole configuration block is expected reversed end to end. The base copy must then equal
  // the image.
  const auto expected = Reversed(device.Memory(kConfigSize), 0, kConfigSize);
  EXPECT_EQ(std::vector<std::uint8_t>(h.Images().configImage.begin(), h.Images().configImage.end()), expected);
  EXPECT_EQ(h.Images().configBase, h.Images().configImage);
  EXPECT_EQ(h.Images().indicatorMode, 0);
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
  EXPECT_FALSE(h.Shown(ctl::PanelProgress));
}

TEST(DeviceReads, HeatArchiveReadFillsArchiveStoreInDeviceOrder) {
  SimulatorOnTcp device(DeviceKind::Heat);
  // The clock is frozen so that records do not shift during the long archive read, which is given
  // up to 60 s.
  device.StopClock();
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Images().indicatorMode = 1;

  h.Click(ctl::ButtonArch);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно", 60000)) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  constexpr std::size_t kRecords = kHeatArchiveSize / kRecordSize;  // whole records only
  std::vector<std::uint8_t> records(kRecords * kRecordSize);
  device.Sim().WithDevice([&](sim::SimDevice& d) { d.ReadRecords(0, kRecords, records.data()); });
  // Guards against a vacuous pass, since an all-zero archive would also match an untouched store.
  ASSERT_FALSE(std::all_of(records.begin(), records.end(), [](std::uint8_t b) { return b == 0; }));
  // The archive store keeps device order, unlike the reversed configuration image checked next.
  EXPECT_TRUE(std::equal(records.begin(), records.end(), h.Images().heatArchiveStore.begin()));
  EXPECT_EQ(std::vector<std::uint8_t>(h.Images().configImage.begin(), h.Images().configImage.end()),
            Reversed(device.Memory(kConfigSize), 0, kConfigSize));
  EXPECT_EQ(h.Images().indicatorMode, 0);
}

TEST(DeviceReads, SilentDeviceShowsErrorCaptionAndReadPanel) {
  SimulatorOnTcp device(DeviceKind::Heat, FaultKind::Silent);
  AppHarness h(TcpSettings(device.Port(), 1));
  // `before` is taken ahead of the click so that the accepted stamp window covers the whole
  // failing read.
  const auto before = std::chrono::system_clock::now();

  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForIdle(30000));

  const std::string caption = h.Window().windowTitle().toStdString();
  const std::string message = h.App().DT().worker.GetMessage();
  EXPECT_FALSE(message.empty());
  const std::string prefix = std::string("VUDEro ") + kProgramVersion + " | Ошибка: ";
  ASSERT_EQ(caption.rfind(prefix, 0), 0u) << caption;
  // The stamp is the time the failure was shown.
  const std::string stamp = caption.substr(prefix.size(), 19);
  bool stampInRange = false;
  const auto after = std::chrono::system_clock::now() + std::chrono::seconds(1);
  // Accepts any whole second from one second before the click to one second after the wait,
  // comparing StatusDateTime of each with the 19-character stamp.
  for (auto t = before - std::chrono::seconds(1); t <= after; t += std::chrono::seconds(1))
    stampInRange = stampInRange || stamp == StatusDateTime(t);
  EXPECT_TRUE(stampInRange) << caption;
  // After the stamp come a single space and the worker's own message.
  EXPECT_EQ(caption.substr(prefix.size() + 19), " " + message);
  EXPECT_NE(h.App().DT().worker.GetResult(), ExchangeResult::Ok);
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
  EXPECT_FALSE(h.Shown(ctl::PanelStop));
}

TEST(DeviceReads, CycleRunsRoundsUntilStop) {
  SimulatorOnTcp device(DeviceKind::Heat);
  AppHarness h(TcpSettings(device.Port(), 1));
  int successes = 0;
  // Each title change to the success caption counts one completed round.
  QObject::connect(&h.Window(), &QWidget::windowTitleChanged, [&](const QString& title) {
    if (title == "Чтение успешно") ++successes;
  });

  h.Click(ctl::ButtonTekClk);
  EXPECT_TRUE(h.Window().CycleMode());
  // Three successes show that the cycle restarts on its own, with the read panel kept hidden
  // between rounds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return successes >= 3; }, 30000)) << successes;
  EXPECT_TRUE(h.Window().CycleMode());
  EXPECT_FALSE(h.Shown(ctl::PanelRead));  // between rounds too

  h.Click(ctl::StopButton);
  EXPECT_FALSE(h.Window().CycleMode());
  ASSERT_TRUE(h.WaitForIdle());
  const int rounds = successes;
  // A 100 ms wait after idle shows that no further round starts once Stop has been handled.
  QTest::qWait(100);
  EXPECT_EQ(successes, rounds);  // no round starts after Stop
  EXPECT_FALSE(h.Window().CycleMode());
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
  EXPECT_EQ(h.Window().windowTitle(), "Чтение в цикле остановлено");
}

TEST(DeviceReads, StoppedCycleOnASilentDeviceSaysStoppedNotTheLinkStatus) {
  SimulatorOnTcp device(DeviceKind::Heat, FaultKind::Silent);
  // The extra IPRepeat=100 is there so that the unanswered request is still being retried when
  // Stop is clicked.
  AppHarness h(TcpSettings(device.Port(), 1, "IPRepeat=100\n"));
  h.Click(ctl::ButtonTekClk);
  // The link's status line of an unanswered request, as the user sees it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.Window().windowTitle().contains("Не пришло ни одного байта"); }, 30000))
      << h.Window().windowTitle().toStdString();
  h.Click(ctl::StopButton);
  ASSERT_TRUE(h.WaitForIdle());
  // The final caption reports the stop rather than the link's last status line.
  EXPECT_EQ(h.Window().windowTitle(), "Чтение в цикле остановлено");
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
}

TEST(DeviceReads, IndicatorReadSelectsSystemImages) {
  SimulatorOnTcp device(DeviceKind::Indicator);
  device.StopClock();  // the read takes several blocks; the memory must not move between them
  // Address 65 puts the window on the indicator read panel, which the asserts below require.
  AppHarness h(TcpSettings(device.Port(), 65));
  ASSERT_TRUE(h.Shown(ctl::PanelRead2));
  ASSERT_FALSE(h.Shown(ctl::PanelRead));

  h.Click(ctl::ButtonTekInd);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  auto& images = h.Images();
  EXPECT_EQ(images.indicatorMode, 1);
  // The indicator image is the first kIndicatorSize bytes reversed. The configuration image is
  // taken from kSystemSlotBase, also reversed.
  const auto memory = device.Memory(kSystemSlotBase + kSystemSlotSize);
  const auto indicator = Reversed(memory, 0, kIndicatorSize);
  EXPECT_EQ(std::vector<std::uint8_t>(images.indicatorImage.begin(), images.indicatorImage.end()), indicator);
  EXPECT_EQ(images.indicatorBase, images.indicatorImage);
  EXPECT_EQ(std::vector<std::uint8_t>(images.configImage.begin(), images.configImage.end()),
            Reversed(memory, kSystemSlotBase, kConfigSize));
  EXPECT_TRUE(h.Shown(ctl::PanelRead2));
}

TEST(DeviceReads, IndicatorArchiveReadTakesSpanFromDialogAndClearsBuffer) {
  SimulatorOnTcp device(DeviceKind::Indicator);
  device.StopClock();
  AppHarness h(TcpSettings(device.Port(), 65));
  TSelectReadMode& span = h.App().SelectReadMode();
  auto* hours = span.findChild<QSpinBox*>(ui::ObjectName(ctl::span::RxSpinEditH));
  auto* hourSlider = span.findChild<QSlider*>(ui::ObjectName(ctl::span::RxSliderH));
  ASSERT_TRUE(hours && hourSlider);
  // Setting the spin box moves the slider with it. The span the read stores, checked below, comes
  // from this dialog value.
  hours->setValue(2);
  EXPECT_EQ(hourSlider->value(), 2);  // the pair stays equal
  auto& buffer = h.Images().indicatorArchiveBuffer;
  // Filling with 0xEE makes visible any byte that the read leaves untouched.
  std::fill(buffer.begin(), buffer.end(), 0xEE);

  h.Click(ctl::ButtonArchInd);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  EXPECT_EQ(h.Images().archiveSpan.records, (std::array<std::int32_t, 4>{48, 0, 0, 0}));
  EXPECT_EQ(h.Images().archiveSpan.systemOn, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(h.Images().indicatorMode, 1);
  // Nothing of the earlier contents survives where this read fetched nothing.
  EXPECT_EQ(buffer.back(), 0);
  // The gap between the head and the records must be zeroed as well.
  EXPECT_TRUE(std::all_of(buffer.begin() + kIndicatorHeadSize, buffer.begin() + kIndicatorRecordsOffset,
                          [](std::uint8_t b) { return b == 0; }));
  const auto memory = device.Memory(kIndicatorSize);
  // Unlike the images, the buffer starts with indicator memory in device order, not reversed.
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), buffer.begin()));
}

TEST(DeviceReads, ClosingDuringLongReadExitsPromptly) {
  SimulatorOnTcp device(DeviceKind::Heat, FaultKind::Silent);
  // Many attempts with long pauses: the read would take minutes.
  auto h = std::make_unique<AppHarness>(TcpSettings(device.Port(), 1, "IPRepeat=100\nIPDelay=10000\n"));
  h->Click(ctl::ButtonTekClk);
  // The 300 ms wait lets the cycle start, and a worker that is not suspended confirms a read is in
  // progress.
  QTest::qWait(300);
  ASSERT_FALSE(h->App().DT().worker.Suspended());

  const auto start = std::chrono::steady_clock::now();
  // Closing ends cycle mode at once, without waiting for the silent device.
  h->Window().close();
  EXPECT_FALSE(h->Window().isVisible());
  EXPECT_FALSE(h->Window().CycleMode());
  // What the program does at exit: the worker is left to itself.
  h->App().AbandonWorker();
  // After the worker is abandoned, destroying the harness must not sit through the pending
  // attempts.
  h.reset();
  // At most 200 checks of 1 ms, with room for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace vudero::testing
