// The date forms and the calendar: day numbers, their inverse, validation, comparison, the
// number form of a julian date, and the date context with its PELIN environment.
#include "ldx.h"
#include "ldxint.h"
#include "lnx.h"

#include <cstring>

extern "C" {

// Converts dates between civil fields, day numbers, a seven-byte form and a number of days with a
// fraction, and keeps the context's default format in step with its language handle. Day 1 is 1
// January -4712; ctj and jtc are inverses that both change calendar at day 2299161, 15 October
// 1582, and share leap and the month table. A context must go through ldxini first, which zeroes
// it and stores the callback that raise reports to. Code that loads language items opens the
// environment with nls_begin and closes it with nls_end; on an error raise closes it instead.
const int32_t ldxdom[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// 86,400: exponent 100^2, digits 8 and 64.
const unsigned char ldxsid[] = {3, 0xC3, 9, 65};

}  // extern "C"

namespace ldx {

namespace {

// +0.5 and -0.5 behind their length bytes, for rounding a fraction of a day to seconds.
constexpr unsigned char kHalf[] = {2, 0xC0, 51};
constexpr unsigned char kMinusHalf[] = {3, 0x3F, 51, 102};

constexpr int64_t kSecondsPerDay = 86400;

// Character classes without a language handle: ASCII.
struct AsciiTables {
  unsigned char cls[256], lo[256], up[256];
};
// Bytes outside ASCII letters, digits and blanks keep class 0 and map to themselves in both case
// tables.
constexpr AsciiTables make_ascii() {
  AsciiTables t{};
  for (unsigned c = 0; c < 256; ++c) {
    t.lo[c] = t.up[c] = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') {
      t.cls[c] = LXC_UPPER;
      t.lo[c] = static_cast<unsigned char>(c + 32);
    } else if (c >= 'a' && c <= 'z') {
      t.cls[c] = LXC_LOWER;
      t.up[c] = static_cast<unsigned char>(c - 32);
    } else if (c >= '0' && c <= '9') {
      t.cls[c] = LXC_DIGIT;
    } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
      t.cls[c] = LXC_SPACE;
    }
  }
  return t;
}
constexpr AsciiTables kAscii = make_ascii();

// The environment's loading handle lives in the context: the one block is handed out once
// per open environment and nothing is freed.
void* context_alloc(void* arg, size_t size) {
  // A request larger than the block gets null, which is the only way this allocator fails.
  auto* ctx = static_cast<ldxctx*>(arg);
  return size <= sizeof ctx->ldxenvmem ? ctx->ldxenvmem : nullptr;
}
void context_free(void*, void*) {}

}  // namespace

// Does not return. The environment is closed before the callback runs, so the context is already
// consistent if the callback leaves by a jump of its own; if it returns, the throw unwinds past
// the callers' own nls_end calls, which is why the closing has to happen here.
void raise(ldxctx* ctx, int32_t error) {
  if (ctx->ldxenv != nullptr) nls_end(ctx, 1);
  if (ctx->ldxcb != nullptr) ctx->ldxcb(ctx, error);
  throw CallbackReturned{};
}

// Returns 1 only when this call opened the environment. Callers hand that value to nls_end, so a
// nested pair leaves the outer one's environment open.
int nls_begin(ldxctx* ctx) {
  if (ctx->ldxenv != nullptr) return 0;
  const lxldcbk callbacks = {context_alloc, context_free, ctx};
  lxldhdl* env = lxlinit(&callbacks, LXLINIT_BUILTIN);
  if (env == nullptr) raise(ctx, LDXE_INTERNAL);
  lxinitc(work(ctx), env);
  // Stored only once initialization is done: raise takes a non-null pointer as an environment it
  // must terminate.
  ctx->ldxenv = env;
  return 1;
}

void nls_end(ldxctx* ctx, int opened) {
  if (!opened) return;
  lxlterm(work(ctx));
  ctx->ldxenv = nullptr;
}

Charset charset(ldxctx* ctx) {
  const lxhnd* h = ctx->ldxhnd;
  // A handle without a class table is treated like no handle at all.
  if (h == nullptr || h->lxhndcls == nullptr)
    return {kAscii.cls, kAscii.lo, kAscii.up, true, '"', '|', ' ', '-'};
  if (lxhasci(h, nullptr)) return {h->lxhndcls, h->lxhndlo, h->lxhndup, true, '"', '|', ' ', '-'};
  return {h->lxhndcls, h->lxhndlo, h->lxhndup, false, 0x7F, 0x6A, 0x40, 0x60};
}

// The limit must not exceed 80, since the text buffer holds that many bytes and a terminator. A
// full buffer is accepted as well as success, so whatever length came back is compiled; an empty
// result is an error.
void compile_default(ldxctx* ctx, unsigned limit) {
  char text[81];
  const size_t n = lxhlinfo(ctx->ldxhnd, LXI_DATEFMT, text, limit + 1, work(ctx));
  const int32_t status = work(ctx)->lxglostat;
  if (n == 0 || (status != LXS_OK && status != LXS_BUFFULL)) raise(ctx, LDXE_INTERNAL);
  compile(ctx, reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(n),
          ctx->ldxdfmt, LDX_DFMTSZ, true);
}

void refresh_default(ldxctx* ctx) {
  if (ctx->ldxhnd == nullptr || (ctx->ldxhnd->lxhndflg & LXHF_DATEFMT) == 0) return;
  const int opened = nls_begin(ctx);
  compile_default(ctx, 80);
  // Cleared only after the compile succeeds. If that raises, the flag stays set and the next call
  // tries again.
  ctx->ldxhnd->lxhndflg &= ~static_cast<uint32_t>(LXHF_DATEFMT);
  nls_end(ctx, opened);
}

// Up to 1582 every fourth year is leap, so 1500 is; from 1583 the century rule applies, so 1900 is
// not and 2000 is. Year -4712 is held to 365 days, which lets jtc start its regular four-year
// cycles at day 366.
bool leap(int64_t year) {
  if (year < 1583) return year != -4712 && (year < 0 ? -year : year) % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int month_length(int64_t year, int month) {
  // The table holds the days before each month of a common year, with slot 0 as filler. Its last
  // entry, 365, exists so that December works too: 365 - 334 = 31. The month must be 1 to 12.
  return ldxdom[month + 1] - ldxdom[month] + (month == 2 && leap(year) ? 1 : 0);
}

// Only the month is checked, because it indexes the table; the day is added as given.
int32_t ctj(ldxctx* ctx, int64_t y, int64_t m, int64_t d) {
  if (m < 1 || m > 12) raise(ctx, LDXE_MONTH);
  int64_t j = y == -4712 ? 0 : (y + 4711) / 4 + 365 * (y + 4712);
  // Ten days were dropped in 1582, and one more goes for each century year that is not leap,
  // counted from the year after it. For 1 January 2000: 1677 + 2449880 - 10 - 4 + 1, plus day 1,
  // gives 2451545.
  if (y >= 1583) j += -10 - (y - 1501) / 100 + (y - 1201) / 400;
  j += ldxdom[m] + d + (m >= 3 && leap(y) ? 1 : 0);
  // The dropped days take effect inside 1582, so 4 October is 2299160 and 15 October is 2299161.
  if (y == 1582 && ((m == 10 && d >= 15) || m >= 11)) j -= 10;
  return static_cast<int32_t>(j);
}

int32_t dyc(ldxctx* ctx, int64_t year, int64_t n, int8_t* month, int8_t* day) {
  const int lp = leap(year) ? 1 : 0;
  if (n == 366 && !lp) raise(ctx, LDXE_YDAY);
  // Pretends February has 30 days, so that one linear formula fits all months. Day 60 of a common
  // year becomes 62, t is 153, 15300 / 3055 is 5, hence month 3, and the day is 153 - 152 = 1.
  if (n > 59 + lp) n += 2 - lp;
  const int64_t t = n + 91;
  const int64_t m = (100 * t) / 3055 - 2;
  *month = static_cast<int8_t>(m);
  *day = static_cast<int8_t>(t - (100 * t - (100 * t) % 3055) / 100);
  return static_cast<int32_t>(m);
}

// Splits the range three ways: the 365 days of -4712, Gregorian days from 2299161, and Julian days
// between. Returns the year as well as storing it.
int32_t jtc(ldxctx* ctx, int64_t j, int16_t* year, int8_t* month, int8_t* day) {
  if (j < 1) raise(ctx, LDXE_JDAY);
  int64_t y;
  if (j < 366) {
    y = -4712;
    dyc(ctx, y, j, month, day);
  } else if (j >= 2299161) {
    // Counts in quarter days over 400-year cycles of 146097 days, with years starting in March so
    // that the leap day comes last. Day 2451545 gives c = 19, yy = 99, e = 307, m = 10 and day 1.
    const int64_t t = 4 * j - 6884477;
    const int64_t c = t / 146097;
    const int64_t r = (t % 146097) / 4 * 4 + 3;
    const int64_t yy = r / 1461;
    const int64_t e = (r % 1461) / 4 + 1;
    const int64_t u = 5 * e - 3;
    const int64_t m = u / 153;
    *day = static_cast<int8_t>((u % 153) / 5 + 1);
    // Months 10 and 11 of the March-based year are January and February of the next civil year, so
    // 1999 becomes 2000 in the example.
    y = 100 * c + yy + (m >= 10 ? 1 : 0);
    *month = static_cast<int8_t>(m < 10 ? m + 3 : m - 9);
  } else {
    const int64_t k = j - 366;
    const int64_t year0 = (k / 1461) * 4 - 4711;
    const int64_t r = k % 1461;
    const int64_t q = r / 365, e = r % 365;
    // Each 1461-day cycle ends with its leap year. Its last day, r = 1460, divides to q = 4, a
    // fifth year that does not exist, so it is taken as day 366 of the fourth.
    if (e == 0 && q == 4) {
      y = year0 + 3;
      dyc(ctx, y, 366, month, day);
    } else {
      y = year0 + q;
      dyc(ctx, y, e + 1, month, day);
    }
  }
  *year = static_cast<int16_t>(y);
  return static_cast<int32_t>(*year);
}

int32_t numeric_item(ldxctx* ctx, unsigned item) {
  const int32_t value = lxhlnum(ctx->ldxhnd, item, work(ctx));
  if (value < 0) raise(ctx, LDXE_INTERNAL);
  return value;
}

int32_t day_of_year(const ldxdate& d) {
  return ldxdom[d.ldxmonth] + d.ldxday + (d.ldxmonth >= 3 && leap(d.ldxyear) ? 1 : 0);
}

}  // namespace ldx

using namespace ldx;

extern "C" {

void ldxini(ldxctx* ctx, lxhnd* hnd, ldxerrcb cb, void* cbarg) {
  std::memset(ctx, 0, sizeof *ctx);
  ctx->ldxcb = cb;
  ctx->ldxcbarg = cbarg;
  // The callback is already in place here, so a failure while loading the default format can be
  // reported.
  entry([&] {
    const int opened = nls_begin(ctx);
    ctx->ldxhnd = hnd;
    if (hnd != nullptr) compile_default(ctx, 31);
    nls_end(ctx, opened);
  });
}

void ldxsen(ldxctx* ctx, lxhnd* hnd) {
  entry([&] {
    const int opened = nls_begin(ctx);
    bool changed = ctx->ldxhnd == nullptr || hnd == nullptr;
    if (!changed) {
      // The whole record but its flag word.
      constexpr size_t skip = sizeof hnd->lxhndflg;
      // The flag word is left out because it changes as formats are refreshed. A handle at another
      // address with equal contents therefore replaces the old one without a recompile, unless its
      // own flag asks for one.
      changed = std::memcmp(reinterpret_cast<const unsigned char*>(ctx->ldxhnd) + skip,
                            reinterpret_cast<const unsigned char*>(hnd) + skip,
                            sizeof(lxhnd) - skip) != 0;
    }
    ctx->ldxhnd = hnd;
    if (hnd != nullptr && (changed || (hnd->lxhndflg & LXHF_DATEFMT) != 0)) {
      compile_default(ctx, 80);
      hnd->lxhndflg &= ~static_cast<uint32_t>(LXHF_DATEFMT);
    }
    nls_end(ctx, opened);
  });
}

void ldxfxd(ldxctx* ctx, const ldxdate* date) {
  if (date != nullptr) {
    ctx->ldxfixed = *date;
  } else {
    // Only the year is reset; the other fields keep their old values.
    ctx->ldxfixed.ldxyear = 0;
  }
}

uint32_t ldxchk(ldxctx*, const void* date, int form) {
  uint32_t mask = 0;
  switch (form) {
    case LDX_FORM_DATE: {
      const auto* d = static_cast<const ldxdate*>(date);
      if (d->ldxyear < -4712) mask |= LDXC_YEAR | LDXC_YEARLOW;
      if (d->ldxyear > 9999) mask |= LDXC_YEAR;
      // The day is looked at only when the month is valid, since month_length would otherwise
      // index outside the table.
      if (d->ldxmonth == 0) {
        mask |= LDXC_MONTH | LDXC_NOMONTH;
      } else if (d->ldxmonth < 1 || d->ldxmonth > 12) {
        mask |= LDXC_MONTH;
      } else if (d->ldxday == 0) {
        mask |= LDXC_DAY | LDXC_NODAY;
      } else if (d->ldxday > month_length(d->ldxyear, d->ldxmonth)) {
        mask |= LDXC_DAY;
      }
      if (d->ldxhour > 23) mask |= LDXC_HOUR;
      if (d->ldxminute > 59) mask |= LDXC_MINUTE;
      if (d->ldxsecond > 59) mask |= LDXC_SECOND;
      if (d->ldxyear == 1582 && d->ldxmonth == 10 && d->ldxday >= 5 && d->ldxday <= 14)
        mask |= LDXC_GAP;
      if (d->ldxyear == 0) mask |= LDXC_YEAR0;
      return mask;
    }
    case LDX_FORM_JULIAN: {
      const auto* j = static_cast<const ldxjulian*>(date);
      // 5373484 is 31 December 9999, the last day that ctj gives for a four-digit year.
      if (j->ldxjday > 5373484) mask |= LDXC_DAY;
      if (j->ldxjday == 0) mask |= LDXC_DAY | LDXC_NODAY;
      if (j->ldxjsec > 86399) mask |= LDXC_SECOND;
      return mask;
    }
    case LDX_FORM_EXT: {
      const unsigned char* b = static_cast<const ldxextdate*>(date)->ldxext;
      // Both year bytes are offset by 100: 53 and 88 give -4700 - 12 = -4712.
      const int year = (b[0] - 100) * 100 + (b[1] - 100);
      if (year < -4712) mask |= LDXC_YEAR | LDXC_YEARLOW;
      if (year > 9999) mask |= LDXC_YEAR;
      int length = 0;
      if (b[2] == 0) {
        mask |= LDXC_MONTH | LDXC_NOMONTH;
      } else {
        if (b[2] > 12) mask |= LDXC_MONTH;
        // A month above 12 is measured as December, so the day still gets a check of its own. With
        // month 0 the length stays 0 and any nonzero day is marked bad too.
        length = month_length(year, b[2] > 12 ? 12 : b[2]);
      }
      if (b[3] == 0) {
        mask |= LDXC_DAY | LDXC_NODAY;
      } else if (b[3] > length) {
        mask |= LDXC_DAY;
      }
      // Hours, minutes and seconds are stored plus one, so a valid byte is never 0 and 0 can mean
      // that the part is absent.
      if (b[4] == 0) mask |= LDXC_HOUR | LDXC_NOHOUR;
      else if (b[4] > 24) mask |= LDXC_HOUR;
      if (b[5] == 0) mask |= LDXC_MINUTE | LDXC_NOMINUTE;
      else if (b[5] > 60) mask |= LDXC_MINUTE;
      if (b[6] == 0) mask |= LDXC_SECOND | LDXC_NOSECOND;
      else if (b[6] > 60) mask |= LDXC_SECOND;
      if (year == 1582 && b[2] == 10 && b[3] >= 5 && b[3] <= 14) mask |= LDXC_GAP;
      if (year == 0) mask |= LDXC_YEAR0;
      return mask;
    }
    default:
      return LDXC_FORM;
  }
}

// Compares from year down to second and stops at the first difference. Neither date is validated.
int ldxcmp(const ldxdate* a, const ldxdate* b) {
  const int fa[] = {a->ldxyear, a->ldxmonth, a->ldxday, a->ldxhour, a->ldxminute, a->ldxsecond};
  const int fb[] = {b->ldxyear, b->ldxmonth, b->ldxday, b->ldxhour, b->ldxminute, b->ldxsecond};
  for (int i = 0; i < 6; ++i)
    if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
  return 0;
}

int32_t ldxctj(ldxctx* ctx, int32_t year, int32_t month, int32_t day) {
  return entry([&] { return ctj(ctx, year, month, day); });
}

int32_t ldxjtc(ldxctx* ctx, int32_t j, int16_t* year, int8_t* month, int8_t* day) {
  return entry([&] { return jtc(ctx, j, year, month, day); });
}

int32_t ldxdyc(ldxctx* ctx, int32_t year, int32_t n, int8_t* month, int8_t* day) {
  return entry([&] { return dyc(ctx, year, n, month, day); });
}

int32_t ldxdtd(ldxctx* ctx, const ldxdate* date, ldxjulian* out) {
  return entry([&] {
    // Comes first so that a bad month raises before anything is stored in the result. For 13:45:30
    // the seconds are 825 * 60 + 30 = 49530, also the return value.
    out->ldxjday = ctj(ctx, date->ldxyear, date->ldxmonth, date->ldxday);
    out->ldxjsec = (date->ldxhour * 60 + date->ldxminute) * 60 + date->ldxsecond;
    return out->ldxjsec;
  });
}

void ldxdfd(ldxctx* ctx, const ldxjulian* in, ldxdate* out) {
  entry([&] {
    const int32_t s = in->ldxjsec;
    jtc(ctx, in->ldxjday, &out->ldxyear, &out->ldxmonth, &out->ldxday);
    out->ldxhour = static_cast<int8_t>(s / 3600);
    out->ldxminute = static_cast<int8_t>((s % 3600) / 60);
    out->ldxsecond = static_cast<int8_t>(s % 60);
  });
}

void ldxite(ldxctx*, const ldxdate* date, ldxextdate* out) {
  const int y = date->ldxyear;
  unsigned char* b = out->ldxext;
  if (y >= 0) {
    b[0] = static_cast<unsigned char>(y / 100 + 100);
    b[1] = static_cast<unsigned char>(y % 100 + 100);
  } else {
    // Division truncates toward zero, so both parts of a negative year lie below 100: -4712 gives
    // 53 and 88, the pair ldxchk reads back.
    b[0] = static_cast<unsigned char>(y / 100 + 100);
    b[1] = static_cast<unsigned char>(100 - (-y) % 100);
  }
  b[2] = static_cast<unsigned char>(date->ldxmonth);
  b[3] = static_cast<unsigned char>(date->ldxday);
  b[4] = static_cast<unsigned char>(date->ldxhour + 1);
  b[5] = static_cast<unsigned char>(date->ldxminute + 1);
  b[6] = static_cast<unsigned char>(date->ldxsecond + 1);
}

uint32_t ldxdyf(ldxctx*, const ldxjulian* in, unsigned char* out) {
  unsigned char days[LNX_BUFLEN], fraction[LNX_BUFLEN];
  uint32_t dlen = 0, flen = 0, len = 0;
  lnxmin(&in->ldxjday, 4, 1, days, &dlen);
  // The seconds are passed as unsigned and so must not be negative. Noon, 43200 seconds, adds 0.5
  // to the day number.
  lnxdiv(nullptr, static_cast<uint32_t>(in->ldxjsec), ldxsid, 0, fraction, &flen);
  lnxadd(days, dlen, fraction, flen, out, &len);
  return len;
}

void ldxftd(ldxctx*, const unsigned char* num, uint32_t len, ldxjulian* out) {
  int32_t days = 0, seconds = 0;
  lnxsni(num, len, &days, 4, LNX_SIGNED);
  unsigned char fraction[LNX_BUFLEN], scaled[LNX_BUFLEN];
  uint32_t flen = 0, slen = 0;
  // Takes the whole days off, so only the fraction is scaled to seconds: 2.5 leaves 0.5, which
  // becomes 43200.
  lnxqISub(num, len, days, fraction, &flen);
  lnxqIMul(fraction, flen, static_cast<int32_t>(kSecondsPerDay), scaled, &slen);
  // The half takes the sign of the whole input so that negative values round away from zero as
  // positive ones do; -1.25 gives -1 day and -21600 seconds.
  lnxadd(scaled, slen, lnxsgn(num, len) < 0 ? kMinusHalf : kHalf, 0, fraction, &flen);
  lnxsni(fraction, flen, &seconds, 4, LNX_SIGNED);
  out->ldxjday = days;
  out->ldxjsec = seconds;
}

}  // extern "C"
