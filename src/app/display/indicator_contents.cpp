// Page "Конфигурация ВРТ-И": the indicator's own block, shown only.
#include <QFormLayout>
#include <QWidget>

#include "app/display/named_controls.h"
#include "app/display/page_contents.h"
#include "model/config_tables.h"
#include "model/indicator_block.h"

namespace vudero {

// Uses the panel's form layout if it has one, or makes one, and appends the rows in order. Every
// value row is read-only, so CollectEdits skips them. Both combos are non-editable and show
// nothing until a value is applied.
void BuildIndicatorContents(QWidget* panel) {
  auto* form = qobject_cast<QFormLayout*>(panel->layout());
  if (!form) form = new QFormLayout(panel);
  ui::AddValues(form, {{ctl::LabeledEditTimeVRT, "Время ВРТ-И"}, {ctl::LabeledEditDataVRT, "Дата ВРТ-И"},
                       {ctl::LabeledEditSadrVRT, "Сет. адрес"}});
  // Items follow kBaudRates in table order, so a ControlValue's itemIndex counts in that order.
  ui::Combo(form, ctl::ComboBoxRSVRT, "Скорость RS", ui::ItemList(kBaudRates));
  ui::AddValues(form, {{ctl::LabeledEditNVRT, "Число систем"}, {ctl::LabeledEditWEBVRT, "WEB - интерфейс"},
                       {ctl::LabeledEditIPVRT, "IP-адрес"}, {ctl::LabeledEditMaskVRT, "IP-маска"},
                       {ctl::LabeledEditPortVRT, "IP-порт"}, {ctl::LabeledEditZigBeeVRT, "Канал связи"},
                       {ctl::LabeledEditZadrVRT, "ZigBee адрес"}});
  // Same rule for the units list: itemIndex counts in kIndicatorEnergyUnits order.
  ui::Combo(form, ctl::ComboBoxEdVRT, "Единицы Изм.", ui::ItemList(kIndicatorEnergyUnits));
  ui::AddValues(form, {{ctl::LabeledEditHoursVRT, "Объем часовых"}, {ctl::LabeledEditDayVRT, "Объем суточных"},
                       {ctl::LabeledEditMonVRT, "Объем месячных"}, {ctl::LabeledEditSobVRT, "Объем событий"}});
}

}  // namespace vudero
