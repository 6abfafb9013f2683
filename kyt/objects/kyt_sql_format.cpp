// Formatting statements of the table; see kyt_sql_format.h.
#include "kyt_sql_format.h"

#include <algorithm>
#include <string_view>

namespace {

// A clause place also takes a name, but not the reverse: a clause cannot stand where a name is
// required, and values and passwords fit only their own places.
bool FormFits(KytSqlForm given, char expected) {
  if (static_cast<char>(given) == expected) return true;
  return expected == static_cast<char>(KytSqlForm::kClause) && given == KytSqlForm::kName;
}

}  // namespace

KytSqlFormatStatus KytSqlFormat(KytSqlId id, std::span<const KytSqlArg> args, char* buffer,
                                size_t capacity, size_t* length) {
  // The id is checked before it indexes the two parallel tables.
  if (id < 0 || id >= kKytSqlTableSize) return KytSqlFormatStatus::kUnknownStatement;
  const std::string_view format = KytSqlTable[id];
  const std::string_view forms = KytSqlPlaceholderForms[id];
  if (args.size() != forms.size()) return KytSqlFormatStatus::kWrongArgumentCount;

  // Measure first, so that a refused text leaves the buffer untouched.
  size_t total = format.size() - 2 * forms.size();
  for (size_t i = 0; i < args.size(); ++i) {
    if (!FormFits(args[i].form(), forms[i])) return KytSqlFormatStatus::kWrongArgumentForm;
    // A NUL inside an argument would end the statement early for code that reads it as a C string.
    if (args[i].text().find('\0') != std::string::npos) {
      return KytSqlFormatStatus::kNulInArgument;
    }
    total += args[i].text().size();
  }
  // Equality is refused too, as the NUL needs a byte. DROP USER %s with SCOTT measures 12 - 2 + 5
  // = 15, so the capacity must be at least 16.
  if (total >= capacity) return KytSqlFormatStatus::kTextTooLong;

  char* out = buffer;
  size_t next_arg = 0;
  size_t pos = 0;
  while (true) {
    // The search runs over the format alone, so a %s inside an argument is copied as plain text.
    // The form table must hold one letter for each %s, or the measured size and args index would
    // not match this loop.
    size_t mark = format.find("%s", pos);
    size_t end = mark == std::string_view::npos ? format.size() : mark;
    out = std::copy(format.begin() + pos, format.begin() + end, out);
    if (mark == std::string_view::npos) break;
    const std::string& text = args[next_arg++].text();
    out = std::copy(text.begin(), text.end(), out);
    pos = mark + 2;
  }
  *out = '\0';
  // The length leaves out the NUL, and callers that do not need it may pass null.
  if (length != nullptr) *length = total;
  return KytSqlFormatStatus::kOk;
}

const char* KytSqlFormatStatusText(KytSqlFormatStatus status) {
  switch (status) {
    case KytSqlFormatStatus::kOk:
      return "";
    case KytSqlFormatStatus::kUnknownStatement:
      return "The statement is not known; nothing was run.";
    case KytSqlFormatStatus::kWrongArgumentCount:
      return "The statement was given the wrong number of arguments; nothing was run.";
    case KytSqlFormatStatus::kWrongArgumentForm:
      return "A statement argument is not in the form its place requires; nothing was run.";
    case KytSqlFormatStatus::kNulInArgument:
      return "A name or value holds a NUL character; nothing was run.";
    case KytSqlFormatStatus::kTextTooLong:
      return "The statement is longer than 2047 characters; nothing was run.";
  }
  return "";
}

bool KytSqlCarriesPassword(std::span<const KytSqlArg> args) {
  return std::any_of(args.begin(), args.end(),
                     [](const KytSqlArg& arg) { return arg.form() == KytSqlForm::kPassword; });
}
