// The parameter table of the command-line tool and its parser.
#include "exucmd.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// Turns a command line into values stored by parameter position. lcdudr hands the text to parse,
// which cuts it into items with tokens, finds each parameter in exuparams by keyword or by place,
// and has check_value test and normalise the values before they go into exups. A parameter file
// runs through parse again with the same exups, so the duplicate test spans both sources. The
// getters then read exups by position and rely on the checks already made.
constexpr const char* kIncTypes[] = {"incremental", "INCREMENTAL", "cumulative", "CUMULATIVE",
                                     "complete",    "COMPLETE",    nullptr};
constexpr const char* kStatistics[] = {"estimate", "ESTIMATE", "compute", "COMPUTE",
                                       "none",     "NONE",     nullptr};

// Cannot clash with a useful bound, as number values are digits only and so never negative.
constexpr long kNoBound = -1;

bool same_ascii(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  // Both must end together: "record" is a prefix of "recordlength" and must not match it.
  return i == a.size() && b[i] == '\0';
}

// Returns the position counted from 1, as in exupar, which leaves 0 free for no match.
int find_keyword(const std::string& word) {
  for (int i = 0; i < EXU_NPARAMS; ++i)
    if (same_ascii(word, exuparams[i].lccmdkyp)) return i + 1;
  return 0;
}

// Splits a command line into items: words, "=", "(", ")" and "," as their own items; a
// double-quoted stretch stays inside its word with its quotes.
bool tokens(const std::string& line, std::vector<std::string>& out, std::string& why) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '=' || c == '(' || c == ')' || c == ',') {
      out.emplace_back(1, c);
      ++i;
    } else {
      // The first character is neither space nor separator, so the word takes in something and the
      // outer loop moves on.
      std::string word;
      while (i < line.size()) {
        const char d = line[i];
        if (std::isspace(static_cast<unsigned char>(d)) || d == '=' || d == '(' || d == ')' ||
            d == ',')
          break;
        if (d == '"') {
          const std::size_t end = line.find('"', i + 1);
          if (end == std::string::npos) {
            why = "a double quote is not closed";
            return false;
          }
          // Separators inside the quotes are copied, not split on: "a,b" stays one item. As the
          // quotes stay too, an item that is just = or ( is a real separator.
          word.append(line, i, end - i + 1);
          i = end + 1;
        } else {
          word += d;
          ++i;
        }
      }
      out.push_back(word);
    }
  }
  return true;
}

bool check_value(const lccmd& cmd, std::string& value, std::string& why) {
  switch (cmd.lccmddty) {
    case EXU_PAR_YESNO:
      if (same_ascii(value, "y") || same_ascii(value, "yes")) {
        // Stored as a digit, so that lccgti can read yes/no values and numbers alike.
        value = "1";
      } else if (same_ascii(value, "n") || same_ascii(value, "no")) {
        value = "0";
      } else {
        why = std::string(cmd.lccmdkyp) + " takes Y or N";
        return false;
      }
      return true;
    case EXU_PAR_NUMBER: {
      // Nine digits at most, so up to 999999999, which fits even a 32-bit long and keeps strtol
      // from overflowing. A sign fails too.
      if (value.empty() || value.size() > 9 ||
          value.find_first_not_of("0123456789") != std::string::npos) {
        why = std::string(cmd.lccmdkyp) + " takes a number";
        return false;
      }
      const long n = std::strtol(value.c_str(), nullptr, 10);
      if ((cmd.lccmdmin != kNoBound && n < cmd.lccmdmin) ||
          (cmd.lccmdmax != kNoBound && n > cmd.lccmdmax)) {
        why = std::string(cmd.lccmdkyp) + " is out of range";
        return false;
      }
      return true;
    }
    default:
      // The comparison is exact, so the tables list both spellings: complete and COMPLETE pass,
      // Complete does not.
      if (cmd.lccmdaev != nullptr) {
        for (const char* const* a = cmd.lccmdaev; *a != nullptr; ++a)
          if (value == *a) return true;
        why = std::string(cmd.lccmdkyp) + " takes another value";
        return false;
      }
      return true;
  }
}

bool parse(const std::string& line, exups& ps, std::string& why, bool in_file) {
  std::vector<std::string> items;
  if (!tokens(line, items, why)) return false;
  // Only bare values advance this. In "u/p full=y 2048", u/p goes to position 1, userid, and 2048
  // to position 2, recordlength.
  int next_positional = 1;
  std::size_t i = 0;
  while (i < items.size()) {
    if (items[i] == ",") {
      ++i;
      continue;
    }
    int pos = 0;
    // A following = makes this item a keyword. Blanks are gone by now, so "full = y" works too.
    if (i + 1 < items.size() && items[i + 1] == "=") {
      pos = find_keyword(items[i]);
      if (pos == 0) {
        why = "unknown keyword " + items[i];
        return false;
      }
      // May land on the end of the items, as after "full=", so the code below tests i before it
      // reads.
      i += 2;
    } else {
      pos = next_positional++;
      if (pos > EXU_NPARAMS) {
        why = "too many values";
        return false;
      }
    }
    const lccmd& cmd = exuparams[pos - 1];
    if (ps.given[pos]) {
      why = std::string(cmd.lccmdkyp) + " is given twice";
      return false;
    }
    std::vector<std::string> values;
    if (i < items.size() && items[i] == "(") {
      for (++i; i < items.size() && items[i] != ")"; ++i)
        if (items[i] != ",") values.push_back(items[i]);
      if (i == items.size()) {
        why = "a list is not closed";
        return false;
      }
      ++i;
      // Parentheses alone do no harm where one value is due: full=(y) equals full=y, but
      // full=(y,n) is refused.
      if (!cmd.list && values.size() != 1) {
        why = std::string(cmd.lccmdkyp) + " takes one value";
        return false;
      }
    } else if (i < items.size() && items[i] != "=" && items[i] != ")") {
      values.push_back(items[i++]);
    } else {
      why = std::string(cmd.lccmdkyp) + " has no value";
      return false;
    }
    for (std::string& v : values)
      if (!check_value(cmd, v, why)) return false;
    if (cmd.lccmddty == EXU_PAR_FILE) {
      if (in_file) {
        why = "a parameter file names another";
        return false;
      }
      std::ifstream in(values[0], std::ios::binary);
      if (!in) {
        why = "cannot read " + values[0];
        return false;
      }
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      ps.given[pos] = true;
      ps.values[pos] = values;
      // The file's bare values count from position 1 again, and its line breaks are plain space to
      // tokens. Items after parfile on the command line are still parsed, against the same given
      // marks.
      if (!parse(text, ps, why, true)) return false;
      continue;
    }
    ps.given[pos] = true;
    ps.values[pos] = std::move(values);
  }
  return true;
}

}  // namespace

// clang-format off
constexpr lccmd exuparams[EXU_NPARAMS] = {
  {"userid", EXU_PAR_TEXT, false, nullptr, nullptr, kNoBound, kNoBound,
   "user/password to connect to tarvex: no default"},
  // A record length of 0 would never fill a record: 1 to 65535 only.
  {"recordlength", EXU_PAR_NUMBER, false, "2048", nullptr, 1, 65535,
   "record length of file: optional, default is system dependent"},
  {"buffer", EXU_PAR_NUMBER, false, "4096", nullptr, 1, kNoBound,
   "array fetch buffer size: default is EXUAFCH (4096)"},
  {"file", EXU_PAR_TEXT, false, "EXPDAT", nullptr, kNoBound, kNoBound,
   "export file name: default is EXPDAT.DMP"},
  {"full", EXU_PAR_YESNO, false, "N", nullptr, kNoBound, kNoBound,
   "export entire database: default is N"},
  {"grants", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "export grants option: default is Y"},
  {"rows", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "export rows option: default is Y"},
  {"compress", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "compress extents option: default is Y"},
  {"owner", EXU_PAR_TEXT, true, nullptr, nullptr, kNoBound, kNoBound,
   "users to export: format is '(user1,user2,..,userN)'"},
  {"tables", EXU_PAR_TEXT, true, nullptr, nullptr, kNoBound, kNoBound,
   "tables to export: format is '(table1, table2,...,tableN)'"},
  {"parfile", EXU_PAR_FILE, false, nullptr, nullptr, kNoBound, kNoBound,
   "parameter file: name of file that contains parameter specifications"},
  {"indexes", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "export indexes option: default is Y"},
  {"inctype", EXU_PAR_TEXT, false, nullptr, kIncTypes, kNoBound, kNoBound,
   "incremental export option: (incremental, cumulative or complete)"},
  {"record", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "option to record incremental/cumulative export: default is Y"},
  {"constraints", EXU_PAR_YESNO, false, "Y", nullptr, kNoBound, kNoBound,
   "export constraints option: default is Y"},
  {"consistent", EXU_PAR_YESNO, false, "N", nullptr, kNoBound, kNoBound,
   "provide read-consistency for the entire export: default is N"},
  {"help", EXU_PAR_YESNO, false, "N", nullptr, kNoBound, kNoBound,
   "help: display descriptions on export parameters, default is N"},
  {"log", EXU_PAR_TEXT, false, nullptr, nullptr, kNoBound, kNoBound,
   "log export messages to specified file"},
  {"statistics", EXU_PAR_TEXT, false, "ESTIMATE", kStatistics, kNoBound, kNoBound,
   "analyze statistics option: (estimate, compute or none), default is ESTIMATE"},
  {"feedback", EXU_PAR_NUMBER, false, "0", nullptr, 0, kNoBound,
   "feedback in rows default is EXUFDB"},
};
// clang-format on
// One entry at each position of exupar: a missing one would be left empty.
static_assert(std::string_view(exuparams[EXU_USERID - 1].lccmdkyp) == "userid");
// Only the two ends are checked, so a swap in the middle still compiles: a new parameter must take
// the same place in exupar and in this table.
static_assert(std::string_view(exuparams[EXU_NPARAMS - 1].lccmdkyp) == "feedback");

// ps should come in fresh, since marks already in given make a parameter count as given twice.
// After a failure it keeps what was parsed before the bad item.
bool lcdudr(const std::string& line, exups& ps, std::string& why) {
  return parse(line, ps, why, false);
}

// For yes/no and number parameters the text is known to be digits, because check_value ran before
// it was stored.
int lccgti(const exups& ps, int pos, long* value) {
  if (!ps.given[pos]) return 1;
  *value = std::strtol(ps.values[pos][0].c_str(), nullptr, 10);
  return 0;
}

int lccgts(const exups& ps, int pos, std::string* value) {
  if (!ps.given[pos]) return 1;
  *value = ps.values[pos][0];
  return 0;
}

// A caller can walk a list by raising n from 1 until the result is 1; with (a,b) that happens at n
// = 3.
int lccgtq(const exups& ps, int pos, int n, std::string* value) {
  if (!ps.given[pos] || n < 1 || static_cast<std::size_t>(n) > ps.values[pos].size()) return 1;
  *value = ps.values[pos][static_cast<std::size_t>(n) - 1];
  return 0;
}
