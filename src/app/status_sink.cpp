#include "app/status_sink.h"

#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <future>

namespace vudero {

UiStatusSink::UiStatusSink(QWidget* window)
    : window_(window), closing_(std::make_shared<std::atomic<bool>>(false)) {}

void UiStatusSink::operator()(const std::string& caption) const {
  if (closing_->load()) return;
  auto shown = std::make_shared<std::promise<void>>();
  std::future<void> done = shown->get_future();
  QWidget* window = window_;
  QMetaObject::invokeMethod(
      window,
      [window, shown = std::move(shown), text = QString::fromStdString(caption)] {
        window->setWindowTitle(text);
        shown->set_value();
      },
      Qt::QueuedConnection);
  // A call dropped with its window breaks the promise, which ends the wait too.
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    if (closing_->load()) return;
}

void UiStatusSink::Close() { closing_->store(true); }

}  // namespace vudero
