// SPDX-License-Identifier: Apache-2.0
#pragma once
// A read-only field that shows a value. The start of the number is always
// in view (a plain line edit scrolls to the end of what it was given), the
// field stays out of the Tab chain (a click still selects its text for
// copying), and a text wider than the field ends in a visible "…" with the
// whole text in the field's hint — never cut silently.

#include <QLineEdit>

namespace vudero::ui {

class ValueField : public QLineEdit {
  Q_OBJECT
 public:
  explicit ValueField(QWidget* parent = nullptr);

  // The field asks for room for `widest`, measured with its own font.
  void SetWidestText(const QString& widest);
  const QString& WidestText() const { return widest_; }

  // Pixels the field has for its text at its present size.
  int TextRoom() const;
  // Whether the text is wider than the room, so that it shows elided.
  bool Elided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TextChanged();
  QSize SizeFor(const QString& text) const;

  QString widest_;
};

}  // namespace vudero::ui
