#include "reports/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace vudero {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Stage texts, as the caption names them after "<file> ошибка ".
constexpr char kStageOpenFlash[] = "открытия флешфайла ";
constexpr char kStageFlashSize[] = "определения размера файла ";
constexpr char kStageReadFlash[] = "чтения флешфайла";
constexpr char kStageOpenHeat[] = "открытия файла ";
constexpr char kStageHeatSize[] = "определения размера файла ";
constexpr char kStageReadCurrent[] = "чтения файла текущих";
constexpr char kStageReadArchive[] = "чтения файла статистики";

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
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  size = static_cast<long long>(st.st_size);
  return File(std::fopen(name.c_str(), "rb"));
}

bool ReadExactly(std::FILE* f, std::uint8_t* dst, std::size_t n) {
  return std::fread(dst, 1, n, f) == n;
}

LoadResult LoadFlashFile(const std::string& name, DeviceImages& images) {
  long long size = 0;
  File f = OpenRegular(name, size);
  if (!f) return Failed(name, kStageOpenFlash);
  if (size != static_cast<long long>(kFlashFileSize))
    return Failed(name, kStageFlashSize,
                  std::to_string(size) + " байт вместо " + std::to_string(kFlashFileSize));
  std::vector<std::uint8_t> body(kFlashBodySize);
  std::uint8_t head[kFlashHeadSize];
  if (!ReadExactly(f.get(), head, sizeof head) || !ReadExactly(f.get(), body.data(), body.size()))
    return Failed(name, kStageReadFlash);
  std::copy(body.begin(), body.end(), images.IndicatorArchiveBuffer.begin());
  images.IndicatorMode = 1;
  LoadResult r;
  r.loaded = true;  // the caption stays as it is for flash files
  return r;
}

LoadResult LoadHeatFile(const std::string& name, DeviceImages& images) {
  long long size = 0;
  File f = OpenRegular(name, size);
  if (!f) return Failed(name, kStageOpenHeat);
  if (size == static_cast<long long>(kRefusedHeatFileSize)) {
    LoadResult r;
    r.setCaption = true;
    r.caption = name;
    r.refusal = std::to_string(kRefusedHeatFileSize) + " байт: файлы этого размера не открываются";
    return r;
  }
  if (size < static_cast<long long>(kConfigSize))
    return Failed(name, kStageReadCurrent,
                  std::to_string(size) + " байт, меньше " + std::to_string(kConfigSize));

  // A file shorter than the full layout leaves the missing part zero.
  std::vector<std::uint8_t> head(kHeatArchiveOffset, 0);
  const std::size_t headBytes = std::min<std::size_t>(static_cast<std::size_t>(size), head.size());
  if (!ReadExactly(f.get(), head.data(), headBytes)) return Failed(name, kStageReadCurrent);
  std::vector<std::uint8_t> archive(kHeatArchiveSize, 0);
  const std::size_t archiveBytes = std::min<std::size_t>(
      static_cast<std::size_t>(size) - headBytes, archive.size());
  if (!ReadExactly(f.get(), archive.data(), archiveBytes)) return Failed(name, kStageReadArchive);

  std::copy(head.begin(), head.end(), images.ReceiveArea.begin());
  std::copy_n(head.begin(), kConfigSize, images.ConfigImage.begin());
  images.ConfigBase = images.ConfigImage;
  images.HeatArchiveStore = std::move(archive);
  images.IndicatorMode = 0;
  LoadResult r;
  r.loaded = true;
  r.setCaption = true;
  r.caption = name;
  return r;
}

bool WriteAll(std::FILE* f, const std::uint8_t* p, std::size_t n) {
  return std::fwrite(p, 1, n, f) == n;
}

bool WriteLayout(std::FILE* f, const DeviceImages& images) {
  if (images.IndicatorMode) {
    return WriteAll(f, reinterpret_cast<const std::uint8_t*>(kFlashHead), kFlashHeadSize) &&
           WriteAll(f, images.IndicatorArchiveBuffer.data(), kFlashBodySize);
  }
  const std::vector<std::uint8_t> zeros(kHeatArchiveOffset - kConfigSize, 0);
  return WriteAll(f, images.ConfigImage.data(), kConfigSize) && WriteAll(f, zeros.data(), zeros.size()) &&
         WriteAll(f, images.HeatArchiveStore.data(), kHeatArchiveSize);
}

// The file a save replaces: the target of a link, as writing through the
// link would reach it, or the name itself.
std::string SaveTarget(const std::string& name) {
  std::error_code error;
  if (!std::filesystem::is_symlink(name, error)) return name;
  const auto target = std::filesystem::weakly_canonical(name, error);
  return error ? name : target.string();
}

// A new file beside `target`, to be renamed over it once complete. It gets
// the permissions of the file it replaces, or the usual ones for a new file.
File CreateBeside(const std::string& target, std::string& tempName) {
  int fd = -1;
  for (int n = 0; fd < 0 && n < 100; ++n) {
    tempName = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  File f(::fdopen(fd, "wb"));
  if (!f) {
    ::close(fd);
    ::unlink(tempName.c_str());
  }
  return f;
}

}  // namespace

std::string CleanDataFileName(std::string name) {
  if (!name.empty() && name.front() == '"') name.erase(0, 1);
  if (auto q = name.find('"'); q != std::string::npos) name.erase(q, 1);
  return name;
}

std::string FileExtension(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

bool IsFlashFileName(const std::string& cleanName) { return FileExtension(cleanName) == ".bin"; }

std::string FolderOf(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  if (!FileExtension(name).empty()) return name;
  return name + "." + extension;
}

SaveResult SaveDataFile(const std::string& name, const DeviceImages& images) {
  // The previous file stays whole until the new one is: a write that fails
  // part-way (a full disk, a size limit) loses only the new file.
  SaveResult r;
  const std::string target = SaveTarget(name);
  std::string tempName;
  File f = CreateBeside(target, tempName);
  if (!f) {
    r.caption = name + " ошибка создания файла";
    return r;
  }
  const bool written = WriteLayout(f.get(), images);
  if (std::fclose(f.release()) != 0 || !written) {
    ::unlink(tempName.c_str());
    r.caption = name + " ошибка записи файла";
    return r;
  }
  if (std::rename(tempName.c_str(), target.c_str()) != 0) {
    ::unlink(tempName.c_str());
    r.caption = name + " ошибка создания файла";
    return r;
  }
  r.ok = true;
  return r;
}

LoadResult LoadDataFile(const std::string& rawName, DeviceImages& images) {
  const std::string name = CleanDataFileName(rawName);
  return IsFlashFileName(name) ? LoadFlashFile(name, images) : LoadHeatFile(name, images);
}

}  // namespace vudero
