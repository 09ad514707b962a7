// SPDX-License-Identifier: Apache-2.0
#include "settings/maker_contacts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "temp_dir.h"

namespace vudero {
namespace {

// A file whose only section is [Access] gives an empty name and no site or mail link.
TEST(MakerContacts, NoneAsShipped) {
  const MakerContacts none = MakerContactsFromText("[Access]\nWritePin=x\n");
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.SiteLink(), "");
  EXPECT_EQ(none.MailLink(), "");
}

// SiteLink and MailLink keep a value only when it is an http or https page or a single plain mail
// address, after trimming outer spaces; other schemes, a query part, a second @, an empty host or
// local part, or an inner space give an empty link.
TEST(MakerContacts, OnlyWebPagesAndPlainAddressesAreKept) {
  struct Case {
    const char* site;
    const char* mail;
    const char* siteLink;
    const char* mailLink;
  };
  const Case cases[] = {
      {"https://maker.example/support", "help@maker.example", "https://maker.example/support",
       "mailto:help@maker.example"},
      {" http://maker.example ", " help@maker.example ", "http://maker.example", "mailto:help@maker.example"},
      {"file:///etc/passwd", "help@maker.example?cc=all@x.example", "", ""},
      {"javascript:alert(1)", "a@b@c", "", ""},
      {"https://", "@maker.example", "", ""},
      {"https://maker.example/a b", "a b@maker.example", "", ""},
  };
  for (const Case& c : cases) {
    // Name comes from the same [Maker] section, so every case also checks that non-ASCII text is
    // read back unchanged.
    const MakerContacts m =
        MakerContactsFromText(std::string("[Maker]\nName=Завод\nWebSite=") + c.site + "\nSupportMail=" + c.mail + "\n");
    EXPECT_EQ(m.name, "Завод");
    EXPECT_EQ(m.SiteLink(), c.siteLink) << c.site;
    EXPECT_EQ(m.MailLink(), c.mailLink) << c.mail;
  }
}

TEST(MakerContacts, ReadFromTheAccessFile) {
  const auto dir = testing::MakeTempDir();
  const std::string file = (dir / "access.conf").string();
  std::ofstream(file) << "[Maker]\nWebSite=https://maker.example\n";
  ::setenv("VUDERO_ACCESS_FILE", file.c_str(), 1);
  // LoadMakerContacts gets a directory with a trailing slash, but VUDERO_ACCESS_FILE, set just
  // above, names the file to read; it is unset after the check so it does not reach later tests in
  // this process.
  EXPECT_EQ(LoadMakerContacts(dir.string() + "/").webSite, "https://maker.example");
  ::unsetenv("VUDERO_ACCESS_FILE");
}

}  // namespace
}  // namespace vudero
