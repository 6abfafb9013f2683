// tvxexp: the export library's command-line tool. It takes keyword parameters or asks for
// each setting, logs on with prompting, creates the dump and exports the tables named.
// Every end of the program goes through exufin.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dumpfile.h"
#include "exubeg.h"
#include "exucgn.h"
#include "exucmd.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuinc.h"
#include "exulog.h"
#include "exulst.h"
#include "exumod.h"
#include "exunls.h"
#include "exuout.h"
#include "exuqry.h"
#include "exurcv.h"
#include "exusmd.h"
#include "exusts.h"
#include "exusup.h"
#include "exutbd.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int kSession = 0;
// exugln's buffer is two larger than this, 513 bytes: 511 characters, the newline and the
// terminator.
constexpr std::size_t kLineMax = 511;  // console input taken per line
// Counts the terminator, so cptini parses at most 1999 characters of the joined arguments.
constexpr std::size_t kCmdLineSize = 2000;
constexpr int kDictVersion = 2;

// Message numbers of the tool (texts in msg/expus.msg).
constexpr int EXU_BADLOGON = 4;
constexpr int EXU_TOOMANYLOGONS = 5;
constexpr int EXU_NOTPRIVILEGED = 9;
constexpr int EXU_NOSUCHUSER = 10;
constexpr int EXU_NOSUCHTABLE = 11;
constexpr int EXU_BADMODE = 12;
constexpr int EXU_YESORNO = 13;
constexpr int EXU_BADPARAMS = 19;
constexpr int EXU_INCNAMES = 21;
constexpr int EXU_INCNOTDBA = 22;
constexpr int EXU_FULLNOTDBA = 23;
constexpr int EXU_NOVIEWS = 24;
constexpr int EXU_MODECONFLICT = 26;
constexpr int EXU_INCCONSISTENT = 29;
constexpr int EXU_ENDOFINPUT = 30;
constexpr int EXU_BADBUFFER = 31;
constexpr int EXU_OWNERSNOTDBA = 32;
constexpr int EXU_OLDVIEWS = 37;
constexpr int kBanner = 206, kConnected = 207, kTablesLine = 201, kOwnerLine = 203;
constexpr int kUsersLine = 204;
// run prints each number from the first to the last, so the message file needs a text for every
// one of them.
constexpr int kHelpFirst = 400, kHelpLast = 421;
constexpr int kAskBuffer = 300, kAskUser = 301, kAskPassword = 302, kAskTable = 303;
constexpr int kAskOwner = 304, kAskGrants = 310;
constexpr int kAskCompress = 305, kAskModeUser = 306, kAskModeDba = 307, kAskYesNo = 308;
constexpr int kAskFile = 309, kAskRows = 311;
constexpr int kNoGrants = 223, kNoIndexes = 224, kNoConstraints = 225, kNoRows = 226;

// Filled once by cptini. Some keywords, such as "log" and "statistics", are read from it even when
// the other settings are asked for.
exups params;
// Set once in run from cptini. When true, settings come from `params`, but the log-on, the dump
// file and the mode still fall back to asking when the value given does not work.
bool keyword_mode = false;

std::string message(int mno) {
  char text[512];
  lmsagbf(&exumhd, static_cast<uint32_t>(mno), text, sizeof text, exu_lxglo());
  return text;
}

// A text of the message file, formatted, to the console only.
void prompt(int mno, ...) {
  const std::string text = message(mno);
  va_list args;
  va_start(args, mno);
  exu_voutput(EXU_CONSOLE, text.c_str(), args);
  va_end(args);
}

// Does not return, so callers need no exit path after it. In this tool 3 marks an export given up
// or broken off; main chooses 0 or 1 for a run that reached its end.
[[noreturn]] void exufin(int status) { std::exit(EndExport(status)); }

// Reads one console line: leading white space skipped, the end of line removed, at most
// `size` - 1 characters kept. 0 at the end of input (the buffer is then empty).
int exugln(char* buf, std::size_t size) {
  // Done before the read so that end of input leaves an empty string. `size` must be at least 1,
  // for this byte and for `size` - 1 below.
  buf[0] = '\0';
  char line[kLineMax + 2];
  if (std::fgets(line, sizeof line, stdin) == nullptr) return 0;
  std::size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == '\n') {
    line[--n] = '\0';
  } else {
    // A longer line: the rest is not taken.
    int c;
    // Without this the tail of an overlong line would be taken as the answer to the next question.
    // A last line without a newline meets the end of input here and is still accepted.
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
  }
  // Input with CR LF line ends would otherwise leave a CR on every answer, and neither "." nor an
  // empty answer would be recognised.
  if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  // The cut is silent: with a `size` of 6, "tables" comes back as "table".
  const std::size_t keep = std::min(std::strlen(p), size - 1);
  std::memcpy(buf, p, keep);
  buf[keep] = '\0';
  std::memset(line, 0, sizeof line);
  return 1;
}

// Asks with `text` and reads the answer without echo when the input is a terminal.
int slsprom(const std::string& text, char* buf, std::size_t size) {
  WOutput(EXU_CONSOLE, "%s", text.c_str());
  termios saved{};
  // With a pipe or a file as input the terminal calls are skipped and the password is read as a
  // plain line.
  const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards what was typed but not yet read, so the answer is only what is typed
    // after the question.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const int got = exugln(buf, size);
  if (tty) {
    // The terminal keeps its settings after the program ends, so echo has to be put back before
    // anything else can end the run.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line is ended here.
    WOutput(EXU_CONSOLE, "\n");
  }
  return got;
}

// The client's release text of the banner.
void upicpr(char* buf, std::size_t size) {
  // The three numbers are the bits from 24 up, bits 20 to 23 and bits 12 to 15: 0x07203000 gives
  // "7.2.3".
  std::snprintf(buf, size, "%u.%u.%u", EXU_VERSION >> 24, (EXU_VERSION >> 20) & 0xF,
                (EXU_VERSION >> 12) & 0xF);
}

// Joins and parses the arguments; the password of a "userid" given on the command line is
// blanked from the argument vector at once. Returns keyword mode.
bool cptini(int argc, char** argv) {
  // The shell may have split one list at its blanks; joining with single spaces gives the parser
  // the list in one piece again.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  if (line.size() >= kCmdLineSize) line.resize(kCmdLineSize - 1);
  std::string why;
  // A failure is only acted on further down, after the password has been blanked from the
  // arguments.
  const bool parsed = lcdudr(line, params, why);
  std::string userid;
  if (lccgts(params, EXU_USERID, &userid) == 0) {
    const std::size_t slash = userid.find('/');
    if (slash != std::string::npos) {
      // For "u/abc@db" the slash is at 1 and the "@" at 5, so 5 - 1 - 1 = 3 characters are taken,
      // "abc". Without an "@" the count is huge and substr stops at the end of the text.
      const std::string secret = userid.substr(slash + 1, userid.find('@', slash) - slash - 1);
      // Every occurrence in every argument is overwritten, and the blanks let strstr move on to
      // the next one. An empty password must be skipped: strstr finds an empty text at once each
      // time, and the loop would never end.
      for (int i = 1; i < argc && !secret.empty(); ++i)
        for (char* hit = std::strstr(argv[i], secret.c_str()); hit != nullptr;
             hit = std::strstr(hit, secret.c_str()))
          std::memset(hit, ' ', secret.size());
    }
    std::fill(userid.begin(), userid.end(), '\0');
  }
  std::fill(line.begin(), line.end(), '\0');
  if (!parsed) {
    exuerr(EXU_BADPARAMS, EXU_NONFATAL);
    WOutput(EXU_CONSOLE, "\n%s", why.c_str());
    exufin(3);
  }
  // Only an exact "list" as first argument counts; the program then ends with status 0 before any
  // log-on.
  if (argc > 1 && std::strcmp(argv[1], "list") == 0) exufin(0);
  // One "=" in any argument is enough. "tvxexp u/abc" has none, so the settings, the user name
  // included, are asked for.
  for (int i = 1; i < argc; ++i)
    if (std::strchr(argv[i], '=') != nullptr) return true;
  return false;
}

// The item is passed as both bounds, so a match means this one language word and no other.
bool answer_is(const char* answer, unsigned item) {
  return lxhlfind(exu_lxhnd(), answer, std::strlen(answer), item, item, exu_lxglo()) == item;
}

// Gives a yes or no setting: from the keyword in keyword mode, otherwise by asking until the
// answer is understood. An empty answer takes `dflt`, and "." ends the program with status 3.
bool yno(int parpos, int text, char dflt) {
  if (keyword_mode) {
    // The default is stored first and lccgti's result ignored, so this relies on a keyword not
    // given leaving `value` alone.
    long value = dflt == 'Y';
    lccgti(params, parpos, &value);
    return value != 0;
  }
  // Passed as an argument of the kAskYesNo text, not as the format, so a percent sign in the
  // question is harmless.
  const std::string question = message(text);
  for (;;) {
    prompt(kAskYesNo, question.c_str(), dflt);
    char answer[kLineMax + 1];
    // The code after a fatal error relies on exuerr not coming back; here `answer` would be empty
    // and taken as the default.
    if (!exugln(answer, sizeof answer)) exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    if (answer[0] == '\0') return dflt == 'Y';
    if (std::strcmp(answer, ".") == 0) exufin(3);
    char word[16];
    lxhlinfo(exu_lxhnd(), LXI_YES, word, sizeof word, exu_lxglo());
    // Accepts the language's word for yes or its first letter alone. Setting bit 0x20 folds ASCII
    // case: 'Y' is 0x59 and becomes 0x79, 'y'.
    if (answer_is(answer, LXI_YES) || (answer[1] == '\0' && (answer[0] | 0x20) == (word[0] | 0x20)))
      return true;
    lxhlinfo(exu_lxhnd(), LXI_NO, word, sizeof word, exu_lxglo());
    if (answer_is(answer, LXI_NO) || (answer[1] == '\0' && (answer[0] | 0x20) == (word[0] | 0x20)))
      return false;
    exuerr(EXU_YESORNO, EXU_NONFATAL);
  }
}

// The log-on, with three tries. False when it was given up or refused three times.
bool exulon() {
  exuenv.li = 0;
  int attempts = 0;
  bool first = true;
  for (;;) {
    char user[93] = "";
    std::string given;
    // The "userid" parameter serves the first try only. After a refusal the user is asked, even in
    // keyword mode, as the same value would fail again.
    if (first && keyword_mode && lccgts(params, EXU_USERID, &given) == 0) {
      const std::size_t n = std::min(given.size(), sizeof user - 1);
      std::memcpy(user, given.data(), n);
      user[n] = '\0';
      std::fill(given.begin(), given.end(), '\0');
    } else {
      exu_summary(kAskUser);
      if (!exugln(user, sizeof user)) exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    }
    first = false;
    if (std::strcmp(user, ".") == 0) return false;
    char password[31] = "";
    // A name with a "/" already carries its password, and an empty name goes to upilon as it is,
    // so neither leads to the question.
    if (user[0] != '\0' && std::strchr(user, '/') == nullptr &&
        !slsprom(message(kAskPassword), password, sizeof password))
      exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    const int code = upilon(kSession, user, -1, password, -1, "", 0);
    std::memset(password, 0, sizeof password);
    std::memset(user, 0, sizeof user);
    errno = 0;
    if (code == 0) {
      exuenv.error = 0;
      // Must come first: ename is made from the uname and curuid from the userid that this call
      // fills in.
      exugus(0, exuenv.uname, &exuenv.userid, exuenv.psswd);
      lxncop(exuenv.ename, sizeof exuenv.ename, exuenv.uname, exu_lxhnd(), exu_lxglo());
      exuenv.li = 1;
      exuenv.curuid = exuenv.userid;
      exuenv.isDBA = IsDBA();
      return true;
    }
    // Only these three codes count as a refused try. Any other failure is a database error that
    // asking again would not cure.
    if (code != UPI_NO_DEFAULT_USER && code != UPI_NULL_PASSWORD && code != TVX72_LOGON_DENIED)
      exuerr(EXU_DBERROR, EXU_FATAL);
    exuerr(EXU_BADLOGON, EXU_NONFATAL);
    // The first and second refusals go round again; the third adds its own message and returns
    // false, on which run ends with status 3.
    if (++attempts == 3) {
      exuerr(EXU_TOOMANYLOGONS, EXU_NONFATAL);
      return false;
    }
  }
}

// The kind of incremental export ("inctype": incremental, cumulative or complete) and
// whether it is recorded ("record").
void exuini() {
  long record = 1;
  lccgti(params, EXU_RECORD, &record);
  std::string inctype;
  lccgts(params, EXU_INCTYPE, &inctype);
  const char first = inctype.empty() ? '\0' : static_cast<char>(inctype[0] | 0x20);
  const char second = inctype.size() < 2 ? '\0' : static_cast<char>(inctype[1] | 0x20);
  // The second letter tells the C words apart: "incremental" gives 3, "complete" 1, "cumulative"
  // 2. An empty or unknown word also gives 2.
  const uint8_t incmode = first == 'i' ? 3 : second == 'o' ? 1 : 2;
  exu_inc_start(incmode, record != 0);
}

// Sets how statistics are handled: 2 for a word starting with E, 1 for C, 0 for any other, which
// makes export_table skip exuant. Without the keyword the 2 that run stored beforehand stays.
void exuazi() {
  std::string value;
  if (lccgts(params, EXU_STATISTICS, &value) != 0) return;  // ESTIMATE
  const char c = value.empty() ? '\0' : static_cast<char>(value[0] | 0x20);
  exuenv.analmod = c == 'e' ? 2 : c == 'c' ? 1 : 0;
}

// The dictionary version, on a cursor of its own.
void exuver() {
  int cursor = 0;
  if (upiopn(kSession, &cursor, EXU_CURCSZ) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
  const int code = upiosq(kSession, cursor, "select version from sys.exu7ver", -1);
  int32_t version = 0;
  // A missing version view is treated like an outdated dictionary and not as a database error.
  bool old = code == TVX72_NO_SUCH_TABLE;
  if (code == 0) {
    const uaddef define = exu_int(&version);
    if (upiad1(kSession, cursor, 1, &define) != 0 || upiexe(kSession, cursor) != 0)
      exuerr(EXU_DBERROR, EXU_FATAL);
    const int fetched = upifch(kSession, cursor);
    if (fetched != 0 && fetched != TVX72_NO_MORE_ROWS) exuerr(EXU_DBERROR, EXU_FATAL);
    // Any other fetch error was fatal above, so a nonzero code here means that the view has no
    // row. With kDictVersion at 2, a version of 1 is old and 2 or more is accepted.
    old = fetched != 0 || version < exuenv.expver;
  } else if (!old) {
    exuerr(EXU_DBERROR, EXU_FATAL);
  }
  // Closed before the test below, which may end the program.
  upicls(kSession, cursor);
  errno = 0;
  if (old) {
    exuerr(EXU_OLDVIEWS, EXU_NONFATAL);
    exufin(3);
  }
}

// Sets exuenv.arraysz from the keyword or from an answer; an empty answer gives 4096, and a bad
// one is asked for again.
void ask_buffer() {
  // A keyword command line runs unattended: a buffer it does not give takes the default.
  long value = 4096;
  if (keyword_mode) {
    lccgti(params, EXU_BUFFER, &value);
    exuenv.arraysz = static_cast<uint32_t>(value);
    return;
  }
  for (;;) {
    prompt(kAskBuffer, 4096u);
    char answer[kLineMax + 1];
    if (!exugln(answer, sizeof answer)) exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    if (answer[0] == '\0') {
      exuenv.arraysz = 4096;
      return;
    }
    char* end = nullptr;
    // strtoul reports overflow only through errno, so an older value must not be mistaken for one.
    errno = 0;
    const unsigned long n = std::strtoul(answer, &end, 10);
    // "64k" stops at the "k" and is refused, as is 0. The minus sign needs its own test because
    // strtoul accepts it and wraps the value round. The upper limit keeps the cast to 32 bits
    // exact.
    if (errno == 0 && *end == '\0' && answer[0] != '-' && n > 0 && n <= UINT32_MAX) {
      exuenv.arraysz = static_cast<uint32_t>(n);
      return;
    }
    errno = 0;
    exuerr(EXU_BADBUFFER, EXU_NONFATAL);
  }
}

// Chooses and creates the dump file. The "file" parameter is tried once; if that file cannot be
// created, the name is asked for, even in keyword mode, until one works or "." gives up.
void getfil() {
  char current[256] = "EXPDAT";
  bool first = true;
  for (;;) {
    sldext(current, sizeof current, "DMP");
    char answer[256] = "";
    std::string given;
    // A keyword command line runs unattended: without "file" the dump is EXPDAT.DMP.
    if (first && keyword_mode) {
      if (lccgts(params, EXU_FILE, &given) == 0)
        std::snprintf(answer, sizeof answer, "%s", given.c_str());
    } else {
      prompt(kAskFile, current);
      if (!exugln(answer, sizeof answer)) exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    }
    first = false;
    if (answer[0] == '\0') std::strcpy(answer, "EXPDAT");
    if (std::strcmp(answer, ".") == 0) exufin(3);
    // Tested before sldext, which could add an extension so that the word no longer matched.
    if (std::strcmp(answer, "stdout") == 0) {
      exu_dump_to(STDOUT_FILENO, "stdout");
      return;
    }
    sldext(answer, sizeof answer, "DMP");
    if (exucre(answer) >= 0) return;
    exuerr(EXU_NOCREATE, EXU_NONFATAL, answer);
    std::memcpy(current, answer, sizeof current);
  }
}

// The mode: 'T' tables, 'U' users, 'E' the whole database, 0 none given.
char getmode() {
  long full = 0;
  lccgti(params, EXU_FULL, &full);
  // "full=n" adds nothing, so it may stand beside "tables" or "owner"; "full=y" beside either is a
  // conflict and fatal.
  const int count = params.given[EXU_TABLES] + params.given[EXU_OWNER] + (full != 0);
  if (count > 1) exuerr(EXU_MODECONFLICT, EXU_FATAL);
  if (params.given[EXU_TABLES]) return 'T';
  if (params.given[EXU_OWNER]) return 'U';
  return full != 0 ? 'E' : 0;
}

// The mode: 0 the whole database, 1 users, 2 tables.
void choose_mode() {
  if (keyword_mode) {
    const char mode = getmode();
    if (mode == 'T') {
      exuenv.mode = 2;
      return;
    }
    if (mode == 'U') {
      exuenv.mode = 1;
      return;
    }
    if (mode == 'E' && exuenv.isDBA) {
      exuenv.mode = 0;
      return;
    }
    // A missing mode, or the whole database asked for by a user who is not privileged, is reported
    // and then falls through to the question, in keyword mode too.
    exuerr(mode == 'E' ? EXU_FULLNOTDBA : EXU_BADMODE, EXU_NONFATAL);
  }
  for (;;) {
    prompt(exuenv.isDBA ? kAskModeDba : kAskModeUser);
    char answer[6];
    if (!exugln(answer, sizeof answer)) exuerr(EXU_ENDOFINPUT, EXU_FATAL);
    if (std::strcmp(answer, ".") == 0) exufin(3);
    // Only the first character counts, and an empty answer means users. The menu's digits are one
    // above the stored modes: 1 or E stores 0, 2 or U stores 1, 3 or T stores 2.
    const char c = answer[0] == '\0' ? 'U' : static_cast<char>(std::toupper(answer[0]));
    if (c == '3' || c == 'T') {
      exuenv.mode = 2;
      return;
    }
    if (c == '2' || c == 'U') {
      exuenv.mode = 1;
      return;
    }
    // Without the privilege this choice drops to the message below, and the question is put again.
    if ((c == '1' || c == 'E') && exuenv.isDBA) {
      exuenv.mode = 0;
      return;
    }
    exuerr(EXU_BADMODE, EXU_NONFATAL);
  }
}

// One name of the table list: a name in double quotes as written, any other upper-cased.
std::string table_name_part(const std::string& part) {
  if (!part.empty() && part[0] == '"') {
    const std::size_t end = part.find('"', 1);
    // For "Ab" in quotes the closing quote is at 3, so 3 - 1 = 2 characters are taken. Without a
    // closing quote the rest of the text is the name.
    return part.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  // Upper-cased whole: a name too long for the dictionary must not be cut into another one.
  std::vector<char> upper(part.size() + 1);
  lxncpu(upper.data(), upper.size(), part.c_str(), exu_lxhnd(), exu_lxglo());
  return upper.data();
}

// Splits at the first point outside double quotes; npos when there is none.
std::size_t owner_point(const std::string& name) {
  // A point between quotes belongs to the name: for "a.b".c, with the quotes as shown, the result
  // is 5, not 2.
  bool quoted = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '"') quoted = !quoted;
    if (name[i] == '.' && !quoted) return i;
  }
  return std::string::npos;
}

// Exports one entry of the table list; the id of a table exported goes on `exported`.
void export_table(const std::string& entry, std::vector<uint32_t>& exported) {
  std::string owner = exuenv.ename;
  std::string table;
  const std::size_t point = owner_point(entry);
  if (point == std::string::npos) {
    table = table_name_part(entry);
  } else {
    if (point + 1 == entry.size()) {
      exuerr(EXU_ENDOFINPUT, EXU_NONFATAL);
      return;
    }
    owner = table_name_part(entry.substr(0, point));
    table = table_name_part(entry.substr(point + 1));
  }
  // EXU_NAMESZ includes the terminator. Refusing longer names here also means that the copy into
  // `name` below cuts nothing.
  if (owner.size() >= EXU_NAMESZ || table.size() >= EXU_NAMESZ) {
    exuerr(EXU_NOSUCHTABLE, EXU_NONFATAL, owner.c_str(), table.c_str());
    return;
  }
  if (owner != exuenv.ename) {
    if (!exuenv.isDBA) {
      exuerr(EXU_NOTPRIVILEGED, EXU_NONFATAL, owner.c_str(), table.c_str());
      return;
    }
    char name[EXU_NAMESZ];
    std::snprintf(name, sizeof name, "%s", owner.c_str());
    uint32_t uid = 0;
    char password[EXU_NAMESZ];
    if (exugus(1, name, &uid, password) != 0) {
      exuerr(EXU_NOSUCHUSER, EXU_NONFATAL, owner.c_str());
      return;
    }
    exucgn(name);
    // Stays switched when this entry is done; exuspt puts the user's own id back after the whole
    // list.
    exuenv.curuid = uid;
    exu_summary(kOwnerLine, name);
    owner = name;
  }
  exutbd tabd;
  // The owner is not passed to this call, so the switch of user above has to come before it.
  if (!exugtb(table.c_str(), tabd)) {
    exuerr(EXU_NOSUCHTABLE, EXU_NONFATAL, owner.c_str(), table.c_str());
    return;
  }
  tabd.analcls = 0;
  if (exuenv.analmod != 0) tabd.analtbl = exuant(tabd.tobjid);
  exueot(tabd, owner.c_str());
  // Reached only after the table was exported, so exu_table_tail gets no skipped entries. A table
  // named twice is exported and listed twice.
  exported.push_back(tabd.tobjid);
}

// Table mode.
void exuspt() {
  if (exuenv.incexp) exuerr(EXU_INCNAMES, EXU_FATAL);
  exu_summary(kTablesLine);
  std::vector<uint32_t> exported;
  // Keyword lists are numbered from 1, and the first number without a value ends the loop.
  for (int n = 1;; ++n) {
    std::string name;
    if (keyword_mode) {
      if (lccgtq(params, EXU_TABLES, n, &name) != 0) break;
    } else {
      prompt(kAskTable);
      // Keeps 61 characters: an owner and a table name of 30 each and the point between them.
      char answer[62];
      // End of input closes the list as an empty answer does; tables already exported stay in the
      // dump.
      if (!exugln(answer, sizeof answer)) break;
      name = answer;
    }
    if (name.empty() || name == ".") break;
    export_table(name, exported);
  }
  exu_table_tail(exported);
  if (exuenv.isDBA) exuenv.curuid = exuenv.userid;
}

// The users of the user mode, in the order given. A privileged user names them (keyword
// "owner" or the prompt); any other exports its own objects only.
std::vector<usrlst> exusuo_users() {
  std::vector<usrlst> users;
  if (!exuenv.isDBA) {
    // Naming only oneself asks for nothing beyond one's own objects.
    std::string named;
    for (int n = 1; keyword_mode && lccgtq(params, EXU_OWNER, n, &named) == 0; ++n) {
      std::vector<char> upper(named.size() + 1);
      lxncpu(upper.data(), upper.size(), named.c_str(), exu_lxhnd(), exu_lxglo());
      // One foreign name is fatal for the whole run, where a privileged user's unknown name is
      // only skipped.
      if (std::strcmp(upper.data(), exuenv.uname) != 0) exuerr(EXU_OWNERSNOTDBA, EXU_FATAL);
    }
    users.push_back({exuenv.userid, exuenv.uname});
    return users;
  }
  exu_summary(kUsersLine);
  for (int n = 1;; ++n) {
    std::string given;
    if (keyword_mode) {
      if (lccgtq(params, EXU_OWNER, n, &given) != 0) break;
    } else {
      prompt(kAskOwner);
      char answer[EXU_NAMESZ];
      if (!exugln(answer, sizeof answer)) break;
      given = answer;
    }
    if (given.empty() || given == ".") break;
    char name[EXU_NAMESZ];
    std::snprintf(name, sizeof name, "%s", given.c_str());
    uint32_t uid = 0;
    char password[EXU_NAMESZ];
    // A name longer than the dictionary's is no user, whatever its first 30 characters.
    if (given.size() >= EXU_NAMESZ || exugus(1, name, &uid, password) != 0) {
      exuerr(EXU_NOSUCHUSER, EXU_NONFATAL, given.c_str());
      // The other names still count, so the result may be shorter than the list given, or empty.
      continue;
    }
    users.push_back({uid, name});
  }
  return users;
}

void options() {
  long value = 1;
  exuenv.dogrants = 1;
  // Table mode does not ask about grants: they are exported unless the keyword says otherwise.
  if (exuenv.mode != 2) {
    exuenv.dogrants = yno(EXU_GRANTS, kAskGrants, 'Y');
  } else if (keyword_mode && lccgti(params, EXU_GRANTS, &value) == 0) {
    exuenv.dogrants = value != 0;
  }
  value = 1;
  exuenv.dotblcon = 1;
  // Constraints and indexes are never asked about; only a keyword can turn them off.
  if (keyword_mode && lccgti(params, EXU_CONSTRAINTS, &value) == 0) exuenv.dotblcon = value != 0;
  value = 1;
  exuenv.doindexes = 1;
  if (keyword_mode && lccgti(params, EXU_INDEXES, &value) == 0) exuenv.doindexes = value != 0;
  // The flag is the reverse of the question: "rows=n" sets dodict to 1, and run then reports that
  // no rows are exported.
  exuenv.dodict = !yno(EXU_ROWS, kAskRows, 'Y');
  exuenv.cmptab = yno(EXU_COMPRESS, kAskCompress, 'Y');
}

// Does nothing without the "log" parameter. The dump's likely name is built as getfil does it,
// with EXPDAT as default and the same extension, so that the two paths can be compared.
void open_log() {
  std::string log;
  if (lccgts(params, EXU_LOG, &log) != 0) return;
  char path[256];
  std::snprintf(path, sizeof path, "%s", log.c_str());
  sldext(path, sizeof path, "LOG");
  // The dump is not chosen yet: the log is checked against the name the parameters give.
  char dump[256] = "EXPDAT";
  std::string file;
  if (lccgts(params, EXU_FILE, &file) == 0) std::snprintf(dump, sizeof dump, "%s", file.c_str());
  sldext(dump, sizeof dump, "DMP");
  exu_open_log(path, dump);
}

// Carries out the whole export in a fixed order: parameters, log, log-on, dictionary check, dump
// file, mode and options, then the export itself. Fatal errors leave it for exu_recover in main.
void run(int argc, char** argv) {
  exuenv.clsanal = nullptr;
  exuenv.analmod = 2;
  exuenv.expver = kDictVersion;
  exuenv.exuvolsz = 0;
  exu_open_messages();
  char release[165];
  upicpr(release, sizeof release);
  prompt(kBanner, release);

  exu_set_max_cursors(EXU_MAXCRS);
  exuenv.raw = 1;
  exuenv.li = 0;
  exuenv.error = 0;
  errno = 0;
  exuicm();

  keyword_mode = cptini(argc, argv);
  long help = 0;
  if (lccgti(params, EXU_HELP, &help) == 0 && help != 0) {
    // Help is no export: no final report follows it.
    for (int mno = kHelpFirst; mno <= kHelpLast; ++mno) prompt(mno);
    std::exit(0);
  }
  exuiss();
  exuiss_modes();
  long reclen = EXU_RECLEN;
  if (keyword_mode) lccgti(params, EXU_RECORDLENGTH, &reclen);
  exu_set_record_length(static_cast<uint16_t>(reclen));
  exuazi();

  exu_take_statement_buffer();
  open_log();
  if (!exulon()) exufin(3);
  char version[200] = "";
  upiver(kSession, version, sizeof version);
  exu_summary(kConnected, version);

  exu_set_cursor_area(EXU_CURCSZ);
  exuenv.blksz = exudbz();
  exuenv.procopt = exucpo();
  errno = 0;
  // Needs the session, and comes before getfil so that an outdated dictionary ends the run before
  // a dump is created.
  exuver();

  long feedback = 0;
  lccgti(params, EXU_FEEDBACK, &feedback);
  exuenv.feedback = static_cast<uint32_t>(feedback);
  exuenv.fdbk_st = {0, 0};

  ask_buffer();
  if (upiopn(kSession, &exuenv.dmpcrs, exu_cursor_area()) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
  errno = 0;
  getfil();
  exuenv.exptyp = 0;

  // An incremental export forces the whole-database mode, so no mode is asked for it.
  if (params.given[EXU_INCTYPE]) {
    if (!exuenv.isDBA) exuerr(EXU_INCNOTDBA, EXU_FATAL);
    if (params.given[EXU_TABLES] || params.given[EXU_OWNER]) exuerr(EXU_INCNAMES, EXU_FATAL);
    exuini();
    exuenv.mode = 0;
  } else {
    choose_mode();
  }
  options();
  long consistent = 0;
  if (keyword_mode && lccgti(params, EXU_CONSISTENT, &consistent) == 0 && consistent != 0) {
    if (exuenv.incexp) exuerr(EXU_INCCONSISTENT, EXU_FATAL);
    // The queries so far may have opened a transaction, and a read-only one can only be set as the
    // first statement of a new transaction.
    if (upicom(kSession) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
    int cursor = exufcp(EXU_S_READ_ONLY);
    if (upiexe(kSession, cursor) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
    exumcf(EXU_S_READ_ONLY);
    exuenv.consistent = 1;
  }

  // Mode and options are settled by now; the only questions left are the names of tables or users.
  exu_take_record_buffer();
  exuwrh();
  if (exuenv.dodict) exu_summary(kNoRows);
  if (!exuenv.dogrants) exu_summary(kNoGrants);
  if (!exuenv.doindexes) exu_summary(kNoIndexes);
  if (!exuenv.dotblcon) exu_summary(kNoConstraints);

  if (exuenv.mode == 0) {
    exueed();
  } else if (exuenv.mode == 1) {
    // All user names are collected before the first user is exported, whereas exuspt exports each
    // table as soon as it is named.
    exuspu(exusuo_users());
  } else {
    exuspt();
  }

  exuput("\nEXIT\n");
  exufls();
  // Left until the dump is flushed, so an export broken off by a fatal error is not recorded.
  if (exuenv.incexp && exuenv.increc) exuinf();
}

}  // namespace

int main(int argc, char** argv) {
  // Questions end without a newline, so a buffered stream could hold them back while the program
  // waits for the answer.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  if (!exu_language_blocks()) return 3;
  exu_start_env();
  exu_enable_console();
  // Nonzero means that a fatal error broke the export off; the status is then 3, whatever
  // exuenv.error holds.
  const int failed = exu_recover([&] { run(argc, argv); });
  if (failed != 0) {
    // A missing table as the last database status, once logged on, suggests that the export views
    // are not installed, so that hint is added.
    if (exuenv.li && upi_last_status.code == TVX72_NO_SUCH_TABLE) exuerr(EXU_NOVIEWS, EXU_NONFATAL);
    exufin(3);
  }
  // The export reached its end: 1 if errors were noted on the way, 0 if none were.
  exufin(exuenv.error != 0 ? 1 : 0);
}
