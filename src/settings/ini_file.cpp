// SPDX-License-Identifier: Apache-2.0
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace vudero {

namespace {

// Compares byte by byte through std::tolower; strings of different lengths never match.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// CR LF, a lone LF and a lone CR all end a line, so no value read from a
// file of any origin holds a line-end character.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLineEnd(text[i])) continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one line end, so "a\r\nb" gives "a" and "b" with no empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line with no line end is kept; a text ending in a line end adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

}  // namespace

// For example, " 7 " gives 7, "$FF" gives 255 and "-0x10" gives -16, while "12z", "-" and "0x"
// give the fallback.
int IntOrDefault(const std::string& text, int fallback) {
  std::string s = Trim(text);
  if (s.empty()) return fallback;
  bool negative = false;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return fallback;
  long long value = 0;
  for (; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int digit;
    if (std::isdigit(c))
      digit = c - '0';
    else if (base == 16 && std::isxdigit(c))
      digit = std::tolower(c) - 'a' + 10;
    else
      return fallback;
    value = value * base + digit;
    // The limit allows INT_MAX + 1 so that "-2147483648" can be read. Longer digit runs stop here,
    // before the long long could overflow.
    if (value > static_cast<long long>(INT_MAX) + 1) return fallback;
  }
  if (negative) value = -value;
  // A positive 2147483648 passed the digit loop and is refused here.
  if (value > INT_MAX || value < INT_MIN) return fallback;
  return static_cast<int>(value);
}

// A missing file leaves no sections but keeps the path, so Save can create the file.
IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str());
}

// Clears earlier content. Comment lines (';' or '#'), lines without '=' and lines before the first
// section header are dropped, so Text and Save never write them back. Headers that differ only in
// case merge into one section.
void IniFile::Parse(const std::string& text) {
  sections_.clear();
  Section* current = nullptr;
  for (const std::string& line : SplitLines(text)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    // Only the outer line is trimmed; the name keeps inner blanks, so "[ A ]" names " A ".
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      const std::string name = trimmed.substr(1, trimmed.size() - 2);
      auto it =
          std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return SameName(s.name, name); });
      if (it == sections_.end()) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      } else {
        current = &*it;
      }
      continue;
    }
    // The key is trimmed but the value is not: "a = b" stores " b". ReadInteger trims it;
    // ReadString returns it as stored.
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::string value = line.substr(eq + 1);
    auto it = std::find_if(current->entries.begin(), current->entries.end(),
                           [&](const Entry& e) { return SameName(e.key, key); });
    // A key given twice keeps its first value, as INI readers always have.
    if (it == current->entries.end()) current->entries.push_back({key, value});
  }
}

// Writes sections and keys in their stored order, with a blank line after each section.
std::string IniFile::Text() const {
  std::string out;
  for (const Section& section : sections_) {
    out += "[" + section.name + "]\n";
    for (const Entry& e : section.entries) out += e.key + "=" + e.value + "\n";
    out += "\n";
  }
  return out;
}

const IniFile::Entry* IniFile::Find(const std::string& section, const std::string& key) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (SameName(e.key, key)) return &e;
  }
  return nullptr;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const { return Find(section, key) != nullptr; }

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
  const Entry* e = Find(section, key);
  return e ? e->value : fallback;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  const Entry* e = Find(section, key);
  return e ? IntOrDefault(e->value, fallback) : fallback;
}

// "2" reads as true; text that is not an integer, such as "yes", gives the fallback.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

// For example, "a\nb" is stored as "a". A new section goes at the end of the file, and a new key
// at the end of its section.
void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A line end inside a value would end it when read back: keep what a
  // reader would see of it, so what is written is what is read.
  const std::string clean = value.substr(0, std::find_if(value.begin(), value.end(), IsLineEnd) - value.begin());
  auto it =
      std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return SameName(s.name, section); });
  if (it == sections_.end()) {
    sections_.push_back({section, {}});
    // push_back can move the vector's storage, so the iterator is taken again from the new end.
    it = std::prev(sections_.end());
  }
  for (Entry& e : it->entries) {
    if (SameName(e.key, key)) {
      e.value = clean;
      return;
    }
  }
  it->entries.push_back({key, clean});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// A default-constructed IniFile has no path and cannot be saved.
bool IniFile::Save() const {
  if (path_.empty()) return false;
  // Write beside the file and rename, so a failed write never leaves half a file.
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Text();
    out.flush();
    // The flushed stream's state tells whether every byte was written; on failure the partial
    // temporary file is removed.
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  // The inner block has already closed the stream, so the file is complete on disk before it is
  // renamed over the target.
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vudero
