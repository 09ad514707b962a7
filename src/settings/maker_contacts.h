// SPDX-License-Identifier: Apache-2.0
#pragma once
// The maker's name, web site and support address that the About window
// shows: deployment values, kept in the access file (the package's
// configuration file, access.h) in a section of their own:
//   [Maker]
//   Name=...
//   WebSite=https://...
//   SupportMail=support@...
// Nothing is set as shipped; the About window then hides these labels.

#include <string>

namespace vudero {

struct MakerContacts {
  std::string name;
  std::string webSite;      // an http or https address, else empty
  std::string supportMail;  // a plain e-mail address, else empty

  // What the desktop opens for them: the site as it is, "mailto:" + address.
  std::string SiteLink() const { return webSite; }
  std::string MailLink() const { return supportMail.empty() ? "" : "mailto:" + supportMail; }
};

// A value that is not a web address or a plain e-mail address is dropped:
// a click on the label must open nothing but a page or a new message.
MakerContacts MakerContactsFromText(const std::string& iniText);
// From the access file the program uses (AccessConfig::FindFile); none
// found gives empty contacts.
MakerContacts LoadMakerContacts(const std::string& programDir);

}  // namespace vudero
