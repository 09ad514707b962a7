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
  // A group the page already holds under this name is reused; it gets a form layout and the title
  // only when it lacks them.
  if (auto* group = page->findChild<QGroupBox*>(name)) {
    if (!group->layout()) new QFormLayout(group);
    if (group->title().isEmpty()) group->setTitle(title);
    return group;
  }
  return Group(page, name, title);
}

QGroupBox* Energy(QWidget* parent) {
  // Each entry gives the control's object name, its label and its unit; Q and W appear once per
  // unit, each with its own control.
  return ui::ValueGroup(parent, "PanelTekEnergi", "Энергия и мощность",
                        {{"LabeledEditQ", "Q", "МВт*час"}, {"LabeledEditQ2", "Q", "Гкал"},
                         {"LabeledEditQ1", "Q", "ГДж"}, {"LabeledEditW", "W", "МВт"},
                         {"LabeledEditWkal", "W", "Гкал/час"}, {"LabeledEditWdg", "W", "ГДж/час"}});
}

QGroupBox* Channel1(QWidget* parent) {
  return ui::ValueGroup(parent, "PanelG1", "Канал 1",
                        {{"LabeledEditG1v", "G1", "м3/час"}, {"LabeledEditG1", "G1", "т/час"},
                         {"LabeledEditV1", "Интегратор V1", "м3"}, {"LabeledEditM1", "Интегратор M1", "т"}});
}

QGroupBox* Channel2(QWidget* parent) {
  QGroupBox* g = ui::ValueGroup(parent, "PanelG2", "Канал 2",
                                {{"LabeledEditG2v", "G2", "м3/час"}, {"LabeledEditG2", "G2", "т/час"},
                                 {"LabeledEditdGv", "G1-G2", "м3/час"}, {"LabeledEditdG", "G1-G2", "т/час"}});
  // The second channel's integrators form a nested group on the last row of the channel's form.
  FormOf(g)->addRow(ui::ValueGroup(g, "PanelIntegr2", "Интеграторы 2",
                                   {{"LabeledEditV2", "Интегратор V2", "м3"}, {"LabeledEditM2", "Интегратор M2", "т"}}));
  return g;
}

QGroupBox* Temperatures(QWidget* parent) {
  return ui::ValueGroup(parent, "GroupBoxTekT", "Температуры",
                        {{"LabeledEditT1", "T1", "°C"}, {"LabeledEditT2", "T2", "°C"},
                         {"LabeledEditT3", "Tхв", "°C"}, {"LabeledEditdT1T2", "T1-T2", "°C"},
                         {"LabeledEditdeltaT", "dTmin", "°C"}});
}

QGroupBox* Pressures(QWidget* parent) {
  return ui::ValueGroup(parent, "GroupBoxTekP", "Давления",
                        {{"LabeledEditP1", "P1", "МПа"}, {"LabeledEditP2", "P2", "МПа"}, {"LabeledEditP3", "P3", "МПа"}});
}

QGroupBox* Times(QWidget* parent) {
  // These entries carry no unit; the hours are part of each label.
  return ui::ValueGroup(parent, "Panel_Tnar", "Время",
                        {{"LabeledEditTnar", "Тнар., час"}, {"LabeledEditTrab", "Траб., час"},
                         {"LabeledEditTerr", "Ттех., час"}, {"LabeledEditTgmin", "Tgmin, час"},
                         {"LabeledEditTgmax", "Tgmax, час"}, {"LabeledEditdT", "Tdt, час"}});
}

QGroupBox* Water(QWidget* parent) {
  return ui::ValueGroup(parent, "GroupBoxTekD", "Плотность и энтальпия",
                        {{"LabeledEdits1", "D1", "кг/м3"}, {"LabeledEdits2", "D2", "кг/м3"},
                         {"LabeledEdith1", "h1", "кДж/кг"}, {"LabeledEdith2", "h2", "кДж/кг"}});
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
  // The fault group starts hidden.
  g->hide();
  return g;
}

void Verification(QGroupBox* g) {
  QFormLayout* f = FormOf(g);
  Edit(f, "Poverka", "Время поверки, сек", {}, true);
  auto* buttons = new QHBoxLayout;
  // The buttons get object names, so other code can find them by name.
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
  // The page's own box layout is reused when it has one; otherwise a vertical layout is created.
  auto* layout = qobject_cast<QBoxLayout*>(page->layout());
  if (!layout) layout = new QVBoxLayout(page);

  QGroupBox* clock = ExistingOrNewGroup(page, "GroupBox20", {});
  ui::AddValues(FormOf(clock), {{"LabeledEditTime", "Время прибора"},
                                {"LabeledEditTimeIBM", "Время компьютера"},
                                {"LabeledEditTimeDif", "Разница"}});
  // The clock group goes to the top only when it is not already in the layout.
  if (layout->indexOf(clock) < 0) layout->insertWidget(0, clock);

  auto* values = new QWidget(page);
  // A three-column grid: energy and the two channels, then temperatures, pressures and times, then
  // water and the faults spanning two columns.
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
  // The value grid always sits right below the clock group.
  layout->insertWidget(layout->indexOf(clock) + 1, values);

  QGroupBox* verification = ExistingOrNewGroup(page, "GroupBoxPoverka", "Поверка");
  Verification(verification);
  // Only a newly placed verification group is hidden; one already in the layout keeps its
  // visibility, and the menu toggle shows or hides it later.
  if (layout->indexOf(verification) < 0) {
    layout->insertWidget(layout->indexOf(values) + 1, verification);
    verification->hide();
  }
}

}  // namespace vudero
