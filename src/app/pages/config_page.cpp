// SPDX-License-Identifier: Apache-2.0
#include "app/pages/config_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

#include "app/display/named_controls.h"
#include "app/pages/page_names.h"
#include "model/config_fields.h"
#include "model/config_tables.h"
#include "model/number_format.h"

// Page "Конфигурация": scheme and its picture, the two flow channels,
// temperatures, pressures, identity, measuring channels and fault masks.

namespace vudero {
namespace {

using ui::Combo;
using ui::Edit;
using ui::EditWithLabel;
using ui::FormOf;
using ui::Group;

// Takes the first count diameter captions from kDuItems; channel G1 gets only kDu1ItemCount of
// them, and G2 gets the whole list.
QStringList DuItems(std::size_t count) {
  QStringList items;
  for (std::size_t i = 0; i < count; ++i)
    items << QString::fromUtf8(kDuItems[i].data(), static_cast<int>(kDuItems[i].size()));
  return items;
}

// Holds the scheme choice and the picture label named ImageTeploSxema. The label is created empty
// here, and its minimum size keeps room for the picture before one is set.
QGroupBox* Scheme(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxSxema, "Схема");
  QFormLayout* f = FormOf(g);
  Combo(f, ctl::Shema, ui::Caption(ctl::Shema), ui::ItemList(kSchemeNames));
  auto* picture = new QLabel(g);
  ui::NameObject(picture, ctl::ImageTeploSxema);
  picture->setMinimumSize(240, 160);
  picture->setAlignment(Qt::AlignCenter);
  f->addRow(picture);
  return g;
}

// n selects the channel: 1 gives the G1 names and captions, and any other value gives G2's.
QGroupBox* FlowChannel(QWidget* parent, int n) {
  const bool first = n == 1;
  QGroupBox* g = Group(parent, first ? ctl::PanelDu1 : ctl::PanelDu2, first ? "Канал G1" : "Канал G2");
  QFormLayout* f = FormOf(g);
  const ControlName duName = first ? ctl::Du1 : ctl::Du2;
  QComboBox* du = Combo(f, duName, ui::Caption(duName), DuItems(first ? kDu1ItemCount : kDuItems.size()), true);
  const ControlName gmaxName = first ? ctl::RxSpinEditG1max : ctl::RxSpinEditG2max;
  QLineEdit* gmax = Edit(f, gmaxName, ui::Caption(gmaxName), {}, true);
  // Du1Change / Du2Change: a picked diameter brings its maximum flow.
  QObject::connect(du, &QComboBox::activated, gmax, [gmax, n](int index) {
    if (const auto flow = MaxFlowForDuItem(n, index)) gmax->setText(QString::fromStdString(ShowShortest(*flow)));
  });
  // The braces pick the setpoint and minimum edits of this channel's own control names.
  for (const ControlName& name : first ? std::array{ctl::RxSpinEditG1ust, ctl::RxSpinEditG1min}
                                       : std::array{ctl::RxSpinEditG2ust, ctl::RxSpinEditG2min})
    Edit(f, name, ui::Caption(name), {}, true);
  const ControlName set = first ? ctl::G1_set : ctl::G2_set;
  // EditWithLabel pairs the setpoint edit with a label under its own control name.
  EditWithLabel(f, set, first ? ctl::LabelG1progr : ctl::LabelG2progr, ui::Caption(set));
  for (const ControlName& name : first ? std::array{ctl::RxSpinEditF1max, ctl::RxSpinEditKi1}
                                       : std::array{ctl::RxSpinEditF2max, ctl::RxSpinEditKi2})
    Edit(f, name, ui::Caption(name), {}, true);
  // The G2 input mode belongs with the channel it sets.
  if (!first) Combo(f, ctl::ComboBoxModeG, ui::Caption(ctl::ComboBoxModeG), ui::ItemList(kG2Modes));
  return g;
}

QGroupBox* Temperatures(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::PanelTemperatur, "Температуры");
  QFormLayout* f = FormOf(g);
  // The sensor type combo leads the group, above the temperature setpoints and the contract
  // values.
  Combo(f, ctl::TemperatureK0, ui::Caption(ctl::TemperatureK0), ui::ItemList(kSensorTypes));
  Edit(f, ctl::T1_set, ui::Caption(ctl::T1_set), {}, true);
  EditWithLabel(f, ctl::T2_set, ctl::LabelT2progr, ui::Caption(ctl::T2_set));
  EditWithLabel(f, ctl::T3_set, ctl::LabelT3progr, ui::Caption(ctl::T3_set));
  EditWithLabel(f, ctl::dTmin, ctl::LabeldTprogr, ui::Caption(ctl::dTmin));
  Edit(f, ctl::T1dogov, ui::Caption(ctl::T1dogov), {}, true);
  Edit(f, ctl::T2dogov, ui::Caption(ctl::T2dogov), {}, true);
  return g;
}

QGroupBox* Pressures(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::PanelMonometrov, "Давления");
  QFormLayout* f = FormOf(g);
  Combo(f, ctl::p_cfg, ui::Caption(ctl::p_cfg), ui::ItemList(kPressureRanges), true);
  Edit(f, ctl::P1_set, ui::Caption(ctl::P1_set), {}, true);
  EditWithLabel(f, ctl::P2_set, ctl::LabelP2progr, ui::Caption(ctl::P2_set));
  EditWithLabel(f, ctl::P3_set, ctl::LabelP3progr, ui::Caption(ctl::P3_set));
  Edit(f, ctl::RxSpinPmax0, ui::Caption(ctl::RxSpinPmax0), {}, true);
  // Only the second maximum pressure gets a named label beside its edit; the first is a plain
  // edit.
  EditWithLabel(f, ctl::RxSpinPmax1, ctl::LabelP2max, ui::Caption(ctl::RxSpinPmax1));
  Edit(f, ctl::P1dogov, ui::Caption(ctl::P1dogov), {}, true);
  EditWithLabel(f, ctl::P2dogov, ctl::LabelP2dogov, ui::Caption(ctl::P2dogov));
  return g;
}

// The serial number and network address use literal captions, while the baud rate takes its
// caption from ui::Caption.
QGroupBox* Device(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxDevice, "Прибор");
  QFormLayout* f = FormOf(g);
  Edit(f, ctl::LabeledEditZavNum, "Заводской номер");
  Edit(f, ctl::CB_Addr, "Сетевой адрес");
  Combo(f, ctl::CB_Baud, ui::Caption(ctl::CB_Baud), ui::ItemList(kBaudRates));
  return g;
}

// Captions are matched by position to the entries of kChannelBits. Boxes fill a grid five wide, so
// the ninth box, Q at i = 8, lands in row 1, column 3.
QGroupBox* Channels(QWidget* parent) {
  auto* g = new QGroupBox("Измерительные каналы", parent);
  auto* layout = new QGridLayout(g);
  const char* captions[] = {"t1", "t2", "t3", "P1", "P2", "P3", "G1", "G2", "Q"};
  int i = 0;
  for (const ChannelBit& ch : kChannelBits) {
    auto* box = ui::CheckBox(g, ch.control, captions[i]);
    layout->addWidget(box, i / 5, i % 5);
    ++i;
  }
  return g;
}

// Box n uses the caption and control name at index n - 1 and sits six to a row; for example, n = 7
// starts row 1 at column 0.
QWidget* FaultMask(QWidget* parent, const std::array<ControlName, kFaultBoxCount>& boxes) {
  auto* page = new QWidget(parent);
  auto* layout = new QGridLayout(page);
  for (int n = 1; n <= kFaultBoxCount; ++n) {
    const auto caption = kFaultBitCaptions[static_cast<std::size_t>(n - 1)];
    auto* box = ui::CheckBox(page, boxes[static_cast<std::size_t>(n - 1)],
                             QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
    layout->addWidget(box, (n - 1) / 6, (n - 1) % 6);
  }
  return page;
}

// Lays the groups out three to a row. The two fault-mask tabs share one tab widget that spans the
// last two columns of row 2. Groups are parented to the widget that holds the grid.
void BuildContents(QWidget* page) {
  QGridLayout* grid = ui::PageGrid(page);
  QWidget* body = grid->parentWidget();
  grid->addWidget(Scheme(body), 0, 0);
  grid->addWidget(FlowChannel(body, 1), 0, 1);
  grid->addWidget(FlowChannel(body, 2), 0, 2);
  grid->addWidget(Device(body), 1, 0);
  grid->addWidget(Temperatures(body), 1, 1);
  grid->addWidget(Pressures(body), 1, 2);
  grid->addWidget(Channels(body), 2, 0);
  auto* masks = new QTabWidget(body);
  // The stop mask and the registration mask use the same builder; only their box names differ.
  masks->addTab(FaultMask(masks, ctl::kStopBoxes), "Останов по...");
  masks->addTab(FaultMask(masks, ctl::kRegistrationBoxes), "Регистрация");
  grid->addWidget(masks, 2, 1, 1, 2);
}

}  // namespace

// The controls live inside the scrolling body, so a small window scrolls the page instead of
// squeezing the groups.
ConfigPage::ConfigPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetCfg);
  QWidget* body = ui::ScrollingBody(this);
  // The groups keep their own height on a tall window; the rest stays empty below.
  (new QVBoxLayout(body))->addStretch();
  // Fills the body, which already has its stretching vertical layout.
  BuildContents(body);
}

}  // namespace vudero
