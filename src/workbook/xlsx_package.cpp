// SPDX-License-Identifier: Apache-2.0
#include "workbook/xlsx_package.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "files/whole_file.h"
#include "workbook/xml_names.h"

namespace vudero::workbook {
namespace {

namespace fs = std::filesystem;

// Relationship types are matched by their ending, so whatever URI prefix a package uses before it
// does not matter.
constexpr std::string_view kOfficeDocument = "/officeDocument";
constexpr std::string_view kWorksheet = "/worksheet";

// Relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& part) {
  // Without a slash the part sits at the root: "a.xml" gives "_rels/a.xml.rels".
  const auto slash = part.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  return dir + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// A relationship target resolved against the folder of its source part.
std::string Resolve(const std::string& source, std::string target) {
  // A target starting with '/' is relative to the package root, and zip entry names carry no
  // leading slash.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  const auto slash = source.rfind('/');
  // For source "xl/workbook.xml", target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
  // and "../docProps/app.xml" normalises to "docProps/app.xml"; generic_string keeps forward
  // slashes as zip names use them.
  fs::path joined = fs::path(slash == std::string::npos ? "" : source.substr(0, slash)) / target;
  return joined.lexically_normal().generic_string();
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

// A part that claims more than a template can hold, named with its claim;
// empty when every part is within kMaxPartSize. Sizes come from the zip's
// directory, which a damaged file may fill with anything.
std::string OversizedPart(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry whose stat fails is not judged here; Read refuses it later when its size cannot be
    // known.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    // Only sizes the directory actually reports are checked.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartSize)
      return std::string((st.valid & ZIP_STAT_NAME) ? st.name : "a part") + " claims " + std::to_string(st.size) +
             " bytes, more than a template holds";
  }
  return {};
}

// The whole file, when it is a regular file no larger than `limit`.
std::optional<std::string> ReadSmallFile(const std::string& path, std::uintmax_t limit) {
  std::error_code ec;
  // The size comes from the file system before anything is allocated, so the limit holds before
  // reading.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  // A file that has shrunk since its size was taken fails the read and gives nothing.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

// Everything a buffer source holds (after zip_close: the new package).
std::optional<std::string> SourceBytes(zip_source_t* source) {
  zip_stat_t st;
  zip_stat_init(&st);
  // Without a reported size there is no way to size the string, so such a source gives nothing.
  if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0)
    return std::nullopt;
  std::string bytes(st.size, '\0');
  const zip_int64_t n = zip_source_read(source, bytes.data(), st.size);
  zip_source_close(source);
  // A short read counts as failure, so a partial package is never returned.
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return std::nullopt;
  return bytes;
}

}  // namespace

std::unique_ptr<XlsxPackage> XlsxPackage::Open(const std::string& path, std::string* why) {
  int error = 0;
  // The template is opened read-only and kept open for the package's life; it serves reads and is
  // never written.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    zip_error_t e;
    // zip_open reports failure as a bare code, which is wrapped in a zip_error_t to get its
    // message.
    zip_error_init_with_code(&e, error);
    if (why) *why = path + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return nullptr;
  }
  // Refusing the whole package at open means no oversized part can be reached later through this
  // object.
  if (std::string oversized = OversizedPart(archive); !oversized.empty()) {
    // zip_discard closes the archive without writing anything back.
    zip_discard(archive);
    if (why) *why = path + ": " + oversized;
    return nullptr;
  }
  return std::unique_ptr<XlsxPackage>(new XlsxPackage(path, archive));
}

// Discarding rather than closing leaves the template file untouched.
XlsxPackage::~XlsxPackage() { zip_discard(archive_); }

std::optional<std::string> XlsxPackage::Read(const std::string& part) const {
  // Replaced parts are served first, so a Read after Replace sees the new content, not the
  // template's.
  if (auto it = changed_.find(part); it != changed_.end()) return it->second;
  zip_stat_t st;
  zip_stat_init(&st);
  // A missing name, an unreported size or a size above the limit all give nothing.
  if (zip_stat(archive_, part.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartSize)
    return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_, st.index, 0);
  if (!file) return std::nullopt;
  // Grown as the bytes really come, never sized from the claim alone.
  std::string content;
  char chunk[65536];
  zip_int64_t n = 0;
  // The `<=` lets the loop read once more after reaching the claimed size, so an entry that yields
  // more bytes than claimed is caught; growth beyond the claim is at most one chunk.
  while (content.size() <= st.size && (n = zip_fread(file, chunk, sizeof chunk)) > 0)
    content.append(chunk, static_cast<std::size_t>(n));
  zip_fclose(file);
  // Fewer or more bytes than the directory claims, or a read error, both reject the part.
  if (n < 0 || content.size() != st.size) return std::nullopt;
  return content;
}

bool XlsxPackage::ReadXml(const std::string& part, pugi::xml_document& doc) const {
  const auto content = Read(part);
  // A parse that succeeds but has no root element is also treated as failure.
  return content && doc.load_buffer(content->data(), content->size()) && doc.document_element();
}

// A second Replace of the same part overwrites the first; a name not in the template becomes a new
// entry at save.
void XlsxPackage::Replace(const std::string& part, std::string content) { changed_[part] = std::move(content); }

void XlsxPackage::ReplaceXml(const std::string& part, const pugi::xml_document& doc) {
  std::ostringstream out;
  // format_raw adds no indentation or line breaks, so no whitespace text nodes are introduced into
  // the part.
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  Replace(part, out.str());
}

std::string XlsxPackage::WorkbookPart() const {
  pugi::xml_document rels;
  if (!ReadXml("_rels/.rels", rels)) return {};
  for (pugi::xml_node r : rels.document_element().children())
    if (EndsWith(r.attribute("Type").value(), kOfficeDocument)) return Resolve("", r.attribute("Target").value());
  return {};
}

std::vector<std::string> XlsxPackage::SheetParts() const {
  const std::string book = WorkbookPart();
  pugi::xml_document workbook, rels;
  if (book.empty() || !ReadXml(book, workbook) || !ReadXml(RelsOf(book), rels)) return {};
  // The transparent comparator lets find take the string_view from AttributeByLocalName without
  // building a string.
  std::map<std::string, std::string, std::less<>> targets;
  for (pugi::xml_node r : rels.document_element().children())
    if (EndsWith(r.attribute("Type").value(), kWorksheet))
      targets[r.attribute("Id").value()] = Resolve(book, r.attribute("Target").value());
  std::vector<std::string> parts;
  // When there is no sheets element, Child gives a null node whose children are empty, so the
  // result is empty.
  for (pugi::xml_node sheet : Child(workbook.document_element(), "sheets").children()) {
    // A sheet with no worksheet relationship (another part type, or a missing id) gets "" so that
    // positions still match the workbook's sheet order.
    const auto it = targets.find(AttributeByLocalName(sheet, "id"));
    parts.push_back(it == targets.end() ? std::string() : it->second);
  }
  return parts;
}

bool XlsxPackage::SaveAs(const std::string& path, std::string* why) const {
  std::error_code ec;
  // fs::equivalent catches the template under another spelling or through a link, not only the
  // same text.
  if (fs::exists(path, ec) && fs::equivalent(path, path_, ec)) {
    if (why) *why = path + ": is the template itself";
    return false;
  }
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // The new package is made in memory and written as a whole file, so a
  // failed save leaves whatever was at `path` as it was.
  const auto templateBytes = ReadSmallFile(path_, kMaxTemplateSize);
  if (!templateBytes) return fail(path_ + ": cannot be read again");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(templateBytes->data(), templateBytes->size(), 0, &error);
  if (!buffer) return fail(path + ": " + zip_error_strerror(&error));
  // The extra reference keeps the buffer alive through zip_close, which would otherwise free it;
  // `keep` drops that reference on every return.
  zip_source_keep(buffer);  // it holds the new package after zip_close
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
  // The archive works on the in-memory copy; all changes land in `buffer` only when it is closed.
  zip_t* out = zip_open_from_source(buffer, 0, &error);
  if (!out) return fail(path_ + ": " + zip_error_strerror(&error));
  for (const auto& [part, content] : changed_) {
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat runs on the copy, so `existed` tells whether the template already has this part.
    const bool existed = zip_stat(out, part.c_str(), 0, &st) == 0;
    // The buffer source points into changed_ without copying; that data lives until zip_close
    // because this method is const and changed_ does not change.
    zip_source_t* source = zip_source_buffer(out, content.data(), content.size(), 0);
    // Replacing keeps the entry's index and place in the archive; a new part is appended with a
    // new index.
    const zip_int64_t index =
        source == nullptr ? -1
        : existed
            ? (zip_file_replace(out, st.index, source, ZIP_FL_ENC_UTF_8) == 0 ? static_cast<zip_int64_t>(st.index) : -1)
            : zip_file_add(out, part.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // On success add and replace take over the source; only on failure must it be freed here.
      if (source) zip_source_free(source);
      const std::string reason = path + ": " + ZipError(out);
      zip_discard(out);
      return fail(reason);
    }
    // Each changed part is stored with deflate; parts not changed keep the template's bytes.
    zip_set_file_compression(out, index, ZIP_CM_DEFLATE, 0);
    // The template's stamp, so that the same report makes the same bytes.
    if (existed && (st.valid & ZIP_STAT_MTIME)) zip_file_set_mtime(out, index, st.mtime, 0);
  }
  // zip_close writes the complete new archive into `buffer`; when it fails the archive is still
  // open and must be discarded.
  if (zip_close(out) != 0) {
    const std::string reason = path + ": " + ZipError(out);
    zip_discard(out);
    return fail(reason);
  }
  const auto package = SourceBytes(buffer);
  if (!package) return fail(path + ": the new package cannot be read back");
  // WriteWholeFile gives an empty string on success and a reason otherwise.
  if (std::string failure = WriteWholeFile(path, *package); !failure.empty()) return fail(path + ": " + failure);
  return true;
}

}  // namespace vudero::workbook
