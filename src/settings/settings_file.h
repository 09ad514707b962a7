// SPDX-License-Identifier: Apache-2.0
#pragma once
// The settings file "qvox.ini": where it lives, its section, its keys and
// their defaults. Every writer opens it, writes its keys and saves at once.

#include <string>

#include "settings/ini_file.h"

namespace vudero {

inline constexpr const char* kSettingsFileName = "qvox.ini";
inline constexpr const char* kSettingsSection = "Setting";

namespace key {
inline constexpr const char* GKal = "GKal";
inline constexpr const char* Abonent = "Abonent";
inline constexpr const char* Address = "Address";
inline constexpr const char* AssWord = "AssWord";
inline constexpr const char* CapVrtIVP = "CapVrtIVP";
inline constexpr const char* CapVrtI = "CapVrtI";
inline constexpr const char* IPDelay = "IPDelay";
inline constexpr const char* IPRepeat = "IPRepeat";
inline constexpr const char* Interface = "Interface";
inline constexpr const char* Port = "Port";
inline constexpr const char* BaudRate = "BaudRate";
inline constexpr const char* PinCode = "PinCode";
inline constexpr const char* Num = "Num";
inline constexpr const char* NetAddr = "NetAddr";
inline constexpr const char* NetAddrEnd = "NetAddrEnd";
inline constexpr const char* AvtoScan = "AvtoScan";
inline constexpr const char* IPport = "IPport";
inline constexpr const char* IPaddr = "IPaddr";
inline constexpr const char* WorkDir = "WorkDir";
inline constexpr const char* NextSerial = "NextSerial";
// The main window between runs: its normal rectangle "x,y,width,height",
// whether it was maximised, and the objectName of the page last shown.
inline constexpr const char* WindowGeometry = "WindowGeometry";
inline constexpr const char* WindowMaximized = "WindowMaximized";
inline constexpr const char* ActivePage = "ActivePage";
}  // namespace key

// Where the settings are read from and written to. The program's own
// directory is used when it can be written; an installed program (a
// directory the user cannot write) keeps its settings in the user's
// configuration directory and falls back to reading a file shipped beside
// the program until the user has saved one.
struct SettingsLocation {
  std::string readPath;
  std::string writePath;

  // The file read: writePath once it exists, readPath until then.
  std::string CurrentPath() const;
  bool Exists() const;
  IniFile Open() const;  // read whole; writes go to writePath
  // The folder of writePath, with a trailing "/": where the program's own
  // output files go, the program directory whenever it can be written.
  std::string OutputDir() const;
};

// programDir ends in "/"; userConfigDir is e.g. $XDG_CONFIG_HOME (may be empty).
SettingsLocation LocateSettings(const std::string& programDir, const std::string& userConfigDir,
                                bool programDirWritable);
SettingsLocation LocateSettings(const std::string& programDir);
bool DirectoryWritable(const std::string& dir);

// $XDG_CONFIG_HOME, else $HOME/.config, else empty.
std::string UserConfigDir();

// What start-up reads besides the connection dialog's keys.
struct StartupSettings {
  int energyUnit = 1;  // GKal
  std::string abonent;
  std::string address;
  std::string serviceWord;                            // AssWord: unlocks the service page
  std::string heatMeterCaption = "Теплосчётчик ВРТ";  // CapVrtIVP
  std::string indicatorCaption = "Индикатор ВРТ-И";   // CapVrtI
  int pauseMs = 100;                                  // IPDelay: the worker's pause between tries
  int attemptCount = 5;                               // IPRepeat: the worker's attempts per request
  std::string nextSerial;                             // the caption of the serial-number button
};

StartupSettings ReadStartupSettings(const IniFile& ini);

// Stores one key and saves the file at once; false when it cannot be saved.
bool StoreSetting(const SettingsLocation& where, const std::string& name, const std::string& value);

// The number on the serial-number button after a successful write: its
// caption as an integer (0 when not a number) plus one.
std::string NextSerialAfter(const std::string& caption);

}  // namespace vudero
