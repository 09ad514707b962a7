// SPDX-License-Identifier: Apache-2.0
#include "settings/connection_settings.h"

#include <algorithm>

#include "settings/access.h"
#include "settings/settings_file.h"

namespace vudero {

namespace {

// Reads keys base0 to base9 (for example "Num0" to "Num9"), skipping empty values and values
// already listed. New ones go at the end, so entries already in the list stay in front.
void AppendHistory(std::vector<std::string>& history, const IniFile& ini, const char* base) {
  for (int i = 0; i < kHistoryKeysRead; ++i) {
    const std::string entry = ini.ReadString(kSettingsSection, base + std::to_string(i), "");
    if (!entry.empty() && std::find(history.begin(), history.end(), entry) == history.end()) history.push_back(entry);
  }
}

// Writes one key per entry, numbered from base1 upward with no cap. Keys of higher numbers already
// in the file are left as they were.
void WriteHistory(IniFile& ini, const char* base, const std::vector<std::string>& history) {
  for (std::size_t i = 0; i < history.size(); ++i)
    ini.WriteString(kSettingsSection, base + std::to_string(i + 1), history[i]);
}

// RS breaks out to the final return, so any value other than TCP or Modem is written as "RS".
const char* InterfaceName(LinkKind link) {
  switch (link) {
    case LinkKind::TCP:
      return "TCP";
    case LinkKind::Modem:
      return "Modem";
    case LinkKind::RS:
      break;
  }
  return "RS";
}

}  // namespace

// A text already in the list keeps its place; it is not moved to the top.
void RememberInHistory(std::vector<std::string>& history, const std::string& text) {
  if (!text.empty() && std::find(history.begin(), history.end(), text) == history.end())
    history.insert(history.begin(), text);
}

int NetAddrMaximum(const ConnectionSettings& s) { return s.autoSearch ? kAutoSearchAddrMax : kNetAddrMax; }

// For example, with auto-search on and netAddrEnd 40, a request of 100 is clamped to 64 and then
// pulled down to 40. With auto-search off, 300 gives 255 and -5 gives 0.
int ClampNetAddr(const ConnectionSettings& s, int requested) {
  int value = std::clamp(requested, 0, NetAddrMaximum(s));
  if (s.autoSearch && value > s.netAddrEnd) value = s.netAddrEnd;
  return value;
}

// netAddrEnd is clamped first because ClampNetAddr reads it: an end of 200 becomes 64 before the
// address is pulled down to it.
void NormalizeRanges(ConnectionSettings& s) {
  s.netAddrEnd = std::clamp(s.netAddrEnd, 0, kAutoSearchAddrMax);
  s.netAddr = ClampNetAddr(s, s.netAddr);
  s.repeat = std::clamp(s.repeat, kRepeatMin, kRepeatMax);
  s.pause = std::clamp(s.pause, kPauseMin, kPauseMax);
}

void LoadConnection(ConnectionSettings& s, const IniFile& ini, const AccessConfig& access) {
  const char* sec = kSettingsSection;
  const std::string link = ini.ReadString(sec, key::Interface, "RS");
  if (link == "RS")
    s.link = LinkKind::RS;
  else if (link == "TCP")
    s.link = LinkKind::TCP;
  else if (link == "Modem")
    s.link = LinkKind::Modem;

  s.port = ini.ReadString(sec, key::Port, "COM1");
  s.baudRate = ini.ReadString(sec, key::BaudRate, "9600");
  // Files written before the PIN was hashed hold the digits: hash them now.
  const std::string pin = ini.ReadString(sec, key::PinCode, "");
  // A value already in remembered form is kept as read; any other value, the empty one included,
  // goes through RememberPin.
  s.pinRemembered = IsRememberedForm(pin) ? pin : access.RememberPin(pin);
  s.phoneNumber = ini.ReadString(sec, key::Num, "");
  // Histories are appended to whatever s already holds, so a reload keeps the earlier entries
  // first and adds only the new ones.
  AppendHistory(s.phoneHistory, ini, key::Num);

  s.netAddr = ini.ReadInteger(sec, key::NetAddr, 0);
  s.netAddrEnd = ini.ReadInteger(sec, key::NetAddrEnd, 64);
  s.autoSearch = ini.ReadBool(sec, key::AvtoScan, false);

  s.ipPort = ini.ReadString(sec, key::IPport, "10001");
  s.ipAddr = ini.ReadString(sec, key::IPaddr, "192.168.0.1");
  s.pause = ini.ReadInteger(sec, key::IPDelay, kPauseDefault);
  s.repeat = ini.ReadInteger(sec, key::IPRepeat, kRepeatDefault);
  AppendHistory(s.ipHistory, ini, key::IPaddr);
  // Runs after every read, since the address clamp needs autoSearch and netAddrEnd as loaded.
  NormalizeRanges(s);
}

// The file is read first so every other field gets its fallback. Then the first-start address and
// PIN replace the read ones, and the ranges are normalized again because netAddr changed.
void LoadConnection(ConnectionSettings& s, const SettingsLocation& where, const AccessConfig& access) {
  LoadConnection(s, where.Open(), access);
  if (where.Exists()) return;
  s.netAddr = kFirstStartNetAddr;
  s.pinRemembered = access.DefaultPin();
  NormalizeRanges(s);
}

// Changes s itself: the current number and IP address are put on top of their histories before
// those are written. The PIN is written last, and the result is the result of Save.
bool StoreConnection(ConnectionSettings& s, IniFile& ini) {
  const char* sec = kSettingsSection;
  ini.WriteString(sec, key::Interface, InterfaceName(s.link));
  ini.WriteString(sec, key::Port, s.port);
  ini.WriteString(sec, key::Num, s.phoneNumber);
  RememberInHistory(s.phoneHistory, s.phoneNumber);
  WriteHistory(ini, key::Num, s.phoneHistory);
  ini.WriteString(sec, key::BaudRate, s.baudRate);
  ini.WriteInteger(sec, key::NetAddr, s.netAddr);
  ini.WriteInteger(sec, key::NetAddrEnd, s.netAddrEnd);
  ini.WriteBool(sec, key::AvtoScan, s.autoSearch);
  ini.WriteString(sec, key::IPport, s.ipPort);
  ini.WriteString(sec, key::IPaddr, s.ipAddr);
  ini.WriteInteger(sec, key::IPDelay, s.pause);
  ini.WriteInteger(sec, key::IPRepeat, s.repeat);
  RememberInHistory(s.ipHistory, s.ipAddr);
  WriteHistory(ini, key::IPaddr, s.ipHistory);
  ini.WriteString(sec, key::PinCode, s.pinRemembered);
  return ini.Save();
}

std::string PinAfterEdit(bool edited, const std::string& typed, const std::string& remembered,
                         const AccessConfig& access) {
  if (!edited) return remembered;
  return access.RememberPin(typed);  // empty for an empty field
}

// The RS group shows for both RS and Modem. The range end and the auto-search controls show
// together, only on RS with auto-search on; the address spin maximum is 64 or 255 to match.
ConnectionView Arrange(const ConnectionSettings& s) {
  ConnectionView v;
  v.groupTCP = s.link == LinkKind::TCP;
  v.groupRS = !v.groupTCP;
  v.phoneNumberVisible = s.link == LinkKind::Modem;
  // The hidden "Автосканирование" box comes only from the file; it matters
  // on the plain serial line alone.
  v.netAddrEndVisible = s.link == LinkKind::RS && s.autoSearch;
  v.autoSearchVisible = v.netAddrEndVisible;
  v.netAddrMax = NetAddrMaximum(s);
  return v;
}

}  // namespace vudero
