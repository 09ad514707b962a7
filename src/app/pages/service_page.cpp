// SPDX-License-Identifier: Apache-2.0
#include "app/pages/service_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/display/named_controls.h"
#include "app/pages/page_names.h"
#include "display/calibration_grid.h"
#include "model/config_fields.h"
#include "model/config_tables.h"

// Page "Сервисные настройки": flow limits, energy formula, diagnostics,
// the ADC registers and the calibration grid with its mode buttons.

namespace vudero {
namespace {

using ui::Edit;
using ui::FormOf;
using ui::Group;

// The twelve limit and coefficient fields share one loop, each captioned by ui::Caption for its
// own name; RxSpinDebug and SerialN get the same trailing true argument, while ModeG1 leaves it
// out.
QGroupBox* Limits(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxLimits, "Расход");
  QFormLayout* f = FormOf(g);
  for (const ControlName& name : {ctl::RxSpinG1_max, ctl::RxSpinG1_max_err, ctl::RxSpinG1_min, ctl::RxSpinF1_max,
                                  ctl::RxSpinKi1, ctl::RxSpinthreshold, ctl::RxSpinG2_max, ctl::RxSpinG2_max_err,
                                  ctl::RxSpinG2_min, ctl::RxSpinF2_max, ctl::RxSpinKi2, ctl::RxSpinTestF1out})
    Edit(f, name, ui::Caption(name), {}, true);
  Edit(f, ctl::ModeG1, "Режим F1");
  // ModeG2 is a choice list filled from kG2Modes, whereas ModeG1 above is a plain edit.
  ui::Combo(f, ctl::ModeG2, ui::Caption(ctl::ModeG2), ui::ItemList(kG2Modes));
  Edit(f, ctl::RxSpinDebug, ui::Caption(ctl::RxSpinDebug), {}, true);
  Edit(f, ctl::SerialN, ui::Caption(ctl::SerialN), {}, true);
  return g;
}

// Builds four formula lines in a nine-column grid: rows 0 and 1 for G1>=G2, rows 2 and 3 for
// G1<G2; column 0 holds the condition, 1 the opening text, 2, 4 and 6 the coefficient lists, 3, 5
// and 7 their h labels, and 8 the mass.
QGroupBox* Formula(QWidget* parent) {
  auto* g = new QGroupBox("Формула энергии", parent);
  auto* grid = new QGridLayout(g);
  const char* conditions[] = {"G1>=G2", "G1<G2"};
  for (int half = 0; half < 2; ++half) {
    grid->addWidget(new QLabel(conditions[half], g), half * 2, 0);
    for (int line = 0; line < 2; ++line) {
      const int r = half * 2 + line;
      const CoefficientRow& row = kCoefficientRows[static_cast<std::size_t>(r)];
      grid->addWidget(new QLabel(line == 0 ? "Q = (" : "+ (", g), r, 1);
      // A coefficient takes only the values its two bits hold.
      for (int n = 0; n < 3; ++n) {
        auto* list = ui::Named(new QComboBox(g), row.controls[static_cast<std::size_t>(n)]);
        list->addItems(ui::ItemList(kCoefficientItems));
        // Index -1 leaves each list with no selection, so no coefficient value shows at start.
        list->setCurrentIndex(-1);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(list, r, 2 + 2 * n);
        // Numbers 0 and 1 end their label with " +" and number 2 with ")", which gives "·h1 +",
        // "·h2 +" and "·h3)".
        grid->addWidget(new QLabel(QString("·h%1%2").arg(n + 1).arg(n < 2 ? " +" : ")"), g), r, 3 + 2 * n);
      }
      grid->addWidget(new QLabel(line == 0 ? "· M1" : "· M2", g), r, 8);
    }
  }
  auto* swap = ui::CheckBox(g, kEnthalpySwapBox, "h1=t2p2, h2=t1p1");
  // The swap box spans row 4 and all nine columns, under both formulas.
  grid->addWidget(swap, 4, 0, 1, 9);
  return g;
}

// Each diagnostic row is a horizontal strip of named labels under one form caption; f2 and СКО
// follow as single edits.
QGroupBox* Diagnostics(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxDiag, "Диагностика");
  QFormLayout* f = FormOf(g);
  auto* counters = new QHBoxLayout;
  for (const ControlName& name : {ctl::TCNT3_int4_0, ctl::TCNT3_int4_1, ctl::TCNT3_int4_2, ctl::TCNT3_int4_3})
    ui::Label(counters, name);
  f->addRow("Захват", counters);
  auto* differences = new QHBoxLayout;
  for (const ControlName& name : {ctl::Panel8, ctl::Panel16, ctl::Panel18, ctl::Panel22}) ui::Label(differences, name);
  f->addRow("Разности", differences);
  auto* deviations = new QHBoxLayout;
  for (const ControlName& name : {ctl::Ad_diviation0, ctl::Ad_diviation1, ctl::Ad_diviation2, ctl::Ad_diviation5})
    ui::Label(deviations, name);
  f->addRow("Отклонения АЦП", deviations);
  auto* last = new QHBoxLayout;
  for (const ControlName& name : {ctl::ad_last0, ctl::ad_last1, ctl::ad_last2, ctl::ad_last3}) ui::Label(last, name);
  f->addRow("ad_last", last);
  auto* ead = new QHBoxLayout;
  for (const ControlName& name : {ctl::EAD0, ctl::EAD1, ctl::EAD2, ctl::EAD3, ctl::EAD4, ctl::EAD5})
    ui::Label(ead, name);
  f->addRow("EAD", ead);
  auto* misc = new QHBoxLayout;
  for (const ControlName& name : {ctl::ad_cnt_old1, ctl::ad_cnt_old2, ctl::i2c_err}) ui::Label(misc, name);
  f->addRow("Счётчики, i2c", misc);
  auto* inputs = new QHBoxLayout;
  for (const ControlName& name : {ctl::izm_rt1, ctl::izm_rt2, ctl::izm_rt5}) ui::Label(inputs, name);
  f->addRow("R1, R2, R3", inputs);
  auto* water = new QHBoxLayout;
  for (const ControlName& name : {ctl::s1, ctl::s2, ctl::h1, ctl::h2}) ui::Label(water, name);
  f->addRow("D1, D2, h1, h2", water);
  Edit(f, ctl::f2, "f2", "Гц");
  Edit(f, ctl::PanelSKO, "СКО");
  return g;
}

QGroupBox* Adc(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxAdc, "АЦП");
  QFormLayout* f = FormOf(g);
  // The eight ECFG rows take their control names from kAdcRegisterGroups by index 0 to 7, so that
  // table needs at least eight entries.
  for (int i = 0; i < 8; ++i) Edit(f, ctl::kAdcRegisterGroups[static_cast<std::size_t>(i)], QString("ECFG%1").arg(i));
  Edit(f, ctl::RxSpinEditGain, "Усиление");
  Edit(f, ctl::RxSpinEditChl, "Канал");
  auto* unipolar = new QHBoxLayout;
  ui::Check(unipolar, ctl::CheckBoxU, "UniPolar");
  f->addRow(unipolar);
  f->addRow(ui::Grid(g, kAdcGridName, 4, 17));
  return g;
}

QGroupBox* Calibration(QWidget* parent) {
  auto* g = new QGroupBox("Калибровка", parent);
  auto* layout = new QHBoxLayout(g);
  // The radio buttons built below are sized and spaced from this grid's rows.
  QTableWidget* grid = ui::Grid(g, kCalibrationGrid, 7, 22);
  auto* modes = new QVBoxLayout;
  modes->setSpacing(0);
  std::vector<QRadioButton*> buttons;
  // Buttons run from 1 to kCalibrationModes, and only mode 1 starts checked; buttons.front() below
  // needs at least one mode.
  for (int mode = 1; mode <= kCalibrationModes; ++mode) {
    auto* button = ui::Named(new QRadioButton(QString::number(mode), g),
                             ctl::kCalibrationModeButtons[static_cast<std::size_t>(mode - 1)]);
    button->setChecked(mode == 1);
    buttons.push_back(button);
  }
  // Mode n is row n of the grid: each button stands beside its row.
  const int rowHeight = std::max(buttons.front()->sizeHint().height(), grid->fontMetrics().height() + 6);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  // The leading gap of the frame width plus one row height puts button 1 beside the grid's first
  // row rather than beside its top edge.
  modes->addSpacing(grid->frameWidth() + rowHeight);
  for (QRadioButton* button : buttons) {
    // A fixed height equal to the row height, with zero spacing in the column, keeps each button
    // stepping down with its row.
    button->setFixedHeight(rowHeight);
    modes->addWidget(button);
  }
  modes->addStretch();
  layout->addLayout(modes);
  // Top alignment keeps the grid's top level with the start of the button column, so the offset
  // above still lines up.
  layout->addWidget(grid, 0, Qt::AlignTop);
  layout->addStretch();
  return g;
}

// The service commands in one row: clock, archives, restart and the next
// serial number, whose caption is the number the button writes.
QGroupBox* Commands(QWidget* parent, QPushButton*& nextSerial) {
  // The five command buttons come from one list of name and caption pairs; the next-serial button
  // is made without a caption and handed back through nextSerial so the page can keep it.
  auto* g = new QGroupBox("Команды", parent);
  auto* row = new QHBoxLayout(g);
  for (auto [name, caption] :
       {std::pair{ctl::SetTime, "Уст. времени"}, std::pair{ctl::Button3, "+1c"}, std::pair{ctl::Button4, "-1c"},
        std::pair{ctl::ClrStat, "Стирание архивов"}, std::pair{ctl::Reset, "Перезагрузка"}})
    row->addWidget(ui::Named(new QPushButton(caption, g), name));
  row->addSpacing(16);
  row->addWidget(new QLabel("Новый S/N:", g));
  nextSerial = ui::Named(new QPushButton(g), ctl::NextSerial);
  row->addWidget(nextSerial);
  row->addStretch();
  return g;
}

// Places the groups on a three-column grid: Limits spans rows 0 and 1 of column 0, Formula and
// Diagnostics stack in column 1, Adc spans rows 0 and 1 of column 2, and Calibration runs across
// all three columns in row 2.
void BuildContents(QWidget* page) {
  QGridLayout* grid = ui::PageGrid(page);
  // Groups are parented to the widget that owns the grid from ui::PageGrid.
  QWidget* body = grid->parentWidget();
  grid->addWidget(Limits(body), 0, 0, 2, 1);
  grid->addWidget(Formula(body), 0, 1);
  grid->addWidget(Diagnostics(body), 1, 1);
  grid->addWidget(Adc(body), 0, 2, 2, 1);
  grid->addWidget(Calibration(body), 2, 0, 1, 3);
}

}  // namespace

ServicePage::ServicePage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetServ);
  QWidget* body = ui::ScrollingBody(this);
  auto* layout = new QVBoxLayout(body);
  // The stretch goes in before the contents are built; the commands inserted at index 0 afterwards
  // end up above it.
  layout->addStretch();
  // Commands assigns nextSerial_ in the constructor, so nextSerial() is set once the page exists.
  BuildContents(body);
  // The commands come first: they are what the page is opened for.
  layout->insertWidget(0, Commands(body, nextSerial_));
}

}  // namespace vudero
