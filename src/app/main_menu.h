// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's menu bar and its items.

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace vudero {

struct MainMenu {
  explicit MainMenu(QMenuBar* bar);

  QMenu* files;
  QAction* open;
  QAction* save;
  QAction* prnTek;
  QAction* excel1;
  QAction* excel2;
  QMenu* exportCsv;                   // "Экспорт в CSV": one item per archive table
  std::array<QAction*, 4> csvTables;  // hourly, daily, monthly, events

  QMenu* commands;
  QAction* readTek;
  QAction* readCycle;
  QAction* readArch;
  QAction* writeCfg;
  QAction* reWriteCfg;
  QAction* poverkaOn;
  QAction* n4;
  QAction* avtoPoisk;

  QMenu* energy;  // SetEnergy
  QAction* setMVt;
  QAction* setGkal;
  QAction* setGJ;
  QActionGroup* energyGroup;

  QMenu* connection;    // "Подключение"
  QAction* n2;          // its connection settings
  QAction* monitorMnu;  // "Монитор обмена"
  QAction* help;        // "Справка"
  QAction* aboutMnu;    // "Версия"

  QAction* EnergyItem(int unit) const;
};

}  // namespace vudero
