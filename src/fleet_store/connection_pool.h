// SPDX-License-Identifier: Apache-2.0
#pragma once
// Connections handed to one thread at a time, opened when every open one
// is in use and fewer than the most are open: threads that store at once
// do not queue on one connection. A lost connection is closed, not reused.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "fleet_store/sql_connection.h"

namespace vudero::fleet {

class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<SqlConnection>()>;

  ConnectionPool(Opener open, std::size_t most);
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // A connection while it lives; given back to the pool at its end.
  class Borrowed {
   public:
    Borrowed(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Borrowed() { pool_.GiveBack(std::move(connection_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    SqlConnection& operator*() const { return *connection_; }
    SqlConnection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  // Waits while the most connections are in use. Throws StoreError when a
  // new one cannot be opened.
  Borrowed Borrow();

 private:
  void GiveBack(std::unique_ptr<SqlConnection> connection);

  Opener open_;
  std::size_t most_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  std::size_t opened_ = 0;  // idle and in use
};

}  // namespace vudero::fleet
