// SPDX-License-Identifier: Apache-2.0
#include "app/select_read_mode.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "model/dialog_control_names.h"

namespace vudero {

// These checks tie the name tables to what they name: one checkbox name for each system and one
// slider name for each span limit.
static_assert(ctl::span::kSystemBoxes.size() == ArchiveSpanChoice::kSystems);
static_assert(ctl::span::kSliders.size() == kSpanLimits.size());

TSelectReadMode::TSelectReadMode(QWidget* parent) : QDialog(parent) {
  ui::NameObject(this, ctl::span::SelectReadMode);
  setWindowTitle(kArchiveSpanDialogCaption);
  auto* layout = new QVBoxLayout(this);
  // Each of the four kinds gets a slider and a spin box with the same range of 0 to maximum and
  // the same step from kSpanLimits; both report to RxSliderHChange, which tells them apart by the
  // sender pointer.
  for (int kind = 0; kind < 4; ++kind) {
    auto* group = new QGroupBox(kSpanGroupCaptions[kind], this);
    auto* row = new QHBoxLayout(group);
    sliders_[kind] = ui::Named(new QSlider(Qt::Horizontal, group), ctl::span::kSliders[kind]);
    spins_[kind] = ui::Named(new QSpinBox(group), ctl::span::kSpinEdits[kind]);
    sliders_[kind]->setRange(0, kSpanLimits[kind].maximum);
    sliders_[kind]->setSingleStep(kSpanLimits[kind].step);
    spins_[kind]->setRange(0, kSpanLimits[kind].maximum);
    spins_[kind]->setSingleStep(kSpanLimits[kind].step);
    row->addWidget(sliders_[kind], 1);
    row->addWidget(spins_[kind]);
    layout->addWidget(group);
    connect(sliders_[kind], &QSlider::valueChanged, this, [this, kind] { RxSliderHChange(sliders_[kind]); });
    connect(spins_[kind], &QSpinBox::valueChanged, this, [this, kind] { RxSliderHChange(spins_[kind]); });
  }

  auto* systemsGroup = new QGroupBox(kSystemsGroupCaption, this);
  auto* grid = new QGridLayout(systemsGroup);
  for (int s = 0; s < ArchiveSpanChoice::kSystems; ++s) {
    systems_[s] = ui::Named(new QCheckBox(QString::number(s + 1), systemsGroup), ctl::span::kSystemBoxes[s]);
    // Systems fill a three-column grid: s / 3 gives the row and s % 3 the column, so index 4
    // (caption "5") lands at row 1, column 1; the All button takes row 2, column 0.
    grid->addWidget(systems_[s], s / 3, s % 3);
    // A toggle writes straight into state_; ShowState blocks this signal so that its own updates
    // do not come back here.
    connect(systems_[s], &QCheckBox::toggled, this, [this, s](bool on) { state_.SetSystem(s, on); });
  }
  auto* all = ui::Named(new QPushButton(kAllSystemsCaption, systemsGroup), ctl::span::ButtonAll);
  grid->addWidget(all, 2, 0);
  connect(all, &QPushButton::clicked, this, &TSelectReadMode::ButtonAllClick);
  layout->addWidget(systemsGroup);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Sets every control from the initial state once they all exist.
  ShowState();
}

// A slider change goes through SetCount and a spin change through SetTypedCount; ShowState then
// reloads both controls from state_, so the state decides the value each one shows.
void TSelectReadMode::RxSliderHChange(QObject* sender) {
  for (int kind = 0; kind < 4; ++kind) {
    if (sender == sliders_[kind]) state_.SetCount(kind, sliders_[kind]->value());
    if (sender == spins_[kind]) state_.SetTypedCount(kind, spins_[kind]->value());
  }
  ShowState();
}

void TSelectReadMode::ButtonAllClick() {
  state_.ToggleAllSystems();
  ShowState();
}

void TSelectReadMode::ShowState() {
  for (int kind = 0; kind < 4; ++kind) {
    // Signals are blocked while values are set, so setValue does not call RxSliderHChange again
    // and loop.
    const QSignalBlocker b1(sliders_[kind]), b2(spins_[kind]);
    sliders_[kind]->setValue(state_.Count(kind));
    // TypedCount is cast to int for the spin box.
    spins_[kind]->setValue(static_cast<int>(state_.TypedCount(kind)));
  }
  for (int s = 0; s < ArchiveSpanChoice::kSystems; ++s) {
    const QSignalBlocker block(systems_[s]);
    systems_[s]->setChecked(state_.System(s));
  }
}

}  // namespace vudero
