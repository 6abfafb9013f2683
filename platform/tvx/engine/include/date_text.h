// Dates as text under Tarvex7 date format models, for to_char and to_date: VENNIK's date
// routines in the language of the PELIN run-time (AMERICAN, default format "DD-MON-YY").
// Safe from any thread: each thread converts in a date context and language handle of its own.
#ifndef TVX_ENGINE_DATE_TEXT_H
#define TVX_ENGINE_DATE_TEXT_H

#include <string>

#include "tvx_engine.h"

namespace tvx::engine {

// `date` (a valid date) under the format model `fmt`; an empty `fmt` is the language's
// default format. Returns 0 with the text in `text`, or the Tarvex7 error code of a format
// that does not compile (1821 for an element not recognised, ...).
int FormatDate(const DateValue& date, const std::string& fmt, std::string& text);

// Reads `text` under the input format `fmt` (empty: the default format); what the format
// does not give comes from the current year and month, day 1, midnight. Returns 0 with the
// date in `out`, or the Tarvex7 error code (1821 bad format, 1839 no such day, 1841 year out
// of range, 1861 a literal that does not match, ...).
int ParseDate(const std::string& text, const std::string& fmt, DateValue& out);

}  // namespace tvx::engine

#endif
