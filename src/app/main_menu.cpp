#include "app/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace vudero {

namespace {

QAction* Item(QWidget* owner, const char* name, const char* caption) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}

QMenu* Menu(QWidget* owner, const char* name, const char* caption) {
  auto* menu = new QMenu(QString::fromUtf8(caption), owner);
  menu->setObjectName(name);
  return menu;
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar) {
  files = Menu(bar, "Files", "Файлы");
  open = Item(files, "Open", "Открыть...");
  save = Item(files, "Save", "Сохранить...");
  prnTek = Item(files, "PrnTek", "Печать текущих значений");
  excel1 = Item(files, "Excel1", "Экспорт в Excel...");
  excel2 = Item(files, "Excel2", "Экспорт в Excel часовые...");
  excel2->setVisible(false);
  bar->addMenu(files);

  commands = Menu(bar, "Commands", "Команды");
  readTek = Item(commands, "ReadTek", "Прочитать текущие");
  readCycle = Item(commands, "ReadCycle", "Текущие в цикле");
  readArch = Item(commands, "ReadArch", "Прочитать архив");
  writeCfg = Item(commands, "WriteCfg", "Записать конфигурацию");
  reWriteCfg = Item(commands, "ReWriteCfg", "Перезаписать конфигурацию");
  poverkaOn = Item(commands, "PoverkaOn", "Включить панель поверки");
  n4 = Item(commands, "N4", "Настройка чтения архива");
  avtoPoisk = Item(commands, "AvtoPoisk", "АвтоПоиск приборов");
  avtoPoisk->setVisible(false);
  energy = Menu(commands, "SetEnergy", "Настройка единиц энергии архива");
  energyGroup = new QActionGroup(energy);
  setMVt = Item(energy, "setMVt", "МВт*час");
  setGkal = Item(energy, "setGkal", "Гкал");
  setGJ = Item(energy, "setGJ", "ГДж");
  for (QAction* a : {setMVt, setGkal, setGJ}) {
    a->setCheckable(true);
    energyGroup->addAction(a);
  }
  commands->addMenu(energy);
  bar->addMenu(commands);

  n2 = new QAction("Подключение", bar);
  n2->setObjectName("N2");
  bar->addAction(n2);
  help = new QAction("Справка", bar);
  help->setObjectName("Help");
  bar->addAction(help);
  aboutMnu = new QAction("Версия", bar);
  aboutMnu->setObjectName("AboutMnu");
  bar->addAction(aboutMnu);
}

QAction* MainMenu::EnergyItem(int unit) const {
  switch (unit) {
    case 0: return setMVt;
    case 2: return setGJ;
    default: return setGkal;
  }
}

}  // namespace vudero
