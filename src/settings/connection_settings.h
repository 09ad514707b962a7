// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the connection dialog holds, how it is loaded from and stored in the
// settings file and which of its controls are visible. The dialog's
// widgets only mirror this.

#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace vudero {

class AccessConfig;

enum class LinkKind { RS, TCP, Modem };

inline constexpr int kNetAddrMax = 255;
inline constexpr int kAutoSearchAddrMax = 64;
// The TCP attempts (IPRepeat) and the pause in ms (IPDelay): limits and the
// values of a fresh settings file.
inline constexpr int kRepeatMin = 1;
inline constexpr int kRepeatMax = 100;
inline constexpr int kRepeatDefault = 5;
inline constexpr int kPauseMin = 50;
inline constexpr int kPauseMax = 10000;
inline constexpr int kPauseDefault = 100;
inline constexpr int kHistoryKeysRead = 10;  // indexes 0..9

struct ConnectionSettings {
  LinkKind link = LinkKind::RS;
  std::string port = "COM1";
  std::string baudRate = "9600";
  std::string phoneNumber;  // Num: what the modem dials
  std::vector<std::string> phoneHistory;
  int netAddr = 0;
  int netAddrEnd = 64;
  bool autoSearch = false;  // AvtoScan: scan the addresses up to netAddrEnd
  std::string ipPort = "10001";
  std::string ipAddr = "192.168.0.1";
  std::vector<std::string> ipHistory;
  int repeat = kRepeatDefault;
  int pause = kPauseDefault;
  // The PIN as remembered: a salted hash, never the typed digits.
  std::string pinRemembered;
};

// Reload ("Отмена"): every key from the file, histories appended without
// repeats, an unknown Interface leaving the link as it was.
void LoadConnection(ConnectionSettings& s, const IniFile& ini, const AccessConfig& access);

// Before the first settings file exists, start-up reads the device at
// address 1 with the deployment's default PIN; the dialog shows those, so
// its first "ОК" stores them.
inline constexpr int kFirstStartNetAddr = 1;
// The reload from the settings file, or the first start's values when
// there is none.
void LoadConnection(ConnectionSettings& s, const SettingsLocation& where, const AccessConfig& access);

// Store ("ОК"): new number and address go on top of their histories, then
// every key in the dialog's order. Returns false when the file could not be
// saved (the caller does not report it).
bool StoreConnection(ConnectionSettings& s, IniFile& ini);

// Puts `text` on top of `history` unless it is empty or already there.
void RememberInHistory(std::vector<std::string>& history, const std::string& text);

// Address after a change: within the spin range, and pulled down to the
// range end while auto-search is on.
int ClampNetAddr(const ConnectionSettings& s, int requested);
int NetAddrMaximum(const ConnectionSettings& s);
void NormalizeRanges(ConnectionSettings& s);

struct ConnectionView {
  bool groupRS = true;
  bool groupTCP = false;
  bool phoneNumberVisible = false;  // Num and its label
  bool netAddrEndVisible = false;
  bool autoSearchVisible = false;  // menu AvtoPoisk and SpeedButtonAvtoSearch
  int netAddrMax = kNetAddrMax;
};

ConnectionView Arrange(const ConnectionSettings& s);

// The PIN remembered after the dialog: a field the user left alone keeps
// the remembered one, an emptied field forgets it, typed digits replace it.
std::string PinAfterEdit(bool edited, const std::string& typed, const std::string& remembered,
                         const AccessConfig& access);

}  // namespace vudero
