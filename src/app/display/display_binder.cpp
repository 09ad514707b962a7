// SPDX-License-Identifier: Apache-2.0
#include "app/display/display_binder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/display/named_controls.h"

namespace vudero {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// The widget that carries a captioned control's visibility: its row.
void SetShown(QWidget* w, bool visible) {
  // If the control sits in a row widget marked with kCaptionRow, visibility moves to that row: the
  // enclosing QFormLayout row (its caption label included) is toggled with setRowVisible, and the
  // row widget is then shown or hidden in place of the control, whose own visibility flag is left
  // as it was.
  QWidget* parent = w->parentWidget();
  if (parent && parent->property(ui::kCaptionRow).toBool()) {
    if (auto* form = qobject_cast<QFormLayout*>(parent->parentWidget() ? parent->parentWidget()->layout() : nullptr)) {
      // setRowVisible is used only when the row widget is a field of that form; a marked row
      // placed some other way is still shown or hidden below.
      if (form->indexOf(parent) >= 0) form->setRowVisible(parent, visible);
    }
    w = parent;
  }
  // isHidden() equal to `visible` means the current state is the opposite of the requested one
  // (e.g. hidden while visible is true), so setVisible is called only when something changes.
  if (w->isHidden() == visible) w->setVisible(visible);
}

// Only line edits, labels, group boxes and plain-text edits take text; any other widget type is
// left untouched. Both edits compare first, so an unchanged value keeps its cursor and undo
// history.
void SetText(QWidget* w, const std::string& text) {
  const QString t = Q(text);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (edit->text() != t) edit->setText(t);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(t);
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(t);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    if (memo->toPlainText() != t) memo->setPlainText(t);
  }
}

// An index inside the list selects that item. Otherwise the selection is cleared: e.g. with 3
// items and itemIndex 5 the index becomes -1, and only an editable combo then shows v.text. A
// non-editable one stays blank.
void SetCombo(QComboBox* combo, const ControlValue& v) {
  if (v.itemIndex >= 0 && v.itemIndex < combo->count()) {
    combo->setCurrentIndex(v.itemIndex);
  } else {
    combo->setCurrentIndex(-1);
    // A stored number outside the list still shows (Du 40).
    if (combo->isEditable()) combo->setEditText(Q(v.text));
  }
}

// "StringGridKlbr[4,2]" -> grid name, column, row.
bool ParseCellKey(std::string_view key, std::string_view& grid, int& col, int& row) {
  // ',' is searched after '[' and ']' after ','. For "StringGridKlbr[4,2]": open 14, comma 16,
  // close 18, so the grid is "StringGridKlbr", col 4, row 2. A missing '[' gives npos for all
  // three finds, which the check below catches. from_chars accepts a leading '-', and ApplyCell
  // rejects negative indices.
  const auto open = key.find('['), comma = key.find(',', open), close = key.find(']', comma);
  if (open == std::string_view::npos || comma == std::string_view::npos || close == std::string_view::npos)
    return false;
  grid = key.substr(0, open);
  const char* p = key.data();
  return std::from_chars(p + open + 1, p + comma, col).ec == std::errc() &&
         std::from_chars(p + comma + 1, p + close, row).ec == std::errc();
}

}  // namespace

// The default sink shows an untitled information box over the root widget; SetMessageSink replaces
// it.
DisplayBinder::DisplayBinder(QWidget* root)
    : root_(root), message_([root](const QString& text) { QMessageBox::information(root, {}, text); }) {}

// Rebuilds both name maps from scratch, so widgets created since the last pass are found. Among
// children sharing a name the first one findChildren returns is kept. The root, inserted last,
// overrides any child of the same name. For actions, the last one found wins.
void DisplayBinder::Index() const {
  widgets_.clear();
  actions_.clear();
  for (QWidget* w : root_->findChildren<QWidget*>()) {
    if (!w->objectName().isEmpty() && !widgets_.contains(w->objectName())) widgets_.insert(w->objectName(), w);
  }
  if (!root_->objectName().isEmpty()) widgets_.insert(root_->objectName(), root_);
  for (QAction* a : root_->findChildren<QAction*>()) {
    if (!a->objectName().isEmpty()) actions_.insert(a->objectName(), a);
  }
}

// The map is built only when empty; otherwise the cached map is used as the last Index() left it.
QWidget* DisplayBinder::Widget(const ControlName& name) const {
  if (widgets_.isEmpty()) Index();
  return widgets_.value(Q(name.name), nullptr);
}

// A linear search keeps each key once, in first-seen order, so the warning is printed once per
// key. missing_ is never cleared here, so it gathers names across all passes.
void DisplayBinder::ReportMissing(const std::string& key) {
  if (std::find(missing_.begin(), missing_.end(), key) != missing_.end()) return;
  missing_.push_back(key);
  qWarning("display: no control \"%s\" in the window", key.c_str());
}

// Keys containing '[' are grid cells. An unregistered name is reported. A registered name that is
// not InWindow() is skipped silently. Text is written only for keys listed in textOwned.
void DisplayBinder::Apply(const DisplayState& state) {
  Index();
  for (const auto& [key, value] : state.controls) {
    if (key.find('[') != std::string::npos) {
      ApplyCell(key, value);
      continue;
    }
    const std::optional<ControlName> name = FindControlName(key);
    if (!name) {
      ReportMissing(key);
    } else if (name->InWindow()) {
      ApplyControl(*name, value, state.textOwned.contains(key));
    }  // the About box's labels are kept in the state for that box
  }
  // Enabled flags are looked up by the raw key, with no registration check.
  for (const auto& [key, on] : state.enabled) {
    QWidget* w = widgets_.value(Q(key), nullptr);
    if (w) {
      w->setEnabled(on);
    } else {
      ReportMissing(key);
    }
  }
  // An empty title leaves the current one. window() reaches the top-level widget even when root_
  // is a child.
  if (!state.windowTitle.empty()) root_->window()->setWindowTitle(Q(state.windowTitle));
}

void DisplayBinder::ApplyControl(const ControlName& name, const ControlValue& value, bool withText) {
  // A QAction with the name wins over any widget of that name. Only a checkable action takes the
  // value, and visibility is not applied to actions.
  if (QAction* action = actions_.value(Q(name.name), nullptr)) {
    if (action->isCheckable()) action->setChecked(value.checked);
    return;
  }
  QWidget* w = widgets_.value(Q(name.name), nullptr);
  if (!w) {
    ReportMissing(std::string(name.name));
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    SetCombo(combo, value);
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    box->setChecked(value.checked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    // A false value leaves the radio button as it is. Within an auto-exclusive set, checking
    // another button clears it.
    if (value.checked) radio->setChecked(true);
  } else if (withText) {
    SetText(w, value.text);
  }
  // Visibility is applied to every found widget, including those whose text was not written.
  SetShown(w, value.visible);
}

void DisplayBinder::ApplyCell(const std::string& key, const ControlValue& value) {
  std::string_view gridName;
  int col = 0, row = 0;
  // The grid name must parse, be registered and name a QTableWidget. Otherwise, or for a negative
  // column or row, the key is reported as missing.
  auto* grid = ParseCellKey(key, gridName, col, row) && FindControlName(gridName)
                   ? qobject_cast<QTableWidget*>(widgets_.value(Q(gridName), nullptr))
                   : nullptr;
  if (!grid || col < 0 || row < 0) {
    ReportMissing(key);
    return;
  }
  // The table grows to reach the cell: e.g. a 4-column grid given column 6 gets 7 columns.
  if (row >= grid->rowCount()) grid->setRowCount(row + 1);
  if (col >= grid->columnCount()) grid->setColumnCount(col + 1);
  QTableWidgetItem* item = grid->item(row, col);
  // setItem hands the new item to the table, which owns it from then on.
  if (!item) grid->setItem(row, col, item = new QTableWidgetItem);
  if (item->text() != Q(value.text)) item->setText(Q(value.text));
}

// Unlike Apply, this uses no registration check and leaves visibility and enabled state alone. A
// radio button falls through to SetText, which ignores it.
void DisplayBinder::ShowValues(const ControlValues& values) {
  Index();
  for (const auto& [key, value] : values) {
    QWidget* w = widgets_.value(Q(key), nullptr);
    if (!w) {
      ReportMissing(key);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      SetCombo(combo, value);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      box->setChecked(value.checked);
    } else {
      SetText(w, value.text);
    }
  }
}

ControlValues DisplayBinder::CollectEdits() const {
  Index();
  ControlValues edits;
  for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
    // Only registered controls are edits the writer knows.
    const std::optional<ControlName> name = FindControlName(S(it.key()));
    if (!name) continue;
    // The entry is created only on first use, so read-only edits, labels and other widgets that
    // contribute nothing add no entry.
    const auto value = [&]() -> ControlValue& { return edits[*name]; };
    QWidget* w = it.value();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (!edit->isReadOnly()) value().text = S(edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      value().text = S(combo->currentText());
      // currentIndex is -1 when no list item is selected; currentText may then hold typed text.
      value().itemIndex = combo->currentIndex();
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      value().checked = box->isChecked();
    } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
      for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
          // Only cells that hold an item are collected, each keyed by column then row, the same
          // order ParseCellKey reads.
          if (const QTableWidgetItem* item = grid->item(r, c)) edits.Cell(*name, c, r).text = S(item->text());
        }
      }
    }
  }
  return edits;
}

void DisplayBinder::ShowSchemePicture(const std::string& dataDir, const std::string& file) {
  if (file.empty()) return;
  auto* picture = qobject_cast<QLabel*>(Widget(ctl::ImageTeploSxema));
  const QString path = QDir(Q(dataDir)).filePath(Q(file));
  // A missing label or a file that is not there is ignored silently; only a file that fails to
  // load is reported.
  if (!picture || !QFileInfo::exists(path)) return;  // the old picture stays
  QPixmap pixmap;
  if (!pixmap.load(path)) {
    message_("Невозможно открыть файл рисунка схемы");
    return;
  }
  // Scaled for the screen's pixels, so the picture stays sharp at 2× scale.
  const qreal ratio = picture->devicePixelRatioF();
  // The target is the larger of the minimum and current sizes, in device pixels. E.g. a 200×150
  // label at ratio 2 gives 400×300, aspect kept, and setDevicePixelRatio shows it at 200×150
  // logical size.
  QPixmap shown = pixmap.scaled(picture->minimumSize().expandedTo(picture->size()) * ratio, Qt::KeepAspectRatio,
                                Qt::SmoothTransformation);
  shown.setDevicePixelRatio(ratio);
  picture->setPixmap(shown);
}

}  // namespace vudero
