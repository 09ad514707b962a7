#pragma once
// The three access values of a deployment: the service code (shows the
// service page), the write-unlock PIN (shows the write commands) and the
// default PIN (put in the connection dialog when there is no settings file).
// None of them is held in the clear: the deployment's access file keeps
// salted hashes, and the PIN the dialog remembers is stored as a hash too.
//
// Access file, found as $VUDERO_ACCESS_FILE, else /etc/vudero/access.conf,
// else "access.conf" beside the program; written by `vudero --make-access`:
//   [Access]
//   ServiceCode=h1$<salt>$<hash>
//   WritePin=h1$<salt>$<hash>
//   DefaultPin=h1$<salt of WritePin>$<hash>

#include <functional>
#include <string>

namespace vudero {

// Salted, iterated SHA-256 in the form "h1$<salt hex>$<hash hex>".
std::string HashSecret(const std::string& secret, const std::string& saltHex);
// True when `secret` hashes to `stored` (compared in constant time).
bool SecretMatches(const std::string& secret, const std::string& stored);
// The salt part of a stored hash, empty when `stored` is not one.
std::string SaltOf(const std::string& stored);
bool IsSecretHash(const std::string& text);

class AccessConfig {
 public:
  AccessConfig() = default;
  static AccessConfig FromText(const std::string& iniText);
  // Finds and reads the access file; none found gives no access at all.
  static AccessConfig Load(const std::string& programDir);
  static std::string FindFile(const std::string& programDir);

  // AssWord of the settings file, either the code itself or its hash line.
  bool ServiceWordMatches(const std::string& assWord) const;

  // The form in which a typed PIN is remembered (empty when none typed or
  // when the deployment has no write PIN to compare it with).
  std::string RememberPin(const std::string& typed) const;
  bool PinUnlocksWrite(const std::string& remembered) const;
  const std::string& DefaultPin() const { return defaultPin_; }

 private:
  std::string serviceCode_;
  std::string writePin_;
  std::string defaultPin_;
};

// Builds the access file for the three values; digit counts 6, 4, 4.
// Returns an empty text (and a reason) when a value is malformed.
std::string MakeAccessFile(const std::string& serviceCode, const std::string& writePin,
                           const std::string& defaultPin, std::string* error);

// Fresh random salt, 16 bytes as hex.
std::string NewSalt();

}  // namespace vudero
