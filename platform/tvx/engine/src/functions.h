// The SQL functions that the translation of Tarvex7 SQL calls inside SQLite: number and
// date texts (to_char, to_date), date arithmetic, sysdate, and the session's identity and
// rights for the dictionary views. Registered on every connection a session opens.
#ifndef TVX_ENGINE_FUNCTIONS_H
#define TVX_ENGINE_FUNCTIONS_H

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "tvx_engine.h"

namespace tvx::engine {

class Rights;

// A number as Tarvex7 writes it without a format: "100", "-2.9", ".5", "1E+40".
std::string NumberText(double value);
std::string NumberText(sqlite3_int64 value);
// The text of an SQLite value of a NUMBER column in that form (text stays as stored).
std::string NumberTextOf(sqlite3_value* value);
// The same text in `out`, reusing its storage: a number costs no allocation.
void NumberTextOf(sqlite3_value* value, std::string& out);

// Dates are kept as "YYYY-MM-DD HH:MM:SS"; false when `text` is not such a date.
bool ParseStoredDate(std::string_view text, DateValue& out);
std::string StoredDate(const DateValue& d);

// Registers tvx_* functions on `db`; `rights` answers the identity questions and must
// outlive the connection's use.
void RegisterFunctions(sqlite3* db, const Rights* rights);

}  // namespace tvx::engine

#endif
