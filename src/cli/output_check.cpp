// SPDX-License-Identifier: Apache-2.0
#include "cli/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vudero {
namespace {

// Maps each command to what it writes. Commands not listed here, such as show, scan and the
// writing commands, get nothing to check.
struct OutputsVisitor {
  std::vector<Output> operator()(const ReadOptions& o) const {
    // A read with no save path writes no file.
    if (o.save.empty()) return {};
    return {{o.save}};
  }
  std::vector<Output> operator()(const ReadIndicatorOptions& o) const { return {{o.save}}; }
  std::vector<Output> operator()(const ExportOptions& o) const {
    // A JSON table goes to the out path as one file, or to standard output when no path is given.
    // Otherwise the out path is a folder, unless a CSV table makes it one file.
    if (!o.jsonTable.empty()) {
      if (o.outDir.empty()) return {};  // standard output
      return {{o.outDir, OutputKind::File}};
    }
    return {{o.outDir, o.csvTable.empty() ? OutputKind::Folder : OutputKind::File}};
  }
  std::vector<Output> operator()(const PrintOptions& o) const { return {{o.pdf}}; }
  std::vector<Output> operator()(const ReportOptions& o) const { return {{o.out}}; }
  template <typename Other>
  std::vector<Output> operator()(const Other&) const {
    return {};
  }
};

// Must follow the failing call directly, before anything else can change errno.
std::string Reason() { return std::strerror(errno); }

}  // namespace

std::vector<Output> OutputsOf(const CliCommand& command) { return std::visit(OutputsVisitor{}, command); }

std::string OutputFolderProblem(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) return "output folder " + dir + " does not exist";
    return "output folder " + dir + ": " + Reason();
  }
  if (!S_ISDIR(st.st_mode)) return "output folder " + dir + " is a file, not a folder";
  // Creating a file in a folder needs both write and search permission on it.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return "output folder " + dir + " is not writable: " + Reason();
  return {};
}

std::string OutputProblem(const Output& output) {
  if (output.kind == OutputKind::Folder) return OutputFolderProblem(output.path);
  const std::string& path = output.path;
  struct stat st {};
  // A path that does not exist falls through to the folder check, since the file will be created
  // there.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "cannot write " + path + ": it is a folder";
    // A device or a pipe is written in place; a file is replaced by a new
    // one beside it, which its folder must take.
    if (!S_ISREG(st.st_mode)) {
      if (::access(path.c_str(), W_OK) != 0) return "cannot write " + path + ": " + Reason();
      return {};
    }
  }
  std::error_code error;
  // A link is replaced at its target, so the target's folder counts.
  std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  if (error) target = path;
  // A bare name such as out.csv has no parent, so the current folder is checked.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  if (std::string problem = OutputFolderProblem(folder); !problem.empty())
    return "cannot write " + path + ": " + problem;
  return {};
}

}  // namespace vudero
