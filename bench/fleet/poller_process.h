// SPDX-License-Identifier: Apache-2.0
#pragma once
// vudero-poll started as a process of its own by the fleet's benchmarks,
// so that the resources it uses are its own (wait4).

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vudero::bench {

// The built program beside the benchmarks: <build>/bin/vudero-poll.
inline std::string PollProgram() {
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "vudero-poll").string();
}

// Starts vudero-poll with `args` in `dir`, its standard output into
// `dir`/`outName`; the caller waits for it.
inline pid_t StartPoller(const std::filesystem::path& dir, const std::string& outName,
                         const std::vector<std::string>& args) {
  const std::string program = PollProgram();
  const std::string out = (dir / outName).string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (std::freopen(out.c_str(), "w", stdout) == nullptr) ::_exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

inline double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace vudero::bench
