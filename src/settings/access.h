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
  static AccessConfig FromText(const std::string& iniText);
  // Finds and reads the access file; none found gives no access at all.
  static AccessConfig Load(const std::string& programDir);
  static std::string FindFile(const std::string& programDir);

  // AssWord of the settings file: the code typed in by hand, or its
  // remembered form.
  bool ServiceWordMatches(const std::string& assWord) const;
  // The form in which "qvox.ini" keeps the service word: the remembered
  // form of a typed code, a remembered form as it is, empty otherwise.
  std::string RememberServiceWord(const std::string& assWord) const;

  // The form in which a typed PIN is remembered (empty when none typed or
  // when the deployment has no write PIN to compare it with).
  std::string RememberPin(const std::string& typed) const;
  bool PinUnlocksWrite(const std::string& remembered) const;
  const std::string& DefaultPin() const { return defaultPin_; }
  // The hash that protects the reports; nothing when the deployment set
  // no report password (the sheets are then protected without one).
  const std::optional<ReportPasswordHash>& ReportPassword() const { return reportPassword_; }

 private:
  std::string serviceCode_;  // verifier
  std::string writePin_;     // verifier
  std::string defaultPin_;   // remembered form
  std::optional<ReportPasswordHash> reportPassword_;
};

// Builds the access file for the three values; digit counts 6, 4, 4; and
// for the report password when one is given (Latin letters and digits).
// Returns an empty text (and a reason) when a value is malformed.
std::string MakeAccessFile(const std::string& serviceCode, const std::string& writePin,
                           const std::string& defaultPin, std::string* error,
                           const std::string& reportPassword = {});

// Fresh random salt, 16 bytes as hex, and 16 bytes as they are.
std::string NewSalt();
std::string NewSaltBytes();

}  // namespace vudero
