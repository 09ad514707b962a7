// SPDX-License-Identifier: Apache-2.0
#include "app/form_report_params.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "model/dialog_control_names.h"

namespace vudero {
namespace {

// Both edits are at least this many average characters wide.
constexpr int kEditWidthChars = 40;

}  // namespace

TFormReportParams::TFormReportParams(QWidget* parent) : QDialog(parent) {
  ui::NameObject(this, ctl::report::FormReportParams);
  setWindowTitle("Параметры отчета");
  auto* layout = new QVBoxLayout(this);
  // A fixed border: the dialog keeps the size of its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* form = new QFormLayout;
  abonent_ = ui::Named(new QLineEdit(this), ctl::report::EAbonent);
  address_ = ui::Named(new QLineEdit(this), ctl::report::EAddress);
  // The width comes from abonent_'s font metrics and is used for both edits.
  const int width = abonent_->fontMetrics().averageCharWidth() * kEditWidthChars;
  for (QLineEdit* edit : {abonent_, address_}) edit->setMinimumWidth(width);
  auto* abonentLabel = new QLabel("&Номер абонента", this);
  auto* addressLabel = new QLabel("&Адрес установки", this);
  abonentLabel->setBuddy(abonent_);
  addressLabel->setBuddy(address_);
  form->addRow(abonentLabel, abonent_);
  form->addRow(addressLabel, address_);
  layout->addLayout(form);

  auto* unitGroup = new QGroupBox("Единицы измерения Q", this);
  auto* units = new QHBoxLayout(unitGroup);
  mwh_ = ui::Named(new QRadioButton("МВт*ч", unitGroup), ctl::report::RBMWh);
  gcal_ = ui::Named(new QRadioButton("Гкал", unitGroup), ctl::report::RBGcal);
  gj_ = ui::Named(new QRadioButton("ГДж", unitGroup), ctl::report::RBMJ);
  // The three buttons share one group box, so Qt makes them exclusive; none is checked until Load
  // runs.
  for (QRadioButton* b : {mwh_, gcal_, gj_}) units->addWidget(b);
  units->addStretch(1);
  layout->addWidget(unitGroup);

  auto* buttons = new QHBoxLayout;
  auto* ok = ui::Named(new QPushButton("O&K", this), ctl::report::Button1);
  auto* cancel = ui::Named(new QPushButton("Отмена", this), ctl::report::Button2);
  // Enter in either edit triggers "OK".
  ok->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Esc rejects a QDialog by itself: "Отмена" and Esc both cancel.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormReportParams::Load(const std::string& abonent, const std::string& address, int energyUnit) {
  abonent_->setText(QString::fromStdString(abonent));
  address_->setText(QString::fromStdString(address));
  (energyUnit == 1 ? gcal_ : energyUnit == 2 ? gj_ : mwh_)->setChecked(true);
  // Each Load puts the cursor in the subscriber field.
  abonent_->setFocus();
}

std::string TFormReportParams::Abonent() const { return abonent_->text().toStdString(); }
std::string TFormReportParams::Address() const { return address_->text().toStdString(); }

int TFormReportParams::EnergyUnit() const {
  // "Гкал" is tested first, then "МВт*ч"; "ГДж", or no button checked before any Load, falls
  // through to 2. Load(…, 2) therefore reads back as 2.
  if (gcal_->isChecked()) return 1;
  if (mwh_->isChecked()) return 0;
  return 2;
}

}  // namespace vudero
