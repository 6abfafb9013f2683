// Putting outside text into statements. Every name, password and value that enters a
// statement of the table goes through this module, so that no text can change what the
// statement does: a name enters bare only when it is a simple identifier that the database
// reads back as the same name, otherwise as a quoted identifier; a value enters with its single
// quotes doubled. KytSqlArg carries the text together with its placeholder form, so that the
// formatter (kyt_sql_format.h) can check each argument against the entry it fills.
#ifndef KYT_SQL_QUOTE_H
#define KYT_SQL_QUOTE_H

#include <string>
#include <string_view>
#include <utility>

// Where a name comes from decides when it may enter bare.
enum class KytNameSource {
  kDictionary,  // as the data dictionary returned it: bare only when an upper-case simple name
  kTyped,       // typed in a dialog: bare when a simple name in any case (the database folds it)
};

// A letter followed by letters, digits, "_", "$" or "#" (ASCII).
bool KytIsSimpleIdentifier(std::string_view text);

// A word the database reserves (compared without regard to case); such a name is always quoted.
bool KytIsReservedWord(std::string_view text);

// One name part, bare or as a quoted identifier (double quotes, a double quote inside doubled).
std::string KytSqlQuoteName(std::string_view name, KytNameSource source);

// A database link name such as SALES.WORLD: each part between points quoted on its own.
std::string KytSqlQuoteLinkName(std::string_view link, KytNameSource source);

// The name the database holds for `typed`, a name typed in a dialog: upper-cased when it
// enters bare (KytNameSource::kTyped), else as typed. A link name's parts are taken apart.
std::string KytSqlHeldName(std::string_view typed);
std::string KytSqlHeldLinkName(std::string_view typed);

// The text with every single quote doubled, for use between the single quotes of a format.
std::string KytSqlEscapeValue(std::string_view text);

// A whole string literal, quotes included, for clauses the program composes.
std::string KytSqlLiteral(std::string_view text);

// Placeholder forms; the letters are those of KytSqlPlaceholderForms.
enum class KytSqlForm : char {
  kName = 'n',
  kPassword = 'p',
  kValue = 'v',
  kClause = 'c',
};

// One argument of a statement, already in its placeholder form.
class KytSqlArg {
 public:
  // A user, role, owner, object or link name of one part.
  static KytSqlArg Name(std::string_view name, KytNameSource source);
  // owner "." name, each part quoted on its own.
  static KytSqlArg QualifiedName(std::string_view owner, std::string_view name,
                                 KytNameSource source);
  // A database link name whose parts are joined by points.
  static KytSqlArg LinkName(std::string_view link, KytNameSource source);
  // Two names joined by `separator`: "." between an owner and a name of different sources,
  // "@" before a database link. Anything but two names gives a clause, which no name's place
  // takes.
  static KytSqlArg Joined(const KytSqlArg& first, char separator, const KytSqlArg& second);
  // A password: enters like a typed name; a statement carrying one is never kept or shown.
  static KytSqlArg Password(std::string_view password);
  // Text for between the single quotes of the format.
  static KytSqlArg Value(std::string_view text);
  // Text the program composed itself from fixed words and from names and values made with the
  // functions above; it enters as it stands.
  static KytSqlArg Clause(std::string text);

  KytSqlForm form() const { return form_; }
  const std::string& text() const { return text_; }

 private:
  KytSqlArg(KytSqlForm form, std::string text) : form_(form), text_(std::move(text)) {}

  KytSqlForm form_;
  std::string text_;
};

#endif
