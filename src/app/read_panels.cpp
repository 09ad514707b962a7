#include "app/read_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vudero {

namespace {

QPushButton* AddButton(QFrame* panel, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), panel);
  button->setObjectName(name);
  panel->layout()->addWidget(button);
  return button;
}

QFrame* AddPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  new QHBoxLayout(panel);
  parent->layout()->addWidget(panel);
  return panel;
}

}  // namespace

ReadPanels::ReadPanels(QWidget* parent) : QFrame(parent) {
  new QHBoxLayout(this);
  panelRead = AddPanel(this, "PanelRead");
  buttonTek = AddButton(panelRead, "ButtonTek", "Прочитать текущие");
  buttonTekClk = AddButton(panelRead, "ButtonTekClk", "Текущие в цикле");
  buttonArch = AddButton(panelRead, "ButtonArch", "Прочитать архив");
  speedButtonSave = AddButton(panelRead, "SpeedButtonSave", "Записать конфигурацию");
  speedButtonAvtoSearch = AddButton(panelRead, "SpeedButtonAvtoSearch", "АвтоПоиск");

  panelRead2 = AddPanel(this, "PanelRead2");
  buttonTekInd = AddButton(panelRead2, "ButtonTekInd", "Прочитать текущие");
  buttonArchInd = AddButton(panelRead2, "ButtonArchInd", "Прочитать архив");
  buttonTekClkInd = AddButton(panelRead2, "ButtonTekClkInd", "Текущие в цикле");
  panelRead2->hide();

  panelProgress = AddPanel(this, "PanelProgress");
  progressBar = new QProgressBar(panelProgress);
  progressBar->setObjectName("ProgressBar");
  progressBar->setRange(0, 100);
  errCount = new QLabel("0", panelProgress);
  errCount->setObjectName("ErrCount");
  errCount->setToolTip("Число повторов");
  panelProgress->layout()->addWidget(progressBar);
  panelProgress->layout()->addWidget(errCount);
  panelProgress->hide();

  panelStop = AddPanel(this, "PanelStop");
  stopButton = AddButton(panelStop, "StopButton", "Стоп");
  panelStop->hide();
}

}  // namespace vudero
