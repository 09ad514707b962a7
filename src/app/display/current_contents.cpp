// Page "Текущие": clock, energy, flows and totals, temperatures, pressures,
// operating times, faults and the verification group.
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/display/named_controls.h"
#include "app/display/page_contents.h"

namespace vudero {
namespace {

using ui::Edit;
using ui::FormOf;
using ui::Group;

// The named group of the page, or a new one.
QGroupBox* ExistingOrNewGroup(QWidget* page, const char* name, const QString& title) {
  if (auto* group = page->findChild<QGroupBox*>(name)) {
    if (!group->layout()) new QFormLayout(group);
    if (group->title().isEmpty()) group->setTitle(title);
    return group;
  }
  return Group(page, name, title);
}

QGroupBox* Energy(QWidget* parent) {
  QGroupBox* g = Group(parent, "PanelTekEnergi", "Энергия и мощность");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditQ", "Q", "МВт*час");
  Edit(f, "LabeledEditQ2", "Q", "Гкал");
  Edit(f, "LabeledEditQ1", "Q", "ГДж");
  Edit(f, "LabeledEditW", "W", "МВт");
  Edit(f, "LabeledEditWkal", "W", "Гкал/час");
  Edit(f, "LabeledEditWdg", "W", "ГДж/час");
  return g;
}

QGroupBox* Channel1(QWidget* parent) {
  QGroupBox* g = Group(parent, "PanelG1", "Канал 1");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditG1v", "G1", "м3/час");
  Edit(f, "LabeledEditG1", "G1", "т/час");
  Edit(f, "LabeledEditV1", "Интегратор V1", "м3");
  Edit(f, "LabeledEditM1", "Интегратор M1", "т");
  return g;
}

QGroupBox* Channel2(QWidget* parent) {
  QGroupBox* g = Group(parent, "PanelG2", "Канал 2");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditG2v", "G2", "м3/час");
  Edit(f, "LabeledEditG2", "G2", "т/час");
  Edit(f, "LabeledEditdGv", "G1-G2", "м3/час");
  Edit(f, "LabeledEditdG", "G1-G2", "т/час");
  QGroupBox* totals = Group(g, "PanelIntegr2", "Интеграторы 2");
  Edit(FormOf(totals), "LabeledEditV2", "Интегратор V2", "м3");
  Edit(FormOf(totals), "LabeledEditM2", "Интегратор M2", "т");
  f->addRow(totals);
  return g;
}

QGroupBox* Temperatures(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxTekT", "Температуры");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditT1", "T1", "°C");
  Edit(f, "LabeledEditT2", "T2", "°C");
  Edit(f, "LabeledEditT3", "Tхв", "°C");
  Edit(f, "LabeledEditdT1T2", "T1-T2", "°C");
  Edit(f, "LabeledEditdeltaT", "dTmin", "°C");
  return g;
}

QGroupBox* Pressures(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxTekP", "Давления");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditP1", "P1", "МПа");
  Edit(f, "LabeledEditP2", "P2", "МПа");
  Edit(f, "LabeledEditP3", "P3", "МПа");
  return g;
}

QGroupBox* Times(QWidget* parent) {
  QGroupBox* g = Group(parent, "Panel_Tnar", "Время");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEditTnar", "Тнар., час");
  Edit(f, "LabeledEditTrab", "Траб., час");
  Edit(f, "LabeledEditTerr", "Ттех., час");
  Edit(f, "LabeledEditTgmin", "Tgmin, час");
  Edit(f, "LabeledEditTgmax", "Tgmax, час");
  Edit(f, "LabeledEditdT", "Tdt, час");
  return g;
}

QGroupBox* Water(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxTekD", "Плотность и энтальпия");
  QFormLayout* f = FormOf(g);
  Edit(f, "LabeledEdits1", "D1", "кг/м3");
  Edit(f, "LabeledEdits2", "D2", "кг/м3");
  Edit(f, "LabeledEdith1", "h1", "кДж/кг");
  Edit(f, "LabeledEdith2", "h2", "кДж/кг");
  return g;
}

QGroupBox* Faults(QWidget* parent) {
  QGroupBox* g = Group(parent, "GroupBoxTekErr", "Ошибки");
  QFormLayout* f = FormOf(g);
  auto* code = new QLineEdit(g);
  code->setObjectName("Errors");
  code->setReadOnly(true);
  f->addRow("Коды ошибок", code);
  auto* memo = new QPlainTextEdit(g);
  memo->setObjectName("MemoErr");
  memo->setReadOnly(true);
  memo->setMaximumHeight(60);
  f->addRow(memo);
  g->hide();
  return g;
}

void Verification(QGroupBox* g) {
  QFormLayout* f = FormOf(g);
  Edit(f, "Poverka", "Время поверки, сек", {}, true);
  auto* buttons = new QHBoxLayout;
  for (auto [name, caption] : {std::pair{"Set_poverka", "Поверка Q"}, std::pair{"Set_poverkaG", "Поверка G"},
                               std::pair{"ButtonPoverkaOff", "Поверка Off"}}) {
    auto* button = new QPushButton(caption, g);
    button->setObjectName(name);
    buttons->addWidget(button);
  }
  f->addRow(buttons);
}

}  // namespace

void BuildCurrentContents(QWidget* page) {
  auto* layout = qobject_cast<QBoxLayout*>(page->layout());
  if (!layout) layout = new QVBoxLayout(page);

  QGroupBox* clock = ExistingOrNewGroup(page, "GroupBox20", {});
  Edit(FormOf(clock), "LabeledEditTime", "Время прибора");
  Edit(FormOf(clock), "LabeledEditTimeIBM", "Время компьютера");
  Edit(FormOf(clock), "LabeledEditTimeDif", "Разница");
  if (layout->indexOf(clock) < 0) layout->insertWidget(0, clock);

  auto* values = new QWidget(page);
  auto* grid = new QGridLayout(values);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Energy(values), 0, 0);
  grid->addWidget(Channel1(values), 0, 1);
  grid->addWidget(Channel2(values), 0, 2);
  grid->addWidget(Temperatures(values), 1, 0);
  grid->addWidget(Pressures(values), 1, 1);
  grid->addWidget(Times(values), 1, 2);
  grid->addWidget(Water(values), 2, 0);
  grid->addWidget(Faults(values), 2, 1, 1, 2);
  layout->insertWidget(layout->indexOf(clock) + 1, values);

  QGroupBox* verification = ExistingOrNewGroup(page, "GroupBoxPoverka", "Поверка");
  Verification(verification);
  if (layout->indexOf(verification) < 0) {
    layout->insertWidget(layout->indexOf(values) + 1, verification);
    verification->hide();
  }
}

}  // namespace vudero
