// SPDX-License-Identifier: Apache-2.0
#include "settings/report_password.h"

#include <gtest/gtest.h>

#include "settings/access.h"

namespace vudero {
namespace {

// Expected hashes computed apart from this code (Python's hashlib, after
// the workbook format's description of the agile password hash).
TEST(ReportPassword, HashesAsTheWorkbookFormatDoes) {
  // Each case pairs a password, raw salt bytes (the second holds two non-printing bytes) and a
  // spin count with the expected Base64 text of the hash.
  struct Case {
    const char* password;
    std::string salt;
    int spin;
    const char* hash;
  } cases[] = {
      {"Q", "0123456789abcdef", 1000,
       "1kRprjTcl7+6YD95OSeUZbuNPIPDv9ObVb4ktCm3YxqJljBKgnEutrdCjRuq5EkuQXPq4GCJLqxDmb9W2NByGQ=="},
      {"пароль", std::string("\x01\x02", 2), 3,
       "sGDsHM1/SzMZCEqS+eJBV0JXKf1B1fWnWxqFJIu7/obB3foBQH4lhvjcuJc/vzhL0Q79CKvUO5qnSNahhAFJ5w=="},
  };
  for (const Case& c : cases) {
    const auto hash = HashReportPassword(c.password, c.salt, c.spin);
    ASSERT_TRUE(hash) << c.password;
    EXPECT_EQ(hash->hashValue, c.hash) << c.password;
    // saltValue holds the salt as Base64, not as the raw bytes that were passed in.
    EXPECT_EQ(hash->saltValue, Base64(c.salt));
    EXPECT_EQ(hash->spinCount, c.spin);
  }
  // In the two-argument form, an empty password, an empty salt, bytes that are not UTF-8 and a
  // password one character over kLongestReportPassword each give no hash.
  EXPECT_FALSE(HashReportPassword("", "salt"));
  EXPECT_FALSE(HashReportPassword("Q", ""));
  EXPECT_FALSE(HashReportPassword("\xFF", "salt"));  // not UTF-8
  EXPECT_FALSE(HashReportPassword(std::string(kLongestReportPassword + 1, 'a'), "salt"));
}

TEST(ReportPassword, AccessFileKeepsOnlyTheHash) {
  std::string error;
  // The last argument is the report password; the written file must carry its hash under
  // ReportProtection and never the plain text.
  const std::string text = MakeAccessFile("314159", "2718", "1618", &error, "Q");
  ASSERT_FALSE(text.empty()) << error;
  // A plainly stored password would appear as "=Q" followed by a newline.
  EXPECT_EQ(text.find("=Q\n"), std::string::npos);
  const AccessConfig access = AccessConfig::FromText(text);
  ASSERT_TRUE(access.ReportPassword());
  EXPECT_EQ(access.ReportPassword()->spinCount, kReportSpinCount);
  // The stored value is the text after the 17-character "ReportProtection=" key, up to the last
  // character of the file, which is dropped (hence 18); formatting the parsed hash again must
  // reproduce it exactly.
  EXPECT_EQ(ReportPasswordLine(*access.ReportPassword()),
            text.substr(text.find("ReportProtection=") + 17, text.size() - text.find("ReportProtection=") - 18));

  // None configured: no hash, and the other values as before.
  const AccessConfig none = AccessConfig::FromText(MakeAccessFile("314159", "2718", "1618", &error));
  EXPECT_FALSE(none.ReportPassword());
  EXPECT_TRUE(none.ServiceWordMatches("314159"));

  // A space, non-ASCII letters or a dollar sign, which separates the fields of the stored line,
  // each make MakeAccessFile return an empty file and set an error message.
  for (const char* refused : {"a b", "ключ", "x$y"}) {
    EXPECT_EQ(MakeAccessFile("314159", "2718", "1618", &error, refused), "") << refused;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ReportPassword, MalformedLinesAreRefused) {
  const std::string hash = "1kRprjTcl7+6YD95OSeUZbuNPIPDv9ObVb4ktCm3YxqJljBKgnEutrdCjRuq5EkuQXPq4GCJLqxDmb9W2NByGQ==";
  // A line has four dollar-separated fields: algorithm, spin count, Base64 salt and Base64 hash.
  EXPECT_TRUE(ParseReportPasswordLine("SHA-512$1000$MDEyMzQ1Njc4OWFiY2RlZg==$" + hash));
  // Refused in turn: another algorithm, a negative or non-decimal spin count, an empty salt, a
  // character outside Base64, a hash much shorter than the 88-character one above, a trailing
  // fifth field, and a bare word.
  for (const std::string& bad : {
           "SHA-1$1000$MDEyMzQ1Njc4OWFiY2RlZg==$" + hash,
           "SHA-512$-1$MDEyMzQ1Njc4OWFiY2RlZg==$" + hash,
           "SHA-512$1e3$MDEyMzQ1Njc4OWFiY2RlZg==$" + hash,
           "SHA-512$1000$$" + hash,
           "SHA-512$1000$MDEy*zQ1Njc4OWFiY2RlZg==$" + hash,
           std::string("SHA-512$1000$MDEyMzQ1Njc4OWFiY2RlZg==$MDEyMzQ1Njc4OWFiY2RlZg=="),
           "SHA-512$1000$MDEyMzQ1Njc4OWFiY2RlZg==$" + hash + "$",
           std::string("Q"),
       })
    EXPECT_FALSE(ParseReportPasswordLine(bad)) << bad;
}

}  // namespace
}  // namespace vudero
