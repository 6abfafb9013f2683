// The command-line tool's parameters: the table of its 20 keywords, the parser of a command
// line (and of parameter files) against it, and the getters by position.
//
// A command line is a sequence of `keyword=value` items, or bare values that take the
// parameters in table order (the first is "userid"). A list value is written
// "(a, b, c)"; a value may be put between double quotes, which stay part of it (a quoted
// table name keeps its case). Keywords are compared without regard to case.
#ifndef EXP_EXUCMD_H
#define EXP_EXUCMD_H

#include <cstddef>
#include <string>
#include <vector>

// Data types of the parameters.
inline constexpr int EXU_PAR_YESNO = 1;
inline constexpr int EXU_PAR_TEXT = 2;
inline constexpr int EXU_PAR_NUMBER = 3;
inline constexpr int EXU_PAR_FILE = 4;

// One descriptor of the parameter table.
struct lccmd {
  const char* lccmdkyp;              // keyword
  int lccmddty;                      // EXU_PAR_*
  bool list;                         // takes a list of values
  const char* lccmddfv;              // default as text (help only); null for none
  const char* const* lccmdaev;       // allowed values, null-ended; null for any
  long lccmdmin, lccmdmax;           // bounds of a number
  const char* lccmddes;              // description (help=y)
};

// Positions of the parameters, counting from 1.
enum exupar {
  EXU_USERID = 1, EXU_RECORDLENGTH, EXU_BUFFER, EXU_FILE, EXU_FULL, EXU_GRANTS, EXU_ROWS,
  EXU_COMPRESS, EXU_OWNER, EXU_TABLES, EXU_PARFILE, EXU_INDEXES, EXU_INCTYPE, EXU_RECORD,
  EXU_CONSTRAINTS, EXU_CONSISTENT, EXU_HELP, EXU_LOG, EXU_STATISTICS, EXU_FEEDBACK
};
inline constexpr int EXU_NPARAMS = EXU_FEEDBACK;  // the last position

extern const lccmd exuparams[EXU_NPARAMS];

// The values given on one command line, by position.
struct exups {
  std::vector<std::string> values[EXU_NPARAMS + 1];  // [0] unused
  bool given[EXU_NPARAMS + 1] = {};
};

// Parses `line` against `exuparams` into `ps`. False, with a reason in `why`, for an unknown
// keyword, a value that is not of the parameter's type or not allowed, a number out of its
// bounds, a parameter given twice, a list where one value is due, or a parameter file that
// cannot be read. A parameter file's text is parsed in place of its keyword; a file may not
// name another.
bool lcdudr(const std::string& line, exups& ps, std::string& why);

// Getters: each returns 0 when the parameter was given, 1 when not (the output unchanged).
// Yes/no (1 or 0) and numbers.
int lccgti(const exups& ps, int pos, long* value);
// The text value (the first of a list).
int lccgts(const exups& ps, int pos, std::string* value);
// The n-th value (from 1) of a list; 1 also past the last.
int lccgtq(const exups& ps, int pos, int n, std::string* value);

#endif
