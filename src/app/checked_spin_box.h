// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spin box that keeps what was typed. A plain spin box refuses the key
// that would take its number out of range, so "300" typed into 0..255
// silently becomes 30; this one keeps any text in the field, and `accepts`
// decides which texts are values. A refused text stays visible when the
// field loses the focus or Enter is pressed, so its owner can show why.

#include <QSpinBox>

#include <functional>

namespace vudero {

class CheckedSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit CheckedSpinBox(QWidget* parent = nullptr);

  // Beyond the spin range: which typed texts are values (all by default).
  void SetAccepts(std::function<bool(const QString&)> accepts) { accepts_ = std::move(accepts); }
  // Whether the field holds a text that is no value of it.
  bool Refused() const;

 signals:
  // Every change of the text, a refused one too (the spin box's own
  // textChanged follows its value only).
  void TypedChanged(const QString& text);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<bool(const QString&)> accepts_;
};

}  // namespace vudero
