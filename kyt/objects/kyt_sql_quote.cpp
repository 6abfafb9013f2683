// Quoting of names and values for the statement table; see kyt_sql_quote.h.
#include "kyt_sql_quote.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Explicit ranges keep the test independent of the locale, which isalpha is not.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

// The database's reserved words and the keywords that end its clauses, in ASCII order, upper
// case. A name equal to one of them is always quoted, as the database would otherwise read it
// as the keyword; quoting a keyword that could stand bare changes nothing.
// clang-format off
constexpr std::string_view kReservedWords[] = {
    "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CASE",
    "CHAR", "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CONSTRAINT", "CREATE",
    "CURRENT", "DATE", "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END",
    "ESCAPE", "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FOREIGN", "FROM", "GRANT", "GROUP",
    "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INITRANS",
    "INSERT", "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS",
    "MAXTRANS", "MINUS", "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL",
    "NUMBER", "OF", "OFFLINE", "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PCTUSED",
    "PRIMARY", "PRIOR", "PRIVILEGES", "PUBLIC", "RAW", "REFERENCES", "RENAME", "RESOURCE", "REVOKE",
    "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE", "SMALLINT",
    "START", "STORAGE", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "TABLESPACE", "THEN", "TO",
    "TRIGGER", "UID", "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VALIDATE", "VALUES", "VARCHAR",
    "VARCHAR2", "VIEW", "WHEN", "WHENEVER", "WHERE", "WITH",
};
// clang-format on
static_assert(std::is_sorted(std::begin(kReservedWords), std::end(kReservedWords)));

// Inner double quotes are doubled so that they do not end the identifier: a"b becomes "a""b".
std::string QuotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

// Empty text is not simple, so an empty name ends up quoted, and the check of text[0] never reads
// past the end.
bool KytIsSimpleIdentifier(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
  });
}

bool KytIsReservedWord(std::string_view text) {
  std::string upper(text);
  // The list is upper case and searched by bisection, so a raised copy is looked up; date finds
  // DATE.
  for (char& c : upper) {
    if (IsAsciiLower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords),
                            std::string_view(upper));
}

// The database raises unquoted names to upper case. A typed emp may therefore stay bare and mean
// EMP, but a dictionary name emp was stored in lower case and must be quoted to be found again.
std::string KytSqlQuoteName(std::string_view name, KytNameSource source) {
  bool bare = KytIsSimpleIdentifier(name) && !KytIsReservedWord(name);
  if (bare && source == KytNameSource::kDictionary) {
    bare = std::none_of(name.begin(), name.end(), IsAsciiLower);
  }
  return bare ? std::string(name) : QuotedIdentifier(name);
}

// Each part between points is quoted by itself and the points stay outside the quotes, so a
// dictionary link Sales.WORLD becomes "Sales".WORLD.
std::string KytSqlQuoteLinkName(std::string_view link, KytNameSource source) {
  std::string quoted;
  size_t start = 0;
  while (true) {
    size_t point = link.find('.', start);
    // On the last part point is npos; the huge count that results is cut by substr to the end of
    // the text.
    quoted += KytSqlQuoteName(link.substr(start, point - start), source);
    if (point == std::string_view::npos) break;
    quoted += '.';
    start = point + 1;
  }
  return quoted;
}

// Gives the name as the database will store it: emp becomes EMP, while date and my table keep
// their case because they are sent quoted. The condition must stay in step with the bare test in
// KytSqlQuoteName for typed names.
std::string KytSqlHeldName(std::string_view typed) {
  std::string held(typed);
  if (KytIsSimpleIdentifier(typed) && !KytIsReservedWord(typed)) {
    for (char& c : held) {
      if (IsAsciiLower(c)) c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return held;
}

// Splits at the same points as KytSqlQuoteLinkName, so what is looked up matches what was created:
// sales.world is held as SALES.WORLD.
std::string KytSqlHeldLinkName(std::string_view typed) {
  std::string held;
  size_t start = 0;
  while (true) {
    size_t point = typed.find('.', start);
    held += KytSqlHeldName(typed.substr(start, point - start));
    if (point == std::string_view::npos) break;
    held += '.';
    start = point + 1;
  }
  return held;
}

// O'Brien becomes O''Brien. The quotes around the value are not added here; KytSqlLiteral adds
// them.
std::string KytSqlEscapeValue(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\'') escaped += '\'';
    escaped += c;
  }
  return escaped;
}

std::string KytSqlLiteral(std::string_view text) { return "'" + KytSqlEscapeValue(text) + "'"; }

KytSqlArg KytSqlArg::Name(std::string_view name, KytNameSource source) {
  return KytSqlArg(KytSqlForm::kName, KytSqlQuoteName(name, source));
}

// Owner and name are quoted separately, as one pair of quotes around both would make the point
// part of a single name.
KytSqlArg KytSqlArg::QualifiedName(std::string_view owner, std::string_view name,
                                   KytNameSource source) {
  return KytSqlArg(KytSqlForm::kName,
                   KytSqlQuoteName(owner, source) + "." + KytSqlQuoteName(name, source));
}

KytSqlArg KytSqlArg::LinkName(std::string_view link, KytNameSource source) {
  return KytSqlArg(KytSqlForm::kName, KytSqlQuoteLinkName(link, source));
}

// Two names joined still count as a name; any other mix drops to a clause, which FormFits admits
// only in clause places.
KytSqlArg KytSqlArg::Joined(const KytSqlArg& first, char separator, const KytSqlArg& second) {
  const bool names = first.form_ == KytSqlForm::kName && second.form_ == KytSqlForm::kName;
  return KytSqlArg(names ? KytSqlForm::kName : KytSqlForm::kClause,
                   first.text_ + separator + second.text_);
}

// Quoted like a typed name, but given its own form so that KytSqlCarriesPassword can recognise
// statements that hold one.
KytSqlArg KytSqlArg::Password(std::string_view password) {
  return KytSqlArg(KytSqlForm::kPassword, KytSqlQuoteName(password, KytNameSource::kTyped));
}

KytSqlArg KytSqlArg::Value(std::string_view text) {
  return KytSqlArg(KytSqlForm::kValue, KytSqlEscapeValue(text));
}

// The text goes in exactly as given, so callers must quote any names or values in it beforehand.
KytSqlArg KytSqlArg::Clause(std::string text) {
  return KytSqlArg(KytSqlForm::kClause, std::move(text));
}
