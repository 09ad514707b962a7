// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/connection_pool.h"

namespace vudero::fleet {

ConnectionPool::ConnectionPool(Opener open, std::size_t most) : open_(std::move(open)), most_(most < 1 ? 1 : most) {}

ConnectionPool::Borrowed ConnectionPool::Borrow() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return !idle_.empty() || opened_ < most_; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Borrowed(*this, std::move(connection));
  }
  ++opened_;
  lock.unlock();
  // Opened outside the lock: connecting to a server takes a while.
  try {
    return Borrowed(*this, open_());
  } catch (...) {
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::GiveBack(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (connection && !connection->Broken()) {
      idle_.push_back(std::move(connection));
    } else {
      --opened_;
    }
  }
  // A lost connection closes outside the lock.
  connection.reset();
  returned_.notify_one();
}

}  // namespace vudero::fleet
