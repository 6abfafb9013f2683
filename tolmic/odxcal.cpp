// The older dates' context, calendar and arithmetic: VENNIK's calendar routines with their
// errors forwarded, and the routines of this generation (months and intervals without a year
// range check, zone shifts, the territory's weekday, interval helpers, Gregorian numbers).
#include <cstring>

#include "lnx.h"
#include "oar.h"
#include "oarint.h"
#include "odx.h"
#include "odxint.h"

// Shifts, compares and converts dates. Shifts by days turn the date into a day number with odxctj,
// move it and come back through odxjtc; odxads does this for days and seconds, and odxtzs feeds it
// the difference of two entries of this table. Thin wrappers run the ldx routines through shared,
// with note_vennik_error leaving an error in the context, while checks made here go to raise.
// odxini must therefore run first. odxadm, odxads and odxnxd work on a local copy, so out is
// written only after their checks have passed.
const odxtzone odxtzn[18] = {
    {"adt", -180}, {"ast", -240}, {"bdt", -600}, {"bst", -660}, {"cdt", -300}, {"cst", -360},
    {"edt", -240}, {"est", -300}, {"gmt", 0},    {"hdt", -540}, {"hst", -600}, {"mdt", -360},
    {"mst", -420}, {"nst", -180}, {"pdt", -420}, {"pst", -480}, {"ydt", -480}, {"yst", -540}};

namespace odx {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 31 days in seconds, 2,678,400, behind its length byte.
constexpr unsigned char kMonthSeconds[] = {4, 0xC4, 3, 68, 85};

// VENNIK's callback for the shared context: note the error; the routine then returns.
void note_vennik_error(ldxctx* vctx, int32_t error) {
  // The cast relies on odxini having registered the odxctx itself as the callback argument.
  static_cast<odxctx*>(vctx->ldxcbarg)->odxverr = error;
}

void check_month(odxctx* ctx, int month) {
  // Callers go on to index ldxdom with the month, so a value outside 1 to 12 must stop here.
  if (month < 1 || month > 12) raise(ctx, LDXE_MONTH);
}

}  // namespace

int month_length(int32_t year, int month) {
  // ldxdom holds the days before each month, so neighbours differ by a month's length; December
  // reads entry 13.
  return ldxdom[month + 1] - ldxdom[month] + (month == 2 ? odxleap(year) : 0);
}

// Never returns: when the callback is null or comes back, the throw ends the call. Callers rely on
// this and test nothing afterwards.
void raise(odxctx* ctx, int32_t error) {
  if (ctx->odxcb != nullptr) ctx->odxcb(ctx, error);
  throw odxunwound{error};
}

unsigned item_number(odxctx* ctx, int item) { return lnlitemnum(ctx->odxhdl, item); }

size_t item_text(odxctx* ctx, int item, char* out, size_t size) {
  lnlitem(ctx->odxhdl, item, out, size);
  return strnlen(out, size);
}

int32_t day_of_year(const ldxdate& d) {
  // The leap day counts from March on: 1 March of a leap year is 59 + 1 + 1 = 61.
  return ldxdom[d.ldxmonth] + d.ldxday + (d.ldxmonth >= 3 ? odxleap(d.ldxyear) : 0);
}

}  // namespace odx

using odx::raise;
using odx::shared;

void odxini(odxctx* ctx, const lnlhdl* hdl, odxerrcb cb, void* cbarg) {
  std::memset(static_cast<void*>(ctx), 0, sizeof *ctx);
  ctx->odxhdl = hdl;
  ctx->odxcb = cb;
  ctx->odxcbarg = cbarg;
  // The shared context keeps the address of ctx, so a copied odxctx would still report its errors
  // into the first one.
  ldxini(&ctx->odxvctx, nullptr, odx::note_vennik_error, ctx);
}

int odxleap(int32_t year) {
  // Before 1583 every fourth year is leap, 0 and negative years included, except -4712. So 1500 is
  // leap, but 1900, under the later rule, is not.
  if (year < 1583) return year != -4712 && (year < 0 ? -year : year) % 4 == 0 ? 1 : 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

int32_t odxctj(odxctx* ctx, int32_t year, int32_t month, int32_t day) {
  return shared(ctx, [&](ldxctx* v) { return ldxctj(v, year, month, day); });
}

int32_t odxjtc(odxctx* ctx, int32_t j, int16_t* year, int8_t* month, int8_t* day) {
  return shared(ctx, [&](ldxctx* v) { return ldxjtc(v, j, year, month, day); });
}

int32_t odxdyc(odxctx* ctx, int32_t year, int32_t n, int8_t* month, int8_t* day) {
  return shared(ctx, [&](ldxctx* v) { return ldxdyc(v, year, n, month, day); });
}

int32_t odxdtd(odxctx* ctx, const ldxdate* date, ldxjulian* out) {
  return shared(ctx, [&](ldxctx* v) { return ldxdtd(v, date, out); });
}

void odxite(odxctx* ctx, const ldxdate* date, ldxextdate* out) {
  shared(ctx, [&](ldxctx* v) { ldxite(v, date, out); });
}

void odxeti(odxctx*, const ldxextdate* in, ldxdate* out) {
  const unsigned char* b = in->ldxext;
  // Bytes 120 and 124 give 2000 + 24 = 2024, and 100 and 56 give -44. No byte is range-checked
  // here.
  out->ldxyear = static_cast<int16_t>((b[0] - 100) * 100 + b[1] - 100);
  out->ldxmonth = static_cast<int8_t>(b[2]);
  out->ldxday = static_cast<int8_t>(b[3]);
  out->ldxhour = static_cast<int8_t>(b[4] - 1);
  out->ldxminute = static_cast<int8_t>(b[5] - 1);
  out->ldxsecond = static_cast<int8_t>(b[6] - 1);
}

void odxsps(int32_t seconds, int8_t* hour, int8_t* minute, int8_t* second) {
  *hour = static_cast<int8_t>(seconds / 3600);
  *minute = static_cast<int8_t>(seconds % 3600 / 60);
  *second = static_cast<int8_t>(seconds % 60);
}

void odxadm(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t months) {
  const ldxdate in = *date;
  odx::check_month(ctx, in.ldxmonth);
  const int64_t k = int64_t{months} + 12 * int64_t{in.ldxyear} + in.ldxmonth;
  int64_t year = 0, month = 0;
  if (k > 0) {
    year = k / 12;
    month = k % 12;
    // A multiple of 12 is December of the year before: 24,288 is month 12 of 2023, not month 0 of
    // 2024.
    if (month == 0) month = 12, --year;
  } else {
    // Division rounds towards zero, so the year needs one less here: k = 0 is month 12 of year -1,
    // and k = -1 is month 11.
    year = k / 12 - 1;
    month = k % 12 + 12;
  }
  const int new_length = odx::month_length(static_cast<int32_t>(year), static_cast<int>(month));
  const int old_length = odx::month_length(in.ldxyear, in.ldxmonth);
  int day = in.ldxday;
  // A last day stays a last day: 28 February 2023 plus one month is 31 March. Other days are only
  // cut to the new length.
  if (day == old_length || day > new_length) day = new_length;
  *out = in;
  out->ldxyear = static_cast<int16_t>(year);
  out->ldxmonth = static_cast<int8_t>(month);
  out->ldxday = static_cast<int8_t>(day);
}

void odxads(odxctx* ctx, ldxdate* out, const ldxdate* date, const ldxjulian* interval) {
  ldxdate d = *date;
  int64_t days = interval->ldxjday;
  if (interval->ldxjsec != 0) {
    const int64_t t =
        int64_t{interval->ldxjsec} + (d.ldxhour * 60 + d.ldxminute) * 60 + d.ldxsecond;
    int64_t time = t % odx::kSecondsPerDay;
    days += t / odx::kSecondsPerDay;
    // The remainder takes the sign of t: 00:10:00 minus 1,200 seconds gives -600, which becomes
    // 85,800, or 23:50:00, on the day before.
    if (time < 0) time += odx::kSecondsPerDay, --days;
    odxsps(static_cast<int32_t>(time), &d.ldxhour, &d.ldxminute, &d.ldxsecond);
  }
  // A shift within the day leaves year, month and day untouched and skips the calendar routines.
  if (days != 0) {
    const int64_t j = int64_t{odxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday)} + days;
    // A day number beyond 32 bits lies below 1 or past every year the form can hold.
    if (j < 1 || j > INT32_MAX) raise(ctx, LDXE_JDAY);
    odxjtc(ctx, static_cast<int32_t>(j), &d.ldxyear, &d.ldxmonth, &d.ldxday);
  }
  *out = d;
}

void odxtzs(odxctx* ctx, ldxdate* out, int32_t target, const ldxdate* date, int32_t source) {
  if (target < 0 || target >= 18 || source < 0 || source >= 18) raise(ctx, LDXE_ZONE);
  // From est to pst this is (-480 + 300) * 60 = -10,800 seconds, three hours earlier.
  const ldxjulian shift = {0, (odxtzn[target].odxtzmin - odxtzn[source].odxtzmin) * 60};
  odxads(ctx, out, date, &shift);
}

void odxldd(odxctx* ctx, ldxdate* out, const ldxdate* date) {
  shared(ctx, [&](ldxctx* v) { ldxldd(v, out, date); });
}

int32_t odxdow(odxctx* ctx, int32_t j) {
  const int64_t f = odx::item_number(ctx, odx::kFirstDay);
  // Day f + 2445029 gives 1. The day before it leaves remainder -1, which is lifted to 6 and gives
  // 7.
  int64_t r = (int64_t{j} - (f + 2445029)) % 7;
  if (r < 0) r += 7;
  return static_cast<int32_t>(r + 1);
}

void odxnxd(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t weekday) {
  ldxdate d = *date;
  const int32_t j = odxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday);
  int32_t delta = weekday - odxdow(ctx, j);
  // Keeps the step within 1 to 7: from weekday 5 to 3 is -2 + 7 = 5 days, and the same weekday
  // moves a full week.
  if (delta < 1) delta += 7;
  odxjtc(ctx, j + delta, &d.ldxyear, &d.ldxmonth, &d.ldxday);
  *out = d;
}

int32_t odxdyn(odxctx* ctx, const void* arg, uint32_t len, int mode) {
  if (mode == 2) {
    int32_t n = 0;
    oarsni(static_cast<const unsigned char*>(arg), len, &n, 4);
    if (n < 1 || n > 7) raise(ctx, LDXE_WDAY);
    return n;
  }
  // A compiled format with just the abbreviated day name lets odxpv do the lookup. It advances
  // both pointers, hence the local copies.
  static constexpr unsigned char kDayName[] = {ODX_DY, 0, ODX_END, 0};
  const char* text = static_cast<const char*>(arg);
  const unsigned char* fmt = kDayName;
  int32_t weekday = 0;
  odxpv(ctx, &text, text + len, &fmt, &weekday);
  return weekday;
}

int32_t odxisw(odxctx* ctx, const ldxdate* date) {
  return shared(ctx, [&](ldxctx* v) { return ldxisw(v, date); });
}

uint32_t odxdyf(odxctx*, const ldxjulian* in, unsigned char* out) {
  unsigned char fraction[LNX_BUFLEN];
  uint32_t flen = 0, len = 0;
  // A null number means the integer is in the length argument, the form Operand reads. 2 days and
  // 43,200 seconds give 0.5 here and 2.5 after the addition.
  oardiv(nullptr, static_cast<uint32_t>(in->ldxjsec), ldxsid, 0, fraction, &flen);
  oaradd(nullptr, static_cast<uint32_t>(in->ldxjday), fraction, flen, out, &len, 0);
  return len;
}

void odxftd(odxctx*, const unsigned char* num, uint32_t len, ldxjulian* out) {
  static constexpr unsigned char kHalf[] = {2, 0xC0, 51}, kMinusHalf[] = {3, 0x3F, 51, 102};
  const oar::Operand days_number(num, len);
  int32_t days = 0, seconds = 0;
  oarsni(days_number.num, days_number.len, &days, 4);
  unsigned char fraction[LNX_BUFLEN], scaled[LNX_BUFLEN], rounded[LNX_BUFLEN];
  uint32_t flen = 0, slen = 0, rlen = 0;
  // The last argument 1 subtracts, leaving the fraction with the number's own sign: -0.25 for
  // -1.25.
  oaradd(days_number.num, days_number.len, nullptr, static_cast<uint32_t>(days), fraction, &flen,
         1);
  oarmul(fraction, flen, ldxsid, 0, scaled, &slen);
  const bool negative = lnxsgn(days_number.num, days_number.len) < 0;
  // The half takes the number's sign because the conversion then drops the fraction: 10.6 becomes
  // 11.1 and then 11, and -10.6 becomes -11.
  oaradd(scaled, slen, negative ? kMinusHalf : kHalf, 0, rounded, &rlen, 0);
  oarsni(rounded, rlen, &seconds, 4);
  out->ldxjday = days;
  // Rounding can reach a full 86,400, as 0.999999 days does, without a carry into the days; odxads
  // makes that carry when it adds the interval.
  out->ldxjsec = seconds;
}

uint32_t odxsbm(odxctx* ctx, unsigned char* out, const ldxdate* a, const ldxdate* b) {
  odx::check_month(ctx, a->ldxmonth);
  odx::check_month(ctx, b->ldxmonth);
  const int32_t months = (a->ldxyear - b->ldxyear) * 12 + a->ldxmonth - b->ldxmonth;
  const bool both_last = a->ldxday == odx::month_length(a->ldxyear, a->ldxmonth) &&
                         b->ldxday == odx::month_length(b->ldxyear, b->ldxmonth);
  int64_t seconds = 0;
  // Equal days, or two month ends, count as whole months whatever the times: 31 March and 28
  // February 2023 are exactly 1 apart.
  if (a->ldxday != b->ldxday && !both_last)
    seconds = (a->ldxday - b->ldxday) * odx::kSecondsPerDay +
              ((a->ldxhour - b->ldxhour) * 60 + (a->ldxminute - b->ldxminute)) * 60 +
              (a->ldxsecond - b->ldxsecond);
  uint32_t len = 0;
  if (seconds == 0) {
    oarmin(&months, 4, out, &len);
    return len;
  }
  unsigned char fraction[LNX_BUFLEN];
  uint32_t flen = 0;
  // The rest counts in months of 31 days: 16 March against 1 February, both at midnight, is 1 +
  // 1,296,000 / 2,678,400, about 1.484.
  oardiv(nullptr, static_cast<uint32_t>(static_cast<int32_t>(seconds)), odx::kMonthSeconds, 0,
         fraction, &flen);
  oaradd(nullptr, static_cast<uint32_t>(months), fraction, flen, out, &len, 0);
  return len;
}

ldxjulian odxineg(const ldxjulian& a) { return {-a.ldxjday, -a.ldxjsec}; }

ldxjulian odxidif(const ldxjulian& a, const ldxjulian& b) {
  // The fields do not borrow from each other: {2, 100} minus {1, 200} is {1, -100}, which odxads
  // accepts.
  return {a.ldxjday - b.ldxjday, a.ldxjsec - b.ldxjsec};
}

int32_t odxgdn(int32_t day, int32_t month, int32_t year) {
  int64_t m = month - 3, y = year;
  // January and February become months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) m = month + 9, y = year - 1;
  const int64_t c = y / 100, r = y - 100 * c;
  // For 15 October 1582, m = 7, c = 15 and r = 82: 214 + 29,950 + 547,863 + 15 + 1,721,119 =
  // 2,299,161.
  return static_cast<int32_t>((153 * m + 2) / 5 + 1461 * r / 4 + 146097 * c / 4 + day + 1721119);
}

int odxgdt(int32_t j, int32_t* day, int32_t* month, int32_t* year) {
  if (j < 2299161) return 0;
  // Works in quarter days so that the average century and year lengths stay integers. 2,299,161
  // gives t = 2,312,167, c = 15, r = 82, u = 1,142 and m = 7, which is 15 October 1582 again.
  const int64_t t = 4 * (int64_t{j} - 1721119) - 1;
  const int64_t c = t / 146097;
  const int64_t d4 = (t - 146097 * c) / 4 * 4 + 3;
  const int64_t r = d4 / 1461;
  const int64_t u = 5 * ((d4 - 1461 * r + 4) / 4) - 3;
  const int64_t m = u / 153;
  *day = static_cast<int32_t>((u - 153 * m + 5) / 5);
  *month = static_cast<int32_t>(m < 10 ? m + 3 : m - 9);
  *year = static_cast<int32_t>(100 * c + r + (m < 10 ? 0 : 1));
  return 1;
}
