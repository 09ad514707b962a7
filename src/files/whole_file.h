// SPDX-License-Identifier: Apache-2.0
#pragma once
// An output file that readers see either as it was or complete, never cut
// short: the bytes go into a new file beside the target, which replaces the
// target only once every byte is written and the file closed. A failed write
// (a full disk, a size limit) leaves the previous file as it was and no
// stray file behind.
//
// A target that is not a regular file (a device such as /dev/null or
// /dev/full, a pipe) cannot be replaced: it is written directly, and every
// write and the close are checked.

#include <string>
#include <string_view>

namespace vudero {

class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& path);
  ~WholeFileWriter();  // an uncommitted file is discarded
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // False when the file could not be created (or opened, for a device).
  bool IsOpen() const { return fd_ >= 0; }
  // Appends bytes; false once anything has failed (later writes are dropped).
  bool Write(std::string_view bytes);
  // Closes the file and puts it in place of the target. Why it could not
  // (the system's text for the first failure), or an empty text.
  std::string Commit();

 private:
  void Fail(int error);
  void Discard();

  std::string target_;  // the file replaced: the target of a link, or the path
  std::string temp_;    // the new file beside it; empty when writing directly
  int fd_ = -1;
  std::string failure_;
};

// Writes `content` as the whole file; why it could not (as Commit), or an empty
// text.
std::string WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace vudero
