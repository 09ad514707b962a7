// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's data files: raw copies of the memory images, so that an
// opened file decodes exactly like a fresh read.
//
//  heat meter file (".qvd", ".qvw", any name not ending in ".bin"), 266,240 bytes:
//    ConfigImage (1122, image order) | 2974 zero bytes | HeatArchiveStore (0x40000)
//  indicator flash file (".bin", case-sensitive), 8,454,160 bytes:
//    "0123456789ABCDEF" | the first 8,454,144 bytes of IndicatorArchiveBuffer

#include <cstddef>
#include <string>

#include "model/device_images.h"

namespace vudero {

inline constexpr std::size_t kHeatFileSize = 4096 + kHeatArchiveSize;  // 266,240
inline constexpr std::size_t kFlashHeadSize = 16;
inline constexpr std::size_t kFlashBodySize = 8454144;
inline constexpr std::size_t kFlashFileSize = kFlashHeadSize + kFlashBodySize;  // 8,454,160
// Files of this size are never loaded with the heat meter layout.
inline constexpr std::size_t kRefusedHeatFileSize = 8421392;
inline constexpr char kFlashHead[] = "0123456789ABCDEF";

// Save dialog and open dialog texts.
inline constexpr char kSaveDialogTitle[] = "Сохранить";
inline constexpr char kSaveDialogFilter[] = "Файлы данных QVOX *.qvd|*.qvd";
inline constexpr char kSaveDefaultExtension[] = "ar5";
inline constexpr char kOpenDialogTitle[] = "Открыть файл";
inline constexpr char kOpenDialogFilter[] =
    "Файлы данных QVOX *.qvd, *.bin|*.qvd;*.bin|Флеш-файлы QVOX    *.bin|*.bin|"
    "Все файлы: *.qvd|*.qvd|Все файлы: *.*|*.*";

// A name as a drop or a shell may pass it: a leading double quote goes,
// then the first remaining one.
std::string CleanDataFileName(std::string name);

// The extension after the last dot of the last path component ("" if none).
std::string FileExtension(const std::string& name);

// Only the exact extension ".bin" marks a flash file.
bool IsFlashFileName(const std::string& cleanName);

// Folder of a file name, with its trailing separator ("" for a bare name).
std::string FolderOf(const std::string& name);

// A name typed without an extension gets the default one.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);

struct SaveResult {
  bool ok = false;
  std::string caption;  // what the window shows on failure
};

// Writes the layout that matches images.indicatorMode into a new file
// beside `name` and renames it over `name` only once every byte is written,
// so a failed save leaves the previous file as it was.
SaveResult SaveDataFile(const std::string& name, const DeviceImages& images);

struct LoadResult {
  bool loaded = false;      // images changed; the display must run
  bool setCaption = false;  // the window caption becomes `caption`
  std::string caption;
  // Why a file was refused when the caption names only the file.
  std::string refusal;
};

// Opens a data file into the images. Everything is read and checked before
// any image changes, so a bad file (missing, unreadable, a directory, the
// wrong size, too short for the configuration) leaves every image as it was
// and names the failing stage in the caption.
LoadResult LoadDataFile(const std::string& rawName, DeviceImages& images);

}  // namespace vudero
