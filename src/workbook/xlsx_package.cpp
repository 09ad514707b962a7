#include "workbook/xlsx_package.h"

#include <zip.h>

#include <filesystem>
#include <sstream>

#include "workbook/xml_names.h"

namespace vudero::workbook {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOfficeDocument = "/officeDocument";
constexpr std::string_view kWorksheet = "/worksheet";

// Relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& part) {
  const auto slash = part.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  return dir + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// A relationship target resolved against the folder of its source part.
std::string Resolve(const std::string& source, std::string target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  const auto slash = source.rfind('/');
  fs::path joined = fs::path(slash == std::string::npos ? "" : source.substr(0, slash)) / target;
  return joined.lexically_normal().generic_string();
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

}  // namespace

std::unique_ptr<XlsxPackage> XlsxPackage::Open(const std::string& path, std::string* why) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    if (why) *why = path + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return nullptr;
  }
  return std::unique_ptr<XlsxPackage>(new XlsxPackage(path, archive));
}

XlsxPackage::~XlsxPackage() { zip_discard(archive_); }

std::optional<std::string> XlsxPackage::Read(const std::string& part) const {
  if (auto it = changed_.find(part); it != changed_.end()) return it->second;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive_, part.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_, st.index, 0);
  if (!file) return std::nullopt;
  std::string content(st.size, '\0');
  const zip_int64_t n = zip_fread(file, content.data(), st.size);
  zip_fclose(file);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return std::nullopt;
  return content;
}

bool XlsxPackage::ReadXml(const std::string& part, pugi::xml_document& doc) const {
  const auto content = Read(part);
  return content && doc.load_buffer(content->data(), content->size()) && doc.document_element();
}

void XlsxPackage::Replace(const std::string& part, std::string content) {
  changed_[part] = std::move(content);
}

void XlsxPackage::ReplaceXml(const std::string& part, const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  Replace(part, out.str());
}

std::string XlsxPackage::WorkbookPart() const {
  pugi::xml_document rels;
  if (!ReadXml("_rels/.rels", rels)) return {};
  for (pugi::xml_node r : rels.document_element().children())
    if (EndsWith(r.attribute("Type").value(), kOfficeDocument))
      return Resolve("", r.attribute("Target").value());
  return {};
}

std::vector<std::string> XlsxPackage::SheetParts() const {
  const std::string book = WorkbookPart();
  pugi::xml_document workbook, rels;
  if (book.empty() || !ReadXml(book, workbook) || !ReadXml(RelsOf(book), rels)) return {};
  std::map<std::string, std::string, std::less<>> targets;
  for (pugi::xml_node r : rels.document_element().children())
    if (EndsWith(r.attribute("Type").value(), kWorksheet))
      targets[r.attribute("Id").value()] = Resolve(book, r.attribute("Target").value());
  std::vector<std::string> parts;
  for (pugi::xml_node sheet : Child(workbook.document_element(), "sheets").children()) {
    const auto it = targets.find(AttributeByLocalName(sheet, "id"));
    parts.push_back(it == targets.end() ? std::string() : it->second);
  }
  return parts;
}

bool XlsxPackage::SaveAs(const std::string& path, std::string* why) const {
  std::error_code ec;
  if (fs::exists(path, ec) && fs::equivalent(path, path_, ec)) {
    if (why) *why = path + ": is the template itself";
    return false;
  }
  auto fail = [&](std::string reason) {
    std::error_code ignored;
    fs::remove(path, ignored);
    if (why) *why = std::move(reason);
    return false;
  };
  fs::copy_file(path_, path, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail(path + ": " + ec.message());
  int error = 0;
  zip_t* out = zip_open(path.c_str(), 0, &error);
  if (!out) return fail(path + ": cannot be reopened as a zip package");
  for (const auto& [part, content] : changed_) {
    zip_stat_t st;
    zip_stat_init(&st);
    const bool existed = zip_stat(out, part.c_str(), 0, &st) == 0;
    zip_source_t* source = zip_source_buffer(out, content.data(), content.size(), 0);
    const zip_int64_t index = source == nullptr ? -1
                              : existed         ? (zip_file_replace(out, st.index, source, ZIP_FL_ENC_UTF_8) == 0
                                                       ? static_cast<zip_int64_t>(st.index)
                                                       : -1)
                                                : zip_file_add(out, part.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (source) zip_source_free(source);
      const std::string reason = path + ": " + ZipError(out);
      zip_discard(out);
      return fail(reason);
    }
    zip_set_file_compression(out, index, ZIP_CM_DEFLATE, 0);
    // The template's stamp, so that the same report makes the same bytes.
    if (existed && (st.valid & ZIP_STAT_MTIME)) zip_file_set_mtime(out, index, st.mtime, 0);
  }
  if (zip_close(out) != 0) {
    const std::string reason = path + ": " + ZipError(out);
    zip_discard(out);
    return fail(reason);
  }
  return true;
}

}  // namespace vudero::workbook
