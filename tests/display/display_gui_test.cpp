// SPDX-License-Identifier: Apache-2.0
// The display on the running program against the simulator: an indicator
// read shown and its systems switched with the radio buttons; a heat meter
// read with archives. With VUDERO_SCREENSHOTS set to a folder, every page
// is saved there as a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../app/app_harness.h"
#include "app/display/window_display.h"
#include "model/config_block.h"
#include "model/dialog_control_names.h"
#include "model/image_access.h"
#include "printing/params_form.h"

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
      if (picture.path().extension() != ".sh")
        std::filesystem::copy(picture.path(), h.Dir() / picture.path().filename());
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
  // The next read goes to the device listening on `port`.
  void ReadFrom(int port, const ControlName& button) {
    h.Find<QComboBox>(ctl::connect::IpPort)->setEditText(QString::number(port));
    Read(button);
  }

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
  EXPECT_EQ(p.display->State().deviceName, "ВРТ-И");
  EXPECT_EQ(p.Text(ctl::LabeledEditZavNum), QString::number(SlotSerial(*simulator, 0)));
  EXPECT_FALSE(p.Text(ctl::LabeledEditTimeVRT).isEmpty());
  p.Screenshots("indicator");

  for (int system : {2, 1}) {
    SCOPED_TRACE(system);
    // click(): a radio button stretched by its layout takes no mouse press at its centre.
    p.h.Find<QRadioButton>(ctl::kSystemButtonNames[static_cast<std::size_t>(system)])->click();
    EXPECT_EQ(p.h.Images().selectedSystem, system);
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
  EXPECT_EQ(p.display->State().deviceName, "ВРТ");
  EXPECT_FALSE(p.Text(ctl::LabeledEditQ).isEmpty());
  EXPECT_TRUE(p.display->State().exportNow);

  p.Read(ctl::ButtonArch);
  QTableView* hours = p.display->ArchiveView(0);
  ASSERT_GT(hours->model()->rowCount(), 1);
  EXPECT_TRUE(hours->model()->index(0, 1).data().toString().size() > 6);
  // Rows are numbered once, by the table's own column N.
  for (int table = 0; table < 4; ++table) EXPECT_TRUE(p.display->ArchiveView(table)->verticalHeader()->isHidden());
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

// Shown on its page, whichever page is in front.
bool ShownOnItsPage(QWidget* widget) {
  QWidget* page = widget;
  while (page->parentWidget() && !qobject_cast<QStackedWidget*>(page->parentWidget())) page = page->parentWidget();
  return widget->isVisibleTo(page);
}

// The lines of one group of the printed form, "caption=value" each.
std::vector<std::string> FormLines(const ParamsForm& form, const std::string& heading) {
  std::vector<std::string> lines;
  for (const ParamsFormGroup& group : form.groups) {
    if (group.heading != heading) continue;
    for (const ParamsFormLine& line : group.lines) lines.push_back(line.caption + "=" + line.value);
  }
  return lines;
}

bool HasValue(const std::vector<std::string>& lines, const std::string& caption) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(caption + "=", 0) == 0 && line.size() > caption.size() + 1 && line.back() != '-';
  });
}

TEST(DisplayGui, HeatMeterAfterFlowmeterGetsItsWholeLayoutBack) {
  auto flowmeter = StartSimulator(sim::DeviceKind::FlowE, 1);
  auto heatMeter = StartSimulator(sim::DeviceKind::Heat, 1);
  ShownProgram p(flowmeter->TcpPort(), 1);
  p.h.Window().resize(1024, 768);
  p.Read(ctl::ButtonTek);
  ASSERT_EQ(p.display->State().deviceName, "ПТК-21.21(Э)");
  EXPECT_FALSE(p.h.Shown(ctl::PanelTekEnergi));
  EXPECT_FALSE(p.h.Shown(ctl::EditPTK2V2));
  EXPECT_FALSE(p.h.Find(ctl::Shema)->isEnabled());

  // Everything the heat meter has comes back: title, configuration,
  // current values, and the printed form of channel 2, Q, W, t2 and P2.
  p.ReadFrom(heatMeter->TcpPort(), ctl::ButtonTek);
  ASSERT_EQ(p.display->State().deviceName, "ВРТ");
  for (const ControlName& name :
       {ctl::EditPTK2V2, ctl::EditPTK2M2, ctl::EditPTK2G2, ctl::EditTitultxb, ctl::EditTitulpxb, ctl::EditTituldt,
        ctl::PanelTitulEnergy, ctl::T2_set, ctl::T3_set, ctl::P2_set, ctl::P3_set, ctl::RxSpinPmax1, ctl::P2dogov,
        ctl::LabeledEdith1, ctl::LabeledEdith2, ctl::PanelTekEnergi, ctl::PanelDu2}) {
    EXPECT_TRUE(ShownOnItsPage(p.h.Find(name))) << name;
  }
  EXPECT_FALSE(p.h.Find(ctl::Set_poverka)->isHidden());
  EXPECT_TRUE(p.h.Find(ctl::Shema)->isEnabled());
  const ParamsForm form = ComposeParamsForm(p.display->State());
  for (const char* caption : {"Интегратор V2, м3", "Интегратор M2, т", "Ду2, мм"}) {
    EXPECT_TRUE(HasValue(FormLines(form, "Канал 2"), caption)) << caption;
  }
  for (const char* caption : {"Q, Гкал", "W, МВт"})
    EXPECT_TRUE(HasValue(FormLines(form, "Энергия и время"), caption)) << caption;
  for (const char* caption : {"T2, °C", "Tхв, °C", "Программируемая Т2, °C"})
    EXPECT_TRUE(HasValue(FormLines(form, "Температуры"), caption)) << caption;
  for (const char* caption : {"P2 изм., МПа", "P2max, МПа", "P2дог, МПа"})
    EXPECT_TRUE(HasValue(FormLines(form, "Давления"), caption)) << caption;
}

TEST(DisplayGui, FlowmeterLayoutLeavesNoRoomToWhatItLacks) {
  auto flowmeter = StartSimulator(sim::DeviceKind::FlowE, 1);
  ShownProgram p(flowmeter->TcpPort(), 1);
  p.h.Window().resize(1024, 768);
  p.Read(ctl::ButtonTek);
  QWidget* channel1 = p.h.Find(ctl::PanelG1);
  QWidget* pressures = p.h.Find(ctl::GroupBoxTekP);
  // Without the energy group channel 1 takes the first place, and the
  // groups after it move up.
  ASSERT_FALSE(p.h.Shown(ctl::PanelTekEnergi));
  const int left = channel1->parentWidget()->contentsRect().left();
  EXPECT_TRUE(QTest::qWaitFor([&] { return channel1->x() == left && pressures->x() == left; }))
      << channel1->x() << " / " << pressures->x() << " / " << left;
  // The title's fields keep to the width of their group's widest value;
  // no empty frame stays.
  const QList<QLineEdit*> fields = p.h.Find(ctl::PanelPTK1)->findChildren<QLineEdit*>();
  int widest = 0;
  for (const QLineEdit* field : fields) widest = std::max(widest, field->sizeHint().width());
  const auto narrow = [&] {
    return std::all_of(fields.begin(), fields.end(), [&](const QLineEdit* f) { return f->width() <= widest; });
  };
  EXPECT_TRUE(QTest::qWaitFor(narrow)) << p.h.Find(ctl::EditG1v)->width() << " > " << widest;
  EXPECT_FALSE(p.h.Shown(ctl::PanelPTK2tp));
  EXPECT_FALSE(p.h.Shown(ctl::PanelXB));
}

TEST(DisplayGui, VerificationGroupSwitchedOnComesIntoView) {
  auto heatMeter = StartSimulator(sim::DeviceKind::Heat, 1);
  ShownProgram p(heatMeter->TcpPort(), 1);
  p.h.Window().resize(1024, 768);
  p.Read(ctl::ButtonTek);
  auto* pages = p.h.Find<QTabWidget>(ctl::PageControl1);
  pages->setCurrentWidget(p.h.Find(ctl::TabSheetCfg));
  QTest::qWait(0);
  p.h.Window().findChild<QAction*>(ui::ObjectName(ctl::PoverkaOn))->trigger();

  auto* group = p.h.Find<QGroupBox>(ctl::GroupBoxPoverka);
  ASSERT_TRUE(p.h.Shown(ctl::GroupBoxPoverka));
  EXPECT_EQ(pages->currentWidget(), p.h.Find(ctl::TabSheet14));
  // The whole group lies within the visible part of the scrolled page.
  auto* scroll = p.h.Find(ctl::TabSheet14)->findChild<QScrollArea*>();
  const QRect seen = scroll->viewport()->rect();
  const QRect placed(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
  EXPECT_TRUE(seen.contains(placed)) << placed.y() << "+" << placed.height() << " in " << seen.height();
}

}  // namespace
}  // namespace vudero::testing
