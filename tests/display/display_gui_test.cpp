// The display on the running program against the simulator: an indicator
// read shown and its systems switched with the radio buttons; a heat meter
// read with archives. With VUDERO_SCREENSHOTS set to a folder, every page
// is saved there as a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "../app/app_harness.h"
#include "app/display/window_display.h"
#include "model/config_block.h"
#include "model/image_access.h"

namespace vudero::testing {
namespace {

std::unique_ptr<sim::Simulator> StartSimulator(sim::DeviceKind kind, int systems) {
  sim::SimOptions options;
  options.kind = kind;
  options.systems = systems;
  options.tcpPort = 0;
  // A still clock: the read takes several blocks and must see one memory.
  const sim::CivilSeconds now = sim::ComputerCivilNow();
  options.clockSource = [now] { return now; };
  auto simulator = std::make_unique<sim::Simulator>(options);
  std::string error;
  EXPECT_TRUE(simulator->Start(&error)) << error;
  return simulator;
}

// The serial number of system s as the device holds it in its slot.
std::uint32_t SlotSerial(sim::Simulator& simulator, int system) {
  std::vector<std::uint8_t> slot(kConfigSize);
  simulator.WithDevice([&](sim::SimDevice& d) {
    d.ReadRegisters(static_cast<std::uint32_t>(kSystemSlotBase + kSystemSlotSize * static_cast<std::size_t>(system)),
                    kConfigSize, slot.data());
  });
  return BeU32(slot.data() + 630);
}

// The program with its window's own display; the scheme pictures sit
// next to it.
struct ShownProgram {
  explicit ShownProgram(int port, int address) : h(TcpSettings(port, address)) {
    for (const auto& picture : std::filesystem::directory_iterator(SCHEME_PICTURES)) {
      if (picture.path().extension() != ".sh") std::filesystem::copy(picture.path(), h.Dir() / picture.path().filename());
    }
    display = h.Window().findChild<WindowDisplay*>();
  }
  void Read(const ControlName& button) {
    h.Click(button);
    ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
    ASSERT_TRUE(h.WaitForIdle());
    ASSERT_NE(display = h.Window().findChild<WindowDisplay*>(), nullptr);
  }
  QString Text(const ControlName& name) { return h.Find<QLineEdit>(name)->text(); }

  void Screenshots(const QString& prefix) {
    const QString dir = qEnvironmentVariable("VUDERO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    auto* pages = h.Find<QTabWidget>(ctl::PageControl1);
    h.Window().resize(1280, 900);
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      QTest::qWait(50);
      h.Window().grab().save(QString("%1/%2-%3.png").arg(dir, prefix, pages->widget(i)->objectName()));
    }
    pages->setCurrentIndex(0);
  }

  AppHarness h;
  WindowDisplay* display = nullptr;
};

TEST(DisplayGui, IndicatorReadShowsEachSystemByItsButton) {
  auto simulator = StartSimulator(sim::DeviceKind::Indicator, 3);
  ShownProgram p(simulator->TcpPort(), 65);
  p.Read(ctl::ButtonTekInd);

  EXPECT_TRUE(p.h.Shown(ctl::PanelKontur));
  EXPECT_TRUE(p.h.Shown(ctl::PageControl1));
  // One display on the window: every named control exists once.
  EXPECT_EQ(p.h.Window().findChildren<QLineEdit*>(ui::ObjectName(ctl::LabeledEditZavNum)).size(), 1);
  EXPECT_EQ(p.display->State().DeviceName, "ВРТ-И");
  EXPECT_EQ(p.Text(ctl::LabeledEditZavNum), QString::number(SlotSerial(*simulator, 0)));
  EXPECT_FALSE(p.Text(ctl::LabeledEditTimeVRT).isEmpty());
  p.Screenshots("indicator");

  for (int system : {2, 1}) {
    SCOPED_TRACE(system);
    // click(): a radio button stretched by its layout takes no mouse press at its centre.
    p.h.Find<QRadioButton>(ctl::kSystemButtonNames[static_cast<std::size_t>(system)])->click();
    EXPECT_EQ(p.h.Images().SelectedSystem, system);
    EXPECT_EQ(p.Text(ctl::LabeledEditZavNum), QString::number(SlotSerial(*simulator, system)));
    EXPECT_TRUE(p.h.Find<QRadioButton>(ctl::kSystemButtonNames[static_cast<std::size_t>(system)])->isChecked());
  }
  EXPECT_NE(SlotSerial(*simulator, 1), SlotSerial(*simulator, 2));
}

TEST(DisplayGui, HeatMeterReadAndArchivesFillThePages) {
  auto simulator = StartSimulator(sim::DeviceKind::Heat, 1);
  ShownProgram p(simulator->TcpPort(), 1);
  p.Read(ctl::ButtonTek);
  EXPECT_TRUE(p.h.Shown(ctl::PanelRead));
  EXPECT_FALSE(p.h.Shown(ctl::PanelKontur));
  EXPECT_EQ(p.display->State().DeviceName, "ВРТ");
  EXPECT_FALSE(p.Text(ctl::LabeledEditQ).isEmpty());
  EXPECT_TRUE(p.display->State().exportNow);

  p.Read(ctl::ButtonArch);
  QTableView* hours = p.display->ArchiveView(0);
  ASSERT_GT(hours->model()->rowCount(), 1);
  EXPECT_TRUE(hours->model()->index(0, 1).data().toString().size() > 6);
  p.Screenshots("heat");

  // The energy unit menu re-runs the pass: archive Q in GJ is 3.6 × MWh.
  const auto qOfRow = [&] { return hours->model()->index(5, 13).data().toString().toDouble(); };
  p.h.Window().findChild<QAction*>(ui::ObjectName(ctl::setMVt))->trigger();
  const double mwh = qOfRow();
  ASSERT_GT(mwh, 0);
  p.h.Window().findChild<QAction*>(ui::ObjectName(ctl::setGJ))->trigger();
  EXPECT_NEAR(qOfRow(), mwh * 3.6, 1e-3);
  EXPECT_TRUE(p.h.Window().findChild<QAction*>(ui::ObjectName(ctl::setGJ))->isChecked());
}

}  // namespace
}  // namespace vudero::testing
