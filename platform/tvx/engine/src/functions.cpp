// The tvx_* SQL functions registered on the engine's SQLite connections (see functions.h).
#include "functions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include "date_text.h"
#include "errors.h"
#include "rights.h"
#include "winsys/ascii.h"

namespace tvx::engine {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // The year is taken to start in March, so that a leap day falls at its very end; January and
  // February count with the year before.
  y -= m <= 2;
  // Division here truncates toward zero, so a negative year is moved down first to get the floor:
  // year -1 lies in era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0. The 153/5 term gives the days before each month: April is
  // month 1 and gives 155 / 5 = 31, May is 2 and gives 308 / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil, through the same eras of 400 years and years that start in March. The
// results go to the three reference parameters.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days passed so far are taken out before dividing by 365. Without that, the last day
  // of an era (146096) would land in year 400 of it; as written it gives 145999 / 365 = 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the month term above: day 30 gives 152 / 153 = 0, which is March, and day 31
  // gives 157 / 153 = 1, which is April.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the civil year after the March-based one.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly. Callers with unchecked fields
// have to test it first.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The Tarvex7 error of a date whose fields are each in range but that does not exist, or
// whose year lies outside -4712 to 9999; 0 for a valid date.
int DateError(const DateValue& d) {
  if (d.year < -4712 || d.year > 9999 || d.year == 0) return kYearRange;
  // Only the upper end of the day is tested here, so a day below 1 has to be ruled out by the
  // caller.
  if (d.day > DaysInMonth(d.year, d.month)) return kDayOfMonth;
  return 0;
}

// Days since 1970-01-01 with the time of day as the fraction: noon on 1970-01-02 is 1.5. Date
// arithmetic and DaysToDate use this scale.
double DateToDays(const DateValue& d) {
  return static_cast<double>(DaysFromCivil(d.year, d.month, d.day)) +
         (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
}

DateValue DaysToDate(double days) {
  // The floor keeps the time of day positive before 1970: -0.25 splits into day -1 and 64800
  // seconds, which is 1969-12-31 18:00:00.
  double whole = std::floor(days);
  int64_t secs = std::llround((days - whole) * 86400.0);
  int64_t z = static_cast<int64_t>(whole);
  // Rounding to the nearest second can give a full day: a fraction of 0.999999 is 86399.91 seconds
  // and rounds to 86400. It is carried into the next day, or the hour would be 24.
  if (secs >= 86400) {
    secs -= 86400;
    ++z;
  }
  DateValue d;
  CivilFromDays(z, d.year, d.month, d.day);
  d.hour = static_cast<int>(secs / 3600);
  d.minute = static_cast<int>(secs / 60 % 60);
  d.second = static_cast<int>(secs % 60);
  return d;
}

// Tests for `word` at position `at` of `s`. The word must be in upper case, as only `s` is folded,
// and `at` must not exceed the length of `s`, because the subtraction is unsigned.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (winsys::ascii_upper(s[at + i]) != word[i]) return false;
  return true;
}

// Number format models: 9, 0, ".", ",", "$" and a leading "FM".
std::string FormatNumber(double v, const std::string& fmt_in) {
  std::string fmt = fmt_in;
  bool fm = StartsWithNoCase(fmt, 0, "FM");
  if (fm) fmt = fmt.substr(2);
  // The dollar sign may stand anywhere in the model. It takes no digit position and is put back in
  // front of the first digit at the end.
  bool dollar = fmt.find('$') != std::string::npos;
  std::string digits_fmt;
  for (char c : fmt)
    if (c != '$') digits_fmt += c;
  size_t dot = digits_fmt.find_first_of(".Dd");
  size_t decimals = 0;
  if (dot != std::string::npos)
    for (size_t i = dot + 1; i < digits_fmt.size(); ++i)
      if (digits_fmt[i] == '9' || digits_fmt[i] == '0') ++decimals;
  std::string int_fmt = digits_fmt.substr(0, dot);
  size_t int_slots = 0;
  for (char c : int_fmt)
    if (c == '9' || c == '0') ++int_slots;
  char buf[64];
  // The value is rounded to the model's decimals before its integer digits are counted, so a carry
  // is seen by the width test below: 9.96 under "9.9" becomes "10.0".
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), std::fabs(v));
  std::string s = buf;
  std::string ip = s.substr(0, s.find('.'));
  std::string fp = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
  // A lone zero before the point is shown only if the integer part of the model has a 0: 0.5 under
  // "9.99" prints as ".50" after blanks.
  if (ip == "0" && int_fmt.find('0') == std::string::npos) ip.clear();
  // A value with too many integer digits fills the whole width, sign position included, with #.
  // 10.0 under "9.9" gives four of them.
  if (ip.size() > int_slots) return std::string(fmt.size() + 1, '#');
  // Lay the integer digits into the model from the right.
  std::string out;
  int di = static_cast<int>(ip.size()) - 1;
  bool leading_zero = false;
  for (int i = static_cast<int>(int_fmt.size()) - 1; i >= 0; --i) {
    char c = int_fmt[static_cast<size_t>(i)];
    if (c == '9' || c == '0') {
      if (di >= 0) {
        out.insert(out.begin(), ip[static_cast<size_t>(di--)]);
      } else if (c == '0' || leading_zero) {
        out.insert(out.begin(), '0');
        leading_zero = true;
      } else {
        out.insert(out.begin(), ' ');
      }
    } else if (c == ',' || c == 'G' || c == 'g') {
      // A group separator is written only while digits are left to place before it. 1234 under
      // "9,999" gets its comma, while 12 gets a blank there, which keeps the width.
      out.insert(out.begin(), di >= 0 || leading_zero ? ',' : ' ');
    }
  }
  if (dot != std::string::npos) out += "." + fp;
  // The leading blanks are split off so that the sign and the dollar sign stand right before the
  // first digit. -12.5 under "$999.99" is laid out as " 12.50" and ends as " -$12.50". With FM the
  // blanks are dropped, and so is the blank that stands for a plus sign.
  size_t first = out.find_first_not_of(' ');
  std::string sign = v < 0 ? "-" : (fm ? "" : " ");
  std::string body = first == std::string::npos ? "" : out.substr(first);
  std::string pad = first == std::string::npos ? out : out.substr(0, first);
  if (dollar) body = "$" + body;
  return fm ? sign + body : pad + sign + body;
}

// Reads a number from any SQLite value. Text may end in blanks, but empty text or other trailing
// characters set `ok` to false: "12 " is 12, "12 kg" fails. NULL fails too, so callers test for it
// first. The result means nothing unless `ok` is true.
double ValueNumber(sqlite3_value* v, bool& ok) {
  ok = true;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return sqlite3_value_double(v);
    default: {
      const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
      char* end = nullptr;
      double d = t ? std::strtod(t, &end) : 0;
      while (end && *end == ' ') ++end;
      ok = t && end != t && *end == '\0';
      return d;
    }
  }
}

std::string ValueText(sqlite3_value* v) {
  // The text is fetched before its byte count, because fetching may convert the value and so
  // change its length. The count, not a terminator, sets the length of the string.
  const unsigned char* t = sqlite3_value_text(v);
  return t ? std::string(reinterpret_cast<const char*>(t),
                         static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string();
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
  if (s.empty()) {
    sqlite3_result_null(ctx);  // Tarvex7 has no empty text: it is null
  } else {
    // SQLite must make its own copy, as callers pass strings that are gone once the function
    // returns.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

void ResultError(sqlite3_context* ctx, int code) {
  std::string text = ErrorText(code);
  sqlite3_result_error(ctx, text.c_str(), -1);
}

// The rights object is the user data that RegisterFunctions attaches to each function.
const Rights* RightsOf(sqlite3_context* ctx) {
  return static_cast<const Rights*>(sqlite3_user_data(ctx));
}

// Only the first `upto` arguments are looked at, so a function can give a NULL in a later one a
// meaning of its own, as FnPad does with its fill.
bool AnyNull(int argc, sqlite3_value** argv, int upto) {
  for (int i = 0; i < argc && i < upto; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

void FnUser(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, RightsOf(ctx)->user()); }

void FnSees(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, RightsOf(ctx)->Sees(sqlite3_value_int64(argv[0]), ValueText(argv[1])));
}

void FnIsMe(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, RightsOf(ctx)->IsMe(ValueText(argv[0])));
}

void FnHolds(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, RightsOf(ctx)->HoldsRole(ValueText(argv[0])));
}

void FnReadsDba(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_int(ctx, RightsOf(ctx)->ReadsDbaViews());
}

// The date and time in the host's local time zone. The clock is read at each call.
void FnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
  time_t now = std::time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  DateValue d{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
  ResultText(ctx, StoredDate(d));
}

// The number counts days and may have a fraction: adding 0.5 to midnight gives noon. The sum is
// rounded to whole seconds by DaysToDate.
void FnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
  DateValue d;
  bool ok;
  double n = ValueNumber(argv[1], ok);
  if (!ParseStoredDate(ValueText(argv[0]), d) || !ok) return ResultError(ctx, kInvalidNumber);
  double days = DateToDays(d) + n;
  // From 1 January -4712 to the end of 9999; NaN fails too.
  static const double first = static_cast<double>(DaysFromCivil(-4712, 1, 1));
  static const double end = static_cast<double>(DaysFromCivil(10000, 1, 1));
  // The range is tested before DaysToDate, which casts to a 64-bit integer; that cast is undefined
  // for a double too large to fit.
  if (!(days >= first && days < end)) return ResultError(ctx, kYearRange);
  ResultText(ctx, StoredDate(DaysToDate(days)));
}

// The difference is in days, with the time as a fraction: 2024-03-01 12:00:00 less 2024-02-28
// 00:00:00 is 2.5, since 2024 has a 29 February.
void FnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
  DateValue a, b;
  if (!ParseStoredDate(ValueText(argv[0]), a) || !ParseStoredDate(ValueText(argv[1]), b))
    return ResultError(ctx, kInvalidNumber);
  sqlite3_result_double(ctx, DateToDays(a) - DateToDays(b));
}

// tvx_to_char(value, kind, [format]): kind 'N' number, 'D' date, anything else text.
void FnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string kind = ValueText(argv[1]);
  std::string fmt = argc > 2 ? ValueText(argv[2]) : std::string();
  if (kind == "D") {
    DateValue d;
    // Text that is not in the stored form is returned unchanged rather than refused.
    if (!ParseStoredDate(ValueText(argv[0]), d)) return ResultText(ctx, ValueText(argv[0]));
    std::string text;
    if (int error = FormatDate(d, fmt, text)) return ResultError(ctx, error);
    return ResultText(ctx, text);
  }
  if (kind == "N") {
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT &&
        !std::isfinite(sqlite3_value_double(argv[0])))
      return ResultError(ctx, kNumericOverflow);
    // Without a format, an integer is written from its 64-bit value with all its digits and text
    // stays as it is; neither goes through a double.
    if (fmt.empty()) return ResultText(ctx, NumberTextOf(argv[0]));
    bool ok;
    double v = ValueNumber(argv[0], ok);
    if (!ok) return ResultError(ctx, kInvalidNumber);
    // Needed besides the test above, because text such as "1e999" only turns into infinity when it
    // is parsed.
    if (!std::isfinite(v)) return ResultError(ctx, kNumericOverflow);
    return ResultText(ctx, FormatNumber(v, fmt));
  }
  ResultText(ctx, ValueText(argv[0]));
}

void FnToNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Numbers are passed on untouched, so that a large integer loses no digits in a double.
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
  bool ok;
  double v = ValueNumber(argv[0], ok);
  if (!ok) return ResultError(ctx, kInvalidNumber);
  // Whole values become integers, so "42" gives 42 and not 42.0. Below 9e15 a double holds each
  // whole number exactly; larger ones stay doubles.
  if (v == std::floor(v) && std::fabs(v) < 9e15) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
  } else {
    sqlite3_result_double(ctx, v);
  }
}

void FnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  DateValue d;
  std::string text = ValueText(argv[0]);
  // With no format the stored form is tried first. Month and lowest day are tested here because
  // DateError needs a valid month for its table lookup and does not look at a day below 1.
  // 2023-02-30 passes this line and is refused by DateError.
  bool stored = argc < 2 && ParseStoredDate(text, d) && d.month >= 1 && d.month <= 12 && d.day >= 1;
  if (!stored) {
    if (int error = ParseDate(text, argc > 1 ? ValueText(argv[1]) : std::string(), d))
      return ResultError(ctx, error);
  }
  if (int error = DateError(d)) return ResultError(ctx, error);
  ResultText(ctx, StoredDate(d));
}

// A date cut to the unit `format` names (trunc's second argument); false for a format that
// names no unit.
bool TruncateDate(DateValue& d, const std::string& format) {
  const std::string f = winsys::ascii_upper(format);
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (f == n) return true;
    return false;
  };
  if (is({"SYYYY", "YYYY", "YEAR", "SYEAR", "YYY", "YY", "Y"})) {
    d.month = 1;
    d.day = 1;
  } else if (is({"Q"})) {
    // The first month of the quarter: August gives 7 / 3 * 3 + 1 = 7, July.
    d.month = (d.month - 1) / 3 * 3 + 1;
    d.day = 1;
  } else if (is({"MONTH", "MON", "MM", "RM"})) {
    d.day = 1;
  } else if (is({"DAY", "DY", "D"})) {
    // The week starts on Sunday.
    int64_t days = DaysFromCivil(d.year, d.month, d.day);
    // 0 is Sunday. Day 0, 1970-01-01, was a Thursday and gives 11 % 7 = 4. The 11 is 4 plus 7,
    // which keeps the sum positive for dates before 1970, where the remainder is negative.
    int weekday = static_cast<int>((days % 7 + 11) % 7);
    CivilFromDays(days - weekday, d.year, d.month, d.day);
  } else if (!is({"DDD", "DD", "J"})) {
    // The hour and minute units return early, because the shared last step would clear the time
    // they have to keep.
    if (is({"HH", "HH12", "HH24"})) {
      d.minute = d.second = 0;
      return true;
    }
    if (is({"MI"})) {
      d.second = 0;
      return true;
    }
    return false;
  }
  d.hour = d.minute = d.second = 0;
  return true;
}

void FnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, argc)) return sqlite3_result_null(ctx);
  DateValue d;
  // Dates are held as text, so a text in the stored form is cut as a date and any other value is
  // taken as a number.
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && ParseStoredDate(ValueText(argv[0]), d)) {
    if (!TruncateDate(d, argc > 1 ? ValueText(argv[1]) : "DD"))
      return ResultError(ctx, kBadPrecision);
    if (d.year < -4712) return ResultError(ctx, kYearRange);
    return ResultText(ctx, StoredDate(d));
  }
  bool ok;
  double v = ValueNumber(argv[0], ok);
  if (!ok) return ResultError(ctx, kInvalidNumber);
  bool places_ok = true;
  double places = argc > 1 ? ValueNumber(argv[1], places_ok) : 0;
  if (!places_ok) return ResultError(ctx, kInvalidNumber);
  // Negative places cut before the point: with -2 the factor is 0.01 and 1234 becomes 1200. The
  // cut goes toward zero, so -1.29 to one place is -1.2.
  double f = std::pow(10.0, places);
  double r = std::trunc(v * f) / f;
  if (places <= 0 && std::fabs(r) < 9e15)
    return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
  sqlite3_result_double(ctx, r);
}

// tvx_divide(a, b): a / b exactly (never SQLite's integer division); 1476 for b = 0.
void FnDivide(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
  bool ok1, ok2;
  double a = ValueNumber(argv[0], ok1), b = ValueNumber(argv[1], ok2);
  if (!ok1 || !ok2) return ResultError(ctx, kInvalidNumber);
  // Tested before dividing, so that a zero divisor gets its own error and not the overflow error
  // below.
  if (b == 0) return ResultError(ctx, kDivisorZero);
  double r = a / b;
  if (!std::isfinite(r)) return ResultError(ctx, kNumericOverflow);
  sqlite3_result_double(ctx, r);
}

void FnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
  bool ok1, ok2;
  double a = ValueNumber(argv[0], ok1), b = ValueNumber(argv[1], ok2);
  if (!ok1 || !ok2) return ResultError(ctx, kInvalidNumber);
  // A zero divisor returns the dividend. Otherwise the result takes the dividend's sign: -7 and 3
  // give -1.
  double r = b == 0 ? a : std::fmod(a, b);
  if (r == std::floor(r) && std::fabs(r) < 9e15)
    return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
  sqlite3_result_double(ctx, r);
}

// tvx_pad(text, length, fill, left)
void FnPad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
  std::string s = ValueText(argv[0]);
  int64_t n = sqlite3_value_int64(argv[1]);
  // A NULL fill stands for one blank.
  std::string fill = sqlite3_value_type(argv[2]) == SQLITE_NULL ? " " : ValueText(argv[2]);
  bool left = sqlite3_value_int(argv[3]) != 0;
  if (n <= 0 || fill.empty()) return sqlite3_result_null(ctx);
  size_t len = static_cast<size_t>(n);
  // Lengths count bytes. Text that is already long enough is cut at its end, whichever side was to
  // be padded.
  if (s.size() >= len) return ResultText(ctx, s.substr(0, len));
  std::string pad;
  while (pad.size() < len - s.size()) pad += fill;
  // The fill was repeated past the gap and is cut to fit. "ab" padded to 7 with "*-" needs 5
  // bytes, so "*-*-*-" becomes "*-*-*".
  pad.resize(len - s.size());
  ResultText(ctx, left ? pad + s : s + pad);
}

// `v` rounded half away from zero to `scale` places after the point. The rounding works on
// the value's 15 significant decimal digits, the ones it is shown with, so that 2.555 (held
// as 2.55499...) rounds to 2.56 as written.
double RoundedToScale(double v, int scale) {
  if (v == 0 || !std::isfinite(v)) return v;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  // The 15 digits without the point, which stands at index 1. For 2.555 at scale 2 they are 2555
  // and zeros with exponent 0, so 3 are kept; the next one is 5, 255 goes up to 256, and 256e-2 is
  // 2.56.
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  int keep = exponent + scale + 1;  // digits worth at least 10^-scale
  if (keep >= static_cast<int>(digits.size())) return v;
  // The value is below a tenth of the last place kept and cannot round up: 0.004 at scale 1 keeps
  // -1 digits.
  if (keep < 0) return 0;
  bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    // A carry runs through trailing nines. 9.996 at scale 2 keeps 999, which turns to 000 and gets
    // a 1 in front, giving 1000e-2 = 10. With no digits kept, the 1 stands alone: 0.06 at scale 1
    // becomes 1e-1.
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  if (digits.empty()) return 0;
  // The result is parsed from decimal text, which gives the double nearest to the rounded number.
  // A negative scale works the same way: 1234 at scale -2 is 12e2.
  double r = std::strtod((digits + "e" + std::to_string(-scale)).c_str(), nullptr);
  return v < 0 ? -r : r;
}

// tvx_fit_number(value, precision, scale): the value rounded to the column's scale, or 1438
// when it then has more digits before the point than the column holds.
void FnFitNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  int64_t scale = sqlite3_value_int64(argv[2]);
  // The first magnitude that no longer fits: precision 5 and scale 2 leave three digits before the
  // point, so the limit is 1000.
  double limit = std::pow(10.0, static_cast<double>(sqlite3_value_int64(argv[1]) - scale));
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && scale >= 0) {
    // Whole numbers need no rounding and keep all their digits.
    sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    if (std::fabs(static_cast<double>(n)) >= limit) return ResultError(ctx, kValueTooPrecise);
    return sqlite3_result_int64(ctx, n);
  }
  bool ok;
  double v = ValueNumber(argv[0], ok);
  if (!ok) return ResultError(ctx, kInvalidNumber);
  v = RoundedToScale(v, static_cast<int>(scale));
  // Tested after rounding, which can add a digit: with precision 5 and scale 2, 999.99 fits but
  // 999.996 becomes 1000 and is refused.
  if (std::fabs(v) >= limit) return ResultError(ctx, kValueTooPrecise);
  // Whole results are stored as integers. The bound keeps the cast within the 64-bit range, which
  // ends near 9.22e18.
  if (scale <= 0 && std::fabs(v) < 9e18)
    return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
  sqlite3_result_double(ctx, v);
}

// tvx_fit_text(value, length): the text, or 1401 when it is longer than the column.
void FnFitText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The length is in bytes, so a character of two bytes in UTF-8 counts twice.
  if (sqlite3_value_bytes(argv[0]) > sqlite3_value_int64(argv[1]))
    return ResultError(ctx, kValueTooLarge);
  sqlite3_result_value(ctx, argv[0]);
}

// tvx_fit_char(value, length): the text blank-padded to a CHAR column's length, or 1401 when
// it is longer than the column.
void FnFitChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string s = ValueText(argv[0]);
  // Empty text is null, and has to be caught before the padding would turn it into a row of
  // blanks.
  if (s.empty()) return sqlite3_result_null(ctx);
  sqlite3_int64 length = sqlite3_value_int64(argv[1]);
  if (static_cast<sqlite3_int64>(s.size()) > length) return ResultError(ctx, kValueTooLarge);
  s.resize(static_cast<size_t>(length), ' ');
  ResultText(ctx, s);
}

// One SQL function as registered. SQLite matches calls by name and argument count, so a function
// with an optional argument has an entry for each count.
struct FunctionEntry {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

// The functions marked true depend on their arguments alone, which lets SQLite reuse a result
// within a statement. Those that ask for the user's rights or read the clock must stay false.
constexpr FunctionEntry kFunctions[] = {
    {"tvx_user", 0, FnUser, false},           {"tvx_sees", 2, FnSees, false},
    {"tvx_is_me", 1, FnIsMe, false},          {"tvx_holds", 1, FnHolds, false},
    {"tvx_reads_dba", 0, FnReadsDba, false},  {"tvx_sysdate", 0, FnSysdate, false},
    {"tvx_date_add", 2, FnDateAdd, true},     {"tvx_date_diff", 2, FnDateDiff, true},
    {"tvx_to_char", 2, FnToChar, true},       {"tvx_to_char", 3, FnToChar, true},
    {"tvx_to_number", 1, FnToNumber, true},   {"tvx_to_date", 1, FnToDate, true},
    {"tvx_to_date", 2, FnToDate, true},       {"tvx_trunc", 1, FnTrunc, true},
    {"tvx_trunc", 2, FnTrunc, true},          {"tvx_mod", 2, FnMod, true},
    {"tvx_divide", 2, FnDivide, true},        {"tvx_pad", 4, FnPad, true},
    {"tvx_fit_number", 3, FnFitNumber, true}, {"tvx_fit_text", 2, FnFitText, true},
    {"tvx_fit_char", 2, FnFitChar, true},
};

}  // namespace

std::string NumberText(sqlite3_int64 value) { return std::to_string(value); }

namespace {

// Room for any text NumberChars writes.
constexpr size_t kNumberChars = 48;

// Writes no terminator and returns the length. A 64-bit integer takes at most 20 characters, so
// the buffer always suffices.
size_t IntegerChars(long long value, char* out) {
  return static_cast<size_t>(std::to_chars(out, out + kNumberChars, value).ptr - out);
}

// The text of NumberText(double) in `out` (kNumberChars bytes); returns its length. Built in
// place, without strings: every fetched NUMBER with a fraction comes here.
size_t NumberChars(double value, char* out) {
  // Whole values below 1e15 are written as plain integers; this also turns negative zero into "0".
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return IntegerChars(static_cast<long long>(value), out);
  char buf[40];
  // Fifteen significant digits hide the binary error of a double: 0.1 + 0.2 prints as 0.3.
  const int printed = std::snprintf(buf, sizeof buf, "%.15G", value);
  const size_t len = printed > 0 ? static_cast<size_t>(printed) : 0;
  const auto* e = static_cast<const char*>(std::memchr(buf, 'E', len));
  size_t mant = e != nullptr ? static_cast<size_t>(e - buf) : len;
  if (std::memchr(buf, '.', mant) != nullptr) {
    while (mant > 0 && buf[mant - 1] == '0') --mant;
    if (mant > 0 && buf[mant - 1] == '.') --mant;
  }
  // "0.5" is written ".5", "-0.5" "-.5".
  size_t n = 0, from = 0;
  if (mant >= 2 && buf[0] == '0' && buf[1] == '.') {
    from = 1;
  } else if (mant >= 3 && buf[0] == '-' && buf[1] == '0' && buf[2] == '.') {
    out[n++] = '-';
    from = 2;
  }
  std::memcpy(out + n, buf + from, mant - from);
  n += mant - from;
  if (e != nullptr) {
    // "E+040" style from printf becomes "E+40".
    const size_t exp_len = len - static_cast<size_t>(e - buf);
    const char sign = exp_len > 1 ? e[1] : '+';
    const char* digits = e + 2;
    size_t count = exp_len > 2 ? exp_len - 2 : 0;
    // Leading zeros go only down to two digits, so 1.5e-7 is written "1.5E-07".
    while (count > 2 && digits[0] == '0') {
      ++digits;
      --count;
    }
    out[n++] = 'E';
    out[n++] = sign;
    std::memcpy(out + n, digits, count);
    n += count;
  }
  return n;
}

}  // namespace

std::string NumberText(double value) {
  char out[kNumberChars];
  return std::string(out, NumberChars(value, out));
}

// Fills the caller's string, whose storage can be reused from row to row. Integers do not pass
// through a double and keep all their digits; NULL gives an empty string.
void NumberTextOf(sqlite3_value* value, std::string& out) {
  char chars[kNumberChars];
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      out.assign(chars, IntegerChars(sqlite3_value_int64(value), chars));
      return;
    case SQLITE_FLOAT:
      out.assign(chars, NumberChars(sqlite3_value_double(value), chars));
      return;
    default:
      out = ValueText(value);
  }
}

std::string NumberTextOf(sqlite3_value* value) {
  std::string text;
  NumberTextOf(value, text);
  return text;
}

bool ParseStoredDate(std::string_view text, DateValue& d) {
  // This fixed length also makes the indexed reads below valid.
  if (text.size() != 19) return false;
  // The stored form "YYYY-MM-DD HH:MI:SS" is read directly: every fetched DATE comes here.
  if (text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
      text[16] == ':') {
    // A character below '0' wraps round to a large value, so the single test for less than 10
    // rejects characters on both sides of the digits.
    const auto digit = [&](size_t at) {
      return static_cast<unsigned>(static_cast<unsigned char>(text[at] - '0'));
    };
    const unsigned y1 = digit(0), y2 = digit(1), y3 = digit(2), y4 = digit(3), mo1 = digit(5),
                   mo2 = digit(6), d1 = digit(8), d2 = digit(9), h1 = digit(11), h2 = digit(12),
                   mi1 = digit(14), mi2 = digit(15), s1 = digit(17), s2 = digit(18);
    // Only digits are checked, not ranges: month 99 is accepted here, and callers that need a real
    // date must test the fields.
    if (y1 < 10 && y2 < 10 && y3 < 10 && y4 < 10 && mo1 < 10 && mo2 < 10 && d1 < 10 &&
        d2 < 10 && h1 < 10 && h2 < 10 && mi1 < 10 && mi2 < 10 && s1 < 10 && s2 < 10) {
      d.year = static_cast<int>(y1 * 1000 + y2 * 100 + y3 * 10 + y4);
      d.month = static_cast<int>(mo1 * 10 + mo2);
      d.day = static_cast<int>(d1 * 10 + d2);
      d.hour = static_cast<int>(h1 * 10 + h2);
      d.minute = static_cast<int>(mi1 * 10 + mi2);
      d.second = static_cast<int>(s1 * 10 + s2);
      return true;
    }
  }
  // sscanf needs a terminator, which a string_view need not have. This slower way takes fields
  // padded with blanks, such as an hour written " 9". When it fails, `d` may already be partly
  // filled.
  const std::string terminated(text);
  int n = std::sscanf(terminated.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &d.year, &d.month, &d.day,
                      &d.hour, &d.minute, &d.second);
  return n == 6 && text[4] == '-' && text[7] == '-';
}

// Writes the form ParseStoredDate reads. The fixed widths and zero padding make the texts of years
// 1 to 9999 sort in date order.
std::string StoredDate(const DateValue& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return buf;
}

// SQLite keeps the bare `rights` pointer and is given no destructor for it, so the caller still
// owns the object and must keep it alive while the functions can be called.
void RegisterFunctions(sqlite3* db, const Rights* rights) {
  for (const FunctionEntry& f : kFunctions) {
    int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, f.name, f.args, flags, const_cast<Rights*>(rights), f.fn,
                               nullptr, nullptr, nullptr);
  }
}

}  // namespace tvx::engine
