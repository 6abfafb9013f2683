// Date arithmetic: months and intervals added, months between, last day, next weekday,
// weekdays and ISO weeks, the precision of ROUND and TRUNC and the rounding itself, and the
// time-zone names.
#include "ldx.h"
#include "ldxint.h"
#include "lcm.h"
#include "lcs.h"
#include "lnx.h"

#include <cstring>

extern "C" {

// Offsets are minutes from gmt: est, at -300, is five hours behind. ldxgtz returns a row's
// position, so reordering the rows changes its results, and its loop bound repeats the 18.
const ldxtzone ldxtzn[18] = {
    {"adt", -180}, {"ast", -240}, {"bdt", -600}, {"bst", -660}, {"cdt", -300}, {"cst", -360},
    {"edt", -240}, {"est", -300}, {"gmt", 0},    {"hdt", -540}, {"hst", -600}, {"mdt", -360},
    {"mst", -420}, {"nst", -210}, {"pdt", -420}, {"pst", -480}, {"ydt", -480}, {"yst", -540}};

}  // extern "C"

namespace ldx {

namespace {

// 31 days in seconds, 2,678,400: exponent 100^3, digits 2, 67, 84.
constexpr unsigned char kMonthSeconds[] = {4, 0xC4, 3, 68, 85};

constexpr int64_t kSecondsPerDay = 86400;
// The Julian day of 31 December 9999; add_interval raises LDXE_YEAR for a day number beyond it.
constexpr int32_t kLastDay = 5373484;

// ISO week rows {A, B, C, N, M}, indexed by (year - 16) mod 28.
constexpr int32_t kIsoWeeks[28][5] = {
    {1, 0, 0, 0, 5}, {0, 1, 0, 0, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 0},
    {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 0, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 1, 0},
    {1, 0, 0, 1, 6}, {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 1, 2}, {1, 0, 0, 1, 8},
    {1, 0, 0, 1, 7}, {1, 0, 0, 0, 6}, {0, 1, 0, 0, 4}, {0, 0, 1, 0, 3}, {0, 0, 1, 0, 2},
    {1, 0, 0, 1, 8}, {1, 0, 0, 1, 6}, {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 1, 3},
    {1, 0, 0, 1, 8}, {1, 0, 0, 1, 7}, {1, 0, 0, 1, 6}};

void check_month(ldxctx* ctx, const ldxdate& d) {
  if (d.ldxmonth < 1 || d.ldxmonth > 12) raise(ctx, LDXE_MONTH);
}

// Narrows without checking, so callers must have bounded the values first. The time of day is left
// as it was.
void set_ymd(ldxdate* d, int64_t y, int64_t m, int64_t day) {
  d->ldxyear = static_cast<int16_t>(y);
  d->ldxmonth = static_cast<int8_t>(m);
  d->ldxday = static_cast<int8_t>(day);
}

void midnight(ldxdate* d) { d->ldxhour = d->ldxminute = d->ldxsecond = 0; }

// Moves the date by whole days.
void move_days(ldxctx* ctx, ldxdate* d, int64_t days) { add_interval(ctx, d, *d, days, 0); }

// Sets d to the first moment of the period that code names. Periods of a day or longer end at the
// midnight call; the hour and minute cases return before it, because they must keep the hour.
void truncate(ldxctx* ctx, ldxdate* d, int32_t code) {
  check_month(ctx, *d);
  switch (code) {
    case LDX_CC: case LDX_SCC:
      // Both signs drop toward zero: 1987 gives 1900 and -4712 gives -4700.
      set_ymd(d, d->ldxyear >= 0 ? d->ldxyear - d->ldxyear % 100 : d->ldxyear + (-d->ldxyear) % 100,
              1, 1);
      break;
    case LDX_I: case LDX_Y: case LDX_IY: case LDX_YY: case LDX_IYY: case LDX_YYY: case LDX_IYYY:
    case LDX_YYYY: case LDX_SYYYY: case LDX_YEAR: case LDX_SYEAR:
      set_ymd(d, d->ldxyear, 1, 1);
      break;
    // Month 8 has (8 - 1) % 3 = 1 and so goes back one month, to 7.
    case LDX_Q: set_ymd(d, d->ldxyear, d->ldxmonth - (d->ldxmonth - 1) % 3, 1); break;
    case LDX_MM: case LDX_MONTH: case LDX_MON: case LDX_RM: d->ldxday = 1; break;
    case LDX_IW: {
      const int32_t w = dow(ctx, ctj(ctx, d->ldxyear, d->ldxmonth, d->ldxday));
      // Goes back to the latest day that dow numbers 2: three days from day 5, six from day 1.
      move_days(ctx, d, w == 1 ? -6 : -(w - 2));
      break;
    }
    case LDX_WW: {
      const int32_t n = day_of_year(*d);
      int8_t m, day;
      // These weeks start on 1 January whatever its weekday: day 45 of the year goes back by 44 %
      // 7 = 2 to day 43, 12 February.
      dyc(ctx, d->ldxyear, n - (n - 1) % 7, &m, &day);
      set_ymd(d, d->ldxyear, m, day);
      break;
    }
    case LDX_W: d->ldxday = static_cast<int8_t>(d->ldxday - (d->ldxday - 1) % 7); break;
    case LDX_D: case LDX_DAY: case LDX_DY:
      move_days(ctx, d, -(dow(ctx, ctj(ctx, d->ldxyear, d->ldxmonth, d->ldxday)) - 1));
      break;
    case LDX_DD: case LDX_DDD: case LDX_J: break;
    case LDX_HH24: case LDX_HH: d->ldxminute = d->ldxsecond = 0; return;
    case LDX_MI: d->ldxsecond = 0; return;
    default: raise(ctx, LDXE_INTERNAL);
  }
  midnight(d);
}

}  // namespace

// Seconds are folded into days first, then the date moves through its Julian day number. The
// result is built in a copy and stored last, so out may be the same object as date, as move_days
// needs, and stays unchanged when an error is raised.
void add_interval(ldxctx* ctx, ldxdate* out, const ldxdate& date, int64_t days, int64_t seconds) {
  ldxdate d = date;
  if (seconds != 0) {
    int64_t t = seconds + (date.ldxhour * 60 + date.ldxminute) * 60 + date.ldxsecond;
    days += t / kSecondsPerDay;
    t %= kSecondsPerDay;
    // Division truncates toward zero, so a negative rest borrows a day: 01:00 with -7200 seconds
    // gives t = -3600, which becomes 82800, 23:00 of the day before.
    if (t < 0) {
      t += kSecondsPerDay;
      --days;
    }
    d.ldxhour = static_cast<int8_t>(t / 3600);
    d.ldxminute = static_cast<int8_t>((t % 3600) / 60);
    d.ldxsecond = static_cast<int8_t>(t % 60);
  }
  if (days != 0) {
    check_month(ctx, date);
    const int64_t j = static_cast<int64_t>(ctj(ctx, date.ldxyear, date.ldxmonth, date.ldxday)) + days;
    if (j < 1 || j > kLastDay) raise(ctx, LDXE_YEAR);
    jtc(ctx, j, &d.ldxyear, &d.ldxmonth, &d.ldxday);
  }
  // Without a day move the range check above is skipped, so this catches a year that came in too
  // large.
  if (d.ldxyear > 9999) raise(ctx, LDXE_YEAR);
  *out = d;
}

// Numbers the weekday of Julian day j from 1 to 7, where 1 is the language's first day of the
// week. It reads a language item, so the exported callers open the language with nls_begin
// beforehand.
int32_t dow(ldxctx* ctx, int64_t j) {
  const int64_t f = numeric_item(ctx, LXI_FIRSTDAY);
  // Day 2445029 is a Sunday, so f = 0 stands for Sunday. For j = 2451545, a Saturday, f = 0 gives
  // remainder 6 and day 7, while f = 1 gives day 6.
  int64_t r = (j - (f + 2445029)) % 7;
  if (r < 0) r += 7;
  return static_cast<int32_t>(r + 1);
}

int32_t iso_week(const ldxdate& d, int32_t* iso_year) {
  const int64_t y = d.ldxyear >= 0 ? d.ldxyear : 1 - d.ldxyear;
  int64_t row = (y - 16) % 28;
  if (row < 0) row += 28;
  const int32_t* t = kIsoWeeks[row];
  // M is the day of the year on which the counting Monday falls, 8 when 1 January is itself a
  // Monday. A is 1 when the days before M already form week 1; B and C give those days to week 53
  // or 52 of the year before; N lets a week 53 become week 1 of the next year.
  const int32_t a = t[0], b = t[1], c = t[2], next = t[3], monday = t[4];
  const int32_t n = day_of_year(d);
  int32_t w = (n - monday) / 7 + 1;
  // Day 1 with M = 8 gives -7 / 7 + 1 = 0, which has to count as week 1.
  if (w < 1) w = 1;
  if (n >= monday && a == 1) ++w;
  int32_t week = w, year = d.ldxyear;
  // For 31 December 2001 the row has A = 1, N = 1 and M = 8: (365 - 8) / 7 + 1 is 52, A makes it
  // 53, and N turns it into week 1 of 2002. For 1 January 2000, C = 1 and M = 3 give week 52 of
  // 1999.
  if (w == 53 && next == 1) {
    week = 1;
    year = d.ldxyear + 1;
  } else if (n < monday && b == 1) {
    week = 53;
    year = d.ldxyear - 1;
  } else if (n < monday && c == 1) {
    week = 52;
    year = d.ldxyear - 1;
  }
  if (iso_year != nullptr) *iso_year = year;
  return week;
}

}  // namespace ldx

using namespace ldx;

extern "C" {

// Counts months as 12 * year + month, so that adding is one sum. The last day of a month goes to
// the last day of the target month, and a day the target lacks is cut to its length. The input is
// copied first, so out may be date.
void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t months) {
  entry([&] {
    const ldxdate in = *date;
    check_month(ctx, in);
    const int64_t k = static_cast<int64_t>(months) + 12 * static_cast<int64_t>(in.ldxyear) + in.ldxmonth;
    int64_t year, month;
    if (k > 0) {
      year = k / 12;
      month = k % 12;
      // A remainder of 0 is December of the year before: September 2023 plus 3 gives 24288, which
      // is 2024 rest 0 and becomes December 2023.
      if (month == 0) {
        month = 12;
        --year;
      }
      if (year > 9999) raise(ctx, LDXE_YEAR);
    } else {
      // For k <= 0 the remainder runs from -11 to 0, so adding 12 gives months 1 to 12: k = 0 is
      // month 12 of year -1, and k = -11 is its month 1.
      year = k / 12 - 1;
      month = k % 12 + 12;
      if (year < -4712) raise(ctx, LDXE_YEAR);
    }
    const int new_length = month_length(year, static_cast<int>(month));
    const int old_length = month_length(in.ldxyear, in.ldxmonth);
    int64_t day = in.ldxday;
    // With one month added, 28 February 2023 becomes 31 March and 30 January 2023 becomes 28
    // February.
    if (day == old_length || day > new_length) day = new_length;
    set_ymd(out, year, month, day);
    out->ldxhour = in.ldxhour;
    out->ldxminute = in.ldxminute;
    out->ldxsecond = in.ldxsecond;
  });
}

void ldxads(ldxctx* ctx, ldxdate* out, const ldxdate* date, const ldxjulian* interval) {
  entry([&] { add_interval(ctx, out, *date, interval->ldxjday, interval->ldxjsec); });
}

// Writes the months from b to a as a number and returns its length. The fraction treats a month as
// 31 days: 10 March against 20 February, both at midnight, is 1 - 10/31.
uint32_t ldxsbm(ldxctx* ctx, unsigned char* out, const ldxdate* a, const ldxdate* b) {
  return entry([&] {
    check_month(ctx, *a);
    check_month(ctx, *b);
    const int32_t months = (a->ldxyear - b->ldxyear) * 12 + a->ldxmonth - b->ldxmonth;
    int64_t seconds = 0;
    const bool both_last = a->ldxday == month_length(a->ldxyear, a->ldxmonth) &&
                           b->ldxday == month_length(b->ldxyear, b->ldxmonth);
    // Equal days of the month, or two month ends, give a whole number whatever the times of day.
    if (a->ldxday != b->ldxday && !both_last) {
      seconds = (a->ldxday - b->ldxday) * kSecondsPerDay +
                ((a->ldxhour - b->ldxhour) * 60 + (a->ldxminute - b->ldxminute)) * 60 +
                (a->ldxsecond - b->ldxsecond);
    }
    unsigned char whole[LNX_BUFLEN], fraction[LNX_BUFLEN];
    uint32_t wlen = 0, flen = 0, len = 0;
    lnxmin(&months, 4, 1, whole, &wlen);
    if (seconds == 0) {
      lnxqcop(whole, wlen, out, &len);
      return len;
    }
    // With a null pointer the length argument carries the integer operand itself; the cast through
    // int32_t keeps the sign of a negative difference.
    lnxdiv(nullptr, static_cast<uint32_t>(static_cast<int32_t>(seconds)), kMonthSeconds, 0,
           fraction, &flen);
    lnxadd(whole, wlen, fraction, flen, out, &len);
    return len;
  });
}

void ldxldd(ldxctx* ctx, ldxdate* out, const ldxdate* date) {
  entry([&] {
    ldxdate d = *date;
    check_month(ctx, d);
    d.ldxday = static_cast<int8_t>(month_length(d.ldxyear, d.ldxmonth));
    *out = d;
  });
}

void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t weekday) {
  entry([&] {
    ldxdate d = *date;
    const int opened = nls_begin(ctx);
    check_month(ctx, d);
    const int32_t j = ctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday);
    // The weekday uses the numbering of dow. From day 5 to day 2 the difference -3 becomes 4; the
    // same weekday gives 0 and so moves a full week, never staying on the date.
    int32_t delta = weekday - dow(ctx, j);
    if (delta < 1) delta += 7;
    if (static_cast<int64_t>(j) + delta > kLastDay) raise(ctx, LDXE_YEAR);
    jtc(ctx, j + delta, &d.ldxyear, &d.ldxmonth, &d.ldxday);
    nls_end(ctx, opened);
    *out = d;
  });
}

int32_t ldxdow(ldxctx* ctx, int32_t j) {
  return entry([&] {
    const int opened = nls_begin(ctx);
    const int32_t w = dow(ctx, j);
    nls_end(ctx, opened);
    return w;
  });
}

// Yields a weekday in the numbering of dow, as ldxnxd expects. Mode 1 takes a number from 1 to 7
// as it stands; other modes look up a full or short day name in the language.
int32_t ldxdyn(ldxctx* ctx, const void* arg, uint32_t len, int mode) {
  return entry([&] {
    if (mode == 1) {
      int32_t n = 0;
      if (lnxsni(static_cast<const unsigned char*>(arg), len, &n, 4, LNX_SIGNED) != 0 || n < 1 ||
          n > 7)
        raise(ctx, LDXE_WDAY);
      return n;
    }
    const int opened = nls_begin(ctx);
    const unsigned item = lxhlfind(ctx->ldxhnd, static_cast<const char*>(arg), len, LXI_DAY0,
                                   LXI_SDAY0 + 6, work(ctx));
    if (item == LXHLFIND_NOMATCH) raise(ctx, LDXE_WDAY);
    const int32_t w = static_cast<int32_t>(item % 7) + 1;
    const int32_t f = numeric_item(ctx, LXI_FIRSTDAY);
    // Shifts the name's day to the language's first day: with f = 1, w = 2 gives 1, and w = 1
    // gives -1, wrapped to 6, so 7.
    int32_t r = (w - 1 - f) % 7;
    if (r < 0) r += 7;
    nls_end(ctx, opened);
    return r + 1;
  });
}

int32_t ldxisw(ldxctx* ctx, const ldxdate* date) {
  return entry([&] {
    check_month(ctx, *date);
    return iso_week(*date, nullptr);
  });
}

// Differs from the calendar year around 1 January: 31 December 2001 gives 2002.
int32_t ldxisy(ldxctx* ctx, const ldxdate* date) {
  return entry([&] {
    check_month(ctx, *date);
    int32_t year = 0;
    iso_week(*date, &year);
    return year;
  });
}

// Turns a precision text into the code that ldxtrn and ldxrnd take. The codes accepted here are
// those with a case in truncate and in ldxrnd; one added here alone would end in LDXE_INTERNAL
// there.
int32_t ldxgpc(ldxctx* ctx, const unsigned char* text, uint32_t len) {
  return entry([&] {
    const int opened = nls_begin(ctx);
    const Charset cs = charset(ctx);
    unsigned char scratch[254];
    unsigned char* out = scratch;
    uint32_t space = sizeof scratch;
    ctx->ldxpad = LDXF_PAD;
    const int code = scan(ctx, cs, &text, &len, &out, &space);
    switch (code) {
      case LDX_CC: case LDX_SCC: case LDX_I: case LDX_Y: case LDX_IY: case LDX_YY: case LDX_IYY:
      case LDX_YYY: case LDX_IYYY: case LDX_YYYY: case LDX_SYYYY: case LDX_YEAR: case LDX_SYEAR:
      case LDX_Q: case LDX_MM: case LDX_IW: case LDX_WW: case LDX_W: case LDX_D: case LDX_DD:
      case LDX_DDD: case LDX_HH24: case LDX_HH: case LDX_MI: case LDX_J: case LDX_MONTH:
      case LDX_MON: case LDX_DAY: case LDX_DY: case LDX_RM:
        break;
      default:
        raise(ctx, LDXE_PRECBAD);
    }
    // Literals may follow the precision, but a second format element is an error.
    for (int next; (next = scan(ctx, cs, &text, &len, &out, &space)) != 0;)
      if (next != LDX_LITERAL) raise(ctx, LDXE_PRECMANY);
    nls_end(ctx, opened);
    return static_cast<int32_t>(code);
  });
}

void ldxtrn(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code) {
  entry([&] {
    ldxdate d = *date;
    const int opened = nls_begin(ctx);
    truncate(ctx, &d, code);
    nls_end(ctx, opened);
    *out = d;
  });
}

// Moves the date forward far enough that truncate, called at the end, lands on the nearer period
// start. The branches therefore only have to reach the right period, not its first moment.
void ldxrnd(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code) {
  entry([&] {
    const ldxdate in = *date;
    ldxdate d = in;
    const int opened = nls_begin(ctx);
    check_month(ctx, d);
    switch (code) {
      case LDX_CC: case LDX_SCC:
        // 1950 becomes 2000 and stays there; 1949 becomes 1999 and truncates to 1900.
        d.ldxyear = static_cast<int16_t>(d.ldxyear + (d.ldxyear < 0 ? -50 : 50));
        break;
      case LDX_I: case LDX_Y: case LDX_IY: case LDX_YY: case LDX_IYY: case LDX_YYY: case LDX_IYYY:
      case LDX_YYYY: case LDX_SYYYY: case LDX_YEAR: case LDX_SYEAR:
        if (d.ldxmonth >= 7) {
          d.ldxyear = static_cast<int16_t>(d.ldxyear + 1);
          d.ldxmonth = 1;
          d.ldxday = 1;
        }
        break;
      case LDX_Q: case LDX_MM: case LDX_MONTH: case LDX_MON: case LDX_RM: {
        const int r = (d.ldxmonth - 1) % 3;
        // A quarter turns on the 16th of its second month: 16 May moves to August and truncates to
        // 1 July, while 15 May truncates to 1 April.
        const bool up = code == LDX_Q ? (r == 2 || (r == 1 && d.ldxday >= 16)) : d.ldxday >= 16;
        if (up) {
          int month = d.ldxmonth + (code == LDX_Q ? 3 : 1);
          if (month > 12) {
            month -= 12;
            d.ldxyear = static_cast<int16_t>(d.ldxyear + 1);
          }
          d.ldxmonth = static_cast<int8_t>(month);
          // Day 1 exists in each month, so a day such as 31 cannot carry over into a shorter one.
          d.ldxday = 1;
        }
        break;
      }
      case LDX_IW: case LDX_WW: case LDX_W: case LDX_D: case LDX_DAY: case LDX_DY: {
        // Moving past the last day changes the year (and the month) as any other move does.
        const int64_t seconds = (in.ldxhour * 60 + in.ldxminute) * 60 + in.ldxsecond;
        // Tests for the end of the calendar before moving, since add_interval would raise an
        // error. The added 43200 seconds carry one more day from noon on. The D, DAY and DY codes
        // are left out and do raise it.
        const bool past_end = code != LDX_D && code != LDX_DAY && code != LDX_DY &&
                              ctj(ctx, in.ldxyear, in.ldxmonth, in.ldxday) + 3 +
                                      (seconds + 43200) / 86400 > kLastDay;
        if (!past_end) add_interval(ctx, &d, in, 3, 43200);
        // Weeks of a year must not round into the next one, so the date is set to 31 December and
        // truncate finds the start of that day's week.
        if ((code == LDX_IW || code == LDX_WW) && (past_end || d.ldxyear != in.ldxyear)) {
          d = in;
          d.ldxday = 31;
        } else if (code == LDX_W && (past_end || d.ldxmonth != in.ldxmonth) &&
                   !(in.ldxmonth == 2 && !leap(in.ldxyear))) {
          // The 29th starts the fifth week of the month. A February without that day keeps the
          // moved date instead: 26 February 2023 at noon reaches 2 March and truncates to 1 March.
          d = in;
          d.ldxday = 29;
        }
        break;
      }
      case LDX_DD: case LDX_DDD: case LDX_J:
        if (d.ldxhour >= 12) add_interval(ctx, &d, d, 1, 0);
        break;
      case LDX_HH24: case LDX_HH:
        // The half hour carries into the next hour, and into the next day if needed: 23:45 becomes
        // 00:15 and truncates to 00:00.
        if (d.ldxminute >= 30) add_interval(ctx, &d, d, 0, 1800);
        break;
      case LDX_MI:
        if (d.ldxsecond >= 30) add_interval(ctx, &d, d, 0, 30);
        break;
      default:
        raise(ctx, LDXE_INTERNAL);
    }
    // The century, year, quarter and month branches raise the year without add_interval, so its
    // limit is checked here: rounding 1 July 9999 to the year raises LDXE_YEAR.
    if (d.ldxyear > 9999) raise(ctx, LDXE_YEAR);
    truncate(ctx, &d, code);
    nls_end(ctx, opened);
    *out = d;
  });
}

int32_t ldxgtz(ldxctx* ctx, const char* name, uint32_t len) {
  return entry([&] {
    for (int32_t i = 0; i < 18; ++i) {
      const char* zone = ldxtzn[i].ldxtzname;
      // A length of 0 means name ends with a NUL; otherwise it must be exactly 3. Case is ignored
      // either way.
      if (len == 0 ? lcslcomp(zone, name) == 0 : len == 3 && lcmlcomp(zone, name, 3) == 0)
        return i;
    }
    raise(ctx, LDXE_ZONE);
  });
}

}  // extern "C"
