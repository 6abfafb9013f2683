// Connect entries: the split at the first "/" and the first "@", and the protected password
// that reads back, with the texts this user's key cannot open kept as they were.
#include <gtest/gtest.h>

#include "kyt_connect_entry.h"
#include "kyt_osess.h"
#include "test_windir.h"
#include "winsys/protect.h"

namespace {

// Checks both directions of a connect entry. KytSplitConnectEntry cuts a text into user, password
// and database, KytMakeConnectEntry builds the text from a connection record, and
// KytReadConnectEntry fills a record from a text and reports which form the password had. The
// later tests send one record's output into a fresh record, so what is written has to survive
// being split again.
TEST(ConnectEntry, SplitsAtTheFirstSlashAndTheFirstAt) {
  struct Case {
    const char* entry;
    const char* user;
    const char* password;
    const char* database;
  };
  // An "@" standing before any "/" ends the user at once: "grafter@prod/x" has no password, and
  // its slash belongs to the database "prod/x". A second slash before the "@" stays in the
  // password, as in "p/q".
  const Case cases[] = {
      {"grafter/blossom@prod", "grafter", "blossom", "prod"},
      {"user/pw@db/x@y", "user", "pw", "db/x@y"},
      {"", "", "", ""},
      {"/@", "", "", ""},
      {"grafter/blossom", "grafter", "blossom", ""},
      {"grafter@prod", "grafter", "", "prod"},
      {"grafter@prod/x", "grafter", "", "prod/x"},
      {"grafter", "grafter", "", ""},
      {"a/p/q@db", "a", "p/q", "db"},
  };
  for (const Case& c : cases) {
    KytConnectEntry parts = KytSplitConnectEntry(c.entry);
    EXPECT_EQ(parts.user, CString(c.user)) << c.entry;
    EXPECT_EQ(parts.password, CString(c.password)) << c.entry;
    EXPECT_EQ(parts.database, CString(c.database)) << c.entry;
  }
}

TEST(ConnectEntry, APasswordIsWrittenProtectedAndReadsBack) {
  kyt_ui_test::ScopedWindowsDirectory windir;
  CKytOSessR written;
  written.m_strUser = "grafter";
  // Written in clear, these parts would give "grafter/ti/ger@x@db/x@y", which splits into password
  // "ti/ger" and database "x@db/x@y"; only the protected form brings this password back whole.
  written.m_strPassword = "ti/ger@x";
  written.m_strDatabase = "db/x@y";
  CString error;
  std::optional<CString> entry = KytMakeConnectEntry(written, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_LT(entry->Find("ti/ger"), 0);
  EXPECT_EQ(entry->Find('/'), 7);  // the protected form holds no "/" before the database
  // The 8 is the length of "grafter/", so the marker must follow the slash directly.
  EXPECT_EQ(entry->Left(8 + int(winsys::kProtectedMarker.size())),
            CString("grafter/") + CString(std::string(winsys::kProtectedMarker)));

  CKytOSessR read;
  EXPECT_EQ(KytReadConnectEntry(*entry, read), KytPasswordForm::kProtected);
  EXPECT_EQ(read.m_strUser, CString("grafter"));
  EXPECT_EQ(read.m_strPassword, CString("ti/ger@x"));
  EXPECT_EQ(read.m_strDatabase, CString("db/x@y"));
}

TEST(ConnectEntry, ClearAndUnopenablePasswordsAreToldApart) {
  kyt_ui_test::ScopedWindowsDirectory windir;
  CKytOSessR clear;
  EXPECT_EQ(KytReadConnectEntry("grafter/blossom@prod", clear), KytPasswordForm::kClear);
  EXPECT_EQ(clear.m_strPassword, CString("blossom"));
  EXPECT_EQ(KytReadConnectEntry("grafter/@prod", clear), KytPasswordForm::kNone);

  // Sealed under another key: kept as read, and written back unchanged.
  std::string foreign =
      std::string(winsys::kProtectedMarker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  CKytOSessR unreadable;
  EXPECT_EQ(KytReadConnectEntry(("grafter/" + foreign + "@prod").c_str(), unreadable),
            KytPasswordForm::kUnreadable);
  EXPECT_TRUE(unreadable.m_strPassword.IsEmpty());
  // m_strPassword is empty here, so the sealed text has to come from elsewhere in the record.
  std::optional<CString> entry = KytMakeConnectEntry(unreadable, nullptr);
  ASSERT_TRUE(entry);
  EXPECT_EQ(*entry, CString("grafter/" + foreign + "@prod"));
}

}  // namespace
