#pragma once
// A text file of the interchange export: Windows-1251, CR LF, every line
// flushed at once. A file that could not be created swallows its lines.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vudero {

class LineFile {
 public:
  // Creates (truncates) the file.
  explicit LineFile(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  void WriteLine(std::string_view utf8);
  // False when the file was never created or a write was lost.
  bool Close();
  // Why the file was not created or lost a line (the system's text for the
  // first error); empty while nothing failed.
  std::string Failure() const;

 private:
  void Fail();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  int error_ = 0;  // errno of the first failure
  bool failed_ = false;
};

}  // namespace vudero
