// SPDX-License-Identifier: Apache-2.0
#include "app/pages/current_page.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/display/group_grid.h"
#include "app/display/named_controls.h"
#include "app/display/value_field.h"

// Page "Текущие": clock, energy, flows and totals, temperatures, pressures,
// operating times, faults and the verification group.

namespace vudero {
namespace {

using ui::Edit;
using ui::FormOf;
using ui::Group;

// Energy and power each come in three units, one field per unit: LabeledEditQ is MWh, Q2 is Gcal
// and Q1 is GJ.
QGroupBox* Energy(QWidget* parent) {
  return ui::ValueGroup(parent, ctl::PanelTekEnergi, "Энергия и мощность",
                        {{ctl::LabeledEditQ, "Q", "МВт*час"},
                         {ctl::LabeledEditQ2, "Q", "Гкал"},
                         {ctl::LabeledEditQ1, "Q", "ГДж"},
                         {ctl::LabeledEditW, "W", "МВт"},
                         {ctl::LabeledEditWkal, "W", "Гкал/час"},
                         {ctl::LabeledEditWdg, "W", "ГДж/час"}});
}

// Volume flow, mass flow and the two integrators of channel 1.
QGroupBox* Channel1(QWidget* parent) {
  return ui::ValueGroup(parent, ctl::PanelG1, "Канал 1",
                        {{ctl::LabeledEditG1v, "G1", "м3/час"},
                         {ctl::LabeledEditG1, "G1", "т/час"},
                         {ctl::LabeledEditV1, "Интегратор V1", "м3"},
                         {ctl::LabeledEditM1, "Интегратор M1", "т"}});
}

// Besides channel 2's own flows, this group shows the G1-G2 difference. It also holds a nested
// integrators group as one full-width form row inside the channel 2 box.
QGroupBox* Channel2(QWidget* parent) {
  QGroupBox* g = ui::ValueGroup(parent, ctl::PanelG2, "Канал 2",
                                {{ctl::LabeledEditG2v, "G2", "м3/час"},
                                 {ctl::LabeledEditG2, "G2", "т/час"},
                                 {ctl::LabeledEditdGv, "G1-G2", "м3/час"},
                                 {ctl::LabeledEditdG, "G1-G2", "т/час"}});
  FormOf(g)->addRow(
      ui::ValueGroup(g, ctl::PanelIntegr2, "Интеграторы 2",
                     {{ctl::LabeledEditV2, "Интегратор V2", "м3"}, {ctl::LabeledEditM2, "Интегратор M2", "т"}}));
  return g;
}

// LabeledEditT3 shows the cold-water temperature under the caption Tхв, not T3.
QGroupBox* Temperatures(QWidget* parent) {
  return ui::ValueGroup(parent, ctl::GroupBoxTekT, "Температуры",
                        {{ctl::LabeledEditT1, "T1", "°C"},
                         {ctl::LabeledEditT2, "T2", "°C"},
                         {ctl::LabeledEditT3, "Tхв", "°C"},
                         {ctl::LabeledEditdT1T2, "T1-T2", "°C"},
                         {ctl::LabeledEditdeltaT, "dTmin", "°C"}});
}

QGroupBox* Pressures(QWidget* parent) {
  return ui::ValueGroup(
      parent, ctl::GroupBoxTekP, "Давления",
      {{ctl::LabeledEditP1, "P1", "МПа"}, {ctl::LabeledEditP2, "P2", "МПа"}, {ctl::LabeledEditP3, "P3", "МПа"}});
}

// These fields have no separate unit, since the hour is written into each caption.
QGroupBox* Times(QWidget* parent) {
  return ui::ValueGroup(parent, ctl::Panel_Tnar, "Время",
                        {{ctl::LabeledEditTnar, "Тнар., час"},
                         {ctl::LabeledEditTrab, "Траб., час"},
                         {ctl::LabeledEditTerr, "Ттех., час"},
                         {ctl::LabeledEditTgmin, "Tgmin, час"},
                         {ctl::LabeledEditTgmax, "Tgmax, час"},
                         {ctl::LabeledEditdT, "Tdt, час"}});
}

QGroupBox* Water(QWidget* parent) {
  return ui::ValueGroup(parent, ctl::GroupBoxTekD, "Плотность и энтальпия",
                        {{ctl::LabeledEdits1, "D1", "кг/м3"},
                         {ctl::LabeledEdits2, "D2", "кг/м3"},
                         {ctl::LabeledEdith1, "h1", "кДж/кг"},
                         {ctl::LabeledEdith2, "h2", "кДж/кг"}});
}

// The fault group starts hidden and holds a code field above a read-only memo capped at 60 pixels.
QGroupBox* Faults(QWidget* parent) {
  QGroupBox* g = Group(parent, ctl::GroupBoxTekErr, "Ошибки");
  QFormLayout* f = FormOf(g);
  auto* code = new ui::ValueField(g);
  ui::NameObject(code, ctl::Errors);
  f->addRow("Коды ошибок", code);
  auto* memo = new QPlainTextEdit(g);
  ui::NameObject(memo, ctl::MemoErr);
  memo->setReadOnly(true);
  // Shown only: a click selects for copying, Tab passes it by.
  memo->setFocusPolicy(Qt::ClickFocus);
  memo->setTabChangesFocus(true);
  memo->setMaximumHeight(60);
  f->addRow(memo);
  g->hide();
  return g;
}

// Adds the verification edit, then one row of three buttons in the order Q, G and off.
void Verification(QGroupBox* g) {
  QFormLayout* f = FormOf(g);
  Edit(f, ctl::Poverka, ui::Caption(ctl::Poverka), {}, true);
  auto* buttons = new QHBoxLayout;
  for (auto [name, caption] : {std::pair{ctl::Set_poverka, "Поверка Q"}, std::pair{ctl::Set_poverkaG, "Поверка G"},
                               std::pair{ctl::ButtonPoverkaOff, "Поверка Off"}}) {
    auto* button = ui::Named(new QPushButton(caption, g), name);
    buttons->addWidget(button);
  }
  f->addRow(buttons);
}

}  // namespace

// Stacks the clock, the value grid and the verification group in the scrolling body, with a final
// stretch keeping them at the top.
CurrentPage::CurrentPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheet14);
  QWidget* body = ui::ScrollingBody(this);
  // Takes the scroll area that ScrollingBody created under this page; ShowVerification relies on
  // it through scroll_.
  scroll_ = findChild<QScrollArea*>();
  auto* layout = new QVBoxLayout(body);

  // The clock group has no caption; adding it to the body's layout reparents it from the page to
  // the body.
  clockGroup_ = Group(this, ctl::GroupBox20, {});
  ui::AddValues(FormOf(clockGroup_), {{ctl::LabeledEditTime, "Время прибора"},
                                      {ctl::LabeledEditTimeIBM, "Время компьютера"},
                                      {ctl::LabeledEditTimeDif, "Разница"}});
  layout->addWidget(clockGroup_);

  // Groups go into the grid in the order listed, and the fault group, added last, is passed an
  // extra argument of 2.
  auto* values = new ui::GroupGrid(3, this);
  for (auto* group : {Energy(values), Channel1(values), Channel2(values), Temperatures(values), Pressures(values),
                      Times(values), Water(values)})
    values->Add(group);
  values->Add(Faults(values), 2);
  layout->addWidget(values);

  verificationGroup_ = Group(this, ctl::GroupBoxPoverka, "Поверка");
  Verification(verificationGroup_);
  verificationGroup_->hide();  // shown on demand from the menu
  layout->addWidget(verificationGroup_);
  layout->addStretch();
}

// Hiding needs no layout work and returns at once. Showing lays the body out now, then grows it to
// at least its size hint, so the scroll range includes the group before scrolling to it.
void CurrentPage::ShowVerification(bool show) {
  verificationGroup_->setVisible(show);
  if (!show) return;
  // The body takes the group's height now, not at the next event, so that
  // the scroll range already includes it.
  QWidget* body = scroll_->widget();
  body->layout()->activate();
  // The body never shrinks here; for example, a body 900 pixels tall with a hint of 1100 becomes
  // 1100, while a hint of 800 leaves it at 900.
  body->resize(body->width(), std::max(body->height(), body->layout()->sizeHint().height()));
  scroll_->ensureWidgetVisible(verificationGroup_);
}

}  // namespace vudero
