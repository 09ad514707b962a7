// SPDX-License-Identifier: Apache-2.0
#pragma once
// An INI file held whole in memory: read once, changed in memory, written
// back whole. Sections and keys compare without regard to ASCII case, as
// the settings file has always been edited by hand.

#include <string>
#include <vector>

namespace vudero {

class IniFile {
 public:
  IniFile() = default;
  // Reads `path`; a missing or unreadable file gives an empty one.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  void Parse(const std::string& text);
  std::string Text() const;

  bool HasKey(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // Integers as decimal or "$"/"0x" hexadecimal; anything else is the fallback.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // A boolean is an integer that is not zero.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // Writes the whole file to Path(); false when it cannot be written.
  bool Save() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Entry* Find(const std::string& section, const std::string& key) const;

  std::string path_;
  std::vector<Section> sections_;
};

// Integer text as the settings and the start operations read it: optional
// blanks and sign, decimal or "$"/"0x" hexadecimal; otherwise `fallback`.
int IntOrDefault(const std::string& text, int fallback);

}  // namespace vudero
