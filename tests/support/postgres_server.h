// SPDX-License-Identifier: Apache-2.0
#pragma once
// A real PostgreSQL server for tests and benchmarks: initdb in a fresh
// temporary folder, started by pg_ctl listening on a unix socket there
// only, stopped and its folder removed when the object ends.
//
//   std::string url = vudero::testing::TemporaryPostgres::Shared().NewDatabaseUrl();
//   auto store = vudero::fleet::OpenStore(url);  // an empty database of its own
//
// The server's programs are found through `pg_config --bindir` (else
// /usr/lib/postgresql/*/bin). As root they run as the user postgres
// (initdb refuses root). Without PostgreSQL's server installed the
// constructor throws std::runtime_error naming the package to install.

#include <string>

namespace vudero::testing {

class TemporaryPostgres {
 public:
  struct Options {
    // Empty: local connections are trusted. Else the superuser's password,
    // asked for with scram-sha-256 on every connection.
    std::string password;
  };

  // Initializes and starts a server of its own. Throws std::runtime_error.
  explicit TemporaryPostgres(Options options = {});
  // Stops the server and removes its folder (in the process that started it).
  ~TemporaryPostgres();
  TemporaryPostgres(const TemporaryPostgres&) = delete;
  TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

  // The server of this process, started at the first call, stopped at exit.
  static TemporaryPostgres& Shared();

  // Creates an empty database and gives its URL for OpenStore:
  // "postgresql:///NAME?host=SOCKETDIR&port=PORT&user=USER", no password.
  std::string NewDatabaseUrl();

  std::string SocketDir() const { return folder_; }
  int Port() const { return port_; }
  // The superuser tests connect as.
  std::string User() const { return "vudero"; }
  // Runs one statement as the superuser in the database "postgres".
  void ExecuteAsSuperuser(const std::string& sql) const;

 private:
  std::string folder_;  // holds the data folder, the socket and the logs
  std::string bindir_;  // initdb, pg_ctl
  std::string password_;
  int port_ = 0;
  int owner_ = 0;  // the process that started the server
  bool running_ = false;
};

}  // namespace vudero::testing
