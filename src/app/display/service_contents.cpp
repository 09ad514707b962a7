// Page "Сервисные настройки": flow limits, energy formula, diagnostics,
// the ADC registers and the calibration grid with its mode buttons.
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "app/display/named_controls.h"
#include "app/display/page_contents.h"
#include "model/config_fields.h"
#include "model/config_tables.h"
#include "display/calibration_grid.h"

namespace vudero {
namespace {

using ui::Edit;
using ui::FormOf;
using ui::Group;

// The first twelve rows are editable and collected. ModeG1 stays read-only, ModeG2 is a
// non-editable list, and Debug and SerialN are editable edits with no unit.
QGroupBox* Limits(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxLimits", "Расход");
  QFormLayout* f = FormOf(g);
  ui::AddValues(f, {{"RxSpinG1_max", "G1max, м3/час"}, {"RxSpinG1_max_err", "G1umax, %"},
                   {"RxSpinG1_min", "G1umin, %"}, {"RxSpinF1_max", "Выход F1max, Гц"},
                   {"RxSpinKi1", "Выход Ki1, л/имп."}, {"RxSpinthreshold", "отсечка, %"},
                   {"RxSpinG2_max", "G2max, м3/час"}, {"RxSpinG2_max_err", "G2umax, %"},
                   {"RxSpinG2_min", "G2umin, %"}, {"RxSpinF2_max", "Вход F2max, Гц"},
                   {"RxSpinKi2", "Вход Ki2, л/имп."}, {"RxSpinTestF1out", "Тест F1, Гц"}},
                true);
  // Read-only, so it is shown but never collected as an edit.
  Edit(f, "ModeG1", "Режим F1");
  ui::Combo(f, "ModeG2", "Режим G2", ui::ItemList(kG2Modes));
  Edit(f, "RxSpinDebug", "Debug", {}, true);
  Edit(f, "SerialN", "Серийный номер", {}, true);
  return g;
}

// Two halves of two rows each: the condition label sits only on a half's first row. Column 1 holds
// the prefix, edits go in columns 2, 4, 6 with their labels in 3, 5, 7, and the mass label goes in
// 8.
QGroupBox* Formula(QWidget* parent) {
  auto* g = new QGroupBox("Формула энергии", parent);
  auto* grid = new QGridLayout(g);
  const char* conditions[] = {"G1>=G2", "G1<G2"};
  for (int half = 0; half < 2; ++half) {
    grid->addWidget(new QLabel(conditions[half], g), half * 2, 0);
    for (int line = 0; line < 2; ++line) {
      const CoefficientRow& row = kCoefficientRows[static_cast<std::size_t>(half * 2 + line)];
      const int r = half * 2 + line;
      grid->addWidget(new QLabel(line == 0 ? "Q = (" : "+ (", g), r, 1);
      for (int n = 0; n < 3; ++n) {
        auto* edit = new QLineEdit(g);
        edit->setObjectName(QString::fromUtf8(row.controls[static_cast<std::size_t>(n)].data(),
                                              static_cast<int>(row.controls[static_cast<std::size_t>(n)].size())));
        edit->setMaximumWidth(40);
        grid->addWidget(edit, r, 2 + 2 * n);
        // The label after edit n closes the term: n 0 and 1 end in " +", and n 2 ends in ")".
        grid->addWidget(new QLabel(QString("·h%1%2").arg(n + 1).arg(n < 2 ? " +" : ")"), g), r, 3 + 2 * n);
      }
      grid->addWidget(new QLabel(line == 0 ? "· M1" : "· M2", g), r, 8);
    }
  }
  // The std::string copy gives the view a terminating NUL; the temporary lives until the end of
  // this statement.
  auto* swap = ui::CheckBox(g, std::string(kEnthalpySwapBox).c_str(), "h1=t2p2, h2=t1p1");
  // The swap box spans row 4 across all nine columns.
  grid->addWidget(swap, 4, 0, 1, 9);
  return g;
}

QGroupBox* Diagnostics(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxDiag", "Диагностика");
  QFormLayout* f = FormOf(g);
  auto* counters = new QHBoxLayout;
  // Each line is an unnamed form row holding named labels that start empty and are filled by the
  // binder by name.
  for (const char* name : {"TCNT3_int4_0", "TCNT3_int4_1", "TCNT3_int4_2", "TCNT3_int4_3"}) ui::Label(counters, name);
  f->addRow("Захват", counters);
  auto* differences = new QHBoxLayout;
  for (const char* name : {"Panel8", "Panel16", "Panel18", "Panel22"}) ui::Label(differences, name);
  f->addRow("Разности", differences);
  auto* deviations = new QHBoxLayout;
  for (const char* name : {"Ad_diviation0", "Ad_diviation1", "Ad_diviation2", "Ad_diviation5"}) ui::Label(deviations, name);
  f->addRow("Отклонения АЦП", deviations);
  auto* last = new QHBoxLayout;
  for (const char* name : {"ad_last0", "ad_last1", "ad_last2", "ad_last3"}) ui::Label(last, name);
  f->addRow("ad_last", last);
  auto* ead = new QHBoxLayout;
  for (const char* name : {"EAD0", "EAD1", "EAD2", "EAD3", "EAD4", "EAD5"}) ui::Label(ead, name);
  f->addRow("EAD", ead);
  auto* misc = new QHBoxLayout;
  for (const char* name : {"ad_cnt_old1", "ad_cnt_old2", "i2c_err"}) ui::Label(misc, name);
  f->addRow("Счётчики, i2c", misc);
  auto* inputs = new QHBoxLayout;
  for (const char* name : {"izm_rt1", "izm_rt2", "izm_rt5"}) ui::Label(inputs, name);
  f->addRow("R1, R2, R3", inputs);
  auto* water = new QHBoxLayout;
  for (const char* name : {"s1", "s2", "h1", "h2"}) ui::Label(water, name);
  f->addRow("D1, D2, h1, h2", water);
  // The last two values are read-only edits, so they are shown and not collected.
  Edit(f, "f2", "f2", "Гц");
  Edit(f, "PanelSKO", "СКО");
  return g;
}

QGroupBox* Adc(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxAdc", "АЦП");
  QFormLayout* f = FormOf(g);
  // Eight read-only edits, ECFG0 to ECFG7. The built name's c_str() stays valid for the call.
  for (int i = 0; i < 8; ++i) Edit(f, ("ECFG" + std::to_string(i)).c_str(), QString("ECFG%1").arg(i));
  Edit(f, "RxSpinEditGain", "Усиление");
  Edit(f, "RxSpinEditChl", "Канал");
  auto* unipolar = new QHBoxLayout;
  ui::Check(unipolar, "CheckBoxU", "UniPolar");
  f->addRow(unipolar);
  // The grid is 4 columns by 17 rows; ApplyCell grows it if a state names a cell beyond that.
  f->addRow(ui::Grid(g, std::string(kAdcGridName).c_str(), 4, 17));
  return g;
}

QGroupBox* Calibration(QWidget* parent) {
  auto* g = new QGroupBox("Калибровка", parent);
  auto* layout = new QHBoxLayout(g);
  auto* modes = new QVBoxLayout;
  // The buttons, RadioButton1 up to kCalibrationModes, share the group box as parent and so are
  // auto-exclusive. Checking one, as ApplyControl does, clears the rest. Button 1 starts checked.
  for (int mode = 1; mode <= kCalibrationModes; ++mode) {
    auto* button = new QRadioButton(QString::number(mode), g);
    button->setObjectName(QString("RadioButton%1").arg(mode));
    button->setChecked(mode == 1);
    modes->addWidget(button);
  }
  layout->addLayout(modes);
  // The grid is 7 columns by 22 rows; stretch 1 gives it the width the buttons leave.
  QTableWidget* grid = ui::Grid(g, std::string(kCalibrationGrid).c_str(), 7, 22);
  grid->setMinimumWidth(520);
  layout->addWidget(grid, 1);
  return g;
}

}  // namespace

void BuildServiceContents(QWidget* page) {
  // New widgets are parented to the body the grid is installed on. Limits and Adc span rows 0–1 in
  // columns 0 and 2, Formula and Diagnostics stack in column 1, and Calibration spans all three
  // columns in row 2.
  QGridLayout* grid = ui::PageGrid(page);
  QWidget* body = grid->parentWidget();
  grid->addWidget(Limits(body), 0, 0, 2, 1);
  grid->addWidget(Formula(body), 0, 1);
  grid->addWidget(Diagnostics(body), 1, 1);
  grid->addWidget(Adc(body), 0, 2, 2, 1);
  grid->addWidget(Calibration(body), 2, 0, 1, 3);
}

}  // namespace vudero
