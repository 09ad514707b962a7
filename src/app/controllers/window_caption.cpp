// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/window_caption.h"

#include <QWidget>

#include <chrono>

#include "workflow/captions.h"

namespace vudero {

QString WindowCaption::Text() const { return window_.windowTitle(); }

void WindowCaption::Show(const QString& text) { window_.setWindowTitle(text); }

void WindowCaption::Show(const std::string& text) { Show(QString::fromStdString(text)); }

void WindowCaption::ShowError(const std::string& message) {
  // The error text goes through ErrorCaption together with the system clock's time at the call.
  Show(ErrorCaption(message, std::chrono::system_clock::now()));
}

// Reads the title as it stands and shows it again with the note joined by WithNote, so notes build
// up until the next Show.
void WindowCaption::AddNote(const std::string& note) { Show(WithNote(Text().toStdString(), note)); }

}  // namespace vudero
