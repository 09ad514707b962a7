// SPDX-License-Identifier: Apache-2.0
#include "app/title_panel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

#include "app/display/named_controls.h"
#include "app/display/value_field.h"
#include "display/title_widths.h"

// The title of the window: identity, scheme and the compact value panel.

namespace vudero {
namespace {

struct TitleValue {
  std::optional<ControlName> caption;  // named caption label, if it has a name
  const char* captionText;
  ControlName edit;
  std::optional<ControlName> unit;  // named unit label, if it has a name
  const char* unitText;
};

// Rows of a grid of captioned values, each piece named for the panel rules.
void AddValues(QWidget* panel, std::initializer_list<TitleValue> values) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const TitleValue& v : values) {
    auto* caption = new QLabel(v.captionText, panel);
    if (v.caption) ui::NameObject(caption, *v.caption);
    // Wide enough for every value its format can give.
    auto* edit = ui::Named(new ui::ValueField(panel), v.edit);
    edit->SetWidestText(QString::fromStdString(WidestTitleText(v.edit)));
    // As wide as the widest value of its group, however much room the
    // title has: the room left over goes beside the groups.
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* unit = new QLabel(v.unitText, panel);
    if (v.unit) ui::NameObject(unit, *v.unit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unit, row, 2);
    ++row;
  }
}

QLabel* NamedLabel(QWidget* parent, QBoxLayout* layout, const ControlName& name) {
  auto* label = ui::Named(new QLabel(parent), name);
  layout->addWidget(label);
  return label;
}

void BuildContents(QWidget* title) {
  auto* outer = qobject_cast<QBoxLayout*>(title->layout());
  if (!outer) outer = new QVBoxLayout(title);

  auto* identity = new QHBoxLayout;
  identity->setSpacing(6);
  // A line high while still empty, so a read does not make the title taller.
  identity->addStrut(title->fontMetrics().height());
  NamedLabel(title, identity, ctl::PanelSerial);
  identity->addWidget(new QLabel("№", title));
  NamedLabel(title, identity, ctl::RxLabelTitulNumZ);
  identity->addWidget(new QLabel("ПО", title));
  NamedLabel(title, identity, ctl::RxLabelTitulPO);
  NamedLabel(title, identity, ctl::PanelVersion);
  NamedLabel(title, identity, ctl::PanelSxema);
  identity->addStretch();
  outer->addLayout(identity);

  auto* values = new QHBoxLayout;
  QFrame* compact = ui::Panel(title, ctl::PanelPtk);
  auto* compactLayout = new QHBoxLayout(compact);
  QFrame* channel1 = ui::Panel(compact, ctl::PanelPTK1);
  AddValues(channel1, {{ctl::RxLabelPTK1T1, "t1", ctl::Editt1, ctl::RxLabelPTK1Grad1, "°C"},
                       {ctl::RxLabelPTK1P1, "P1", ctl::Editp1, ctl::RxLabelPTK1mpa, "МПа"},
                       {{}, "G1", ctl::EditG1v, {}, "м3/ч"},
                       {ctl::RxLabelPTK1G1, "G1", ctl::EditG1, ctl::RxLabelPTK1t4as, "т/ч"},
                       {{}, "V1", ctl::EditTitulV1, {}, "м3"},
                       {ctl::RxLabelPTK1M1, "M1", ctl::EditTitulM1, ctl::RxLabelPTK1ton1, "т"}});
  QFrame* channel2 = ui::Panel(compact, ctl::PanelPTK2);
  AddValues(channel2, {{ctl::RxLabelPTK2V2, "V2", ctl::EditPTK2V2, ctl::RxLabel2, "м3"},
                       {ctl::RxLabelPTK2M2, "M2", ctl::EditPTK2M2, ctl::RxLabel4, "т"},
                       {ctl::RxLabelPTK2G2v, "G2", ctl::EditPTK2G2v, ctl::RxLabel6, "м3/ч"},
                       {ctl::RxLabelPTK2G2, "G2", ctl::EditPTK2G2, ctl::RxLabel7, "т/ч"}});
  QFrame* t2p2 = ui::Panel(compact, ctl::PanelPTK2tp);
  AddValues(t2p2, {{ctl::RxLabelPTK2t2, "t2", ctl::EditPTK2t2, ctl::RxLabel9, "°C"},
                   {ctl::RxLabelPTK2p2, "P2", ctl::EditPTK2p2, ctl::RxLabel11, "МПа"}});
  QFrame* energy = ui::Panel(compact, ctl::PanelTitulEnergy);
  AddValues(energy, {{{}, "Q", ctl::EditTitulMwt4, {}, "МВт*ч"},
                     {{}, "Q", ctl::EditTitulGkal, {}, "Гкал"},
                     {{}, "Q", ctl::EditTitulGDg, {}, "ГДж"},
                     {{}, "W", ctl::EditTitulMwt, {}, "МВт"},
                     {{}, "W", ctl::EditTitulGk4, {}, "Гкал/ч"},
                     {{}, "W", ctl::EditTitulGDg4, {}, "ГДж/ч"}});
  // Channel 2 and its t2, P2 share a column: the title stays narrower
  // than the smallest screen while every field has room for its widest value.
  auto* channel2Column = new QVBoxLayout;
  channel2Column->addWidget(channel2);
  channel2Column->addWidget(t2p2);
  compactLayout->setContentsMargins(2, 2, 2, 2);
  compactLayout->addWidget(channel1);
  compactLayout->addLayout(channel2Column);
  compactLayout->addWidget(energy);
  values->addWidget(compact);

  QFrame* plain = ui::Panel(title, ctl::PanelT);
  auto* plainLayout = new QVBoxLayout(plain);
  ui::Label(plainLayout, ctl::LabelRasxod1);
  plain->hide();
  values->addWidget(plain);

  QFrame* cold = ui::Panel(title, ctl::PanelXB);
  AddValues(cold, {{ctl::RxLabelTitultxw, "tхв", ctl::EditTitultxb, ctl::RxLabelTitulGrad, "°C"},
                   {ctl::RxLabelTitulpxb, "Pхв", ctl::EditTitulpxb, ctl::RxLabelTitulMPa3, "МПа"},
                   {ctl::RxLabelTituldt, "t1-t2", ctl::EditTituldt, ctl::RxLabelTituldtGrad, "°C"}});
  values->addWidget(cold);
  // The room left over stays beside the groups, not inside them.
  for (QFrame* group : {compact, cold}) group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  values->addStretch(1);
  outer->addLayout(values);
}

}  // namespace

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
  // No taller than the scheme's two lines beside it.
  systems->setContentsMargins(0, 0, 0, 0);
  systems->addWidget(new QLabel("Система:", panelKontur_));
  for (int s = 0; s < 8; ++s) {
    auto* button = new QRadioButton(QString::number(s + 1), panelKontur_);
    ui::NameObject(button, ctl::kSystemButtonNames[static_cast<std::size_t>(s)]);
    button->setChecked(s == 0);
    connect(button, &QRadioButton::clicked, this, [this, s] { emit SystemChosen(s); });
    systems->addWidget(button);
  }
  panelKontur_->hide();
  // Device, scheme and system side by side: the title keeps to a few lines
  // and leaves the height to the pages.
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  auto* header = new QHBoxLayout;
  header->addWidget(labelVrt_);
  header->addSpacing(24);
  header->addWidget(schemeLabel_);
  header->addSpacing(24);
  header->addWidget(panelKontur_);
  header->addStretch();
  layout->addLayout(header);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  BuildContents(this);
}

}  // namespace vudero
