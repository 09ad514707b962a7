// SPDX-License-Identifier: Apache-2.0
#pragma once
// An Office Open XML workbook package (.xlsx) opened from a template: its
// parts are read from the zip, changed parts are held in memory, and the
// package is saved under a new name with every other part byte for byte as
// the template has it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

struct zip;

namespace vudero::workbook {

// A template is a few dozen kilobytes; these bounds only keep a damaged or
// hostile file from making the program allocate what its directory claims.
inline constexpr std::uint64_t kMaxPartSize = 32u << 20;
inline constexpr std::uint64_t kMaxTemplateSize = 64u << 20;

class XlsxPackage {
 public:
  // Nothing (and why) when the file is missing, not a zip package, or has
  // a part that claims more than kMaxPartSize.
  static std::unique_ptr<XlsxPackage> Open(const std::string& path, std::string* why);
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  // A part by its name in the package ("xl/workbook.xml"); nothing when absent.
  std::optional<std::string> Read(const std::string& part) const;
  // The part parsed; false when absent or not well-formed XML.
  bool ReadXml(const std::string& part, pugi::xml_document& doc) const;
  void Replace(const std::string& part, std::string content);
  void ReplaceXml(const std::string& part, const pugi::xml_document& doc);

  // The workbook part, from the package relationships ("" when none).
  std::string WorkbookPart() const;
  // The worksheet parts in the workbook's sheet order.
  std::vector<std::string> SheetParts() const;

  // Writes the template with the changed parts to `path` (which must not
  // be the template); false (and why) on failure, and then `path` is as it
  // was before.
  bool SaveAs(const std::string& path, std::string* why) const;

 private:
  XlsxPackage(std::string path, zip* archive) : path_(std::move(path)), archive_(archive) {}
  std::string path_;
  zip* archive_;
  std::map<std::string, std::string> changed_;
};

}  // namespace vudero::workbook
