// SPDX-License-Identifier: Apache-2.0
// Configuration writes and service commands from the window, against the
// simulator over TCP and over a pty: each command changes on the device
// what it says and nothing else, a re-read shows it, and a cancelled
// question sends nothing.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <deque>
#include <functional>
#include <set>

#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/service_page.h"
#include "app_harness.h"
#include "bytes/byte_order.h"
#include "model/config_layout.h"
#include "model/current_values.h"
#include "model/image_access.h"
#include "settings/ini_file.h"
#include "sim/civil_time.h"
#include "sim/config_write.h"
#include "sim/heat_device.h"
#include "workflow/service_plan.h"

namespace vudero::testing {
namespace {

enum class Line { Tcp, Pty };

std::string PtyPath() {
  static std::atomic<int> number{0};
  return "/tmp/vudero-app-writes-" + std::to_string(::getpid()) + "-" + std::to_string(++number);
}

// A heat meter on a TCP port or a pty, with a still clock, and the window
// set up to reach it with write access and the service page.
class WriteBench {
 public:
  explicit WriteBench(Line line, const std::string& extra = "") {
    sim::SimOptions options;
    const std::string pty = PtyPath();
    if (line == Line::Tcp)
      options.tcpPort = 0;
    else
      options.ptyPath = pty;
    const sim::CivilSeconds now = sim::ComputerCivilNow();
    options.clockSource = [now] { return now; };
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    if (!sim_->Start(&error)) ADD_FAILURE() << error;
    const std::string access = "AssWord=314159\nPinCode=2718\n" + extra;
    h_ = std::make_unique<AppHarness>(line == Line::Tcp ? TcpSettings(sim_->TcpPort(), 1, access)
                                                        : "[Setting]\nInterface=RS\nPort=" + pty +
                                                              "\nBaudRate=9600\nNetAddr=1\n" + access);
    h_->Window().SetDialogs({[this](const QString& title, const QString& question) {
                               asked_.push_back(question.toStdString());
                               EXPECT_EQ(title.toStdString(), "Подтвердите операцию");
                               if (answers_.empty()) return true;
                               const bool ok = answers_.front();
                               answers_.pop_front();
                               return ok;
                             },
                             [this](const QString& message) { told_.push_back(message.toStdString()); }});
  }
  ~WriteBench() {
    h_.reset();
    sim_->Stop();
  }

  AppHarness& H() { return *h_; }
  sim::Simulator& Sim() { return *sim_; }

  // The device's configuration block by device address.
  std::vector<std::uint8_t> Block() {
    std::vector<std::uint8_t> block(kConfigSize);
    sim_->WithDevice([&](sim::SimDevice& d) { d.ReadRegisters(0, kConfigSize, block.data()); });
    return block;
  }
  // The settings the device keeps: what no measurement, counter or clock
  // changes.
  static std::set<std::size_t> ChangedSettings(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::set<std::size_t> changed;
    for (std::size_t A = 0; A < a.size(); ++A)
      if (a[A] != b[A] && !sim::IsLiveAddress(static_cast<std::uint32_t>(A))) changed.insert(A);
    return changed;
  }

  // "Прочитать текущие" to its end.
  void Read() {
    H().Click(ctl::ButtonTek);
    ASSERT_TRUE(H().WaitForCaption("Чтение успешно")) << H().Window().windowTitle().toStdString();
    ASSERT_TRUE(H().WaitForIdle());
  }
  void Press(const ControlName& button) {
    auto* b = H().Find<QAbstractButton>(button);
    ASSERT_NE(b, nullptr) << button.name;
    b->click();
  }
  void Finish(const char* caption) {
    ASSERT_TRUE(H().WaitForCaption(caption)) << H().Window().windowTitle().toStdString();
    ASSERT_TRUE(H().WaitForIdle());
  }
  bool Busy() { return H().Window().findChild<QTimer*>(ui::ObjectName(ctl::Timer1))->isActive(); }
  // Puts bytes straight into the device's memory, as its own firmware
  // would, without the write handling of a frame.
  void Poke(std::size_t address, std::vector<std::uint8_t> bytes) {
    sim_->WithDevice([&](sim::SimDevice& d) {
      auto& block = dynamic_cast<sim::HeatDevice&>(d).Meter().Block();
      std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(address));
    });
  }

  std::deque<bool> answers_;  // OK when it runs out
  std::vector<std::string> asked_;
  std::vector<std::string> told_;

 private:
  std::unique_ptr<sim::Simulator> sim_;
  std::unique_ptr<AppHarness> h_;
};

sim::CivilSeconds ClockOf(const DeviceImages& images) {
  const DeviceClock c = DecodeDeviceClock(images.configImage);
  const auto bcd = [](std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); };
  return sim::JoinCivil(2000 + bcd(c.year), bcd(c.month), bcd(c.day), bcd(c.hour), bcd(c.minute), bcd(c.second));
}

class DeviceWrites : public ::testing::TestWithParam<Line> {
 protected:
  ScopedAccessFile access_;
};

TEST_P(DeviceWrites, EditedFloatAndListAreAllTheWriteChanges) {
  WriteBench b(GetParam());
  b.Read();
  auto* g1max = b.H().Find<QLineEdit>(ctl::RxSpinEditG1max);
  auto* mode = b.H().Find<QComboBox>(ctl::ComboBoxModeG);
  ASSERT_TRUE(g1max && mode);
  const int newMode = (mode->currentIndex() + 1) % 3;
  g1max->setText("77.5");
  mode->setCurrentIndex(newMode);
  const auto before = b.Block();

  b.Press(ctl::SpeedButtonSave);
  EXPECT_EQ(b.H().Window().windowTitle().toStdString().rfind("Запись конфигурации (", 0), 0u);
  EXPECT_FALSE(b.H().Shown(ctl::PanelRead));
  b.Finish("Конфигурация записана");
  EXPECT_EQ(b.asked_, std::vector<std::string>{"Записать конфигурацию в прибор?"});

  const auto after = b.Block();
  std::vector<std::uint8_t> expected = before;
  SetBeFloat(&expected[addr::G1MaxFlow], 77.5f);
  expected[addr::G2Mode] = static_cast<std::uint8_t>(newMode);
  EXPECT_NE(expected, before);
  EXPECT_EQ(WriteBench::ChangedSettings(expected, after), std::set<std::size_t>{});
  b.Read();
  EXPECT_EQ(b.H().Find<QLineEdit>(ctl::RxSpinEditG1max)->text(), "77.5");
  EXPECT_EQ(b.H().Find<QComboBox>(ctl::ComboBoxModeG)->currentIndex(), newMode);

  // Written again unchanged, nothing goes out; rewritten, every window does
  // but for what the device keeps itself.
  const int writes = b.Sim().WritesServed();
  b.H().Window().Menu().writeCfg->trigger();
  b.Finish("Конфигурация записана");
  EXPECT_EQ(b.Sim().WritesServed(), writes);
  b.H().Window().Menu().reWriteCfg->trigger();
  b.Finish("Конфигурация записана");
  EXPECT_GT(b.Sim().WritesServed(), writes + 60);
  EXPECT_EQ(WriteBench::ChangedSettings(after, b.Block()), std::set<std::size_t>{});
}

TEST_P(DeviceWrites, ServiceCommandsShowInAReRead) {
  struct Case {
    const char* name;
    ControlName button;
    std::vector<std::string> questions;
    std::function<void(sim::SimDevice&)> setUp;
    std::function<void(const DeviceImages& before, const DeviceImages& after)> check;
  };
  const Case cases[] = {
      {"clock correction",
       ctl::SetTime,
       {"Записать конфигурацию в прибор?"},
       [](sim::SimDevice& d) { d.Clock().Set(sim::JoinCivil(2021, 3, 4, 5, 6, 7)); },
       [](const DeviceImages&, const DeviceImages& after) {
         EXPECT_LE(std::abs(ClockOf(after) - sim::ComputerCivilNow()), 5);
       }},
      {"+1c",
       ctl::Button3,
       {"Записать конфигурацию в прибор?"},
       nullptr,
       [](const DeviceImages& before, const DeviceImages& after) { EXPECT_EQ(ClockOf(after), ClockOf(before) + 1); }},
      {"-1c",
       ctl::Button4,
       {"Записать конфигурацию в прибор?"},
       nullptr,
       [](const DeviceImages& before, const DeviceImages& after) { EXPECT_EQ(ClockOf(after), ClockOf(before) - 1); }},
      {"archive clearing",
       ctl::ClrStat,
       {"Стереть архив прибора?", "Записать конфигурацию в прибор?"},
       nullptr,
       [](const DeviceImages& before, const DeviceImages& after) {
         EXPECT_GT(DecodeCurrentValues(before.configImage).hourCount, 0u);
         const CurrentValues now = DecodeCurrentValues(after.configImage);
         EXPECT_EQ(now.hourCount + now.dayCount + now.monthCount, 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(GetParam());
    if (c.setUp)
      b.Sim().WithDevice([&](sim::SimDevice& d) {
        c.setUp(d);
        d.Refresh();
      });
    b.Read();
    auto before = std::make_unique<DeviceImages>();
    before->configImage = b.H().Images().configImage;
    const auto settings = b.Block();

    b.Press(c.button);
    b.Finish("Конфигурация записана");
    EXPECT_EQ(b.asked_, c.questions);
    // The one-shot bytes went back as read: a later write repeats nothing.
    EXPECT_EQ(b.H().Images().configImage, b.H().Images().configBase);
    EXPECT_EQ(WriteBench::ChangedSettings(settings, b.Block()), std::set<std::size_t>{});
    b.Read();
    c.check(*before, b.H().Images());
  }
}

TEST_P(DeviceWrites, CancelledOrRefusedCommandSendsNothing) {
  struct Case {
    const char* name;
    std::function<void(WriteBench&)> start;
    std::deque<bool> answers;
    std::size_t questions;
    bool told;  // a message about a bad entry
  };
  const auto press = [](ControlName name) { return [name](WriteBench& b) { b.Press(name); }; };
  // Over TCP the serial number is refused before anything is asked.
  const bool tcp = GetParam() == Line::Tcp;
  const Case cases[] = {
      {"write", press(ctl::SpeedButtonSave), {false}, 1, false},
      {"rewrite", [](WriteBench& b) { b.H().Window().Menu().reWriteCfg->trigger(); }, {false}, 1, false},
      {"archive clearing, first question", press(ctl::ClrStat), {false}, 1, false},
      {"archive clearing, second question", press(ctl::ClrStat), {true, false}, 2, false},
      {"+1c", press(ctl::Button3), {false}, 1, false},
      {"clock", press(ctl::SetTime), {false}, 1, false},
      {"verification", press(ctl::Set_poverkaG), {false}, 1, false},
      {"restart", press(ctl::Reset), {false}, 1, false},
      {"serial number", press(ctl::NextSerial), {false}, tcp ? 0u : 1u, tcp},
      {"a float that is no number",
       [](WriteBench& b) {
         b.H().Find<QLineEdit>(ctl::RxSpinEditG1max)->setText("7,5x");
         b.Press(ctl::SpeedButtonSave);
       },
       {},
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(GetParam());
    b.Read();
    const ConfigImageBytes image = b.H().Images().configImage;
    b.answers_ = c.answers;
    c.start(b);
    EXPECT_EQ(b.asked_.size(), c.questions);
    EXPECT_EQ(b.told_.size(), c.told ? 1u : 0u);
    EXPECT_FALSE(b.Busy());
    if (!c.told) {
      EXPECT_EQ(b.H().Images().configImage, image);  // nothing encoded
    }
    EXPECT_TRUE(b.H().Shown(ctl::PanelRead));
    QTest::qWait(50);
    // The device answers nothing while held; a frame that left before the
    // stop may still be taken in, no later one is sent.
    EXPECT_LE(b.Sim().WritesServed(), 1);
  }
}

TEST_P(DeviceWrites, VerificationRunSetsTheWordAndThePrecision) {
  WriteBench b(GetParam());
  b.Read();
  auto* group = b.H().Find(ctl::GroupBoxPoverka);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isHidden());
  b.H().Window().Menu().poverkaOn->trigger();
  EXPECT_FALSE(group->isHidden());
  EXPECT_EQ(b.H().Window().Menu().poverkaOn->text(), "&Выключить панель поверки");

  b.H().Find<QLineEdit>(ctl::Poverka)->setText("300");
  b.Press(ctl::Set_poverkaG);
  b.Finish("Конфигурация записана");
  EXPECT_EQ(b.H().Window().ExtraDecimals(), 3);
  // The device takes the run in: the time without the run bits.
  EXPECT_EQ(BeU16(b.Block().data() + addr::VerificationTime), 300);

  b.Press(ctl::ButtonPoverkaOff);
  EXPECT_TRUE(group->isHidden());
  EXPECT_EQ(b.H().Window().Menu().poverkaOn->text(), "&Включить панель поверки");
}

TEST_P(DeviceWrites, CalibrationStepGoesOutWithTheWrite) {
  WriteBench b(GetParam());
  b.H().Window().Pages()->setCurrentWidget(b.H().Window().Pages()->service());
  b.H().Find<QRadioButton>(ctl::RadioButton2)->setChecked(true);
  for (int read = 0; read < 3; ++read) b.Read();
  auto* grid = b.H().Find<QTableWidget>(ctl::StringGridKlbr);
  ASSERT_NE(grid, nullptr);
  const auto cell = [grid](int col, int row) {
    return grid->item(row, col) ? grid->item(row, col)->text() : QString();
  };
  bool isNumber = false;
  const double average = cell(1, 2).toDouble(&isNumber);
  ASSERT_TRUE(isNumber) << cell(1, 2).toStdString();
  const auto before = b.Block();
  const auto zero = static_cast<std::int16_t>(BeU16(before.data() + addr::CalZero));

  b.Press(ctl::SpeedButtonSave);
  b.Finish("Конфигурация записана");
  const auto expectedZero = static_cast<std::int16_t>(zero + static_cast<int>(average));
  std::vector<std::uint8_t> expected = before;
  SetBeU16(&expected[addr::CalZero], static_cast<std::uint16_t>(expectedZero));
  EXPECT_EQ(WriteBench::ChangedSettings(expected, b.Block()), std::set<std::size_t>{});
  EXPECT_EQ(cell(4, 2).toStdString(), std::to_string(expectedZero));
  EXPECT_EQ(cell(1, 2), "0");
  EXPECT_EQ(cell(0, 0), "0");
}

// A field has a control on the service page and one on "Конфигурация":
// after a write both show what the device holds, so a rewrite, or a write
// after an edit of either, never puts the old value back.
TEST_P(DeviceWrites, BothControlsOfAFieldShowTheWriteAndARewriteKeepsIt) {
  struct Case {
    const char* name;
    ControlName edited, twin;
    std::function<void(QWidget*)> edit;
    std::function<bool(const std::vector<std::uint8_t>& block)> holds;
  };
  const auto text = [](const char* t) { return [t](QWidget* w) { static_cast<QLineEdit*>(w)->setText(t); }; };
  const auto g1max = [](const std::vector<std::uint8_t>& block) { return BeFloat(&block[addr::G1MaxFlow]) == 75.5f; };
  const auto item = [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); };
  const auto mode = [](const std::vector<std::uint8_t>& block) { return block[addr::G2Mode] == 2; };
  const Case cases[] = {
      {"G1max on Конфигурация", ctl::RxSpinEditG1max, ctl::RxSpinG1_max, text("75.5"), g1max},
      {"G1max on the service page", ctl::RxSpinG1_max, ctl::RxSpinEditG1max, text("75.5"), g1max},
      {"Режим G on Конфигурация", ctl::ComboBoxModeG, ctl::ModeG2, item, mode},
      {"Режим G2 on the service page", ctl::ModeG2, ctl::ComboBoxModeG, item, mode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(GetParam());
    b.Read();
    ASSERT_FALSE(c.holds(b.Block()));
    QWidget* edited = b.H().Find(c.edited);
    QWidget* twin = b.H().Find(c.twin);
    ASSERT_TRUE(edited && twin);
    c.edit(edited);

    b.Press(ctl::SpeedButtonSave);
    b.Finish("Конфигурация записана");
    EXPECT_TRUE(c.holds(b.Block()));
    const auto shown = [](QWidget* w) {
      if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
      return static_cast<QLineEdit*>(w)->text();
    };
    EXPECT_EQ(shown(twin), shown(edited));
    EXPECT_EQ(b.H().Images().configBase, b.H().Images().configImage);

    const int writes = b.Sim().WritesServed();
    b.Press(ctl::SpeedButtonSave);
    b.Finish("Конфигурация записана");
    EXPECT_EQ(b.Sim().WritesServed(), writes) << "the device holds it already";
    b.H().Window().Menu().reWriteCfg->trigger();
    b.Finish("Конфигурация записана");
    EXPECT_TRUE(c.holds(b.Block()));
  }
}

// A rewrite puts the configuration back; the device keeps its clock as it
// is now, not as it was read.
TEST_P(DeviceWrites, RewriteLeavesTheClockToTheDevice) {
  WriteBench b(GetParam());
  b.Read();
  b.Sim().WithDevice([](sim::SimDevice& d) {
    d.Clock().Step(4740);  // 1:19 later
    d.Refresh();
  });
  const auto before = b.Block();

  b.H().Window().Menu().reWriteCfg->trigger();
  b.Finish("Конфигурация записана");
  EXPECT_GT(b.Sim().WritesServed(), 0);
  const auto after = b.Block();
  EXPECT_EQ(WriteBench::ChangedSettings(before, after), std::set<std::size_t>{});
  // The clock runs on from where the device has it, not from the read.
  for (std::size_t a = addr::ClockYear; a <= addr::ClockSecond; ++a) EXPECT_EQ(after[a], before[a]) << "clock " << a;
}

// A verification run is started by its button, once: a plain write after
// it sends the verification word only when the time is entered anew.
TEST_P(DeviceWrites, APlainWriteAfterAVerificationRunStartsNone) {
  for (ControlName button : {ctl::Set_poverkaG, ctl::Set_poverka}) {
    SCOPED_TRACE(button.name);
    WriteBench b(GetParam());
    b.Read();
    b.H().Find<QLineEdit>(ctl::Poverka)->setText("300");
    b.Press(button);
    b.Finish("Конфигурация записана");
    const int writes = b.Sim().WritesServed();
    EXPECT_GT(writes, 0);

    b.Press(ctl::SpeedButtonSave);
    b.Finish("Конфигурация записана");
    EXPECT_EQ(b.Sim().WritesServed(), writes);

    b.H().Find<QLineEdit>(ctl::Poverka)->setText("120");
    b.Press(ctl::SpeedButtonSave);
    b.Finish("Конфигурация записана");
    EXPECT_EQ(b.Sim().WritesServed(), writes + 1);
    EXPECT_EQ(BeU16(b.Block().data() + addr::VerificationTime), 120);
  }
}

// A service command reaches the device even when the device still holds
// the command's bytes from before.
TEST_P(DeviceWrites, ServiceCommandsGoOutWhenTheDeviceHoldsTheirBytes) {
  struct Case {
    const char* name;
    ControlName button;
    std::size_t address;
    std::vector<std::uint8_t> held;
  };
  const Case cases[] = {
      {"archive clearing", ctl::ClrStat, addr::CommandWord, {0x10, 0x55}},
      {"+1c", ctl::Button3, addr::CommandWord, {0x10, 0x51}},
      {"-1c", ctl::Button4, addr::CommandWord, {0x10, 0x52}},
      {"verification G", ctl::Set_poverkaG, addr::VerificationTime, {0xC1, 0x2C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(GetParam());
    b.Poke(c.address, c.held);
    b.Read();
    if (c.button == ctl::Set_poverkaG) b.H().Find<QLineEdit>(ctl::Poverka)->setText("300");
    b.Press(c.button);
    b.Finish("Конфигурация записана");
    EXPECT_EQ(b.Sim().WritesServed(), 1);
    // The device carried the command out and let go of its bytes.
    const auto block = b.Block();
    EXPECT_NE(std::vector<std::uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(c.address),
                                        block.begin() + static_cast<std::ptrdiff_t>(c.address) + 2),
              c.held);
  }
}

// A calibration step works only on the samples of its own row: row 12's
// for row 3, or row 2's for row 13, would write a coefficient no
// measurement supports (an infinity, or another row's average).
TEST_P(DeviceWrites, CalibrationStepWithoutItsOwnSamplesSendsNothing) {
  const struct {
    ControlName sampled, selected;
    const char* row;
  } cases[] = {{ctl::RadioButton12, ctl::RadioButton3, "строка 3 «Калибр Ку»"},
               {ctl::RadioButton2, ctl::RadioButton13, "строка 13 «Калибр R1=100 ом»"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    WriteBench b(GetParam());
    b.H().Window().Pages()->setCurrentWidget(b.H().Window().Pages()->service());
    b.H().Find<QRadioButton>(c.sampled)->setChecked(true);
    for (int read = 0; read < 2; ++read) b.Read();
    b.H().Find<QRadioButton>(c.selected)->setChecked(true);
    const ConfigImageBytes image = b.H().Images().configImage;

    b.Press(ctl::SpeedButtonSave);
    ASSERT_EQ(b.told_.size(), 1u);
    EXPECT_NE(b.told_[0].find("нет замеров"), std::string::npos) << b.told_[0];
    EXPECT_NE(b.told_[0].find(c.row), std::string::npos) << b.told_[0];
    EXPECT_FALSE(b.Busy());
    EXPECT_EQ(b.H().Images().configImage, image);
    QTest::qWait(50);
    EXPECT_EQ(b.Sim().WritesServed(), 0);
  }
}

// A refused entry is named as the window captions it, with what it takes,
// and nothing is sent.
TEST_P(DeviceWrites, RefusedEntryNamesItsFieldAndRange) {
  const struct {
    ControlName control;
    int col, row;  // a cell of `control` when col >= 0
    const char* text;
    ControlName button;
    const char* field;
    const char* allowed;
  } cases[] = {
      {ctl::RxSpinEditG1max, -1, -1, "1e-50", ctl::SpeedButtonSave, "«G1max, м3/час»", "1e-45"},
      {ctl::RxSpinTestF1out, -1, -1, "65536", ctl::SpeedButtonSave, "«Тест F1, Гц»", "от 0 до 65535"},
      {ctl::StringGridAD, 3, 3, "G1", ctl::SpeedButtonSave, "«АЦП, mode LO, столбец 3»", "от 00 до FF"},
      {ctl::Poverka, -1, -1, "16384", ctl::Set_poverka, "«Время поверки, сек»", "от 0 до 16383"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBench b(GetParam());
    b.Read();
    if (c.col >= 0) {
      b.H().Find<QTableWidget>(c.control)->item(c.row, c.col)->setText(c.text);
    } else {
      b.H().Find<QLineEdit>(c.control)->setText(c.text);
    }
    b.Press(c.button);
    ASSERT_EQ(b.told_.size(), 1u);
    EXPECT_NE(b.told_[0].find(c.field), std::string::npos) << b.told_[0];
    EXPECT_NE(b.told_[0].find(c.allowed), std::string::npos) << b.told_[0];
    EXPECT_EQ(b.told_[0].find(c.control.name), std::string::npos) << b.told_[0];
    EXPECT_FALSE(b.Busy());
    QTest::qWait(50);
    EXPECT_EQ(b.Sim().WritesServed(), 0);
  }
}

// The energy formula's coefficients are lists of the values two bits hold;
// a pick goes out as its bits, and a real field takes the largest single.
TEST_P(DeviceWrites, CoefficientListAndTheLargestSingleAreWritten) {
  WriteBench b(GetParam());
  b.Read();
  auto* coefficient = b.H().Find<QComboBox>(ctl::Qcfg2_1);
  ASSERT_NE(coefficient, nullptr);
  EXPECT_FALSE(coefficient->isEditable());
  QStringList items;
  for (int i = 0; i < coefficient->count(); ++i) items << coefficient->itemText(i);
  EXPECT_EQ(items, (QStringList{"-1", "0", "1", "2"}));
  const auto before = b.Block();
  EXPECT_EQ(coefficient->currentText().toInt(), CoefficientOf(before[addr::EnergyCoefM2], 0));

  coefficient->setCurrentIndex(coefficient->findText("-1"));
  b.H().Find<QLineEdit>(ctl::RxSpinEditG1max)->setText("3.4028235e+38");
  b.Press(ctl::SpeedButtonSave);
  b.Finish("Конфигурация записана");
  EXPECT_TRUE(b.told_.empty());
  std::vector<std::uint8_t> expected = before;
  expected[addr::EnergyCoefM2] |= 3;
  SetBeU32(&expected[addr::G1MaxFlow], 0x7F7FFFFF);
  EXPECT_EQ(WriteBench::ChangedSettings(expected, b.Block()), std::set<std::size_t>{});
  b.Read();
  EXPECT_EQ(b.H().Find<QComboBox>(ctl::Qcfg2_1)->currentText(), "-1");
}

INSTANTIATE_TEST_SUITE_P(Lines, DeviceWrites, ::testing::Values(Line::Tcp, Line::Pty),
                         [](const auto& info) { return info.param == Line::Tcp ? "Tcp" : "Pty"; });

// The serial number and the restart go over the serial line: a pty here.
TEST(DeviceWritesSerial, NewSerialNumberIsReadBackAndTheNextOneStored) {
  ScopedAccessFile access;
  struct Case {
    const char* name;
    std::uint32_t deviceSerial;
    std::vector<std::string> questions;
  };
  const Case cases[] = {
      {"unnumbered device", 500001, {"Записать новый S/N 123456"}},
      {"numbered device",
       4242,
       {"Записать новый S/N 123456", "Текущий серийный номер - не номер по умолчению! Записать все равно?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(Line::Pty, "NextSerial=123456\n");
    b.Sim().WithDevice([&](sim::SimDevice& d) {
      const std::uint8_t bytes[4] = {
          static_cast<std::uint8_t>(c.deviceSerial >> 24), static_cast<std::uint8_t>(c.deviceSerial >> 16),
          static_cast<std::uint8_t>(c.deviceSerial >> 8), static_cast<std::uint8_t>(c.deviceSerial)};
      d.WriteRegisters(addr::SerialNumber, bytes, 4);
    });
    b.Read();
    auto* next = b.H().Find<QPushButton>(ctl::NextSerial);
    EXPECT_EQ(next->text(), "123456");

    b.Press(ctl::NextSerial);
    EXPECT_EQ(b.H().Window().windowTitle(), "Запись S/N 123456, Адр:1)");
    ASSERT_TRUE(b.H().WaitForCaption("Чтение успешно")) << b.H().Window().windowTitle().toStdString();
    ASSERT_TRUE(b.H().WaitForIdle());
    EXPECT_EQ(b.asked_, c.questions);
    EXPECT_EQ(ImageU32(b.H().Images().configImage.data(), kConfigSize, addr::SerialNumber), 123456u);
    EXPECT_EQ(next->text(), "123457");
    EXPECT_EQ(IniFile((b.H().Dir() / "qvox.ini").string()).ReadString("Setting", "NextSerial", ""), "123457");
  }
}

TEST(DeviceWritesSerial, OverTcpTheSerialNumberIsRefusedAtOnce) {
  ScopedAccessFile access;
  WriteBench b(Line::Tcp, "NextSerial=123456\n");
  b.Read();
  b.Press(ctl::NextSerial);
  EXPECT_EQ(b.told_, std::vector<std::string>{kSerialNumberNeedsSerialLine});
  EXPECT_EQ(b.asked_, std::vector<std::string>{});
  EXPECT_FALSE(b.Busy());
  EXPECT_TRUE(b.H().Shown(ctl::PanelRead));
}

// A write stopped before the device answered says so, and how many of its
// windows the device got: here none, as the device is held busy.
TEST(DeviceWritesStopped, TheCaptionSaysHowFarTheWriteGot) {
  ScopedAccessFile access;
  struct Case {
    const char* name;
    Line line;
    std::function<void(WriteBench&)> start;
    QString windows;
  };
  const Case cases[] = {
      {"rewrite", Line::Tcp, [](WriteBench& b) { b.H().Window().Menu().reWriteCfg->trigger(); }, "0 из \\d+"},
      {"serial number", Line::Pty, [](WriteBench& b) { b.Press(ctl::NextSerial); }, "0 из 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBench b(c.line, "NextSerial=123456\n");
    b.Read();
    b.Sim().WithDevice([&](sim::SimDevice&) {
      c.start(b);
      b.Press(ctl::StopButton);
    });
    ASSERT_TRUE(b.H().WaitForIdle());
    const QString caption = b.H().Window().windowTitle();
    EXPECT_TRUE(caption.contains(QRegularExpression("Запись остановлена: в прибор записано окон " + c.windows + "$")))
        << caption.toStdString();
    // The device answers nothing while held; a frame that left before the
    // stop may still be taken in, no later one is sent.
    EXPECT_LE(b.Sim().WritesServed(), 1);
  }
}

TEST(DeviceWritesSerial, SerialNumberEnteredBecomesTheNextOne) {
  AppHarness h("[Setting]\nNextSerial=123456\n");
  auto* serial = h.Find<QLineEdit>(ctl::SerialN);
  auto* next = h.Find<QPushButton>(ctl::NextSerial);
  ASSERT_TRUE(serial && next);
  EXPECT_EQ(next->text(), "123456");
  // What the display put there is no entry of the user's.
  serial->setText("4242");
  QTest::keyClick(serial, Qt::Key_Return);
  EXPECT_EQ(next->text(), "123456");
  serial->selectAll();
  QTest::keyClicks(serial, "654321.7");
  QTest::keyClick(serial, Qt::Key_Return);
  EXPECT_EQ(next->text(), "654321");
}

TEST(DeviceWritesSerial, RestartEndsWithTheCommandError) {
  ScopedAccessFile access;
  WriteBench b(Line::Pty);
  b.Press(ctl::Reset);
  EXPECT_EQ(b.asked_, std::vector<std::string>{"Провести перезагрузку?"});
  ASSERT_TRUE(b.H().WaitForIdle());
  const std::string caption = b.H().Window().windowTitle().toStdString();
  EXPECT_NE(caption.find("Ошибка выполнения команды"), std::string::npos) << caption;
  EXPECT_EQ(b.Sim().WritesServed(), 0);
}

}  // namespace
}  // namespace vudero::testing
