// SPDX-License-Identifier: Apache-2.0
#include "app/display/named_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>

#include "app/display/value_field.h"
#include "model/entry_captions.h"

namespace vudero::ui {
namespace {

// The row: the control and its unit side by side, marked so that the
// binder hides the row (and the form its caption) with the control.
QWidget* Row(QWidget* parent, QWidget* control, const QString& unit) {
  // The row is parented to the form's widget, and the control is moved into it with stretch 1 so
  // it takes the spare width. The kCaptionRow property is what SetShown looks for.
  auto* row = new QWidget(parent);
  row->setProperty(kCaptionRow, true);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  control->setParent(row);
  layout->addWidget(control, 1);
  // The unit label is added only for a non-empty unit, and it has no name of its own.
  if (!unit.isEmpty()) layout->addWidget(new QLabel(unit, row));
  return row;
}

// The widget the form is installed on; builders use it as the parent of new widgets.
QWidget* ParentOf(QFormLayout* form) { return form->parentWidget(); }

}  // namespace

// Both conversions pass the explicit length, so views without a terminating NUL convert correctly.
QString Caption(const ControlName& name) {
  const std::string_view caption = EntryCaption(name);
  return QString::fromUtf8(caption.data(), static_cast<int>(caption.size()));
}

QString ObjectName(const ControlName& name) {
  return QString::fromUtf8(name.name.data(), static_cast<int>(name.name.size()));
}

void NameObject(QObject* object, const ControlName& name) { object->setObjectName(ObjectName(name)); }

QGroupBox* Group(QWidget* parent, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  auto* form = new QFormLayout(group);
  // Fields grow to the group's width. FormOf depends on this layout being a QFormLayout.
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return group;
}

QGroupBox* Group(QWidget* parent, const ControlName& name, const QString& title) {
  return Named(Group(parent, title), name);
}

// An unchecked cast: valid only for boxes made by Group.
QFormLayout* FormOf(QGroupBox* group) { return static_cast<QFormLayout*>(group->layout()); }

QGroupBox* ValueGroup(QWidget* parent, const ControlName& name, const QString& title, ValueRows rows, bool editable) {
  QGroupBox* group = Group(parent, name, title);
  AddValues(FormOf(group), rows, editable);
  return group;
}

void AddValues(QFormLayout* form, ValueRows rows, bool editable) {
  for (const ValueRow& row : rows) Edit(form, row.name, row.caption, row.unit, editable);
}

// A read-only value gets a ValueField and setReadOnly(true), which CollectEdits skips. The edit
// has no parent until Row takes it. The caption becomes an unnamed form label that follows the row
// through setRowVisible.
QLineEdit* Edit(QFormLayout* form, const ControlName& name, const QString& caption, const QString& unit,
                bool editable) {
  auto* edit = editable ? new QLineEdit : new ValueField;
  NameObject(edit, name);
  edit->setReadOnly(!editable);
  form->addRow(caption, Row(ParentOf(form), edit, unit));
  return edit;
}

// No row wrapper here: SetShown hides only the edit, so the named label has to be hidden by its
// own name.
QLineEdit* EditWithLabel(QFormLayout* form, const ControlName& name, const ControlName& labelName,
                         const QString& caption, bool editable) {
  auto* label = new QLabel(caption, ParentOf(form));
  NameObject(label, labelName);
  auto* edit = editable ? new QLineEdit(ParentOf(form)) : new ValueField(ParentOf(form));
  NameObject(edit, name);
  edit->setReadOnly(!editable);
  form->addRow(label, edit);
  return edit;
}

QComboBox* Combo(QFormLayout* form, const ControlName& name, const QString& caption, const QStringList& items,
                 bool editable) {
  auto* combo = new QComboBox;
  NameObject(combo, name);
  combo->addItems(items);
  combo->setEditable(editable);
  // Starts with no current item, so nothing shows until SetCombo selects an index or writes edit
  // text.
  combo->setCurrentIndex(-1);
  form->addRow(caption, Row(ParentOf(form), combo, {}));
  return combo;
}

QCheckBox* CheckBox(QWidget* parent, const ControlName& name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  NameObject(box, name);
  return box;
}

QCheckBox* Check(QLayout* layout, const ControlName& name, const QString& caption) {
  // A layout not yet installed on a widget gives a null parent here; the box is reparented once
  // that layout is added to an installed one.
  QCheckBox* box = CheckBox(layout->parentWidget(), name, caption);
  layout->addWidget(box);
  return box;
}

QLabel* Label(QLayout* layout, const ControlName& name, const QString& text) {
  // Same parenting rule as Check; text defaults to empty until a value is applied.
  auto* label = Named(new QLabel(text, layout->parentWidget()), name);
  layout->addWidget(label);
  return label;
}

QFrame* Panel(QWidget* parent, const ControlName& name) {
  auto* panel = new QFrame(parent);
  NameObject(panel, name);
  panel->setFrameShape(QFrame::StyledPanel);
  return panel;
}

// Reuses the page's box layout or makes a vertical one. Index 0 puts the body above whatever the
// page already holds. The returned grid's parentWidget() is that body.
QGridLayout* PageGrid(QWidget* page) {
  auto* layout = qobject_cast<QBoxLayout*>(page->layout());
  if (!layout) layout = new QVBoxLayout(page);
  auto* body = new QWidget(page);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  layout->insertWidget(0, body);
  return grid;
}

// Unlike PageGrid, the scroll area is appended at the end. widgetResizable makes the body follow
// the viewport's width.
QWidget* ScrollingBody(QWidget* page) {
  auto* layout = qobject_cast<QBoxLayout*>(page->layout());
  if (!layout) layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* body = new QWidget(scroll);
  scroll->setWidget(body);
  layout->addWidget(scroll);
  return body;
}

QTableWidget* Grid(QWidget* parent, const ControlName& name, int columns, int rows) {
  // QTableWidget takes rows first, while this function takes columns first.
  auto* grid = new QTableWidget(rows, columns, parent);
  NameObject(grid, name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // Columns as wide as their texts and the whole table in view: the page
  // scrolls, not the grid, and no cell is cut.
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With AdjustToContents, the fixed policy sizes the table to its size hint, which covers every
  // cell.
  grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Tab leaves the grid; the arrow keys move between its cells.
  grid->setTabKeyNavigation(false);
  return grid;
}

}  // namespace vudero::ui
