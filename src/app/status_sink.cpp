// SPDX-License-Identifier: Apache-2.0
#include "app/status_sink.h"

#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <future>
#include <mutex>

namespace vudero {

struct UiStatusSink::State {
  std::mutex mutex;
  QWidget* window = nullptr;  // null once closing
};

UiStatusSink::UiStatusSink(QWidget* window) : state_(std::make_shared<State>()) { state_->window = window; }

void UiStatusSink::operator()(const std::string& caption) const {
  std::future<void> done;
  {
    // Held while posting, so the window cannot be closed and freed in between.
    std::lock_guard lock(state_->mutex);
    QWidget* window = state_->window;
    if (!window) return;
    auto shown = std::make_shared<std::promise<void>>();
    done = shown->get_future();
    QMetaObject::invokeMethod(
        window,
        [window, shown = std::move(shown), text = QString::fromStdString(caption)] {
          window->setWindowTitle(text);
          shown->set_value();
        },
        Qt::QueuedConnection);
  }
  // A call dropped with its window breaks the promise, which ends the wait too.
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    std::lock_guard lock(state_->mutex);
    if (!state_->window) return;
  }
}

void UiStatusSink::Close() {
  std::lock_guard lock(state_->mutex);
  state_->window = nullptr;
}

}  // namespace vudero
