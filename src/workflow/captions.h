// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window caption is the program's status line; these are its texts.

#include <chrono>
#include <string>

namespace vudero {

inline constexpr const char* kApplicationTitle = "VUDero";
inline constexpr const char* kShownTitle = "ВРТ VOR, ПТК-21.21";
inline constexpr const char* kCaptionReadOk = "Чтение успешно";
inline constexpr const char* kCaptionConfigWritten = "Конфигурация записана";
inline constexpr const char* kCaptionSerialWritten = "S/N записан";
inline constexpr const char* kCaptionCycleStopped = "Чтение в цикле остановлено";

std::string ReadingCaption(const std::string& portText, const std::string& netAddrText);
std::string AutoSearchCaption(const std::string& portText, const std::string& netAddrText);

// Local date and time as the status line shows it: "dd.mm.yyyy hh:mm:ss".
std::string StatusDateTime(std::chrono::system_clock::time_point when);
// What the status line adds about the interchange file: why it could not be
// written, or (once) where it went when that is not the program directory.
// Empty when there is nothing to say.
std::string ExportNote(const std::string& failure, const std::string& placeShown);
// A caption with a note after it; the caption alone when the note is empty.
std::string WithNote(const std::string& caption, const std::string& note);

std::string ErrorCaption(const std::string& message, std::chrono::system_clock::time_point when);

}  // namespace vudero
