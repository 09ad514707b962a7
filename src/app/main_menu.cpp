// SPDX-License-Identifier: Apache-2.0
#include "app/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/display/named_controls.h"

namespace vudero {

namespace {

// The action is parented to its owner and added to it at once, so the item shows in that menu with
// no further call.
QAction* Item(QWidget* owner, const ControlName& name, const char* caption) {
  auto* action = ui::Named(new QAction(QString::fromUtf8(caption), owner), name);
  owner->addAction(action);
  return action;
}

// Unlike Item, the menu is only created and parented here; the caller must add it with addMenu or
// it never appears.
QMenu* Menu(QWidget* owner, const ControlName& name, const char* caption) {
  auto* menu = ui::Named(new QMenu(QString::fromUtf8(caption), owner), name);
  return menu;
}

}  // namespace

// Builds the three drop-down menus and the two bar-level items in the order they appear. The
// menus' items are added to their menus as they are made, but each submenu and menu is attached
// only by the explicit addMenu calls.
MainMenu::MainMenu(QMenuBar* bar) {
  files = Menu(bar, ctl::Files, "&Файлы");
  open = Item(files, ctl::Open, "&Открыть...");
  save = Item(files, ctl::Save, "&Сохранить...");
  prnTek = Item(files, ctl::PrnTek, "&Печать текущих значений");
  excel1 = Item(files, ctl::Excel1, "&Экспорт в Excel...");
  excel2 = Item(files, ctl::Excel2, "Экспорт в Excel &часовые...");
  // The hourly Excel export exists and keeps its name, but starts hidden.
  excel2->setVisible(false);
  exportCsv = Menu(files, ctl::ExportCsv, "Экспорт в &CSV");
  // The order matches the header's csvTables: hourly, daily, monthly, events.
  csvTables = {Item(exportCsv, ctl::ExportCsvHour, "По&часовой архив..."),
               Item(exportCsv, ctl::ExportCsvDay, "Посу&точный архив..."),
               Item(exportCsv, ctl::ExportCsvMonth, "Поме&сячный архив..."),
               Item(exportCsv, ctl::ExportCsvEvents, "&Архив событий...")};
  files->addMenu(exportCsv);
  open->setShortcut(QKeySequence::Open);
  save->setShortcut(QKeySequence::Save);
  bar->addMenu(files);

  commands = Menu(bar, ctl::Commands, "&Команды");
  readTek = Item(commands, ctl::ReadTek, "&Прочитать текущие");
  readCycle = Item(commands, ctl::ReadCycle, "&Текущие в цикле");
  readArch = Item(commands, ctl::ReadArch, "Прочитать &архив");
  writeCfg = Item(commands, ctl::WriteCfg, "&Записать конфигурацию");
  reWriteCfg = Item(commands, ctl::ReWriteCfg, "П&ерезаписать конфигурацию");
  poverkaOn = Item(commands, ctl::PoverkaOn, "&Включить панель поверки");
  n4 = Item(commands, ctl::N4, "&Настройка чтения архива");
  avtoPoisk = Item(commands, ctl::AvtoPoisk, "АвтоПо&иск приборов");
  // Like excel2, the device search is built but hidden.
  avtoPoisk->setVisible(false);
  energy = Menu(commands, ctl::SetEnergy, "Настройка единиц &энергии архива");
  // A QActionGroup is exclusive by default, so checking one energy unit unchecks the other two.
  energyGroup = new QActionGroup(energy);
  setMVt = Item(energy, ctl::setMVt, "&МВт*час");
  setGkal = Item(energy, ctl::setGkal, "&Гкал");
  setGJ = Item(energy, ctl::setGJ, "Г&Дж");
  for (QAction* a : {setMVt, setGkal, setGJ}) {
    a->setCheckable(true);
    energyGroup->addAction(a);
  }
  commands->addMenu(energy);
  bar->addMenu(commands);

  connection = Menu(bar, ctl::Connection, "П&одключение");
  n2 = Item(connection, ctl::N2, "&Настройки подключения...");
  monitorMnu = Item(connection, ctl::MonitorMnu, "&Монитор обмена");
  bar->addMenu(connection);
  // Help and version are actions placed straight on the bar, not inside a menu, so a click
  // triggers them with no drop-down.
  help = new QAction("&Справка", bar);
  ui::NameObject(help, ctl::Help);
  bar->addAction(help);
  aboutMnu = new QAction("&Версия", bar);
  ui::NameObject(aboutMnu, ctl::AboutMnu);
  bar->addAction(aboutMnu);
}

// Maps a unit number to its menu item: 0 gives MWh, 2 gives GJ, and every other value, 1 included,
// falls back to Gcal; for example, unit 7 returns setGkal.
QAction* MainMenu::EnergyItem(int unit) const {
  switch (unit) {
    case 0:
      return setMVt;
    case 2:
      return setGJ;
    default:
      return setGkal;
  }
}

}  // namespace vudero
