// Recursive-descent parser of Tarvex7 SQL (see parser.h). Each Parse* function consumes
// one construct and leaves the cursor on the token after it.
#include "parser.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "errors.h"
#include "lexer.h"
#include "object_ast.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Words that end an expression, a select item or a table reference; unquoted they are never
// names.
const std::set<std::string>& Reserved() {
  // Membership decides where optional names stop: in `FROM t WHERE ...` the word after `t` is
  // tested as an alias, and only its presence here keeps WHERE from being taken as one. Adding a
  // word makes it unusable as an unquoted name in each place that goes through IsNameToken;
  // removing one can let an alias swallow a clause. Words such as TABLE, KEY, CLUSTER or SYSDATE
  // are absent and so remain legal names.
  static const std::set<std::string> words = {
      "ALL",        "ALTER",    "AND",        "ANY",        "AS",         "ASC",       "BETWEEN",
      "BY",         "CHECK",    "CONNECT",    "CREATE",     "DEFAULT",    "DELETE",    "DESC",
      "DISTINCT",   "DROP",     "ELSE",       "END",        "EXISTS",     "FOR",       "FROM",
      "GRANT",      "GROUP",    "HAVING",     "IN",         "INSERT",     "INTERSECT", "INTO",
      "IS",         "LIKE",     "MINUS",      "NOT",        "NULL",       "OF",        "ON",
      "OR",         "ORDER",    "PRIOR",      "REVOKE",     "SELECT",     "SET",       "START",
      "THEN",       "TO",       "UNION",      "UNIQUE",     "UPDATE",     "VALUES",    "WHEN",
      "WHERE",      "WITH",     "CONSTRAINT", "PRIMARY",    "REFERENCES", "FOREIGN",   "USING",
      "IDENTIFIED", "CASE",     "ESCAPE",     "TABLESPACE", "STORAGE",    "PCTFREE",   "PCTUSED",
      "INITRANS",   "MAXTRANS",
  };
  return words;
}

// Longest accepted name, counted in bytes of the token text: 30 passes and 31 fails with
// kIdentifierTooLong.
constexpr size_t kMaxNameLength = 30;

// Holds one statement's tokens and a single cursor, at_. The Is* helpers look without moving, the
// Accept* helpers move only on a match, and the Expect* helpers fail when there is none. The
// parser rarely steps back; a choice between two constructs is made by peeking one or two tokens
// ahead. The text passed in must outlive the parser, because Slice cuts from it.
class Parser {
 public:
  explicit Parser(std::string_view sql) : sql_(sql), toks_(Lex(sql)) {}

  StmtPtr Statement();
  // Parses text that must be a query and nothing else. The end check matters here: Query stops
  // quietly at the first token it can't use, so trailing text would otherwise go unnoticed.
  std::unique_ptr<Select> QueryOnly() {
    auto q = Query();
    EndOfStatement();
    return q;
  }

 private:
  // --- token helpers
  const Token& Peek(size_t ahead = 0) const {
    // Clamping to the last token lets callers peek past the end without a bounds check; they see
    // the final token again. A loop that waits for some symbol must therefore test for kEnd
    // itself, since moving the cursor further never changes what it sees.
    size_t i = std::min(at_ + ahead, toks_.size() - 1);
    return toks_[i];
  }
  // The comparison is exact and callers pass upper-case words, so a word in another case matches
  // only if the lexer has folded it. A quoted token never matches, which is what lets a quoted
  // name be spelled like a keyword.
  bool IsWord(const char* w, size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.kind == Tok::kIdent && t.text == w;
  }
  bool IsSym(const char* s, size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.kind == Tok::kSymbol && t.text == s;
  }
  bool AcceptWord(const char* w) {
    if (!IsWord(w)) return false;
    ++at_;
    return true;
  }
  bool AcceptSym(const char* s) {
    if (!IsSym(s)) return false;
    ++at_;
    return true;
  }
  // Reports at the current token, so it must be called before the cursor moves past the offending
  // one. A missing expression at the end of the text becomes kUnexpectedEnd; other codes are kept
  // even there. Being noreturn, it can close a function that returns a value.
  [[noreturn]] void ErrorHere(int code) {
    const Token& t = Peek();
    Fail(
        t.kind == Tok::kEnd && code == kMissingExpression ? static_cast<int>(kUnexpectedEnd) : code,
        {}, t.pos);
  }
  void ExpectWord(const char* w, int code = kMissingKeyword) {
    if (!AcceptWord(w)) ErrorHere(code);
  }
  // The error code follows from the symbol that was expected; symbols other than parentheses and
  // the comma, such as "=" or ";", give kInvalidStatement.
  void ExpectSym(const char* s) {
    if (AcceptSym(s)) return;
    std::string_view sv(s);
    ErrorHere(sv == "("   ? kMissingLeftParen
              : sv == ")" ? kMissingRightParen
              : sv == "," ? kMissingComma
                          : kInvalidStatement);
  }
  // A quoted token counts as a name even if its text is a reserved word; an unquoted one only if
  // Reserved lacks it.
  bool IsNameToken(size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    if (t.kind == Tok::kQuoted) return true;
    return t.kind == Tok::kIdent && !Reserved().count(t.text);
  }
  // The caller's code describes what kind of name was wanted and is used when the token is no name
  // at all; the length limit has its own code. The quoted flag is kept because the text alone no
  // longer shows how the name was written.
  Name TakeName(int code) {
    const Token& t = Peek();
    if (!IsNameToken()) ErrorHere(code);
    if (t.text.size() > kMaxNameLength) Fail(kIdentifierTooLong, {}, t.pos);
    Name n{t.text, t.kind == Tok::kQuoted, t.pos};
    ++at_;
    return n;
  }
  // End offset of the token consumed last. Together with a start position saved before parsing, it
  // delimits the source of a construct, so it has to be read before any further token is accepted.
  int LastEnd() const { return at_ == 0 ? 0 : toks_[at_ - 1].end; }
  // Copies the half-open range from..to of the original text, with its spacing and letter case
  // intact. In `SELECT a + b total` the item starts at 7 and `b` ends at 12, so Slice(7, 12) gives
  // "a + b" without the alias.
  std::string Slice(int from, int to) const {
    return std::string(sql_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  }
  // One semicolon is optional; a second one, or any other token, is an error. Statement calls this
  // for every kind except blocks, which demand their own final semicolon.
  void EndOfStatement() {
    AcceptSym(";");
    if (Peek().kind != Tok::kEnd) Fail(kNotProperlyEnded, {}, Peek().pos);
  }

  // --- names
  std::string LinkName() {
    std::string link;
    Name first = TakeName(kInvalidStatement);
    link = first.text;
    // A dot is consumed only when a name follows it, so a trailing dot is left for the caller to
    // reject. The parts are joined into one string, dots included.
    while (IsSym(".") && IsNameToken(1)) {
      ++at_;
      link += "." + TakeName(kInvalidStatement).text;
    }
    return link;
  }
  // Reads one or two name parts and an optional link after "@". Many callers then reject a
  // non-empty link, because their statement must name a local object; a new caller has to decide
  // this for itself.
  ObjectName TableName(int code = kInvalidTableName) {
    ObjectName o;
    o.pos = Peek().pos;
    o.parts.push_back(TakeName(code));
    if (IsSym(".")) {
      ++at_;
      o.parts.push_back(TakeName(code));
    }
    if (AcceptSym("@")) o.link = LinkName();
    return o;
  }
  // The list has at least one name: `()` fails with the caller's code, since a name is required
  // right after the parenthesis.
  std::vector<Name> NameList(int code) {
    std::vector<Name> names;
    ExpectSym("(");
    do {
      names.push_back(TakeName(code));
    } while (AcceptSym(","));
    ExpectSym(")");
    return names;
  }

  // --- expressions
  ExprPtr Make(Expr::Kind k, int pos) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->pos = pos;
    return e;
  }
  // A chain of operators nests without parentheses; its height is bounded like nesting.
  ExprPtr Binary(std::string op, ExprPtr l, ExprPtr r) {
    // Operator loops build to the left without recursing: `a AND b AND c` becomes ((a AND b) AND
    // c), one level higher for each operator while depth_ stays the same. Nest can't see such
    // growth, so it is measured here. Parentheses add no node of their own, so a bracketed operand
    // brings its height along.
    int height = 1 + std::max(l->height, r->height);
    if (height > kMaxHeight) Fail(kTooComplex, {}, r->pos);
    auto e = Make(Expr::Kind::kBinary, l->pos);
    e->height = height;
    e->text = std::move(op);
    e->args.push_back(std::move(l));
    e->args.push_back(std::move(r));
    return e;
  }
  // Nesting (parentheses, sub-queries, NOT chains) is bounded so that no statement can
  // exhaust the stack.
  struct Nest {
    // The destructor lowers the count on every return path, so depth_ reflects the calls currently
    // open and not the total number of expressions in the statement.
    explicit Nest(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxDepth) Fail(kTooComplex, {}, p_.Peek().pos);
    }
    ~Nest() { --p_.depth_; }
    Parser& p_;
  };
  // One pair of parentheses costs three levels, as Expression, NotExpr and Unary each open a Nest.
  // With one more level for the enclosing query, 65 nested pairs in a select item reach 1 + 3 * 66
  // = 199 and pass; the 66th would reach 202 and fail.
  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxHeight = 400;

  // Entry point for a full condition or value. Precedence comes from the call chain, loosest
  // first: OR, AND, NOT, comparison, additive, multiplicative, sign. Callers that must stop before
  // a comparison or a logical word call Additive instead.
  ExprPtr Expression() {
    Nest nest(*this);
    return OrExpr();
  }
  ExprPtr OrExpr() {
    auto l = AndExpr();
    while (AcceptWord("OR")) l = Binary("OR", std::move(l), AndExpr());
    return l;
  }
  ExprPtr AndExpr() {
    auto l = NotExpr();
    while (AcceptWord("AND")) l = Binary("AND", std::move(l), NotExpr());
    return l;
  }
  // NOT binds looser than a comparison, so `NOT a = b` negates the whole comparison. Each further
  // NOT recurses and uses one Nest level.
  ExprPtr NotExpr() {
    Nest nest(*this);
    if (IsWord("NOT")) {
      int pos = Peek().pos;
      ++at_;
      auto e = Make(Expr::Kind::kUnary, pos);
      e->text = "NOT";
      e->args.push_back(NotExpr());
      return e;
    }
    return Condition();
  }
  // Parses at most one comparison or predicate; without one, the plain additive value is returned
  // as it is. Since it does not loop, in `a = b = c` the second "=" is left over for the caller.
  ExprPtr Condition() {
    if (IsWord("EXISTS")) {
      int pos = Peek().pos;
      ++at_;
      auto e = Make(Expr::Kind::kExists, pos);
      ExpectSym("(");
      e->sub = Query();
      ExpectSym(")");
      return e;
    }
    auto l = Additive();
    static const char* const kCompare[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    // IsSym compares the whole token text, so "<" can't match a "<=" token and the order of this
    // list has no effect.
    for (const char* op : kCompare) {
      if (IsSym(op)) {
        ++at_;
        std::string o = op;
        // All spellings of inequality are folded into "<>", so users of the tree need to know only
        // one.
        if (o == "!=" || o == "^=") o = "<>";
        // Quantified comparisons are refused here because Primary would misread them: ANY and ALL
        // would be reported as a missing expression, and SOME, which is not reserved, would be
        // taken for a column or function name.
        if (IsWord("ANY") || IsWord("ALL") || IsWord("SOME")) ErrorHere(kInvalidStatement);
        return Binary(o, std::move(l), Additive());
      }
    }
    bool negated = false;
    // NOT is consumed only when the next word proves that it belongs to this predicate; any other
    // NOT stays for the caller.
    if (IsWord("NOT") && (IsWord("IN", 1) || IsWord("LIKE", 1) || IsWord("BETWEEN", 1))) {
      ++at_;
      negated = true;
    }
    if (AcceptWord("IN")) {
      auto e = Make(Expr::Kind::kIn, l->pos);
      e->negated = negated;
      // The tested value is args[0]. List members follow from args[1], while a sub-query goes into
      // sub and leaves args with one entry. `x IN (1, 2)` thus has three arguments.
      e->args.push_back(std::move(l));
      ExpectSym("(");
      if (IsWord("SELECT")) {
        e->sub = Query();
      } else {
        do {
          e->args.push_back(Expression());
        } while (AcceptSym(","));
      }
      ExpectSym(")");
      return e;
    }
    if (AcceptWord("LIKE")) {
      auto e = Make(Expr::Kind::kLike, l->pos);
      e->negated = negated;
      e->args.push_back(std::move(l));
      e->args.push_back(Additive());
      // A third argument exists only when ESCAPE was given.
      if (AcceptWord("ESCAPE")) e->args.push_back(Additive());
      return e;
    }
    if (AcceptWord("BETWEEN")) {
      auto e = Make(Expr::Kind::kBetween, l->pos);
      e->negated = negated;
      e->args.push_back(std::move(l));
      // Both bounds are additive so that the AND between them is not taken as a logical operator.
      // In `a BETWEEN 1 AND 5 AND b = 2` the bounds are 1 and 5, and the second AND goes back to
      // AndExpr.
      e->args.push_back(Additive());
      ExpectWord("AND");
      e->args.push_back(Additive());
      return e;
    }
    if (negated) ErrorHere(kMissingKeyword);
    if (AcceptWord("IS")) {
      auto e = Make(Expr::Kind::kIsNull, l->pos);
      e->negated = AcceptWord("NOT");
      ExpectWord("NULL");
      e->args.push_back(std::move(l));
      return e;
    }
    return l;
  }
  // "||" shares its precedence with "+" and "-" and groups to the left: `a || b + c` is (a || b) +
  // c.
  ExprPtr Additive() {
    auto l = Multiplicative();
    while (IsSym("+") || IsSym("-") || IsSym("||")) {
      std::string op = Peek().text;
      ++at_;
      l = Binary(op, std::move(l), Multiplicative());
    }
    return l;
  }
  ExprPtr Multiplicative() {
    auto l = Unary();
    while (IsSym("*") || IsSym("/")) {
      std::string op = Peek().text;
      ++at_;
      l = Binary(op, std::move(l), Unary());
    }
    return l;
  }
  // A sign binds tighter than "*" and "/", so `-2 * 3` is (-2) * 3. The sign stays a separate
  // unary node, also for "+"; a number node itself never carries one.
  ExprPtr Unary() {
    Nest nest(*this);
    if (IsSym("-") || IsSym("+")) {
      int pos = Peek().pos;
      std::string op = Peek().text;
      ++at_;
      auto e = Make(Expr::Kind::kUnary, pos);
      e->text = op;
      e->args.push_back(Unary());
      return e;
    }
    return Primary();
  }
  // Parses a single operand. The order of the tests matters: literals, NULL, parentheses, CASE and
  // the special words come first, and what is left has to be a name that starts a column or a
  // function call. The reference t stays valid while the cursor moves because the token vector is
  // never changed.
  ExprPtr Primary() {
    const Token& t = Peek();
    int pos = t.pos;
    if (t.kind == Tok::kNumber) {
      auto e = Make(Expr::Kind::kNumber, pos);
      e->text = t.text;
      ++at_;
      return e;
    }
    if (t.kind == Tok::kString) {
      auto e = Make(Expr::Kind::kString, pos);
      e->text = t.text;
      ++at_;
      return e;
    }
    if (IsWord("NULL")) {
      ++at_;
      return Make(Expr::Kind::kNull, pos);
    }
    if (IsSym("(")) {
      ++at_;
      // Only SELECT right after the parenthesis makes a sub-query. Otherwise the inner expression
      // is returned without a wrapper node, so the tree shows grouping by its shape alone.
      if (IsWord("SELECT")) {
        auto e = Make(Expr::Kind::kSubquery, pos);
        e->sub = Query();
        ExpectSym(")");
        return e;
      }
      auto e = Expression();
      ExpectSym(")");
      return e;
    }
    if (IsWord("CASE")) return CaseExpr();
    if (IsSym("*")) {
      ++at_;
      return Make(Expr::Kind::kStar, pos);
    }
    // A following "(" or "." rules the special meaning out, so `USER.x` is read as a qualified
    // column. A quoted "USER" is not kIdent and becomes an ordinary column as well.
    if (t.kind == Tok::kIdent && !IsSym("(", 1) && !IsSym(".", 1)) {
      static const std::set<std::string> pseudo = {"SYSDATE", "USER", "UID", "ROWNUM"};
      if (pseudo.count(t.text)) {
        auto e = Make(Expr::Kind::kPseudo, pos);
        e->text = t.text;
        ++at_;
        return e;
      }
    }
    // The storage words end a column definition in DDL; at the start of an expression they
    // can only name a column (the export views have columns of these names).
    static const std::set<std::string> storage_words = {"TABLESPACE", "STORAGE",  "PCTFREE",
                                                        "PCTUSED",    "INITRANS", "MAXTRANS"};
    // This has to come before the IsNameToken test, which refuses these words because they are
    // reserved.
    if (t.kind == Tok::kIdent && storage_words.count(t.text) && !IsSym(".", 1) &&
        !IsSym("(", 1)) {
      auto e = Make(Expr::Kind::kColumn, pos);
      e->names.push_back(Name{t.text, false, t.pos});
      ++at_;
      return e;
    }
    if (!IsNameToken()) ErrorHere(kMissingExpression);
    std::vector<Name> names;
    names.push_back(TakeName(kMissingExpression));
    while (IsSym(".")) {
      ++at_;
      if (IsSym("*")) {
        ++at_;
        auto e = Make(Expr::Kind::kStar, pos);
        e->names = std::move(names);
        return e;
      }
      names.push_back(TakeName(kInvalidColumn));
    }
    // `(+)` after a name is the outer-join mark and not an argument list. Three tokens are checked
    // because `f(+1)` also starts with "(" and "+", yet is a call.
    bool outer_mark = IsSym("(") && IsSym("+", 1) && IsSym(")", 2);
    if (names.size() == 1 && !names[0].quoted && IsSym("(") && !outer_mark)
      return FunctionCall(names[0]);
    // The loop above takes any number of dotted parts; a column keeps at most three, so `a.b.c.d`
    // fails at its first part.
    if (names.size() > 3) Fail(kInvalidColumn, {}, pos);
    auto e = Make(Expr::Kind::kColumn, pos);
    e->names = std::move(names);
    // For a column node, text holds the link name and the column's own parts are in names.
    if (AcceptSym("@")) e->text = LinkName();
    // The mark is tested again instead of reusing outer_mark, because a link may have been
    // consumed in between and the mark comes after it.
    if (IsSym("(") && IsSym("+", 1) && IsSym(")", 2)) {
      at_ += 3;
      e->outer_join = true;
    }
    return e;
  }
  // Called with the cursor on "(". The result can have no arguments, the star_arg flag or a list;
  // `f()` and `f(*)` both leave args empty and differ only in that flag.
  ExprPtr FunctionCall(const Name& name) {
    auto e = Make(Expr::Kind::kFunction, name.pos);
    e->text = name.text;
    ExpectSym("(");
    if (IsSym(")")) {
      ++at_;
      return e;
    }
    if (IsSym("*")) {
      ++at_;
      e->star_arg = true;
      ExpectSym(")");
      return e;
    }
    if (AcceptWord("DISTINCT")) {
      e->distinct = true;
    } else {
      // ALL is the default and leaves no trace in the tree.
      AcceptWord("ALL");
    }
    do {
      e->args.push_back(Expression());
    } while (AcceptSym(","));
    ExpectSym(")");
    return e;
  }
  // Everything goes into one flat args list: the operand if any, then WHEN and THEN pairs, then
  // the ELSE value if any. `CASE x WHEN 1 THEN 'a' ELSE 'b' END` gives x, 1, 'a', 'b'. Two plain
  // WHEN branches also make four arguments, so a reader needs has_operand and has_else to tell
  // them apart.
  ExprPtr CaseExpr() {
    auto e = Make(Expr::Kind::kCase, Peek().pos);
    ExpectWord("CASE");
    if (!IsWord("WHEN")) {
      e->has_operand = true;
      e->args.push_back(Expression());
    }
    // At least one branch is required; without this test, `CASE x END` would pass.
    if (!IsWord("WHEN")) ErrorHere(kMissingKeyword);
    while (AcceptWord("WHEN")) {
      e->args.push_back(Expression());
      ExpectWord("THEN");
      e->args.push_back(Expression());
    }
    if (AcceptWord("ELSE")) {
      e->has_else = true;
      e->args.push_back(Expression());
    }
    ExpectWord("END");
    return e;
  }

  // --- queries
  std::unique_ptr<Select> Query() {
    Nest nest(*this);
    auto first = SimpleSelect();
    Select* tail = first.get();
    while (IsWord("UNION") || IsWord("INTERSECT") || IsWord("MINUS")) {
      std::string op = Peek().text;
      ++at_;
      if (op == "UNION" && AcceptWord("ALL")) op = "UNION ALL";
      // The operator is stored on the select to its left, which also owns the next one: for `A
      // UNION B`, A has set_op "UNION" and next points to B. All set operators are read in the
      // order written, with no precedence among them.
      tail->set_op = op;
      if (AcceptSym("(")) {
        tail->next = Query();
        ExpectSym(")");
      } else {
        tail->next = SimpleSelect();
      }
      tail = tail->next.get();
    }
    // ORDER BY is read after the last select of the chain but stored on the first, because it
    // sorts the whole result. SimpleSelect never reads it, so the last select can't claim it. FOR
    // UPDATE below is handled the same way.
    if (AcceptWord("ORDER")) {
      ExpectWord("BY");
      do {
        OrderItem item;
        item.expr = Expression();
        if (AcceptWord("DESC")) {
          item.desc = true;
        } else {
          AcceptWord("ASC");
        }
        first->order_by.push_back(std::move(item));
      } while (AcceptSym(","));
    }
    if (AcceptWord("FOR")) {
      ExpectWord("UPDATE");
      first->for_update = true;
      if (AcceptWord("OF")) {
        do {
          // The columns after OF are checked for syntax and dropped; only the for_update flag is
          // kept.
          TakeName(kInvalidColumn);
          if (AcceptSym(".")) TakeName(kInvalidColumn);
        } while (AcceptSym(","));
      }
    }
    return first;
  }
  std::unique_ptr<Select> SimpleSelect() {
    auto s = std::make_unique<Select>();
    s->pos = Peek().pos;
    ExpectWord("SELECT", kInvalidStatement);
    if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE")) {
      s->distinct = true;
    } else {
      AcceptWord("ALL");
    }
    do {
      SelectItem item;
      int from = Peek().pos;
      item.expr = Expression();
      // Must run before the alias is read, so that the text covers the expression alone.
      item.source_text = Slice(from, LastEnd());
      if (AcceptWord("AS")) {
        item.alias = TakeName(kFromNotFound);
      } else if (IsNameToken()) {
        item.alias = TakeName(kFromNotFound);
      }
      s->items.push_back(std::move(item));
    } while (AcceptSym(","));
    if (!AcceptWord("FROM")) ErrorHere(kFromNotFound);
    do {
      FromItem f;
      f.pos = Peek().pos;
      if (AcceptSym("(")) {
        f.sub = Query();
        ExpectSym(")");
      } else {
        f.table = TableName();
      }
      // The alias is optional for tables and sub-queries alike.
      if (IsNameToken()) f.alias = TakeName(kInvalidStatement);
      s->from.push_back(std::move(f));
    } while (AcceptSym(","));
    if (AcceptWord("WHERE")) s->where = Expression();
    // Hierarchical queries are refused explicitly with kInvalidStatement. At the end of a
    // statement the words would otherwise surface as kNotProperlyEnded.
    if (IsWord("CONNECT") || IsWord("START")) ErrorHere(kInvalidStatement);
    if (AcceptWord("GROUP")) {
      ExpectWord("BY");
      do {
        s->group_by.push_back(Expression());
      } while (AcceptSym(","));
      // HAVING is accepted with or without GROUP BY, but not in front of it.
      if (AcceptWord("HAVING")) s->having = Expression();
    } else if (AcceptWord("HAVING")) {
      s->having = Expression();
    }
    return s;
  }

  // --- data types, columns and constraints
  bool IsTypeName() const {
    static const std::set<std::string> types = {
        "CHAR",  "VARCHAR2", "VARCHAR", "NUMBER",   "DATE",  "LONG",    "RAW",
        "ROWID", "INTEGER",  "INT",     "SMALLINT", "FLOAT", "DECIMAL", "CHARACTER"};
    const Token& t = Peek();
    return t.kind == Tok::kIdent && types.count(t.text);
  }
  // Accepts an unsigned whole number only; a fraction or an exponent contains a character that is
  // no digit. At most nine digits are allowed, so the largest value is 999999999 and std::stoi
  // can't overflow a 32-bit int. A sign is up to the caller.
  int Integer() {
    const Token& t = Peek();
    if (t.kind != Tok::kNumber || t.text.find_first_not_of("0123456789") != std::string::npos ||
        t.text.size() > 9)
      ErrorHere(kMissingExpression);
    int v = std::stoi(t.text);
    ++at_;
    return v;
  }
  // Reduces the accepted type names to a smaller set, so later code sees VARCHAR2 for VARCHAR,
  // CHAR for CHARACTER and NUMBER for the numeric names.
  DataType Type() {
    DataType d;
    d.pos = Peek().pos;
    if (!IsTypeName()) ErrorHere(kInvalidDatatype);
    std::string w = Peek().text;
    ++at_;
    if (w == "VARCHAR" || w == "CHARACTER") w = w == "VARCHAR" ? "VARCHAR2" : "CHAR";
    if (w == "LONG" && AcceptWord("RAW")) w = "LONG RAW";
    if (w == "INTEGER" || w == "INT" || w == "SMALLINT") {
      d.name = "NUMBER";
      // The integer types become NUMBER(38,0) and return at once, without looking for a precision.
      d.precision = 38;
      d.scale = 0;
      return d;
    }
    if (w == "DECIMAL" || w == "FLOAT") w = "NUMBER";
    d.name = w;
    if ((w == "CHAR" || w == "VARCHAR2" || w == "RAW") && AcceptSym("(")) {
      d.length = Integer();
      ExpectSym(")");
    } else if (w == "NUMBER" && AcceptSym("(")) {
      d.precision = Integer();
      if (AcceptSym(",")) {
        bool neg = AcceptSym("-");
        // The lexer's number has no sign, so the minus is taken separately: NUMBER(5,-2) gives
        // precision 5 and scale -2.
        d.scale = Integer() * (neg ? -1 : 1);
      }
      ExpectSym(")");
    } else if (w == "VARCHAR2" || w == "RAW") {
      // VARCHAR2 and RAW have no default length, so a missing one is an error. CHAR falls through
      // and gets length 1 below.
      ErrorHere(kMissingLeftParen);
    }
    if (w == "CHAR" && d.length < 0) d.length = 1;
    return d;
  }
  // Tells Column whether another inline constraint follows. FOREIGN is listed although only a
  // table constraint can start with it; ConstraintClause then rejects it with kMissingKeyword.
  bool AtConstraintStart() const {
    return IsWord("CONSTRAINT") || IsWord("NOT") || IsWord("NULL") || IsWord("UNIQUE") ||
           IsWord("PRIMARY") || IsWord("CHECK") || IsWord("REFERENCES") || IsWord("FOREIGN");
  }
  // Inline constraint of a column (`out_of_line` false) or a table constraint.
  Constraint ConstraintClause(bool out_of_line) {
    Constraint c;
    c.pos = Peek().pos;
    if (AcceptWord("CONSTRAINT")) c.name = TakeName(kInvalidStatement);
    // NOT NULL, NULL and a bare REFERENCES exist only inline, FOREIGN KEY only as a table
    // constraint. UNIQUE and PRIMARY KEY are shared, but only the table form has a column list.
    if (!out_of_line && AcceptWord("NOT")) {
      ExpectWord("NULL");
      c.kind = Constraint::Kind::kNotNull;
    } else if (!out_of_line && AcceptWord("NULL")) {
      c.kind = Constraint::Kind::kNull;
    } else if (AcceptWord("UNIQUE")) {
      c.kind = Constraint::Kind::kUnique;
      if (out_of_line) c.columns = NameList(kInvalidColumn);
    } else if (AcceptWord("PRIMARY")) {
      ExpectWord("KEY");
      c.kind = Constraint::Kind::kPrimaryKey;
      if (out_of_line) c.columns = NameList(kInvalidColumn);
    } else if (AcceptWord("CHECK")) {
      c.kind = Constraint::Kind::kCheck;
      ExpectSym("(");
      int from = Peek().pos;
      c.check = Expression();
      // Taken before the closing parenthesis is consumed: `CHECK (a > 0)` stores "a > 0".
      c.check_text = Slice(from, LastEnd());
      ExpectSym(")");
    } else if (out_of_line && AcceptWord("FOREIGN")) {
      ExpectWord("KEY");
      c.kind = Constraint::Kind::kForeignKey;
      c.columns = NameList(kInvalidColumn);
      References(c);
    } else if (!out_of_line && IsWord("REFERENCES")) {
      c.kind = Constraint::Kind::kForeignKey;
      References(c);
    } else {
      ErrorHere(kMissingKeyword);
    }
    // A constraint is enabled unless DISABLE is written; ENABLE merely confirms the default.
    c.disabled = AcceptWord("DISABLE");
    if (!c.disabled) AcceptWord("ENABLE");
    return c;
  }
  void References(Constraint& c) {
    ExpectWord("REFERENCES");
    c.ref_table = TableName();
    if (!c.ref_table.link.empty()) Fail(kInvalidStatement, {}, c.ref_table.pos);
    // ref_columns stays empty when no list is given, so whoever uses the constraint has to work
    // out which columns are meant.
    if (IsSym("(")) c.ref_columns = NameList(kInvalidColumn);
    if (AcceptWord("ON")) {
      ExpectWord("DELETE");
      ExpectWord("CASCADE");
      c.on_delete_cascade = true;
    }
  }
  // CREATE TABLE, CREATE CLUSTER and ADD require a type. MODIFY passes false, since `MODIFY a NOT
  // NULL` changes a column without repeating its type; has_type records which case applied.
  ColumnDef Column(bool type_required) {
    ColumnDef col;
    col.name = TakeName(kInvalidColumn);
    if (IsTypeName()) {
      col.has_type = true;
      col.type = Type();
    } else if (type_required) {
      ErrorHere(kInvalidDatatype);
    }
    if (AcceptWord("DEFAULT")) {
      int from = Peek().pos;
      // Additive stops before comparisons and logical words, so in `DEFAULT 0 NOT NULL` the value
      // is 0 and NOT NULL is left for the constraint loop.
      col.default_expr = Additive();
      col.default_text = Slice(from, LastEnd());
    }
    while (AtConstraintStart()) {
      Constraint c = ConstraintClause(false);
      // An inline constraint has no column list of its own. Adding the column's name gives it the
      // same form as a table constraint on one column.
      c.columns.push_back(col.name);
      col.constraints.push_back(std::move(c));
    }
    return col;
  }
  // Column definitions and table constraints, as in CREATE TABLE and ALTER TABLE ADD.
  void RelationalElements(std::vector<ColumnDef>& cols, std::vector<Constraint>& cons) {
    do {
      // These five words are reserved, so an unquoted column can't begin with one, and a quoted
      // column of the same spelling doesn't match IsWord. One token is therefore enough to choose.
      if (IsWord("CONSTRAINT") || IsWord("PRIMARY") || IsWord("UNIQUE") || IsWord("CHECK") ||
          IsWord("FOREIGN")) {
        cons.push_back(ConstraintClause(true));
      } else {
        cols.push_back(Column(true));
      }
    } while (AcceptSym(","));
  }
  // Physical attributes that the engine accepts and ignores.
  void SkipStorage() {
    // Attributes may come in any order, repeat or be absent; the loop ends at the first word that
    // is not one of them.
    while (true) {
      if (AcceptWord("TABLESPACE")) {
        TakeName(kInvalidStatement);
      } else if (AcceptWord("PCTFREE") || AcceptWord("PCTUSED") || AcceptWord("INITRANS") ||
                 AcceptWord("MAXTRANS")) {
        Integer();
      } else if (AcceptWord("STORAGE")) {
        ExpectSym("(");
        int depth = 1;
        while (depth > 0) {
          // The contents of STORAGE are skipped by counting parentheses. The end test is
          // essential: Peek repeats the last token forever, so an unclosed list would never
          // finish. For `(a (b))` the depth goes 1, 2, 1, 0, and the last step also consumes the
          // closing parenthesis.
          if (Peek().kind == Tok::kEnd) ErrorHere(kMissingRightParen);
          if (IsSym("(")) ++depth;
          if (IsSym(")")) --depth;
          ++at_;
        }
      } else {
        return;
      }
    }
  }

  // --- statements
  StmtPtr Create();
  StmtPtr CreateTable();
  StmtPtr CreateCluster();
  StmtPtr CreateView(bool or_replace);
  StmtPtr CreateSnapshot();
  StmtPtr CreateLink(bool is_public);
  StmtPtr UserOrRole(StmtKind kind);
  StmtPtr Alter();
  StmtPtr Drop();
  StmtPtr GrantOrRevoke(bool grant);
  StmtPtr Block();
  StmtPtr Insert();
  StmtPtr Update();
  StmtPtr Delete();
  StmtPtr Comment();

  std::string_view sql_;
  std::vector<Token> toks_;
  // Index of the next unread token.
  size_t at_ = 0;
  // Number of Nest objects alive at the moment.
  int depth_ = 0;
};

// Chooses by the first word and leaves the cursor on it; the function called consumes that word
// itself. Text that starts with anything but an unquoted word, an opening parenthesis included, is
// refused.
StmtPtr Parser::Statement() {
  StmtPtr s;
  const Token& t = Peek();
  if (t.kind != Tok::kIdent) ErrorHere(kInvalidStatement);
  if (t.text == "SELECT") {
    auto q = std::make_unique<SelectStmt>();
    q->query = Query();
    s = std::move(q);
  } else if (t.text == "CREATE") {
    s = Create();
  } else if (t.text == "ALTER") {
    s = Alter();
  } else if (t.text == "DROP") {
    s = Drop();
  } else if (t.text == "GRANT") {
    s = GrantOrRevoke(true);
  } else if (t.text == "REVOKE") {
    s = GrantOrRevoke(false);
  } else if (t.text == "BEGIN") {
    // Returns directly because Block has already required the final semicolon and checked that
    // nothing follows.
    return Block();
  } else if (t.text == "INSERT") {
    s = Insert();
  } else if (t.text == "UPDATE") {
    s = Update();
  } else if (t.text == "DELETE") {
    s = Delete();
  } else if (t.text == "COMMENT") {
    s = Comment();
  } else if (t.text == "COMMIT" || t.text == "ROLLBACK") {
    s = std::make_unique<Stmt>(t.text == "COMMIT" ? StmtKind::kCommit : StmtKind::kRollback);
    ++at_;
    AcceptWord("WORK");
  } else if (t.text == "SET") {
    ++at_;
    ExpectWord("TRANSACTION");
    ExpectWord("READ");
    ExpectWord("ONLY");
    s = std::make_unique<Stmt>(StmtKind::kSetTransactionReadOnly);
  } else {
    ErrorHere(kInvalidStatement);
  }
  EndOfStatement();
  return s;
}

// Prefix words are read before the object type is known, so each is checked against the types it
// may go with: OR REPLACE and FORCE or NOFORCE only with VIEW, UNIQUE only with INDEX, PUBLIC only
// with SYNONYM and DATABASE LINK. Each check has to stand after its permitted types and before the
// others, or the prefix would be silently ignored.
StmtPtr Parser::Create() {
  ExpectWord("CREATE");
  bool or_replace = false;
  if (AcceptWord("OR")) {
    ExpectWord("REPLACE");
    or_replace = true;
  }
  if (AcceptWord("FORCE") || AcceptWord("NOFORCE")) {
    if (!IsWord("VIEW")) ErrorHere(kMissingKeyword);
  }
  if (IsWord("VIEW")) return CreateView(or_replace);
  if (or_replace) ErrorHere(kMissingKeyword);
  if (IsWord("TABLE")) return CreateTable();
  if (IsWord("CLUSTER")) return CreateCluster();
  bool unique = AcceptWord("UNIQUE");
  if (AcceptWord("INDEX")) {
    auto s = std::make_unique<CreateIndexStmt>();
    s->unique = unique;
    s->name = TableName(kInvalidStatement);
    if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
    ExpectWord("ON");
    // An index on a cluster has no column list, so that form returns early. With UNIQUE the word
    // CLUSTER is not treated as a keyword and is read as a table name.
    s->on_cluster = !unique && AcceptWord("CLUSTER");
    s->table = TableName();
    if (!s->table.link.empty()) Fail(kInvalidStatement, {}, s->table.pos);
    if (s->on_cluster) {
      SkipStorage();
      return s;
    }
    ExpectSym("(");
    do {
      s->columns.push_back(TakeName(kInvalidColumn));
      // The direction is accepted but not recorded.
      if (!AcceptWord("ASC")) AcceptWord("DESC");
    } while (AcceptSym(","));
    ExpectSym(")");
    SkipStorage();
    return s;
  }
  if (unique) ErrorHere(kMissingKeyword);
  bool is_public = AcceptWord("PUBLIC");
  if (AcceptWord("SYNONYM")) {
    auto s = std::make_unique<CreateSynonymStmt>();
    s->is_public = is_public;
    s->name = TableName(kInvalidStatement);
    // A synonym's own name must be local, and a public one can't have an owner. Its target may
    // carry a link.
    if (!s->name.link.empty() || (is_public && s->name.has_owner()))
      Fail(kInvalidStatement, {}, s->name.pos);
    ExpectWord("FOR");
    s->target = TableName();
    return s;
  }
  if (AcceptWord("DATABASE")) {
    ExpectWord("LINK");
    return CreateLink(is_public);
  }
  if (is_public) ErrorHere(kMissingKeyword);
  if (IsWord("SNAPSHOT")) return CreateSnapshot();
  if (IsWord("USER")) return UserOrRole(StmtKind::kCreateUser);
  if (IsWord("ROLE")) return UserOrRole(StmtKind::kCreateRole);
  ErrorHere(kInvalidCreate);
}

StmtPtr Parser::CreateTable() {
  ExpectWord("TABLE");
  auto s = std::make_unique<CreateTableStmt>();
  s->name = TableName();
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  if (IsSym("(")) {
    ++at_;
    // CREATE TABLE t (a, b) AS SELECT names the columns only.
    if (IsNameToken() && (IsSym(",", 1) || IsSym(")", 1))) {
      do {
        ColumnDef c;
        c.name = TakeName(kInvalidColumn);
        s->columns.push_back(std::move(c));
      } while (AcceptSym(","));
    } else {
      RelationalElements(s->columns, s->constraints);
    }
    ExpectSym(")");
  }
  if (AcceptWord("CLUSTER")) {
    s->cluster = TableName();
    if (!s->cluster.link.empty()) Fail(kInvalidStatement, {}, s->cluster.pos);
    s->cluster_columns = NameList(kInvalidColumn);
  }
  SkipStorage();
  // Bare names are valid only if a query supplies the types, so this decides below whether AS may
  // be missing. A list with constraints but no columns is refused there too.
  bool names_only =
      !s->columns.empty() && std::all_of(s->columns.begin(), s->columns.end(),
                                         [](const ColumnDef& c) { return !c.has_type; });
  if (AcceptWord("AS")) {
    int from = Peek().pos;
    s->as_query = Query();
    // The text begins after AS and ends with the query's last token; a closing semicolon is not
    // part of it, since EndOfStatement runs later.
    s->as_query_text = Slice(from, LastEnd());
  } else if (s->columns.empty() || names_only) {
    ErrorHere(kMissingLeftParen);
  }
  return s;
}

StmtPtr Parser::CreateCluster() {
  ExpectWord("CLUSTER");
  auto s = std::make_unique<CreateClusterStmt>();
  s->name = TableName(kInvalidStatement);
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  ExpectSym("(");
  do s->columns.push_back(Column(true));
  while (AcceptSym(","));
  ExpectSym(")");
  // SIZE, HASHKEYS, HASH IS and the storage attributes may be mixed in any order, so storage is
  // skipped again on each round. A repeated option overwrites the earlier value.
  while (true) {
    SkipStorage();
    if (AcceptWord("SIZE")) {
      s->size = Integer();
    } else if (AcceptWord("HASHKEYS")) {
      s->hashkeys = Integer();
    } else if (AcceptWord("HASH")) {
      ExpectWord("IS");
      int from = Peek().pos;
      // Parsed only to check the syntax and find where it ends; the tree is discarded and the text
      // kept.
      Expression();
      s->hash_text = Slice(from, LastEnd());
    } else {
      break;
    }
  }
  // Tested after the loop because HASHKEYS may come after HASH IS. A hash expression without a
  // non-zero key count is an error.
  if (!s->hash_text.empty() && s->hashkeys == 0) ErrorHere(kMissingKeyword);
  return s;
}

StmtPtr Parser::CreateView(bool or_replace) {
  ExpectWord("VIEW");
  auto s = std::make_unique<CreateViewStmt>();
  s->or_replace = or_replace;
  s->name = TableName();
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  if (IsSym("(")) s->columns = NameList(kInvalidColumn);
  ExpectWord("AS");
  int from = Peek().pos;
  s->query = Query();
  // Taken before WITH CHECK OPTION is read, so the stored text is the query alone.
  s->query_text = Slice(from, LastEnd());
  if (AcceptWord("WITH")) {
    ExpectWord("CHECK");
    ExpectWord("OPTION");
  }
  return s;
}

StmtPtr Parser::CreateSnapshot() {
  ExpectWord("SNAPSHOT");
  auto s = std::make_unique<CreateSnapshotStmt>();
  s->name = TableName();
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  SkipStorage();
  // The parts of REFRESH are each optional but have a fixed order: method, START WITH, NEXT. Both
  // times are additive expressions, and the next one is also kept as text: `NEXT SYSDATE + 7`
  // stores "SYSDATE + 7".
  if (AcceptWord("REFRESH")) {
    if (IsWord("FAST") || IsWord("COMPLETE") || IsWord("FORCE")) {
      s->refresh_method = Peek().text;
      ++at_;
    }
    if (AcceptWord("START")) {
      ExpectWord("WITH");
      s->start_with = Additive();
    }
    if (AcceptWord("NEXT")) {
      int from = Peek().pos;
      s->next = Additive();
      s->next_text = Slice(from, LastEnd());
    }
  }
  if (AcceptWord("FOR")) {
    ExpectWord("UPDATE");
    s->for_update = true;
  }
  ExpectWord("AS");
  int from = Peek().pos;
  s->query = Query();
  s->query_text = Slice(from, LastEnd());
  return s;
}

StmtPtr Parser::CreateLink(bool is_public) {
  auto s = std::make_unique<CreateLinkStmt>();
  s->is_public = is_public;
  s->link = LinkName();
  if (AcceptWord("CONNECT")) {
    ExpectWord("TO");
    s->has_user = true;
    // The dialog may send CONNECT TO and IDENTIFIED BY with nothing after them: no account.
    if (!IsWord("IDENTIFIED")) s->user = TakeName(kInvalidStatement);
    ExpectWord("IDENTIFIED");
    ExpectWord("BY");
    // USING, the end of the text and a semicolon all mean that no password was written; TakeName
    // would fail on each of them.
    if (!IsWord("USING") && Peek().kind != Tok::kEnd && !IsSym(";"))
      s->password = TakeName(kMissingPassword);
    // User and password have to be both present or both absent. has_user is then set again from
    // the name, so the form with neither counts as having no account.
    if (s->user.text.empty() != s->password.text.empty()) Fail(kMissingPassword, {}, Peek().pos);
    s->has_user = !s->user.text.empty();
  }
  if (AcceptWord("USING")) {
    if (Peek().kind != Tok::kString) ErrorHere(kMissingExpression);
    s->has_using = true;
    s->using_text = Peek().text;
    ++at_;
  }
  return s;
}

// Serves CREATE and ALTER for users and roles. Options are read in any order, and a repeated one
// overwrites the earlier value; the checks after the loop decide which options the kind of
// statement needs.
StmtPtr Parser::UserOrRole(StmtKind kind) {
  bool user = kind == StmtKind::kCreateUser || kind == StmtKind::kAlterUser;
  ++at_;  // USER or ROLE
  auto s = std::make_unique<UserRoleStmt>(kind);
  s->name = TakeName(kMissingUserName);
  bool any = false;
  while (true) {
    if (AcceptWord("IDENTIFIED")) {
      if (AcceptWord("EXTERNALLY")) {
        s->auth = UserRoleStmt::Auth::kExternally;
      } else {
        ExpectWord("BY");
        const Token& t = Peek();
        // TakeName is not used here because it refuses reserved words, which are allowed as a
        // password. The length limit is therefore applied again by hand.
        if (t.kind != Tok::kIdent && t.kind != Tok::kQuoted) ErrorHere(kMissingPassword);
        if (t.text.size() > kMaxNameLength) Fail(kIdentifierTooLong, {}, t.pos);
        s->password = Name{t.text, t.kind == Tok::kQuoted, t.pos};
        ++at_;
        s->auth = UserRoleStmt::Auth::kPassword;
      }
    } else if (!user && AcceptWord("NOT")) {
      ExpectWord("IDENTIFIED");
      s->auth = UserRoleStmt::Auth::kNotIdentified;
    } else if (user && AcceptWord("DEFAULT")) {
      ExpectWord("TABLESPACE");
      s->default_tablespace = TakeName(kInvalidStatement);
    } else if (user && AcceptWord("TEMPORARY")) {
      ExpectWord("TABLESPACE");
      s->temporary_tablespace = TakeName(kInvalidStatement);
    } else if (user && AcceptWord("QUOTA")) {
      if (!AcceptWord("UNLIMITED")) {
        // The quota is checked for syntax only; neither the amount nor the tablespace is stored.
        Integer();
        if (!AcceptWord("K")) AcceptWord("M");
      }
      ExpectWord("ON");
      TakeName(kInvalidStatement);
    } else if (user && AcceptWord("PROFILE")) {
      s->profile = TakeName(kInvalidStatement);
    } else {
      break;
    }
    any = true;
  }
  // CREATE USER needs an IDENTIFIED clause, ALTER USER at least one option, and ALTER ROLE a
  // change of identification. CREATE ROLE may stand without any.
  if (kind == StmtKind::kCreateUser && s->auth == UserRoleStmt::Auth::kUnchanged)
    ErrorHere(kMissingKeyword);
  if (kind == StmtKind::kAlterUser && !any) ErrorHere(kMissingOption);
  if (kind == StmtKind::kAlterRole && s->auth == UserRoleStmt::Auth::kUnchanged)
    ErrorHere(kMissingOption);
  return s;
}

StmtPtr Parser::Alter() {
  ExpectWord("ALTER");
  if (IsWord("USER")) return UserOrRole(StmtKind::kAlterUser);
  if (IsWord("ROLE")) return UserOrRole(StmtKind::kAlterRole);
  if (!AcceptWord("TABLE")) ErrorHere(kInvalidAlter);
  auto s = std::make_unique<AlterTableStmt>();
  s->name = TableName();
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  // The export's mark that the table was saved: the only action of its statement.
  if (AcceptWord("BACKUP")) {
    AlterAction a;
    a.kind = AlterAction::Kind::kBackup;
    s->actions.push_back(std::move(a));
    // Returning here keeps the statement to this one action; a further ADD or DROP then fails in
    // EndOfStatement.
    return s;
  }
  // Actions follow one another without commas, as in `ADD (a NUMBER) MODIFY (b NOT NULL)`, and are
  // kept in the order written. A comma can only continue the list inside one action.
  do {
    AlterAction a;
    if (AcceptWord("ADD")) {
      a.kind = AlterAction::Kind::kAdd;
      if (AcceptSym("(")) {
        RelationalElements(a.columns, a.constraints);
        ExpectSym(")");
      } else {
        RelationalElements(a.columns, a.constraints);
      }
    } else if (AcceptWord("MODIFY")) {
      a.kind = AlterAction::Kind::kModify;
      if (AcceptSym("(")) {
        do {
          a.columns.push_back(Column(false));
        } while (AcceptSym(","));
        ExpectSym(")");
      } else {
        // Without parentheses MODIFY takes exactly one column, whereas ADD accepts a
        // comma-separated list either way.
        a.columns.push_back(Column(false));
      }
    } else if (AcceptWord("DROP")) {
      if (AcceptWord("CONSTRAINT")) {
        a.kind = AlterAction::Kind::kDropConstraint;
        a.constraint = TakeName(kInvalidStatement);
      } else if (AcceptWord("PRIMARY")) {
        ExpectWord("KEY");
        a.kind = AlterAction::Kind::kDropPrimaryKey;
      } else if (AcceptWord("UNIQUE")) {
        a.kind = AlterAction::Kind::kDropUnique;
        a.unique_columns = NameList(kInvalidColumn);
      } else {
        ErrorHere(kMissingKeyword);
      }
      a.cascade = AcceptWord("CASCADE");
    } else {
      ErrorHere(kInvalidAlterOption);
    }
    s->actions.push_back(std::move(a));
  } while (IsWord("ADD") || IsWord("MODIFY") || IsWord("DROP"));
  return s;
}

// Synonyms, links, users and roles are handled first because they have their own options or
// statement types. The remaining kinds share DropStmt and differ in the error code and the
// trailing options.
StmtPtr Parser::Drop() {
  ExpectWord("DROP");
  bool is_public = AcceptWord("PUBLIC");
  if (AcceptWord("SYNONYM")) {
    auto s = std::make_unique<DropStmt>(StmtKind::kDropSynonym);
    s->is_public = is_public;
    s->name = TableName(kInvalidStatement);
    if (!s->name.link.empty() || (is_public && s->name.has_owner()))
      Fail(kInvalidStatement, {}, s->name.pos);
    return s;
  }
  if (AcceptWord("DATABASE")) {
    ExpectWord("LINK");
    auto s = std::make_unique<DropLinkStmt>();
    s->is_public = is_public;
    s->link = LinkName();
    return s;
  }
  if (is_public) ErrorHere(kMissingKeyword);
  if (AcceptWord("USER")) {
    auto s = std::make_unique<UserRoleStmt>(StmtKind::kDropUser);
    s->name = TakeName(kInvalidStatement);
    s->cascade = AcceptWord("CASCADE");
    return s;
  }
  if (AcceptWord("ROLE")) {
    auto s = std::make_unique<UserRoleStmt>(StmtKind::kDropRole);
    s->name = TakeName(kInvalidStatement);
    return s;
  }
  StmtKind kind;
  if (AcceptWord("TABLE")) {
    kind = StmtKind::kDropTable;
  } else if (AcceptWord("VIEW")) {
    kind = StmtKind::kDropView;
  } else if (AcceptWord("INDEX")) {
    kind = StmtKind::kDropIndex;
  } else if (AcceptWord("SNAPSHOT")) {
    kind = StmtKind::kDropSnapshot;
  } else if (AcceptWord("CLUSTER")) {
    kind = StmtKind::kDropCluster;
  } else {
    ErrorHere(kInvalidDrop);
  }
  auto s = std::make_unique<DropStmt>(kind);
  s->name = TableName(kind == StmtKind::kDropTable ? kInvalidTableName : kInvalidStatement);
  if (!s->name.link.empty()) Fail(kInvalidStatement, {}, s->name.pos);
  if (kind == StmtKind::kDropCluster && AcceptWord("INCLUDING")) {
    ExpectWord("TABLES");
    s->including_tables = true;
  }
  // CASCADE CONSTRAINTS applies to a table, or to a cluster only after INCLUDING TABLES. Elsewhere
  // the word is left over and fails at the end of the statement.
  if ((kind == StmtKind::kDropTable || s->including_tables) && AcceptWord("CASCADE")) {
    ExpectWord("CONSTRAINTS");
    s->cascade_constraints = true;
  }
  return s;
}

// privileges, privilege_pos and columns are parallel: each privilege adds one entry to all three,
// with an empty column list if it has none. `GRANT SELECT, UPDATE (a) ON t TO u` gives two
// privileges and the column lists {} and {a}.
StmtPtr Parser::GrantOrRevoke(bool grant) {
  ++at_;
  auto s = std::make_unique<GrantStmt>(grant ? StmtKind::kGrant : StmtKind::kRevoke);
  const char* const target = grant ? "TO" : "FROM";
  do {
    const Token& first = Peek();
    if (first.kind == Tok::kQuoted) {
      s->privileges.push_back(first.text);
      s->privilege_pos.push_back(first.pos);
      s->columns.emplace_back();
      ++at_;
      // In a do-while loop, continue jumps to the condition, so the comma after a quoted name is
      // still checked.
      continue;
    }
    if (first.kind != Tok::kIdent) ErrorHere(kInvalidPrivilege);
    std::string words;
    int pos = first.pos;
    // A privilege can have several words, which are joined by single spaces: CREATE and TABLE
    // become "CREATE TABLE". Reserved words have to be allowed here, since SELECT or INSERT is
    // itself a privilege. The run ends at ON, at TO or FROM according to the statement, or at any
    // symbol.
    while (Peek().kind == Tok::kIdent && !IsWord(target) && !IsWord("ON")) {
      if (!words.empty()) words += ' ';
      words += Peek().text;
      ++at_;
    }
    if (words.empty()) ErrorHere(kInvalidPrivilege);
    s->privileges.push_back(words);
    s->privilege_pos.push_back(pos);
    std::vector<Name>& columns = s->columns.emplace_back();
    if (AcceptSym("(")) {
      do columns.push_back(TakeName(kInvalidColumn));
      while (AcceptSym(","));
      ExpectSym(")");
    }
  } while (AcceptSym(","));
  if (AcceptWord("ON")) {
    s->on_object = true;
    s->object = TableName();
    if (!s->object.link.empty()) Fail(kInvalidStatement, {}, s->object.pos);
  }
  ExpectWord(target);
  do {
    if (IsWord("PUBLIC")) {
      s->grantees.push_back(Name{"PUBLIC", false, Peek().pos});
      ++at_;
    } else {
      s->grantees.push_back(TakeName(kInvalidUserName));
    }
  } while (AcceptSym(","));
  if (grant && AcceptWord("WITH")) {
    // ADMIN OPTION and GRANT OPTION set the same flag; on_object shows whether the grant concerned
    // an object.
    if (!AcceptWord("ADMIN")) ExpectWord("GRANT");
    ExpectWord("OPTION");
    s->with_option = true;
  }
  if (!grant && s->on_object && AcceptWord("CASCADE")) ExpectWord("CONSTRAINTS");
  return s;
}

// Reads a sequence of procedure calls between BEGIN and END; declarations and control statements
// are not part of it. At the end of the text the loop can't run on, because TakeName fails on the
// end token.
StmtPtr Parser::Block() {
  ExpectWord("BEGIN");
  auto s = std::make_unique<BlockStmt>();
  while (!IsWord("END")) {
    BlockCall call;
    call.pos = Peek().pos;
    // NULL is reserved and would fail as a procedure name, so the empty statement is handled
    // first. It adds no call.
    if (AcceptWord("NULL")) {
      ExpectSym(";");
      continue;
    }
    if (AcceptSym(":")) {
      // ":name := function(...)": the caller's output variable receives the result.
      call.target = TakeName(kBlockError).text;
      // The assignment sign is matched as two symbols, ":" and then "=".
      ExpectSym(":");
      ExpectSym("=");
    }
    call.procedure.push_back(TakeName(kBlockError));
    while (AcceptSym(".")) call.procedure.push_back(TakeName(kBlockError));
    if (AcceptSym("(")) {
      // `p()` and `p` both give a call without arguments.
      if (!IsSym(")")) {
        do {
          call.args.push_back(Expression());
        } while (AcceptSym(","));
      }
      ExpectSym(")");
    }
    if (!AcceptSym(";")) Fail(kBlockError, "encountered an unexpected symbol", Peek().pos);
    s->calls.push_back(std::move(call));
  }
  ExpectWord("END");
  if (!AcceptSym(";")) Fail(kBlockError, "encountered the end of input", Peek().pos);
  if (Peek().kind != Tok::kEnd) Fail(kBlockError, "encountered text after END", Peek().pos);
  return s;
}

StmtPtr Parser::Insert() {
  ExpectWord("INSERT");
  ExpectWord("INTO");
  auto s = std::make_unique<InsertStmt>();
  s->table = TableName();
  // A parenthesis followed by SELECT is not a column list. columns stays empty when no list is
  // written.
  if (IsSym("(") && !IsWord("SELECT", 1)) s->columns = NameList(kInvalidColumn);
  if (AcceptWord("VALUES")) {
    ExpectSym("(");
    do {
      s->values.push_back(Expression());
    } while (AcceptSym(","));
    ExpectSym(")");
  } else if (IsWord("SELECT")) {
    s->query = Query();
  } else {
    ErrorHere(kMissingValues);
  }
  return s;
}

StmtPtr Parser::Update() {
  ExpectWord("UPDATE");
  auto s = std::make_unique<UpdateStmt>();
  s->table = TableName();
  // SET is reserved and so can't be mistaken for an alias.
  if (IsNameToken()) s->alias = TakeName(kInvalidStatement);
  ExpectWord("SET");
  do {
    Name col = TakeName(kInvalidColumn);
    // In `t.a = 1` the first name is only a qualifier and is replaced by the second; the qualifier
    // is not kept.
    if (AcceptSym(".")) col = TakeName(kInvalidColumn);
    ExpectSym("=");
    s->sets.emplace_back(col, Expression());
  } while (AcceptSym(","));
  if (AcceptWord("WHERE")) s->where = Expression();
  return s;
}

StmtPtr Parser::Delete() {
  ExpectWord("DELETE");
  // FROM is optional: `DELETE t` and `DELETE FROM t` give the same result.
  AcceptWord("FROM");
  auto s = std::make_unique<DeleteStmt>();
  s->table = TableName();
  if (IsNameToken()) s->alias = TakeName(kInvalidStatement);
  if (AcceptWord("WHERE")) s->where = Expression();
  return s;
}

StmtPtr Parser::Comment() {
  ExpectWord("COMMENT");
  ExpectWord("ON");
  auto s = std::make_unique<CommentStmt>();
  if (AcceptWord("TABLE")) {
    s->table = TableName();
  } else if (AcceptWord("COLUMN")) {
    s->on_column = true;
    std::vector<Name> parts;
    parts.push_back(TakeName(kInvalidColumn));
    while (AcceptSym(".")) parts.push_back(TakeName(kInvalidColumn));
    // A column needs its table, with or without an owner. The last part is the column and the rest
    // name the table: `a.b.c` gives column c of a.b.
    if (parts.size() < 2 || parts.size() > 3) Fail(kInvalidColumn, {}, parts[0].pos);
    s->column = parts.back();
    parts.pop_back();
    s->table.pos = parts[0].pos;
    s->table.parts = parts;
  } else {
    ErrorHere(kMissingKeyword);
  }
  ExpectWord("IS");
  if (Peek().kind != Tok::kString) ErrorHere(kMissingExpression);
  s->text = Peek().text;
  ++at_;
  return s;
}

}  // namespace

StmtPtr Parse(std::string_view sql) {
  // The object-statement parser gets the text first, and a null result means that the statement is
  // left to Parser. Only then is the text tokenized here.
  if (StmtPtr s = ParseObjectStatement(sql)) return s;
  Parser p(sql);
  return p.Statement();
}

// Skips the object-statement parser, since only a query is acceptable; a closing semicolon is
// allowed.
std::unique_ptr<Select> ParseQuery(std::string_view sql) {
  Parser p(sql);
  return p.QueryOnly();
}

}  // namespace tvx::engine
