// SPDX-License-Identifier: Apache-2.0
#pragma once
// Builders of the window's named controls. A captioned value is one row
// widget (caption, control, unit) so that hiding the named control by its
// objectName hides its caption and unit with it.

#include <QString>
#include <QStringList>

#include <initializer_list>

#include "model/control_names.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QObject;
class QTableWidget;
class QWidget;

namespace vudero::ui {

// Gives the object its registered name.
void NameObject(QObject* object, const ControlName& name);
QString ObjectName(const ControlName& name);
// The caption of an entry the configuration writer reads: the label beside
// it and the name its refusal messages give it.
QString Caption(const ControlName& name);
template <typename T>
T* Named(T* object, const ControlName& name) {
  NameObject(object, name);
  return object;
}

// Marks a row widget whose visibility follows its named control.
inline constexpr const char* kCaptionRow = "vuderoCaptionRow";

// One captioned value: objectName, caption, unit.
struct ValueRow {
  ControlName name;
  const char* caption;
  const char* unit = "";
};
using ValueRows = std::initializer_list<ValueRow>;

// A group box with a form layout inside.
QGroupBox* Group(QWidget* parent, const ControlName& name, const QString& title);
QGroupBox* Group(QWidget* parent, const QString& title);  // an unnamed one
QFormLayout* FormOf(QGroupBox* group);

// A group of captioned edits; read-only unless `editable`.
QGroupBox* ValueGroup(QWidget* parent, const ControlName& name, const QString& title, ValueRows rows,
                      bool editable = false);
void AddValues(QFormLayout* form, ValueRows rows, bool editable = false);

// caption [edit] unit, added to `form`; read-only edits show values.
QLineEdit* Edit(QFormLayout* form, const ControlName& name, const QString& caption, const QString& unit = {},
                bool editable = false);
// An edit with a named caption label of its own (hidden separately).
QLineEdit* EditWithLabel(QFormLayout* form, const ControlName& name, const ControlName& labelName,
                         const QString& caption, bool editable = true);
QComboBox* Combo(QFormLayout* form, const ControlName& name, const QString& caption, const QStringList& items,
                 bool editable = false);
QCheckBox* CheckBox(QWidget* parent, const ControlName& name, const QString& caption);
QCheckBox* Check(QLayout* layout, const ControlName& name, const QString& caption);
QLabel* Label(QLayout* layout, const ControlName& name, const QString& text = {});
QFrame* Panel(QWidget* parent, const ControlName& name);
// A grid placed at the top of the page, above what the page already holds.
QGridLayout* PageGrid(QWidget* page);
// The body of a page that scrolls inside the tab area: the page gets a
// scroll area, and its controls go on the returned widget, so the window
// never has to grow to show a page whole.
QWidget* ScrollingBody(QWidget* page);
QTableWidget* Grid(QWidget* parent, const ControlName& name, int columns, int rows);

// The items of a table of texts.
template <typename Items>
QStringList ItemList(const Items& items) {
  QStringList list;
  for (const auto& item : items) list << QString::fromUtf8(item.data(), static_cast<int>(item.size()));
  return list;
}

}  // namespace vudero::ui
