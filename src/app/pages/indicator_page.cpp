// SPDX-License-Identifier: Apache-2.0
#include "app/pages/indicator_page.h"

#include <QFormLayout>
#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include "app/display/named_controls.h"
#include "app/pages/page_names.h"
#include "model/config_tables.h"
#include "model/indicator_block.h"

// Page "Конфигурация ВРТ-И": the indicator's own block, shown only.

namespace vudero {
namespace {

// The panel's existing form layout is reused when it has one; a bare panel gets a new form, so
// every row below lands in one form.
void BuildContents(QWidget* panel) {
  auto* form = qobject_cast<QFormLayout*>(panel->layout());
  if (!form) form = new QFormLayout(panel);
  ui::AddValues(form, {{ctl::LabeledEditTimeVRT, "Время ВРТ-И"},
                       {ctl::LabeledEditDataVRT, "Дата ВРТ-И"},
                       {ctl::LabeledEditSadrVRT, "Сет. адрес"}});
  // The two combo boxes sit between the value groups, so the form reads time, date and address,
  // then RS speed, then the network block, then units, then the archive volumes.
  ui::Combo(form, ctl::ComboBoxRSVRT, "Скорость RS", ui::ItemList(kBaudRates));
  ui::AddValues(form, {{ctl::LabeledEditNVRT, "Число систем"},
                       {ctl::LabeledEditWEBVRT, "WEB - интерфейс"},
                       {ctl::LabeledEditIPVRT, "IP-адрес"},
                       {ctl::LabeledEditMaskVRT, "IP-маска"},
                       {ctl::LabeledEditPortVRT, "IP-порт"},
                       {ctl::LabeledEditZigBeeVRT, "Канал связи"},
                       {ctl::LabeledEditZadrVRT, "ZigBee адрес"}});
  ui::Combo(form, ctl::ComboBoxEdVRT, "Единицы Изм.", ui::ItemList(kIndicatorEnergyUnits));
  ui::AddValues(form, {{ctl::LabeledEditHoursVRT, "Объем часовых"},
                       {ctl::LabeledEditDayVRT, "Объем суточных"},
                       {ctl::LabeledEditMonVRT, "Объем месячных"},
                       {ctl::LabeledEditSobVRT, "Объем событий"}});
}

}  // namespace

IndicatorPage::IndicatorPage(QWidget* parent) : QWidget(parent) {
  ui::NameObject(this, ctl::TabSheetVRT_I);
  auto* layout = new QVBoxLayout(ui::ScrollingBody(this));
  panel_ = new QFrame(this);
  ui::NameObject(panel_, ctl::PanelVRTi);
  layout->addWidget(panel_);
  // The stretch after the panel keeps it at the top of the scrolling body however tall the page
  // becomes.
  layout->addStretch();
  // Contents are built after the panel is in the layout; BuildContents works only through the
  // panel it is given.
  BuildContents(panel_);
}

}  // namespace vudero
