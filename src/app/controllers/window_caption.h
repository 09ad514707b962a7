// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's caption, which is its status line: every command says
// there how it went.

#include <QString>

#include <string>

class QWidget;

namespace vudero {

class WindowCaption {
 public:
  explicit WindowCaption(QWidget& window) : window_(window) {}

  QString Text() const;
  void Show(const QString& text);
  void Show(const std::string& text);
  // A failure, stamped with the time now.
  void ShowError(const std::string& message);
  // `note` after what the caption says now.
  void AddNote(const std::string& note);

 private:
  QWidget& window_;
};

}  // namespace vudero
