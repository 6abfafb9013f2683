// The cursor cache over a counting stand-in for the client library: which cursor a
// statement gets, how often the library opens, parses and closes, and the faults the cache
// reports.
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exusts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Counts the calls the cache makes; can refuse the next open or a parse of one text.
struct Library {
  int opens = 0, parses = 0, closes = 0;
  int next_cursor = 1;
  bool refuse_open = false;
  std::string refuse_parse;
  std::map<int, std::string> parsed;  // cursor -> text last parsed on it
  std::vector<int> closed;
};
Library* library = nullptr;

int counting_open(int session, int* cursor, int area_size) {
  EXPECT_EQ(session, 0);
  EXPECT_EQ(area_size, EXU_CURCSZ);
  if (library->refuse_open) return 1000;
  ++library->opens;
  *cursor = library->next_cursor++;
  return 0;
}
int counting_parse(int session, int cursor, const char* text, int text_len) {
  EXPECT_EQ(session, 0);
  EXPECT_EQ(text_len, -1);
  ++library->parses;
  if (library->refuse_parse == text) return 942;
  library->parsed[cursor] = text;
  return 0;
}
int counting_close(int session, int cursor) {
  EXPECT_EQ(session, 0);
  ++library->closes;
  library->closed.push_back(cursor);
  library->parsed.erase(cursor);
  return 0;
}

// The numbers that have a text in the statement table, in ascending order.
const int kStatements[] = {6, 7, 10, 11, 12, 13, 16, 17, 20, 21, 27, 42, 55, 56, 57, 85, 87};

class CursorCache : public ::testing::Test {
 protected:
  void SetUp() override {
    library = &lib_;
    saved_ = exucli;
    exucli = {counting_open, counting_parse, counting_close, saved_.fetch};
    exuenv = exuenvd{};
    exu_set_max_cursors(EXU_MAXCRS);
    exu_set_cursor_area(EXU_CURCSZ);
    exuiss();
    exuicm();
  }
  void TearDown() override {
    exu_free_cursor_cache();
    exuenv = exuenvd{};
    exucli = saved_;
    library = nullptr;
  }

  // Takes and releases `sno` `times` times.
  static void run(int sno, int times) {
    for (int i = 0; i < times; ++i) {
      exufcp(sno);
      exumcf(sno);
    }
  }

  static int fails_with(void (*call)(int), int sno) {
    try {
      call(sno);
    } catch (const exuunwind& u) {
      return u.mno;
    }
    return 0;
  }
  static void take(int sno) { exufcp(sno); }
  static void release(int sno) { exumcf(sno); }

  Library lib_;
  exuclient saved_{};
};

TEST_F(CursorCache, SixteenIdleCursorsHandTheLowerNumberedHeatOneCursorOver) {
  const int heats[16] = {3, 1, 1, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4};
  for (int i = 0; i < 16; ++i) run(kStatements[i], heats[i]);
  ASSERT_EQ(lib_.opens, 16);
  ASSERT_EQ(lib_.parses, 16) << "a statement run again keeps its parsed cursor";
  const int cursor_of_7 = exu_cursor_slot(7).cno;  // heat 1, lower-numbered than 10

  const int got = exufcp(kStatements[16]);
  EXPECT_EQ(got, cursor_of_7);
  EXPECT_EQ(lib_.opens, 16) << "no open once 16 are open";
  EXPECT_EQ(lib_.parses, 17) << "one parse of the new statement";
  EXPECT_EQ(lib_.parsed[got], exusts[kStatements[16]]);
  EXPECT_EQ(exu_cursor_slot(7).cno, 0);
  EXPECT_EQ(exu_cursor_slot(7).heat, 0);
  EXPECT_NE(exu_cursor_slot(10).cno, 0);
  EXPECT_EQ(exu_cursor_slot(kStatements[16]).heat, 1);
  EXPECT_EQ(exu_cursor_slot(kStatements[16]).oktofree, 0);
  EXPECT_EQ(exu_open_cursors(), 16);

  // The statement that gave its cursor away takes the next coolest one (10's) and parses.
  EXPECT_EQ(exufcp(7), exu_cursor_slot(7).cno);
  EXPECT_EQ(exu_cursor_slot(10).cno, 0);
  EXPECT_EQ(lib_.parses, 18);
  // A statement that kept its cursor: no open, no parse, one more heat.
  exufcp(6);
  EXPECT_EQ(lib_.parses, 18);
  EXPECT_EQ(exu_cursor_slot(6).heat, 4);
}

TEST_F(CursorCache, SeventeenStatementsInUseAreOneTooMany) {
  for (int i = 0; i < 16; ++i) exufcp(kStatements[i]);
  EXPECT_EQ(fails_with(take, kStatements[16]), EXU_NOCURSOR);
  EXPECT_EQ(exuenv.error, EXU_NOCURSOR);
  EXPECT_EQ(lib_.opens, 16);
  EXPECT_EQ(exu_cursor_slot(kStatements[16]).cno, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(exu_cursor_slot(kStatements[i]).oktofree, 0);

  // Once one is released, its cursor serves the waiting statement.
  exumcf(kStatements[3]);
  EXPECT_EQ(exufcp(kStatements[16]), 4);
}

TEST_F(CursorCache, ReleasingNeedsACursorInTheSlot) {
  EXPECT_EQ(fails_with(release, 13), EXU_NOCURSOR) << "never taken";

  exufcp(13);
  exumcf(13);
  EXPECT_EQ(fails_with(release, 13), 0) << "a second release leaves it idle";
  EXPECT_EQ(exu_cursor_slot(13).oktofree, 1);

  // Its cursor handed to another statement: the slot is empty again.
  for (int i = 0; i < 16; ++i) {
    if (kStatements[i] != 13) exufcp(kStatements[i]);
  }
  exufcp(kStatements[16]);
  EXPECT_EQ(fails_with(release, 13), EXU_NOCURSOR);
}

TEST_F(CursorCache, ShutDownClosesOnlyIdleCursors) {
  const int in_use = exufcp(6);
  const int idle_a = exufcp(7);
  const int idle_b = exufcp(13);
  exumcf(7);
  exumcf(13);

  exucfn();
  EXPECT_EQ(lib_.closed, (std::vector<int>{idle_a, idle_b}));
  EXPECT_EQ(exu_open_cursors(), 1);
  EXPECT_EQ(exu_cursor_slot(6).cno, in_use);
  EXPECT_EQ(exu_cursor_slot(7).cno, 0);
  EXPECT_EQ(exu_cursor_slot(13).cno, 0);
}

TEST_F(CursorCache, AFailedParseLeavesNoCursorBehind) {
  lib_.refuse_parse = exusts[42];
  EXPECT_EQ(fails_with(take, 42), EXU_DBERROR);
  EXPECT_EQ(lib_.closes, 1);
  EXPECT_EQ(exu_cursor_slot(42).cno, 0);
  EXPECT_EQ(exu_open_cursors(), 0);

  // Taken again, it is opened and parsed again rather than handed back unparsed.
  lib_.refuse_parse.clear();
  const int cursor = exufcp(42);
  EXPECT_EQ(lib_.parsed[cursor], exusts[42]);
  EXPECT_EQ(lib_.opens, 2);
}

TEST_F(CursorCache, AFailedOpenCountsNoCursor) {
  lib_.refuse_open = true;
  EXPECT_EQ(fails_with(take, 13), EXU_DBERROR);
  EXPECT_EQ(exu_open_cursors(), 0);
  EXPECT_EQ(exu_cursor_slot(13).cno, 0);
  EXPECT_EQ(lib_.parses, 0);
}

TEST_F(CursorCache, NumbersWithoutATextGetNoCursor) {
  for (const int sno : {80, 0, EXU_NSTMTS, -1}) {
    EXPECT_EQ(fails_with(take, sno), EXU_NOCURSOR) << sno;
  }
  EXPECT_EQ(lib_.opens, 0);
}

// ---- The statement table ----

TEST(StatementTable, TheLibrarysStatementsHaveTheirTextsAndTheOthersNone) {
  exuiss();
  // The library's own, then those of a table's constraints, grants, column grants, indexes
  // and cluster.
  const int library_statements[] = {6,  7,  10, 11, 12, 13, 16, 17, 20, 21, 27, 42, 55,
                                    56, 57, 85, 86, 87, 107, 108, 123, 133,
                                    2,  3,  4,  5,  18, 19, 23, 45, 46, 53, 54, 66,
                                    40, 41, 8,  9};
  std::vector<bool> has(EXU_NSTMTS, false);
  for (const int sno : library_statements) has[sno] = true;
  for (int sno = 0; sno < EXU_NSTMTS; ++sno) {
    EXPECT_EQ(exusts[sno] != nullptr, has[sno]) << sno;
  }
}

TEST(StatementTable, TextsKeepTheirRunsOfBlanks) {
  exuiss();
  EXPECT_STREQ(exusts[6],
               "SELECT vobjid, vname, vlen, vtext, vowner, vownerid, vaudit, vcomment,        "
               "vcname FROM sys.exu7vew  WHERE vownerid != 0 ORDER BY vlevel, vowner");
  EXPECT_STREQ(exusts[123],
               "begin  :exec_str := sys.dbms_export_extension.pre_table(:owner, :tabname); end;");
  EXPECT_STREQ(exusts[55], "SELECT count(*) FROM sys.exu7ful WHERE role = 'EXP_FULL_DATABASE'");
  EXPECT_STREQ(exusts[107], "SELECT id, rowcnt FROM sys.exu7anal where id = :1");
  EXPECT_STREQ(exusts[87],
               "SELECT owner, name, table_name, master_view, master_owner, master, "
               "to_char(last_refresh, 'YYYY-MM-DD:HH24:MI:SS') last_refresh, type, next, "
               "to_char(start_with, 'YYYY-MM-DD:HH24:MI:SS') start_with, query, ownerid, "
               "updatable, update_trig, update_log  FROM sys.exu7snap ORDER BY ownerid");
}

}  // namespace
