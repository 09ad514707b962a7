// SPDX-License-Identifier: Apache-2.0
#include "app/checked_spin_box.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vudero {

CheckedSpinBox::CheckedSpinBox(QWidget* parent) : QSpinBox(parent) {
  connect(lineEdit(), &QLineEdit::textChanged, this, &CheckedSpinBox::TypedChanged);
}

QValidator::State CheckedSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  if (state == QValidator::Acceptable && (!accepts_ || accepts_(text))) return state;
  // Not a value, yet kept as typed: the owner shows it refused.
  return QValidator::Intermediate;
}

bool CheckedSpinBox::Refused() const {
  QString typed = text();
  int pos = 0;
  return validate(typed, pos) != QValidator::Acceptable;
}

void CheckedSpinBox::focusOutEvent(QFocusEvent* event) {
  if (!Refused()) return QSpinBox::focusOutEvent(event);
  // The spin box would put its last value back; the edit keeps the text.
  QCoreApplication::sendEvent(lineEdit(), event);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the spin box's own handler is the one to skip
  QWidget::focusOutEvent(event);
}

void CheckedSpinBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || !Refused()) return QSpinBox::keyPressEvent(event);
  // Enter goes on to the dialog, whose default button refuses the entry.
  event->ignore();
}

}  // namespace vudero
