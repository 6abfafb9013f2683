// The comment and audit writers of tables and views: the statements they put into the
// stream, read back from the record buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dumpfile.h"
#include "exuenv.h"
#include "exutbd.h"

namespace {

class DdlWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    exuenv = exuenvd{};
    exuenv.reclen = EXU_RECLEN;
    exuenv.blkbuf = record_.data();
    exuenv.putbuf = statement_.data();
    std::strcpy(table_.tname, "T");
  }
  void TearDown() override { exuenv = exuenvd{}; }

  // What the writers appended so far (nothing reaches a file: it stays in one record).
  static std::string written() {
    return std::string(reinterpret_cast<const char*>(exuenv.blkbuf), exuenv.blkpos);
  }

  // An audit text: `pairs` for the first options, "--" for the rest of the 13.
  static void audit(exutbd& t, const std::string& pairs) {
    std::string text = pairs;
    text.resize(26, '-');
    std::strcpy(t.tabaudt, text.c_str());
  }

  exutbd table_;
  std::vector<unsigned char> record_ = std::vector<unsigned char>(EXU_RECLEN);
  std::vector<char> statement_ = std::vector<char>(EXU_PUTBUFSZ);
};

TEST_F(DdlWriter, CommentsGoAsLengthAndQuotedText) {
  table_.tabcmnt = "it's";
  exucld column;
  column.colnam = "A\"B";
  column.colcmnt = "kg";
  table_.coldta.push_back(column);
  exucld silent;
  silent.colnam = "C";
  table_.coldta.push_back(silent);
  exugcm(table_);
  // The length counts the quoted text that follows it: 'it''s' is 7 bytes.
  EXPECT_EQ(written(), std::string("\nCOMMENT ON TABLE \"T\" IS \n") + '\x07' + '\0' +
                           "'it''s'\nCOMMENT ON COLUMN \"T\".\"A\"\"B\" IS \n" + '\x04' + '\0' +
                           "'kg'");
}

TEST_F(DdlWriter, AuditOptionsBySessionAndAccess) {
  const struct {
    std::string pairs;
    int type;
    std::string expected;
  } cases[] = {
      {std::string(26, 'S'), EXU_TABLE, "\nAUDIT ALL ON \"T\" BY SESSION"},
      {"", EXU_TABLE, ""},
      // ALTER by session on success only, COMMENT by access either way.
      {"S---AA", EXU_TABLE,
       "\nAUDIT ALTER ON \"T\" BY SESSION WHENEVER SUCCESSFUL\nAUDIT COMMENT ON \"T\" BY ACCESS"},
      // A view keeps only its own options: ALTER (bit 0) is not one of them.
      {"SS----SS", EXU_VIEW, "\nAUDIT DELETE ON \"T\" BY SESSION"},
      {"--SA", EXU_TABLE,
       "\nAUDIT AUDIT ON \"T\" BY SESSION WHENEVER SUCCESSFUL"
       "\nAUDIT AUDIT ON \"T\" BY ACCESS WHENEVER NOT SUCCESSFUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs);
    exuenv.blkpos = 0;
    audit(table_, c.pairs);
    exugau(table_, c.type, 0);
    EXPECT_EQ(written(), c.expected);
  }
  exuenv.blkpos = 0;
  audit(table_, "SS");
  exugau(table_, EXU_TABLE, 1);
  EXPECT_EQ(written(), "\nAUDIT ALTER ON DEFAULT BY SESSION");
}

}  // namespace
