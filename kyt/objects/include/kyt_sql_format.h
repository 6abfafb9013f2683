// Formatting a statement of the table into a fixed text buffer. The arguments fill the "%s"
// placeholders of the entry in order; each must have the form the entry expects there (a name
// may also stand where a clause is expected, as clauses are made of names). A statement whose
// text would not fit the buffer with its NUL is refused, never cut: the buffer is then left as
// it was and nothing may run.
#ifndef KYT_SQL_FORMAT_H
#define KYT_SQL_FORMAT_H

#include <cstddef>
#include <span>

#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"

enum class KytSqlFormatStatus {
  kOk,
  kUnknownStatement,    // the id is not an index of the table
  kWrongArgumentCount,  // not as many arguments as the entry has placeholders
  kWrongArgumentForm,   // an argument's form does not fit its placeholder
  kNulInArgument,       // an argument holds a NUL byte, which would end the text early
  kTextTooLong,         // the text and its NUL do not fit the buffer
};

// Formats entry `id` with `args` into `buffer` of `capacity` bytes, NUL-ended. On success the
// text's length (without the NUL) is stored in `*length` when given. REQUIRES: capacity > 0.
KytSqlFormatStatus KytSqlFormat(KytSqlId id, std::span<const KytSqlArg> args, char* buffer,
                                size_t capacity, size_t* length = nullptr);

// A sentence for the user saying why a statement was refused; empty for kOk.
const char* KytSqlFormatStatusText(KytSqlFormatStatus status);

// True when one of the arguments is a password, so the formatted text must not be kept.
bool KytSqlCarriesPassword(std::span<const KytSqlArg> args);

#endif
