// SPDX-License-Identifier: Apache-2.0
#include "app/read_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/display/named_controls.h"

namespace vudero {

namespace {

// Appends a named button to a panel's layout, which AddPanel has already created; the caption is
// read as UTF-8, and its ampersand marks the keyboard mnemonic.
QPushButton* AddButton(QFrame* panel, const ControlName& name, const char* caption) {
  auto* button = ui::Named(new QPushButton(QString::fromUtf8(caption), panel), name);
  panel->layout()->addWidget(button);
  return button;
}

// Each panel gets its own horizontal layout with 2-pixel margins and is appended to the parent's
// layout, so the parent needs a layout first; the constructor makes one before adding any panel.
QFrame* AddPanel(QWidget* parent, const ControlName& name) {
  auto* panel = ui::Named(new QFrame(parent), name);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  parent->layout()->addWidget(panel);
  return panel;
}

}  // namespace

ReadPanels::ReadPanels(QWidget* parent) : QFrame(parent) {
  (new QHBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
  // With a maximum vertical policy the strip never grows taller than its panels need.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  panelRead = AddPanel(this, ctl::PanelRead);
  buttonTek = AddButton(panelRead, ctl::ButtonTek, "&Прочитать текущие");
  buttonTekClk = AddButton(panelRead, ctl::ButtonTekClk, "&Текущие в цикле");
  buttonArch = AddButton(panelRead, ctl::ButtonArch, "Прочитать &архив");
  speedButtonSave = AddButton(panelRead, ctl::SpeedButtonSave, "&Записать конфигурацию");
  speedButtonAvtoSearch = AddButton(panelRead, ctl::SpeedButtonAvtoSearch, "АвтоПо&иск");

  panelRead2 = AddPanel(this, ctl::PanelRead2);
  buttonTekInd = AddButton(panelRead2, ctl::ButtonTekInd, "&Прочитать текущие");
  buttonArchInd = AddButton(panelRead2, ctl::ButtonArchInd, "Прочитать &архив");
  buttonTekClkInd = AddButton(panelRead2, ctl::ButtonTekClkInd, "&Текущие в цикле");
  // Of the four panels, only panelRead is visible at start; the indicator, progress and stop
  // panels are built hidden.
  panelRead2->hide();

  panelProgress = AddPanel(this, ctl::PanelProgress);
  progressBar = new QProgressBar(panelProgress);
  ui::NameObject(progressBar, ctl::ProgressBar);
  // The range 0 to 100 makes the bar's value a percentage.
  progressBar->setRange(0, 100);
  // The retry count starts at "0".
  errCount = new QLabel("0", panelProgress);
  ui::NameObject(errCount, ctl::ErrCount);
  errCount->setToolTip("Число повторов");
  panelProgress->layout()->addWidget(progressBar);
  panelProgress->layout()->addWidget(errCount);
  panelProgress->hide();

  panelStop = AddPanel(this, ctl::PanelStop);
  stopButton = AddButton(panelStop, ctl::StopButton, "С&топ");
  panelStop->hide();
}

}  // namespace vudero
