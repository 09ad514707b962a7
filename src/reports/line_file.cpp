#include "reports/line_file.h"

#include "reports/cp1251.h"

namespace vudero {

LineFile::LineFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

void LineFile::WriteLine(std::string_view utf8) {
  if (!file_) return;
  std::string bytes = Utf8ToCp1251(utf8);
  bytes += "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size() ||
      std::fflush(file_.get()) != 0)
    failed_ = true;
}

bool LineFile::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_.release()) == 0;
  return closed && !failed_;
}

}  // namespace vudero
