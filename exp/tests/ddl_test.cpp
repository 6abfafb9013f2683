// The comment and audit writers of tables and views: the statements they put into the
// stream, read back from the record buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dumpfile.h"
#include "exudmr.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulog.h"
#include "exutbd.h"

namespace {

class DdlWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    exuenv = exuenvd{};
    exu_set_record_length(EXU_RECLEN);
    exu_take_record_buffer();
    exu_take_statement_buffer();
    std::strcpy(table_.tname, "T");
  }
  void TearDown() override {
    exu_free_dump_buffers();
    exuenv = exuenvd{};
  }

  // What the writers appended so far (nothing reaches a file: it stays in one record).
  static std::string written() {
    return std::string(reinterpret_cast<const char*>(exu_record_bytes()), exu_record_fill());
  }

  // An audit text: `pairs` for the first options, "--" for the rest of the 13.
  static void audit(exutbd& t, const std::string& pairs) {
    std::string text = pairs;
    text.resize(26, '-');
    std::strcpy(t.tabaudt, text.c_str());
  }

  exutbd table_;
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
      // Every option by session: each kind keeps its own mask.
      {std::string(26, 'S'), EXU_VIEW,
       "\nAUDIT AUDIT,COMMENT,DELETE,GRANT,INSERT,LOCK,RENAME,SELECT,UPDATE ON \"T\" BY SESSION"},
      {std::string(26, 'S'), 6, "\nAUDIT ALTER,AUDIT,GRANT,SELECT ON \"T\" BY SESSION"},
      {std::string(26, 'S'), 7, "\nAUDIT AUDIT,GRANT,RENAME,EXECUTE ON \"T\" BY SESSION"},
      {"--SA", EXU_TABLE,
       "\nAUDIT AUDIT ON \"T\" BY SESSION WHENEVER SUCCESSFUL"
       "\nAUDIT AUDIT ON \"T\" BY ACCESS WHENEVER NOT SUCCESSFUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs);
    exu_restart_record();
    audit(table_, c.pairs);
    exugau(table_, c.type, 0);
    EXPECT_EQ(written(), c.expected);
  }
  exu_restart_record();
  audit(table_, "SS");
  exugau(table_, EXU_TABLE, 1);
  EXPECT_EQ(written(), "\nAUDIT ALTER ON DEFAULT BY SESSION");
}

exucld column(const char* name, int type, uint32_t length = 0) {
  exucld c;
  c.colnam = name;
  c.coldty = type;
  c.collen = length;
  return c;
}

exucld number(int32_t precision, int32_t scale) {
  exucld c = column("N", 2, 22);
  c.colprcnull = precision < 0;
  c.colsclnull = scale < 0;
  c.colprecision = precision < 0 ? 0 : precision;
  c.colscale = scale < 0 ? 0 : scale;
  return c;
}

TEST(TypeNames, EachTypeByTheDictionarysDescription) {
  const struct {
    exucld column;
    const char* name;
  } cases[] = {
      {number(10, 2), "NUMBER(10, 2)"}, {number(-1, -1), "NUMBER"},
      {number(126, -1), "FLOAT(126)"},  {number(-1, 3), "NUMBER(*,3)"},
      {number(2, 0), "NUMBER(2, 0)"},   {column("V", 1, 14), "VARCHAR2(14)"},
      {column("C", 96, 1), "CHAR(1)"},  {column("R", 23, 8), "RAW(8)"},
      {column("D", 12, 7), "DATE"},     {column("L", 8), "LONG"},
      {column("B", 24), "LONG RAW"},    {column("I", 69, 20), "ROWID"},
      {column("M", 105, 255), "MLSLABEL"}, {column("X", 0), ""},
      {column("Y", 113, 4000), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(exu_type_text(c.column), c.name) << c.name;
}

TEST(NewlinesOutsideQuotes, BecomeBlanks) {
  EXPECT_EQ(exustr("'a\nb'\n\"c\nd\"\nx"), "'a\nb' \"c\nd\" x");
  EXPECT_EQ(exustr("it''s\n"), "it''s ");
}

TEST_F(DdlWriter, CreateTableWithDefaultsConstraintsAndStorage) {
  std::strcpy(table_.tspace, "USER_DATA");
  table_.tstd = {0, 0, 10240, 20480, 121, 1, 50, 1, 1};
  exucld grade = column("GRADE", 96, 1);
  grade.coldflt = "'A\nB'\n";
  grade.colnull = 1;
  grade.colcon = "SYS_C00007";
  grade.colenabl = 0;
  exucld id = number(6, 0);
  id.colnam = "ID";
  id.colnull = 1;
  id.colenabl = 1;
  table_.coldta = {id, grade};
  exugtc(table_, EXU_TABLE);
  EXPECT_EQ(written(),
            "\nCREATE TABLE \"T\" (\"ID\" NUMBER(6, 0) NOT NULL, \"GRADE\" CHAR(1) DEFAULT "
            "'A\nB'  CONSTRAINT \"SYS_C00007\" NOT NULL DISABLE)  STORAGE(INITIAL 10240 NEXT "
            "20480 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 FREELISTS 1 FREELIST GROUPS 1) "
            "TABLESPACE \"USER_DATA\"");

  exu_restart_record();
  table_.initrans = 1;
  table_.maxtrans = 255;
  table_.pctfree = 10;
  table_.pctused = 40;
  table_.parallel = 1;
  table_.cache = 0x10000 | 3;
  table_.coldta = {id};
  exugtc(table_, EXU_TABLE);
  EXPECT_EQ(written(),
            "\nCREATE TABLE \"T\" (\"ID\" NUMBER(6, 0) NOT NULL)  PCTFREE 10 PCTUSED 40 "
            "INITRANS 1 MAXTRANS 255 PARALLEL ( DEGREE DEFAULT INSTANCES 3) CACHE "
            "STORAGE(INITIAL 10240 NEXT 20480 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 "
            "FREELISTS 1 FREELIST GROUPS 1) TABLESPACE \"USER_DATA\"");
}

// A statement that cannot be written whole leaves nothing of itself in the dump.
TEST_F(DdlWriter, AStatementThatCannotBeWrittenWholeWritesNothing) {
  const struct {
    exucld column;
    int message;
  } cases[] = {
      {column("X", 113, 4000), 18},
      {[] {
         exucld c = column("D", 1, 10);
         c.coldflt = std::string(EXU_PUTBUFSZ, 'x');
         return c;
       }(),
       EXU_TOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    exu_restart_record();
    table_.coldta = {number(-1, -1), c.column};
    try {
      exugtc(table_, EXU_TABLE);
      ADD_FAILURE() << "written";
    } catch (const exuunwind& abandoned) {
      EXPECT_EQ(abandoned.mno, c.message);
    }
    EXPECT_EQ(written(), "");
  }
}

TEST_F(DdlWriter, AnalyzeByTheStatisticsMode) {
  std::strcpy(exuenv.ename, "ORCHARD");
  exuenv.analmod = 2;
  exuazo("TREES", 2, "ORCHARD");
  EXPECT_EQ(written(), "\nANALYZE  TABLE \"TREES\"  ESTIMATE STATISTICS ");
  exu_restart_record();
  exuenv.analmod = 1;
  exuazo("I_TREES", 1, "ORCHARD");
  EXPECT_EQ(written(), "\nANALYZE  INDEX \"I_TREES\"  COMPUTE STATISTICS ");
}

// The fetch plan within the 4096-byte budget.
TEST(FetchPlan, RowsPerFetchAndTheLongBuffer) {
  const struct {
    std::vector<exucld> columns;
    uint32_t rows;
    std::vector<uint16_t> widths;
  } cases[] = {
      // 3 x 22 + 12 = 78 bytes a row: 52 rows.
      {{number(-1, -1), number(-1, -1), number(-1, -1)}, 52, {22, 22, 22}},
      // CHAR(2000) and a LONG: one row, LONG buffer 4096 - 2008 - 10 = 2078, plus 2.
      {{column("C", 96, 2000), column("L", 8)}, 1, {2000, 2080}},
      // Two CHAR(2000) and a LONG: 4096 - 4012 - 10 = 74, raised to 255, plus 2.
      {{column("C", 96, 2000), column("D", 96, 2000), column("L", 24)}, 1, {2000, 2000, 257}},
      // DATE and ROWID are 20 wide, fetched as text for ROWID: 48 a row, 85 rows.
      {{column("D", 12, 7), column("I", 69, 20)}, 85, {20, 20}},
  };
  exuenv = exuenvd{};
  exuenv.arraysz = 4096;
  for (auto c : cases) {
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(alcbuf(c.columns), static_cast<int>(c.columns.size()));
    EXPECT_EQ(exurow.rowbfs, c.rows);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(c.columns[i].bdesc->bsize, c.widths[i]) << i;
      EXPECT_EQ(c.columns[i].bdesc->btype, c.columns[i].coldty == 69 ? 1 : c.columns[i].coldty);
    }
    frebuf(c.columns);
    for (const exucld& col : c.columns) EXPECT_EQ(col.bdesc, nullptr);
  }
  exuenv = exuenvd{};
}

// Progress dots in the log: one per `feedback` rows, a new line before every 75th.
TEST(ProgressDots, OnePerFeedbackRowsAndSeventyFiveALine) {
  char path[] = "/tmp/dumvek_dots_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  exuenv = exuenvd{};
  exu_open_log(path, (std::string(path) + ".dmp").c_str());
  exuenv.feedback = 10;
  exufbk(25, false);   // two dots, 5 rows toward the third
  exufbk(760, false);  // up to 76 dots: the 76th on a new line
  exufbk(0, true);
  exufbk(9, false);  // a new count: not yet a dot
  std::string text(200, '\0');
  // The log takes its name only when it is closed: it is read through its own descriptor.
  text.resize(static_cast<std::size_t>(pread(exu_log_handle(), text.data(), text.size(), 0)));
  exu_close_log();
  close(fd);
  unlink(path);
  exuenv = exuenvd{};
  EXPECT_EQ(text, std::string(75, '.') + "\n.");
}

}  // namespace
