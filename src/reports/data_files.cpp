// SPDX-License-Identifier: Apache-2.0
#include "reports/data_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "files/whole_file.h"

namespace vudero {
namespace {

// Lets a File close itself on every early return of the loaders below.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Stage texts, as the caption names them after "<file> ошибка ".
constexpr char kStageOpenFlash[] = "открытия флешфайла ";
constexpr char kStageFlashSize[] = "определения размера файла ";
constexpr char kStageReadFlash[] = "чтения флешфайла";
constexpr char kStageOpenHeat[] = "открытия файла ";
constexpr char kStageReadCurrent[] = "чтения файла текущих";
constexpr char kStageReadArchive[] = "чтения файла статистики";

// The caption is "<name> ошибка <stage>", then the reason in parentheses: a stage ending in a
// space takes "(" directly, any other " (", e.g. a 100-byte flash file gives "<name> ошибка
// определения размера файла (100 байт вместо 8454160)". Loaded stays false.
LoadResult Failed(const std::string& name, const std::string& stage, const std::string& why = {}) {
  LoadResult r;
  r.setCaption = true;
  r.caption = name + " ошибка " + stage;
  if (!why.empty()) r.caption += (r.caption.back() == ' ' ? "(" : " (") + why + ")";
  return r;
}

// Opens a regular file for reading; a directory or a device is refused here
// rather than failing later in the middle of a read.
File OpenRegular(const std::string& name, long long& size) {
  // A failed stat or a non-regular path gives null before fopen runs; size is set only once stat
  // succeeds.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  size = static_cast<long long>(st.st_size);
  return File(std::fopen(name.c_str(), "rb"));
}

// True only when all n bytes arrive, so a short file and a read error fail alike; n of 0 counts as
// success.
bool ReadExactly(std::FILE* f, std::uint8_t* dst, std::size_t n) { return std::fread(dst, 1, n, f) == n; }

// The size must equal kFlashFileSize exactly; the 16 head bytes are read past and not kept.
LoadResult LoadFlashFile(const std::string& name, DeviceImages& images) {
  long long size = 0;
  File f = OpenRegular(name, size);
  if (!f) return Failed(name, kStageOpenFlash);
  if (size != static_cast<long long>(kFlashFileSize))
    return Failed(name, kStageFlashSize, std::to_string(size) + " байт вместо " + std::to_string(kFlashFileSize));
  std::vector<std::uint8_t> body(kFlashBodySize);
  std::uint8_t head[kFlashHeadSize];
  if (!ReadExactly(f.get(), head, sizeof head) || !ReadExactly(f.get(), body.data(), body.size()))
    return Failed(name, kStageReadFlash);
  // The buffer is touched only after both reads succeeded; indicatorMode 1 later makes a save
  // write the flash layout.
  std::copy(body.begin(), body.end(), images.indicatorArchiveBuffer.begin());
  images.indicatorMode = 1;
  LoadResult r;
  r.loaded = true;  // the caption stays as it is for flash files
  return r;
}

LoadResult LoadHeatFile(const std::string& name, DeviceImages& images) {
  long long size = 0;
  File f = OpenRegular(name, size);
  if (!f) return Failed(name, kStageOpenHeat);
  // A file of this size is not loaded: loaded stays false, the caption shows only the name and the
  // reason goes in refusal.
  if (size == static_cast<long long>(kRefusedHeatFileSize)) {
    LoadResult r;
    r.setCaption = true;
    r.caption = name;
    r.refusal = std::to_string(kRefusedHeatFileSize) + " байт: файлы этого размера не открываются";
    return r;
  }
  if (size < static_cast<long long>(kConfigSize))
    return Failed(name, kStageReadCurrent, std::to_string(size) + " байт, меньше " + std::to_string(kConfigSize));

  // A file shorter than the full layout leaves the missing part zero.
  std::vector<std::uint8_t> head(kHeatArchiveOffset, 0);
  // A file shorter than the head fills only its own bytes: with the header's layout (archive at
  // byte 4096), a 3000-byte file leaves the rest of head zero and archiveBytes is 3000 − 3000 = 0,
  // so the archive stays all zero; bytes past the full layout are never read.
  const std::size_t headBytes = std::min<std::size_t>(static_cast<std::size_t>(size), head.size());
  if (!ReadExactly(f.get(), head.data(), headBytes)) return Failed(name, kStageReadCurrent);
  std::vector<std::uint8_t> archive(kHeatArchiveSize, 0);
  // No underflow: headBytes is at most size.
  const std::size_t archiveBytes = std::min<std::size_t>(static_cast<std::size_t>(size) - headBytes, archive.size());
  if (!ReadExactly(f.get(), archive.data(), archiveBytes)) return Failed(name, kStageReadArchive);

  // receiveArea gets the whole head, configImage only its first kConfigSize bytes, and configBase
  // becomes equal to the loaded configImage; indicatorMode 0 selects the heat layout for a later
  // save.
  std::copy(head.begin(), head.end(), images.receiveArea.begin());
  std::copy_n(head.begin(), kConfigSize, images.configImage.begin());
  images.configBase = images.configImage;
  images.heatArchiveStore = std::move(archive);
  images.indicatorMode = 0;
  LoadResult r;
  r.loaded = true;
  r.setCaption = true;
  r.caption = name;
  return r;
}

// Write results are not checked here; SaveDataFile judges the whole save by Commit alone. The heat
// layout writes zeros where the rest of the head was, so receiveArea past the configuration is not
// saved.
void WriteLayout(WholeFileWriter& file, const DeviceImages& images) {
  auto bytes = [](const void* p, std::size_t n) { return std::string_view(static_cast<const char*>(p), n); };
  if (images.indicatorMode) {
    file.Write(bytes(kFlashHead, kFlashHeadSize));
    file.Write(bytes(images.indicatorArchiveBuffer.data(), kFlashBodySize));
    return;
  }
  const std::string zeros(kHeatArchiveOffset - kConfigSize, '\0');
  file.Write(bytes(images.configImage.data(), kConfigSize));
  file.Write(zeros);
  file.Write(bytes(images.heatArchiveStore.data(), kHeatArchiveSize));
}

}  // namespace

// "\"a.qvd\"" loses its leading quote, then the trailing one, giving "a.qvd"; at most two quotes
// go.
std::string CleanDataFileName(std::string name) {
  if (!name.empty() && name.front() == '"') name.erase(0, 1);
  if (auto q = name.find('"'); q != std::string::npos) name.erase(q, 1);
  return name;
}

// The result keeps its dot ("a.qvd" gives ".qvd"); a dot inside a folder name does not count, so
// "dir.v1/data" gives "".
std::string FileExtension(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

// Case-sensitive: "A.BIN" loads as a heat meter file.
bool IsFlashFileName(const std::string& cleanName) { return FileExtension(cleanName) == ".bin"; }

// "C:\\d\\a.qvd" gives "C:\\d\\".
std::string FolderOf(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The extension is given without its dot: "report" with "ar5" becomes "report.ar5"; "a.qvd" stays
// as it is.
std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  if (!FileExtension(name).empty()) return name;
  return name + "." + extension;
}

SaveResult SaveDataFile(const std::string& name, const DeviceImages& images) {
  // The previous file stays whole until the new one is: a write that fails
  // part-way (a full disk, a size limit) loses only the new file.
  SaveResult r;
  WholeFileWriter file(name);
  // The caption depends on whether the writer opened: an open writer that failed means a write
  // error, otherwise creating failed.
  const bool created = file.IsOpen();
  WriteLayout(file, images);
  if (!file.Commit().empty()) {
    r.caption = name + (created ? " ошибка записи файла" : " ошибка создания файла");
    return r;
  }
  r.ok = true;
  return r;
}

// Quotes are stripped before the extension decides the layout.
LoadResult LoadDataFile(const std::string& rawName, DeviceImages& images) {
  const std::string name = CleanDataFileName(rawName);
  return IsFlashFileName(name) ? LoadFlashFile(name, images) : LoadHeatFile(name, images);
}

}  // namespace vudero
