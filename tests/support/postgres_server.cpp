// SPDX-License-Identifier: Apache-2.0
#include "support/postgres_server.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;

// The message for a missing server install; the constructor and HandOver add a note when the user
// postgres is absent.
constexpr char kInstall[] =
    "PostgreSQL's server is not installed: install the Debian package postgresql (scripts/setup-deps test)";

// The effective user decides both whether server programs go through runuser and whether folders
// are handed to postgres.
bool IsRoot() { return ::geteuid() == 0; }

// Runs the command through the shell and gives its whole standard output with trailing newlines
// and spaces removed; a failed popen gives empty text, which callers read as "not found".
std::string Output(const std::string& command) {
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return text;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) text += buffer.data();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The folder of initdb and pg_ctl.
std::string ServerPrograms() {
  // A folder counts only if it holds both programs; the error code turns an unreadable path into
  // "absent" instead of an exception.
  const auto has = [](const fs::path& folder) {
    std::error_code error;
    return fs::exists(folder / "initdb", error) && fs::exists(folder / "pg_ctl", error);
  };
  // pg_config's stderr is discarded, so a missing pg_config gives empty output and the search
  // falls through to /usr/lib/postgresql.
  if (const std::string bindir = Output("pg_config --bindir 2>/dev/null"); !bindir.empty() && has(bindir)) {
    return bindir;
  }
  std::error_code error;
  fs::path newest;
  // A missing /usr/lib/postgresql leaves the loop empty and ends in the throw below; of several
  // candidates the path that compares greatest wins.
  for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
    if (has(version.path() / "bin") && version.path() > newest) newest = version.path();
  }
  if (newest.empty()) throw std::runtime_error(kInstall);
  return (newest / "bin").string();
}

// Reads the whole file and keeps at most its last 15 lines, each ended by a newline; 40 lines
// start at index 25, and a missing file gives empty text.
std::string LastLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string text;
  for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

// Runs a server program, as postgres when this process is root, its
// output appended to `log`.
void Run(std::vector<std::string> arguments, const fs::path& log) {
  // initdb refuses to run as root, so as root every program is started through runuser as
  // postgres.
  if (IsRoot()) arguments.insert(arguments.begin(), {"runuser", "-u", "postgres", "--"});
  // Everything the child needs is made before the fork: a test may run
  // threads, and the child only calls what is safe after a fork.
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, which live until this function returns, past the
  // exec.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // O_APPEND lets successive commands share one log; O_CLOEXEC keeps this descriptor out of other
  // children. If the open fails, the child keeps this process's stdout and stderr.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const pid_t child = ::fork();
  if (child < 0) {
    if (out >= 0) ::close(out);
    throw std::runtime_error("cannot start " + arguments.front());
  }
  // _exit rather than exit, so a failed exec runs no atexit handlers or static destructors of the
  // copied process; status 127 then fails the check below.
  if (child == 0) {
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (out >= 0) ::close(out);
  int status = 0;
  // waitpid is retried when a signal interrupts it, so the status is always the child's.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal death or a non-zero exit throws with the command line and the tail of the log.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string command;
    for (const auto& argument : arguments) command += argument + " ";
    throw std::runtime_error("failed: " + command + "\n" + LastLines(log));
  }
}

// Gives the folder to postgres when the server runs as it.
void HandOver(const fs::path& path) {
  // Only root can chown; otherwise the current user already owns the path.
  if (!IsRoot()) return;
  const passwd* user = ::getpwnam("postgres");
  if (user == nullptr) throw std::runtime_error(kInstall + std::string(" (no user postgres)"));
  if (::chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
    throw std::runtime_error("cannot give " + path.string() + " to postgres");
  }
}

}  // namespace

TemporaryPostgres::TemporaryPostgres(Options options)
    : bindir_(ServerPrograms()), password_(std::move(options.password)), owner_(::getpid()) {
  if (IsRoot() && ::getpwnam("postgres") == nullptr)
    throw std::runtime_error(kInstall + std::string(" (no user postgres)"));
  // mkdtemp replaces the XXXXXX in place and makes the folder with mode 0700.
  std::string pattern = (fs::temp_directory_path() / "vudero-pg-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for PostgreSQL");
  folder_ = pattern;
  // Each server has a socket folder of its own; the port only names the socket.
  port_ = 5432 + static_cast<int>(::getpid() % 20000);
  const fs::path folder(folder_);
  const fs::path data = folder / "data";
  const fs::path log = folder / "commands.log";
  try {
    ::chmod(folder_.c_str(), 0755);
    HandOver(folder);
    std::vector<std::string> initdb{bindir_ + "/initdb", "-D",        data.string(),      "-U", User(), "-E", "UTF8",
                                    "--locale=C",        "--no-sync", "--no-instructions"};
    // Without a password every local connection is trusted.
    if (password_.empty()) {
      initdb.push_back("-A");
      initdb.push_back("trust");
    } else {
      // The password reaches initdb through a file in the folder, handed to postgres so it can
      // read it when this process is root.
      const fs::path passwordFile = folder / "password";
      std::ofstream(passwordFile) << password_ << "\n";
      HandOver(passwordFile);
      initdb.push_back("--auth-local=scram-sha-256");
      initdb.push_back("--auth-host=scram-sha-256");
      initdb.push_back("--pwfile=" + passwordFile.string());
    }
    Run(initdb, log);
    // An empty listen_addresses turns TCP off, leaving only the socket in folder_.
    std::ofstream(data / "postgresql.conf", std::ios::app)
        << "listen_addresses = ''\n"
        << "unix_socket_directories = '" << folder_ << "'\n"
        << "port = " << port_ << "\n"
        << "max_connections = 200\n"
        // A test's database needs no durability, only speed.
        << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
    // -w makes pg_ctl wait, up to 120 seconds, until the server accepts connections.
    Run({bindir_ + "/pg_ctl", "-D", data.string(), "-l", (folder / "server.log").string(), "-w", "-t", "120", "start"},
        log);
    // Only after a successful start does the destructor try pg_ctl stop.
    running_ = true;
  } catch (const std::exception& error) {
    // The server log is read before remove_all deletes it.
    std::string server = LastLines(folder / "server.log");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw std::runtime_error(std::string("cannot start PostgreSQL: ") + error.what() + server);
  }
}

TemporaryPostgres::~TemporaryPostgres() {
  // A child forked by a test leaves the server to its parent.
  if (::getpid() != owner_) return;
  const fs::path folder(folder_);
  // A failing stop is swallowed so the destructor never throws; the folder is removed either way.
  if (running_) {
    try {
      Run({bindir_ + "/pg_ctl", "-D", (folder / "data").string(), "-m", "fast", "-w", "stop"}, folder / "commands.log");
    } catch (const std::exception&) {
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TemporaryPostgres& TemporaryPostgres::Shared() {
  // A function-local static: built at the first call, destroyed at exit; a throwing constructor
  // leaves it unbuilt, so the next call tries again.
  static TemporaryPostgres server;
  return server;
}

void TemporaryPostgres::ExecuteAsSuperuser(const std::string& sql) const {
  const std::string port = std::to_string(port_);
  const std::array<const char*, 6> keywords{"host", "port", "user", "dbname", "password", nullptr};
  // A host that is a folder path makes libpq use the unix socket there; with no password, a null
  // value leaves the keyword unset.
  const std::array<const char*, 6> values{
      folder_.c_str(), port.c_str(), "vudero", "postgres", password_.empty() ? nullptr : password_.c_str(), nullptr};
  // The unique_ptr finishes the connection on every path, including a failed connect and the
  // throws below.
  std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdbParams(keywords.data(), values.data(), 0), PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot connect to the test server: ") + PQerrorMessage(connection.get()));
  }
  // Accepts both a command result and rows; any other status throws with the statement and the
  // server's message.
  std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection.get(), sql.c_str()), PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error("\"" + sql + "\" failed: " + PQresultErrorMessage(result.get()));
  }
}

std::string TemporaryPostgres::NewDatabaseUrl() {
  // The counter is shared by every server in the process: pid 4321's third call names test_4321_3,
  // so names never repeat within a process.
  static std::atomic<int> made{0};
  const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
  // template0 gives an empty database whose encoding does not depend on template1.
  ExecuteAsSuperuser("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
  return "postgresql:///" + name + "?host=" + folder_ + "&port=" + std::to_string(port_) + "&user=" + User();
}

}  // namespace vudero::testing
