// SPDX-License-Identifier: Apache-2.0
#include "app/display/value_field.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vudero::ui {

namespace {

// What a line edit keeps free on either side of its text, and the cursor.
constexpr int kSideMargin = 2;
constexpr int kCursorWidth = 1;
const QString kEllipsis = QStringLiteral("…");

}  // namespace

ValueField::ValueField(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QLineEdit::textChanged, this, &ValueField::TextChanged);
}

void ValueField::SetWidestText(const QString& widest) {
  widest_ = widest;
  updateGeometry();
}

int ValueField::TextRoom() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  return contents.width() - 2 * kSideMargin - kCursorWidth;
}

bool ValueField::Elided() const { return fontMetrics().horizontalAdvance(text()) > TextRoom(); }

QSize ValueField::SizeFor(const QString& text) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  const int width =
      fontMetrics().horizontalAdvance(text) + 2 * kSideMargin + kCursorWidth + margins.left() + margins.right();
  // The style adds the frame around the contents, as for any line edit;
  // the height stays a line edit's.
  const QSize framed =
      style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, fontMetrics().height()), this);
  return {framed.width(), QLineEdit::sizeHint().height()};
}

QSize ValueField::sizeHint() const { return widest_.isEmpty() ? QLineEdit::sizeHint() : SizeFor(widest_); }

QSize ValueField::minimumSizeHint() const {
  return widest_.isEmpty() ? QLineEdit::minimumSizeHint() : SizeFor(widest_);
}

void ValueField::TextChanged() {
  // A line edit given a text puts its cursor, and so its view, at the end.
  setCursorPosition(0);
  setToolTip(Elided() ? text() : QString());
}

void ValueField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  setToolTip(Elided() ? text() : QString());
}

void ValueField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateGeometry();
}

void ValueField::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!Elided()) return;
  // The text runs on past the field: mark where it is cut.
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  const int markWidth = fontMetrics().horizontalAdvance(kEllipsis) + 2 * kSideMargin;
  const QRect mark(contents.right() - markWidth + 1, contents.top(), markWidth, contents.height());
  QPainter painter(this);
  painter.fillRect(mark, palette().brush(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(mark, Qt::AlignCenter, kEllipsis);
}

}  // namespace vudero::ui
