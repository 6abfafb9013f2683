// Parser of the sequence, profile, stored-code and trigger statements (see object_ast.h). It
// reads the text with its own scanner rather than the SQL lexer, because a procedural body
// holds characters SQL has no token for: only the heads are read, the bodies kept as sent.
#include <array>

#include "errors.h"
#include "object_ast.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Recognises a statement by its first few words and builds its tree, or gives null when the words
// fit none of its families. Scan cuts one Word at a time from the text, Peek and Next hold the
// words in a queue, and one method per kind of statement consumes them. The offsets in each Word
// let those methods slice the original text for the parts kept as sent. A parser serves one
// statement, since reading it uses up the words. The limit below counts the bytes of a name
// without its quotes.
constexpr size_t kMaxNameLength = 30;

struct Word {
  enum class Kind { kWord, kQuoted, kString, kNumber, kSymbol, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;  // words upper-cased, quotes undone
  int pos = 0;
  int end = 0;
};

// These tests cover ASCII only and do not depend on the locale, so a byte above 127 is neither a
// letter nor a blank.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The token at `at` (after blanks and comments); `at` moves past it.
Word Scan(std::string_view sql, size_t& at) {
  // Blanks and comments can alternate, so the loop runs until neither is found. At the end of the
  // text the comparisons see an empty piece and do not match.
  for (;;) {
    while (at < sql.size() && IsSpace(sql[at])) ++at;
    if (sql.compare(at, 2, "--") == 0) {
      while (at < sql.size() && sql[at] != '\n') ++at;
    } else if (sql.compare(at, 2, "/*") == 0) {
      const size_t close = sql.find("*/", at + 2);
      // An unclosed comment swallows the rest of the text, and the next word is then kEnd.
      at = close == std::string_view::npos ? sql.size() : close + 2;
    } else {
      break;
    }
  }
  Word w;
  w.pos = static_cast<int>(at);
  // Scanning again at the end gives kEnd again with the same offset, so looking ahead past the end
  // does no harm.
  if (at >= sql.size()) {
    w.end = w.pos;
    return w;
  }
  const char c = sql[at];
  if (IsLetter(c)) {
    w.kind = Word::Kind::kWord;
    while (at < sql.size() && (IsLetter(sql[at]) || IsDigit(sql[at]) || sql[at] == '_' ||
                               sql[at] == '$' || sql[at] == '#')) {
      const char ch = sql[at++];
      w.text += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
  } else if (c == '"') {
    const size_t close = sql.find('"', at + 1);
    if (close == std::string_view::npos) Fail(kInvalidCharacter, {}, w.pos);
    if (close == at + 1) Fail(kZeroLengthIdentifier, {}, w.pos);
    w.kind = Word::Kind::kQuoted;
    w.text = std::string(sql.substr(at + 1, close - at - 1));
    at = close + 1;
  } else if (c == '\'') {
    w.kind = Word::Kind::kString;
    // On a doubled quote the body steps over the first and the loop over the second. On the
    // closing quote the body steps past it itself, because break skips the loop's own step.
    for (++at;; ++at) {
      if (at >= sql.size()) Fail(kUnterminatedString, {}, w.pos);
      if (sql[at] != '\'') {
        w.text += sql[at];
      } else if (at + 1 < sql.size() && sql[at + 1] == '\'') {
        w.text += '\'';
        ++at;
      } else {
        ++at;
        break;
      }
    }
  } else if (IsDigit(c)) {
    // Takes digits and points in any mix, so 1.5 is one word; Integer later refuses a word with a
    // point.
    w.kind = Word::Kind::kNumber;
    while (at < sql.size() && (IsDigit(sql[at]) || sql[at] == '.')) w.text += sql[at++];
  } else {
    // Any other byte becomes a symbol of its own instead of an error, so || gives two symbols and
    // characters unknown to SQL pass through.
    w.kind = Word::Kind::kSymbol;
    w.text = std::string(1, c);
    ++at;
  }
  w.end = static_cast<int>(at);
  return w;
}

}  // namespace

// The order matters outside the parser too: EnsureObjectTables writes the limits of profile 0 by
// walking this array. It stands outside the unnamed namespace because the header declares it for
// other files.
const std::array<const char*, 9> kProfileResources = {
    "COMPOSITE_LIMIT",          "SESSIONS_PER_USER",      "CPU_PER_SESSION",
    "CPU_PER_CALL",             "LOGICAL_READS_PER_SESSION", "LOGICAL_READS_PER_CALL",
    "IDLE_TIME",                "CONNECT_TIME",           "PRIVATE_SGA"};

namespace {

// The current word is the front of ahead_, and the methods that take words leave the first word
// they did not use at the front.
class ObjectParser {
 public:
  // Reads the first word at once. The text is viewed, not copied, so it must outlive the parser.
  explicit ObjectParser(std::string_view sql) : sql_(sql) { Next(); }

  // Decides by looking ahead without consuming, so a statement of another kind returns null before
  // its later words are scanned. Once a method is chosen, a mistake throws instead of returning
  // null.
  StmtPtr Statement() {
    if (IsWord("CREATE")) {
      const bool or_replace = IsWord("OR", 1) && IsWord("REPLACE", 2);
      // The word that names the kind is at index 3 in CREATE OR REPLACE TRIGGER and at index 1 in
      // CREATE TRIGGER. Sequences and profiles take no OR REPLACE, so with it they give null.
      const size_t kind_at = or_replace ? 3 : 1;
      if (!or_replace && IsWord("SEQUENCE", kind_at)) return Sequence(StmtKind::kCreateSequence);
      if (!or_replace && IsWord("PROFILE", kind_at)) return Profile(StmtKind::kCreateProfile);
      if (IsCodeType(kind_at)) return CreateStoredCode(or_replace);
      if (IsWord("TRIGGER", kind_at)) return CreateTrigger(or_replace);
      return nullptr;
    }
    if (IsWord("ALTER")) {
      if (IsWord("SEQUENCE", 1)) return Sequence(StmtKind::kAlterSequence);
      if (IsWord("PROFILE", 1)) return Profile(StmtKind::kAlterProfile);
      if (IsCodeType(1)) return AlterStoredCode();
      return nullptr;
    }
    if (IsWord("DROP")) {
      if (IsWord("SEQUENCE", 1)) {
        Next();
        Next();
        auto s = std::make_unique<SequenceStmt>(StmtKind::kDropSequence);
        s->name = ObjectNameHere();
        EndOfStatement();
        return s;
      }
      if (IsWord("PROFILE", 1)) {
        Next();
        Next();
        auto s = std::make_unique<ProfileStmt>(StmtKind::kDropProfile);
        s->name = TakeName(kInvalidStatement);
        s->cascade = AcceptWord("CASCADE");
        EndOfStatement();
        return s;
      }
      if (IsCodeType(1)) {
        // Skips DROP only, because CodeType takes the type word itself; the other branches skip
        // both words.
        Next();
        auto s = std::make_unique<StoredCodeStmt>(StmtKind::kDropStoredCode);
        s->type = CodeType();
        s->name = ObjectNameHere();
        EndOfStatement();
        return s;
      }
      if (IsWord("TRIGGER", 1)) {
        Next();
        Next();
        auto s = std::make_unique<TriggerStmt>(StmtKind::kDropTrigger);
        s->name = ObjectNameHere();
        EndOfStatement();
        return s;
      }
    }
    return nullptr;
  }

 private:
  // --- tokens
  const Word& Peek(size_t ahead = 0) {
    while (ahead_.size() <= ahead) ahead_.push_back(Scan(sql_, at_));
    // The reference is good only until the next call that scans or drops a word, since the vector
    // may move its elements.
    return ahead_[ahead];
  }
  // Moves past the current token, remembering where it ended.
  void Next() {
    if (!ahead_.empty()) {
      // The end is saved before the word is erased. It excludes blanks and comments after the
      // word, so slices cut with LastEnd stop right at the word.
      last_end_ = ahead_.front().end;
      ahead_.erase(ahead_.begin());
    }
    Peek();
  }
  bool IsWord(const char* w, size_t ahead = 0) {
    const Word& t = Peek(ahead);
    // Quoted names have another kind, so "CREATE" in quotes does not match the keyword.
    return t.kind == Word::Kind::kWord && t.text == w;
  }
  bool IsSym(const char* s) {
    const Word& t = Peek();
    return t.kind == Word::Kind::kSymbol && t.text == s;
  }
  bool AcceptWord(const char* w) {
    if (!IsWord(w)) return false;
    Next();
    return true;
  }
  bool AcceptSym(const char* s) {
    if (!IsSym(s)) return false;
    Next();
    return true;
  }
  [[noreturn]] void ErrorHere(int code) {
    const Word& t = Peek();
    // When the text has run out, the error is kUnexpectedEnd whatever code the caller asked for.
    Fail(t.kind == Word::Kind::kEnd ? static_cast<int>(kUnexpectedEnd) : code, {}, t.pos);
  }
  void ExpectWord(const char* w) {
    if (!AcceptWord(w)) ErrorHere(kMissingKeyword);
  }
  void EndOfStatement() {
    // One semicolon is optional, and a second one is an error at its own offset.
    AcceptSym(";");
    if (Peek().kind != Word::Kind::kEnd) Fail(kNotProperlyEnded, {}, Peek().pos);
  }
  int LastEnd() const { return last_end_; }
  Word Take() {
    // Copies the word, because Next erases the one Peek refers to.
    Word t = Peek();
    Next();
    return t;
  }

  // --- names and numbers
  Name TakeName(int code) {
    const Word& t = Peek();
    if (t.kind != Word::Kind::kWord && t.kind != Word::Kind::kQuoted) ErrorHere(code);
    // A name of 30 bytes passes and one of 31 fails. The check comes before Take, while t still
    // refers to the word.
    if (t.text.size() > kMaxNameLength) Fail(kIdentifierTooLong, {}, t.pos);
    const Word w = Take();
    return Name{w.text, w.kind == Word::Kind::kQuoted, w.pos};
  }
  ObjectName ObjectNameHere() {
    ObjectName o;
    o.pos = Peek().pos;
    o.parts.push_back(TakeName(kInvalidStatement));
    // At most two parts are read, as in owner.name.
    if (AcceptSym(".")) o.parts.push_back(TakeName(kInvalidStatement));
    // A name followed by @ is refused here, with the offset of the @.
    if (IsSym("@")) ErrorHere(kInvalidStatement);
    return o;
  }
  // An integer with an optional sign, as text.
  std::string Integer() {
    std::string sign;
    // The sign is a word of its own, so "- 5" gives -5 as well; a plus is dropped and +5 gives 5.
    if (IsSym("-") || IsSym("+")) sign = Take().text == "-" ? "-" : "";
    const Word& t = Peek();
    if (t.kind != Word::Kind::kNumber || t.text.find('.') != std::string::npos)
      ErrorHere(kInvalidNumber);
    // The digits stay text and their size is not checked, so numbers too long for an integer type
    // survive.
    return sign + Take().text;
  }

  // --- sequences
  StmtPtr Sequence(StmtKind kind) {
    Next();
    Next();
    auto s = std::make_unique<SequenceStmt>(kind);
    s->name = ObjectNameHere();
    bool any = false;
    // Options may come in any order, and a repeated one overwrites its earlier value. The loop's
    // step sets any only after an option was read, because break skips it.
    for (;; any = true) {
      if (AcceptWord("INCREMENT")) {
        ExpectWord("BY");
        s->increment = Integer();
      } else if (kind == StmtKind::kAlterSequence && IsWord("START")) {
        // Tested before the START of CREATE so that ALTER reports this code, and not a general
        // one, at the word START.
        ErrorHere(kCannotAlterStart);
      } else if (kind == StmtKind::kCreateSequence && AcceptWord("START")) {
        ExpectWord("WITH");
        s->start = Integer();
      } else if (AcceptWord("MAXVALUE")) {
        s->maxvalue = Integer();
      } else if (AcceptWord("NOMAXVALUE")) {
        s->nomaxvalue = true;
      } else if (AcceptWord("MINVALUE")) {
        s->minvalue = Integer();
      } else if (AcceptWord("NOMINVALUE")) {
        s->nominvalue = true;
      } else if (IsWord("CYCLE") || IsWord("NOCYCLE")) {
        s->cycle = Take().text == "CYCLE";
      } else if (AcceptWord("CACHE")) {
        s->cache = Integer();
      } else if (AcceptWord("NOCACHE")) {
        s->nocache = true;
      } else if (IsWord("ORDER") || IsWord("NOORDER")) {
        s->order = Take().text == "ORDER";
      } else {
        break;
      }
    }
    // CREATE SEQUENCE may stand without options, but ALTER needs at least one.
    if (kind == StmtKind::kAlterSequence && !any) ErrorHere(kMissingOption);
    EndOfStatement();
    return s;
  }
  // --- profiles
  StmtPtr Profile(StmtKind kind) {
    Next();
    Next();
    auto s = std::make_unique<ProfileStmt>(kind);
    s->name = TakeName(kInvalidStatement);
    ExpectWord("LIMIT");
    // At least one limit is required, and the list goes on while the next item is an unquoted
    // word. Anything else is left to EndOfStatement.
    do {
      const Word& r = Peek();
      bool known = false;
      for (const char* name : kProfileResources) known = known || (r.kind == Word::Kind::kWord && r.text == name);
      if (!known) ErrorHere(kInvalidResource);
      // Copies the text and offset before Next, after which r no longer refers to this word.
      Name resource{r.text, false, r.pos};
      Next();
      std::string limit;
      if (AcceptWord("UNLIMITED")) {
        limit = "UNLIMITED";
      } else if (AcceptWord("DEFAULT")) {
        limit = "DEFAULT";
      } else {
        // Kept before Integer consumes the number, so a negative limit is reported at its sign.
        const int pos = Peek().pos;
        limit = Integer();
        // Only the private memory is counted in K or M.
        if (resource.text == "PRIVATE_SGA" && (IsWord("K") || IsWord("M"))) {
          limit += Take().text;
        }
        if (limit[0] == '-') Fail(kInvalidResourceLimit, {}, pos);
      }
      s->limits.emplace_back(std::move(resource), std::move(limit));
    } while (Peek().kind == Word::Kind::kWord);
    EndOfStatement();
    return s;
  }

  // --- stored code
  bool IsCodeType(size_t ahead) {
    return IsWord("PROCEDURE", ahead) || IsWord("FUNCTION", ahead) || IsWord("PACKAGE", ahead);
  }
  std::string CodeType() {
    std::string type = Take().text;
    // BODY joins the type only right after PACKAGE, giving the text PACKAGE BODY that the catalog
    // compares with.
    if (type == "PACKAGE" && AcceptWord("BODY")) type += " BODY";
    return type;
  }
  // The text from `from` to the end, without trailing blanks.
  std::string Rest(int from) const {
    // Trims blanks only, so a final semicolon or comment stays in the text.
    size_t end = sql_.size();
    while (end > static_cast<size_t>(from) && IsSpace(sql_[end - 1])) --end;
    return std::string(sql_.substr(static_cast<size_t>(from), end - static_cast<size_t>(from)));
  }

  StmtPtr CreateStoredCode(bool or_replace) {
    Next();
    if (or_replace) {
      Next();
      Next();
    }
    auto s = std::make_unique<StoredCodeStmt>(StmtKind::kCreateStoredCode);
    s->or_replace = or_replace;
    // Taken after CREATE and OR REPLACE are skipped, so CREATE OR REPLACE PROCEDURE p AS ... is
    // kept from PROCEDURE on.
    const int from = Peek().pos;
    s->type = CodeType();
    s->name = ObjectNameHere();
    // Something must follow the name, but it is not parsed. EndOfStatement is not called, since a
    // body holds semicolons of its own.
    if (Peek().kind == Word::Kind::kEnd) ErrorHere(kMissingKeyword);
    s->source = Rest(from);
    return s;
  }

  StmtPtr AlterStoredCode() {
    Next();
    auto s = std::make_unique<StoredCodeStmt>(StmtKind::kAlterStoredCode);
    s->type = CodeType();
    s->name = ObjectNameHere();
    ExpectWord("COMPILE");
    if (AcceptWord("TIMESTAMP")) {
      if (Peek().kind != Word::Kind::kString) ErrorHere(kMissingExpression);
      s->timestamp = Take().text;
    }
    EndOfStatement();
    return s;
  }

  // --- triggers
  StmtPtr CreateTrigger(bool or_replace) {
    Next();
    if (or_replace) {
      Next();
      Next();
    }
    Next();  // TRIGGER
    auto s = std::make_unique<TriggerStmt>(StmtKind::kCreateTrigger);
    s->or_replace = or_replace;
    // The definition starts at the name, so CREATE and TRIGGER are not part of it.
    const int from = Peek().pos;
    s->name = ObjectNameHere();
    if (AcceptWord("BEFORE")) {
      s->timing = "BEFORE";
    } else if (AcceptWord("AFTER")) {
      s->timing = "AFTER";
    } else {
      ErrorHere(kMissingKeyword);
    }
    do {
      // Joins events in the order given, so INSERT OR UPDATE is stored with one blank around OR
      // however it was spaced.
      if (!s->events.empty()) s->events += " OR ";
      if (AcceptWord("INSERT")) {
        s->events += "INSERT";
      } else if (AcceptWord("DELETE")) {
        s->events += "DELETE";
      } else if (AcceptWord("UPDATE")) {
        s->events += "UPDATE";
        if (AcceptWord("OF")) {
          // The columns are checked as names and then dropped from events. They survive only in
          // the definition text.
          do TakeName(kInvalidColumn);
          while (AcceptSym(","));
        }
      } else {
        ErrorHere(kMissingKeyword);
      }
    } while (AcceptWord("OR"));
    ExpectWord("ON");
    s->table = ObjectNameHere();
    if (IsWord("REFERENCING")) {
      const int at = Take().pos;
      bool any = false;
      // OLD and NEW may come in either order, with or without AS, and at least one is required.
      while (IsWord("OLD") || IsWord("NEW")) {
        Next();
        AcceptWord("AS");
        TakeName(kInvalidStatement);
        any = true;
      }
      if (!any) ErrorHere(kMissingKeyword);
      s->referencing = std::string(sql_.substr(static_cast<size_t>(at), static_cast<size_t>(LastEnd() - at)));
    }
    if (AcceptWord("FOR")) {
      ExpectWord("EACH");
      ExpectWord("ROW");
      s->each_row = true;
    }
    // Cut before WHEN is looked at, so the condition is not part of it. For tr BEFORE INSERT ON
    // emp FOR EACH ROW it is exactly that text and a line end.
    s->definition =
        std::string(sql_.substr(static_cast<size_t>(from), static_cast<size_t>(LastEnd() - from))) +
        "\n";
    if (IsWord("WHEN")) {
      const int at = Peek().pos;
      Next();
      // Checked before the condition is read, so a trigger without FOR EACH ROW fails at the word
      // WHEN.
      if (!s->each_row) Fail(kWhenNeedsRows, {}, at);
      if (!IsSym("(")) ErrorHere(kMissingLeftParen);
      const int open = Take().end;
      int depth = 1;
      // Counts brackets to find the one that closes the condition: in (f(a) = ')') the depth goes
      // 1, 2, 1, 0, and the bracket in quotes is a string that does not count. Without the test
      // for the end the loop would not stop, as Take keeps giving kEnd.
      while (depth > 0) {
        if (Peek().kind == Word::Kind::kEnd) ErrorHere(kMissingRightParen);
        const Word w = Take();
        if (w.kind == Word::Kind::kSymbol && w.text == "(") ++depth;
        if (w.kind == Word::Kind::kSymbol && w.text == ")") --depth;
      }
      // The last word taken is the closing bracket, one byte long, so its end minus one is where
      // the condition stops.
      s->when = std::string(sql_.substr(static_cast<size_t>(open),
                                        static_cast<size_t>(LastEnd() - 1 - open)));
    }
    // The block must open with one of these words. It is only peeked at, so that action begins
    // with it.
    if (!IsWord("BEGIN") && !IsWord("DECLARE")) ErrorHere(kMissingKeyword);
    s->action = Rest(Peek().pos);
    return s;
  }

  std::string_view sql_;
  // Where the next scan starts. It lies past the words waiting in ahead_, so it is not the
  // position of the current word.
  size_t at_ = 0;
  std::vector<Word> ahead_;
  int last_end_ = 0;
};

}  // namespace

// Throws even for a statement of no family here when its first word cannot be scanned, such as an
// unclosed quote. The tree holds copies of the text, so sql need not outlive it.
StmtPtr ParseObjectStatement(std::string_view sql) {
  ObjectParser p(sql);
  return p.Statement();
}

}  // namespace tvx::engine
