// SPDX-License-Identifier: Apache-2.0
#pragma once
// The three access values of a deployment: the service code (shows the
// service page), the write-unlock PIN (shows the write commands) and the
// default PIN (put in the connection dialog when there is no settings file).
// None of them is held in the clear anywhere.
//
// A secret is stretched with its deployment's salt (PBKDF2-HMAC-SHA-256)
// into a key, and two values are derived from it in a chain:
//   remembered form  "r2$<salt>$<SHA-256("remembered" | key)>"
//       what "qvox.ini" keeps for a typed PIN or service word;
//   verifier         "h2$<salt>$<SHA-256("verifier" | remembered digest)>"
//       what the access file keeps.
// A remembered form proves itself by hashing to the verifier; the verifier
// cannot be turned back into a remembered form, so copying the access
// file's lines into "qvox.ini" unlocks nothing, nor does the reverse.
//
// Access file, found as $VUDERO_ACCESS_FILE, else /etc/vudero/access.conf,
// else "access.conf" beside the program; written by `vudero --make-access`:
//   [Access]
//   ServiceCode=h2$<salt>$<verifier>
//   WritePin=h2$<salt>$<verifier>
//   DefaultPin=r2$<salt of WritePin>$<remembered>
//   ReportProtection=SHA-512$<spin>$<salt>$<hash>   (optional, report_password.h)

#include <optional>
#include <string>

#include "settings/report_password.h"

namespace vudero {

// The group the package makes for those allowed to service devices: the
// access file is readable by root and this group only, since four digits
// fall to a brute force by anyone who can read their hash.
inline constexpr const char* kServiceGroup = "vudero";

// What became of the access file at start.
enum class AccessFileState {
  None,        // no access file: nothing is unlocked
  Read,        // found and read
  Unreadable,  // there, but this user may not read it (or it is no file)
};

// Why a write is not allowed, judged for a typed PIN.
enum class WriteRefusal { None, NoAccessFile, AccessFileUnreadable, NoWritePin, WrongPin };

// Longest secret that can be valid (the six-digit service code). Anything
// longer is refused before the costly stretching.
inline constexpr std::size_t kLongestSecret = 6;

// The remembered form of `secret` under `saltHex`; empty when the secret is
// empty, too long or the salt is malformed.
std::string RememberSecret(const std::string& secret, const std::string& saltHex);
// The access file's verifier for a remembered form; empty when malformed.
std::string VerifierOf(const std::string& remembered);
// True when `remembered` hashes to `verifier` (compared in constant time).
bool RememberedMatches(const std::string& remembered, const std::string& verifier);

bool IsRememberedForm(const std::string& text);
bool IsVerifier(const std::string& text);
// The salt of a remembered form or a verifier; empty when it is neither.
std::string SaltOf(const std::string& stored);

class AccessConfig {
 public:
  AccessConfig() = default;
  // The access file's text as read (its state: Read).
  static AccessConfig FromText(const std::string& iniText);
  // Finds and reads the access file; none found gives no access at all.
  static AccessConfig Load(const std::string& programDir);
  static std::string FindFile(const std::string& programDir);

  AccessFileState FileState() const { return fileState_; }
  const std::string& FilePath() const { return filePath_; }
  // The system's reason when the file could not be read.
  const std::string& ReadError() const { return readError_; }
  int ReadErrno() const { return readErrno_; }

  // AssWord of the settings file: the code typed in by hand, or its
  // remembered form.
  bool ServiceWordMatches(const std::string& serviceWord) const;
  // The form in which "qvox.ini" keeps the service word: the remembered
  // form of a typed code, a remembered form as it is, empty otherwise.
  std::string RememberServiceWord(const std::string& serviceWord) const;

  // The form in which a typed PIN is remembered (empty when none typed or
  // when the deployment has no write PIN to compare it with).
  std::string RememberPin(const std::string& typed) const;
  bool PinUnlocksWrite(const std::string& remembered) const;
  // The window's check (RememberPin, then PinUnlocksWrite) on a typed PIN,
  // with the reason when it does not unlock writing.
  WriteRefusal JudgeTypedPin(const std::string& typed) const;
  const std::string& DefaultPin() const { return defaultPin_; }
  // The hash that protects the reports; nothing when the deployment set
  // no report password (the sheets are then protected without one).
  const std::optional<ReportPasswordHash>& ReportPassword() const { return reportPassword_; }

 private:
  std::string serviceCode_;  // verifier
  std::string writePin_;     // verifier
  std::string defaultPin_;   // remembered form
  std::optional<ReportPasswordHash> reportPassword_;
  AccessFileState fileState_ = AccessFileState::None;
  std::string filePath_;
  std::string readError_;
  int readErrno_ = 0;
};

// What the window says when the access file is there but cannot be read;
// empty otherwise.
std::string UnreadableAccessNotice(const AccessConfig& access);

// Builds the access file for the three values; digit counts 6, 4, 4; and
// for the report password when one is given (Latin letters and digits).
// Returns an empty text (and a reason) when a value is malformed.
std::string MakeAccessFile(const std::string& serviceCode, const std::string& writePin, const std::string& defaultPin,
                           std::string* error, const std::string& reportPassword = {});

// Fresh random salt, 16 bytes as hex, and 16 bytes as they are.
std::string NewSalt();
std::string NewSaltBytes();

}  // namespace vudero
