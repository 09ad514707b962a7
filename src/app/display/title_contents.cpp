// The title of the window: identity, scheme and the compact value panel.
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/display/named_controls.h"
#include "app/display/page_contents.h"

namespace vudero {
namespace {

// The caption and unit names may be nullptr, leaving that label unnamed and out of the binder's
// reach. The edit is always named.
struct TitleValue {
  const char* caption;  // named caption label, or nullptr
  const char* captionText;
  const char* edit;
  const char* unit;  // named unit label, or nullptr
  const char* unitText;
};

// Rows of a grid of captioned values, each piece named for the panel rules.
void AddValues(QWidget* panel, std::initializer_list<TitleValue> values) {
  // Each panel gets a fresh grid layout, so it must have none yet. Each value is one row of
  // caption, read-only edit and unit, in the order given; being read-only, the edits are never
  // collected.
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 2, 4, 2);
  int row = 0;
  for (const TitleValue& v : values) {
    auto* caption = new QLabel(v.captionText, panel);
    if (v.caption) caption->setObjectName(v.caption);
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(v.edit);
    edit->setReadOnly(true);
    auto* unit = new QLabel(v.unitText, panel);
    if (v.unit) unit->setObjectName(v.unit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unit, row, 2);
    ++row;
  }
}

// The parent is passed explicitly because the layout is not installed yet when labels are added.
QLabel* Named(QWidget* parent, QBoxLayout* layout, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  layout->addWidget(label);
  return label;
}

}  // namespace

// Reuses the title's box layout or makes a vertical one, then appends two lines: the identity
// labels, then the value panels.
void BuildTitleContents(QWidget* title) {
  auto* outer = qobject_cast<QBoxLayout*>(title->layout());
  if (!outer) outer = new QVBoxLayout(title);

  auto* identity = new QHBoxLayout;
  // Named, initially empty labels interleave with fixed captions that have no names.
  Named(title, identity, "PanelSerial");
  identity->addWidget(new QLabel("№", title));
  Named(title, identity, "RxLabelTitulNumZ");
  identity->addWidget(new QLabel("ПО", title));
  Named(title, identity, "RxLabelTitulPO");
  Named(title, identity, "PanelVersion");
  Named(title, identity, "PanelSxema");
  identity->addStretch();
  outer->addLayout(identity);

  auto* values = new QHBoxLayout;
  // The compact panel holds four named sub-panels side by side and takes the row's spare width
  // (stretch 1).
  QFrame* compact = ui::Panel(title, "PanelPtk");
  auto* compactLayout = new QHBoxLayout(compact);
  QFrame* channel1 = ui::Panel(compact, "PanelPTK1");
  AddValues(channel1, {{"RxLabelPTK1T1", "t1", "Editt1", "RxLabelPTK1Grad1", "°C"},
                       {"RxLabelPTK1P1", "P1", "Editp1", "RxLabelPTK1mpa", "МПа"},
                       {nullptr, "G1", "EditG1v", nullptr, "м3/ч"},
                       {nullptr, "G1", "EditG1", "RxLabelPTK1t4as", "т/ч"},
                       {nullptr, "V1", "EditTitulV1", nullptr, "м3"},
                       {"RxLabelPTK1M1", "M1", "EditTitulM1", "RxLabelPTK1ton1", "т"}});
  QFrame* channel2 = ui::Panel(compact, "PanelPTK2");
  AddValues(channel2, {{"RxLabelPTK2V2", "V2", "EditPTK2V2", "RxLabel2", "м3"},
                       {"RxLabelPTK2M2", "M2", "EditPTK2M2", "RxLabel4", "т"},
                       {"RxLabelPTK2G2v", "G2", "EditPTK2G2v", "RxLabel6", "м3/ч"},
                       {nullptr, "G2", "EditPTK2G2", "RxLabel7", "т/ч"}});
  QFrame* t2p2 = ui::Panel(compact, "PanelPTK2tp");
  AddValues(t2p2, {{"RxLabelPTK2t2", "t2", "EditPTK2t2", "RxLabel9", "°C"},
                   {"RxLabelPTK2p2", "P2", "EditPTK2p2", "RxLabel11", "МПа"}});
  QFrame* energy = ui::Panel(compact, "PanelTitulEnergy");
  AddValues(energy, {{nullptr, "Q", "EditTitulMwt4", nullptr, "МВт*ч"},
                     {nullptr, "Q", "EditTitulGkal", nullptr, "Гкал"},
                     {nullptr, "Q", "EditTitulGDg", nullptr, "ГДж"},
                     {nullptr, "W", "EditTitulMwt", nullptr, "МВт"},
                     {nullptr, "W", "EditTitulGk4", nullptr, "Гкал/ч"},
                     {nullptr, "W", "EditTitulGDg4", nullptr, "ГДж/ч"}});
  // The casts give the initializer list a single element type; the panels are added in this order.
  for (QWidget* w : {static_cast<QWidget*>(channel1), static_cast<QWidget*>(channel2),
                     static_cast<QWidget*>(t2p2), static_cast<QWidget*>(energy)}) {
    compactLayout->addWidget(w);
  }
  values->addWidget(compact, 1);

  QFrame* plain = ui::Panel(title, "PanelT");
  auto* plainLayout = new QVBoxLayout(plain);
  ui::Label(plainLayout, "LabelRasxod1");
  // Starts hidden. As a plain frame it is not in a caption row, so SetShown toggles the frame
  // itself when a state makes it visible.
  plain->hide();
  values->addWidget(plain);

  // The third panel comes last in the row, at its natural width.
  QFrame* cold = ui::Panel(title, "PanelXB");
  AddValues(cold, {{"RxLabelTitultxw", "tхв", "EditTitultxb", "RxLabelTitulGrad", "°C"},
                   {"RxLabelTitulpxb", "Pхв", "EditTitulpxb", "RxLabelTitulMPa3", "МПа"},
                   {"RxLabelTituldt", "t1-t2", "EditTituldt", "RxLabelTituldtGrad", "°C"}});
  values->addWidget(cold);
  outer->addLayout(values);
}

}  // namespace vudero
