#include "app/title_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/display/named_controls.h"

namespace vudero {

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent) {
  ui::NameObject(this, ctl::PanelTitul);
  auto* layout = new QVBoxLayout(this);
  labelVrt_ = new QLabel(this);
  ui::NameObject(labelVrt_, ctl::LabelVRT);
  schemeLabel_ = new QLabel(this);
  ui::NameObject(schemeLabel_, ctl::RxLabelTitulSxema);
  panelKontur_ = new QFrame(this);
  ui::NameObject(panelKontur_, ctl::PanelKontur);
  auto* systems = new QHBoxLayout(panelKontur_);
  systems->addWidget(new QLabel("Система:", panelKontur_));
  for (int s = 0; s < 8; ++s) {
    auto* button = new QRadioButton(QString::number(s + 1), panelKontur_);
    ui::NameObject(button, ctl::kSystemButtonNames[static_cast<std::size_t>(s)]);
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
