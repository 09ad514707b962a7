// SPDX-License-Identifier: Apache-2.0
#include "settings/maker_contacts.h"

#include <algorithm>
#include <cctype>

#include "settings/access.h"
#include "settings/ini_file.h"

namespace vudero {

namespace {

constexpr const char* kSection = "Maker";

std::string Trimmed(std::string text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// Every byte must lie above the space and not be DEL. Blanks inside the text are refused, bytes of
// 0x80 and above pass, and an empty text passes.
bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
}

bool IsWebAddress(const std::string& text) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string prefix = scheme;
    if (text.size() > prefix.size() && text.rfind(prefix, 0) == 0) return Printable(text);
  }
  return false;
}

// One address: name@domain, nothing that would add headers or recipients.
bool IsMailAddress(const std::string& text) {
  // Needs exactly one '@' that is neither first nor last: "a@b" passes, "@b", "a@" and "a@b@c" do
  // not.
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= text.size() || text.find('@', at + 1) != std::string::npos)
    return false;
  return Printable(text) && text.find_first_of("?&,;:<>\"'%") == std::string::npos;
}

}  // namespace

// Name is only trimmed. A site or address that fails its check is left empty.
MakerContacts MakerContactsFromText(const std::string& iniText) {
  IniFile ini;
  ini.Parse(iniText);
  MakerContacts contacts;
  contacts.name = Trimmed(ini.ReadString(kSection, "Name", ""));
  const std::string site = Trimmed(ini.ReadString(kSection, "WebSite", ""));
  const std::string mail = Trimmed(ini.ReadString(kSection, "SupportMail", ""));
  if (IsWebAddress(site)) contacts.webSite = site;
  if (IsMailAddress(mail)) contacts.supportMail = mail;
  return contacts;
}

MakerContacts LoadMakerContacts(const std::string& programDir) {
  const std::string path = AccessConfig::FindFile(programDir);
  if (path.empty()) return {};
  // The file's content passes through IniFile::Text, so the same parsing rules apply as for text
  // given to MakerContactsFromText directly.
  return MakerContactsFromText(IniFile(path).Text());
}

}  // namespace vudero
