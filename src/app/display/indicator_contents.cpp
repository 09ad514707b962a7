// Page "Конфигурация ВРТ-И": the indicator's own block, shown only.
#include <QFormLayout>
#include <QWidget>

#include "app/display/named_controls.h"
#include "app/display/page_contents.h"
#include "model/config_tables.h"
#include "model/indicator_block.h"

namespace vudero {

void BuildIndicatorContents(QWidget* panel) {
  auto* form = qobject_cast<QFormLayout*>(panel->layout());
  if (!form) form = new QFormLayout(panel);
  ui::AddValues(form, {{"LabeledEditTimeVRT", "Время ВРТ-И"}, {"LabeledEditDataVRT", "Дата ВРТ-И"},
                       {"LabeledEditSadrVRT", "Сет. адрес"}});
  ui::Combo(form, "ComboBoxRSVRT", "Скорость RS", ui::ItemList(kBaudRates));
  ui::AddValues(form, {{"LabeledEditNVRT", "Число систем"}, {"LabeledEditWEBVRT", "WEB - интерфейс"},
                       {"LabeledEditIPVRT", "IP-адрес"}, {"LabeledEditMaskVRT", "IP-маска"},
                       {"LabeledEditPortVRT", "IP-порт"}, {"LabeledEditZigBeeVRT", "Канал связи"},
                       {"LabeledEditZadrVRT", "ZigBee адрес"}});
  ui::Combo(form, "ComboBoxEdVRT", "Единицы Изм.", ui::ItemList(kIndicatorEnergyUnits));
  ui::AddValues(form, {{"LabeledEditHoursVRT", "Объем часовых"}, {"LabeledEditDayVRT", "Объем суточных"},
                       {"LabeledEditMonVRT", "Объем месячных"}, {"LabeledEditSobVRT", "Объем событий"}});
}

}  // namespace vudero
