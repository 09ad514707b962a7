// SPDX-License-Identifier: Apache-2.0
#include "workflow/captions.h"
#include "version/program_version.h"

#include <cstdio>
#include <ctime>

namespace vudero {

// The port and address texts are inserted as given; nothing here checks or formats them.
std::string ReadingCaption(const std::string& portText, const std::string& netAddrText) {
  return "Чтение (" + portText + ", Адр:" + netAddrText + ")";
}

std::string AutoSearchCaption(const std::string& portText, const std::string& netAddrText) {
  return "Автопоиск по RS-485 " + portText + " / Адр: " + netAddrText;
}

std::string StatusDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's own struct, so no static buffer is shared as it would be with
  // std::localtime.
  localtime_r(&t, &local);
  char text[64];
  // tm_mon counts from 0 and tm_year from 1900: a tm_mon of 2 prints as 03 and a tm_year of 100 as
  // 2000.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string ExportNote(const std::string& failure, const std::string& placeShown) {
  // A failure wins over a place: when both are set, only the failure is told.
  if (!failure.empty()) return "файл обмена не записан: " + failure;
  if (!placeShown.empty()) return "файл обмена: " + placeShown;
  return {};
}

std::string WithNote(const std::string& caption, const std::string& note) {
  return note.empty() ? caption : caption + " — " + note;
}

std::string ErrorCaption(const std::string& message, std::chrono::system_clock::time_point when) {
  // The program name and version come first, then the local time of `when`, then the message.
  return std::string("VUDEro ") + kProgramVersion + " | Ошибка: " + StatusDateTime(when) + " " + message;
}

}  // namespace vudero
