#include "app/title_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vudero {

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent) {
  setObjectName("PanelTitul");
  auto* layout = new QVBoxLayout(this);
  labelVrt_ = new QLabel(this);
  labelVrt_->setObjectName("LabelVRT");
  schemeLabel_ = new QLabel(this);
  schemeLabel_->setObjectName("RxLabelTitulSxema");
  panelKontur_ = new QFrame(this);
  panelKontur_->setObjectName("PanelKontur");
  auto* systems = new QHBoxLayout(panelKontur_);
  systems->addWidget(new QLabel("Система:", panelKontur_));
  for (int s = 0; s < 8; ++s) {
    auto* button = new QRadioButton(QString::number(s + 1), panelKontur_);
    button->setObjectName(QString("RadioButtonS%1").arg(s));
    button->setChecked(s == 0);
    connect(button, &QRadioButton::clicked, this, [this, s] { emit SystemChosen(s); });
    systems->addWidget(button);
  }
  panelKontur_->hide();
  layout->addWidget(labelVrt_);
  layout->addWidget(schemeLabel_);
  layout->addWidget(panelKontur_);
}

}  // namespace vudero
