// Older date to text: each element's digits by TOLMIC's integer conversion, its words by the
// English speller, its names from the language handle; bounded by the caller's buffer.
#include <cstdio>
#include <cstring>

#include "odxint.h"
#include "tolconv.h"
#include "tolspell.h"

namespace {

// Turns a date and a compiled format into text by walking the format's bytes once. Literal runs
// are copied straight across; an element is first built in a Text of its own, then cased, then
// copied out. The descriptor in odxfcd picks the route: value_of and numeric for numbers, name for
// words and spelled years. Both routes end in the same put, which checks the room left before it
// copies, so a piece that does not fit raises with none of its bytes written.
constexpr size_t kScratch = 256;

// One element's text before it is cased and copied out.
struct Text {
  char s[kScratch];
  size_t n = 0;
  void append(const char* p, size_t k) {
    // Clamping to the room left keeps n at or below kScratch; an overlong piece is cut here
    // without an error.
    k = k < kScratch - n ? k : kScratch - n;
    std::memcpy(s + n, p, k);
    n += k;
  }
  void append(const char* p) { append(p, std::strlen(p)); }
  void fill_to(size_t width) {
    while (n < width && n < kScratch) s[n++] = ' ';
  }
};

// The decimal digits of a non-negative value.
size_t digits_of(int64_t value, char* out) {
  return static_cast<size_t>(ltob(out, static_cast<int32_t>(value), 10));
}

// A non-negative value in words, cardinal or ordinal, without a final blank.
void spell(int64_t value, bool ordinal, Text* t) {
  char digits[TOLMIC_LTOB_MAXLEN];
  const size_t n = digits_of(value, digits);
  char words[kScratch];
  const size_t k =
      tolspell(digits, n, words, sizeof words, nullptr, nullptr, nullptr, nullptr, ordinal ? 1 : 0);
  t->append(words, k);
}

// A year in words: thousands and years below 100 as one number, whole hundreds as their
// hundreds and "hundred", any other as its two halves joined by "-".
void spell_year(int64_t year, Text* t) {
  // This test comes first because 2000 would also pass the whole-hundred test below. Here it
  // becomes "two thousand", while 1900 falls through to "nineteen hundred".
  if (year % 1000 == 0 || year < 100) {
    spell(year, false, t);
  } else if (year % 100 == 0) {
    spell(year / 100, false, t);
    t->append(" hundred");
  } else {
    spell(year / 100, false, t);
    t->append("-");
    spell(year % 100, false, t);
  }
}

// The descriptor's width counts the sign and the comma, so each takes one off before zeros are
// added. A signed comma year has width 6, which leaves 4 digits: 987 with padding becomes a blank
// and "0,987".
void numeric(odxctx* ctx, int code, unsigned char flags, int64_t value, Text* t) {
  const uint8_t desc = odxfcd[code].ldxfflg;
  size_t width = desc & 0x0F;
  if ((desc & LDXD_SIGNED) != 0) {
    t->append(value < 0 ? "-" : " ");
    --width;
  }
  // An element without a sign prints only the magnitude, so year -44 under a padded yyyy gives
  // 0044.
  if (value < 0) value = -value;
  // Spelled numbers take no zeros and no comma, but a sign appended above stays in front of the
  // words.
  if ((flags & LDXF_SP) != 0) {
    spell(value, (flags & LDXF_TH) != 0, t);
    return;
  }
  const bool comma = (desc & LDXD_COMMA) != 0;
  if (comma) --width;
  char digits[TOLMIC_LTOB_MAXLEN + 8];
  size_t n = digits_of(value, digits);
  if ((flags & LDXF_PAD) != 0 && n < width) {
    // The old and new places of the digits can overlap, hence memmove. For 5 at width 2 the digit
    // moves to index 1 and a zero fills index 0.
    std::memmove(digits + (width - n), digits, n);
    std::memset(digits, '0', width - n);
    n = width;
  }
  if (comma && n >= 4) {
    t->append(digits, n - 3);
    t->append(",");
    t->append(digits + n - 3, 3);
  } else {
    t->append(digits, n);
  }
  if ((flags & LDXF_TH) != 0) {
    char suffix[TOLMIC_LTOB_MAXLEN + 3];
    // The suffix is worked out on digits without padding, and only what follows them is appended:
    // "3rd" adds "rd" to an already written "03".
    const size_t k = digits_of(value, suffix);
    if (tolordsuffix(suffix, k, sizeof suffix) == nullptr) odx::raise(ctx, ODXE_DTS);
    t->append(suffix + k);
  }
}

int64_t value_of(odxctx* ctx, int code, const ldxdate& d) {
  const int64_t y = d.ldxyear;
  const int64_t a = y < 0 ? -y : y;
  switch (code) {
    case ODX_CC:
    case ODX_SCC:
      return y < 0 ? (y + 1) / 100 - 1 : y / 100 + 1;
    case ODX_Y:
      return a % 10;
    case ODX_YY:
      return a % 100;
    case ODX_YYY:
      return a % 1000;
    case ODX_YYYY:
    case ODX_YCYYY:
    case ODX_SYYYY:
    case ODX_SYCYYY:
      return y;
    case ODX_Q:
      return (d.ldxmonth + 2) / 3;
    case ODX_MM:
      return d.ldxmonth;
    case ODX_WW:
      if (odx::item_number(ctx, odx::kIsoWeeks) == 1) return odxisw(ctx, &d);
      // Weeks here count from 1 January whatever its weekday: day 7 gives 13 / 7 = 1 and day 8
      // gives 14 / 7 = 2.
      return (odx::day_of_year(d) + 6) / 7;
    case ODX_W:
      return (d.ldxday + 6) / 7;
    case ODX_D:
      return odxdow(ctx, odxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday));
    case ODX_DD:
      return d.ldxday;
    case ODX_DDD:
      return odx::day_of_year(d);
    case ODX_HH24:
      return d.ldxhour;
    case ODX_HH:
      return d.ldxhour == 0 ? 12 : d.ldxhour > 12 ? d.ldxhour - 12 : d.ldxhour;
    case ODX_MI:
      return d.ldxminute;
    case ODX_SS:
      return d.ldxsecond;
    case ODX_SSSSS:
      return (d.ldxhour * 60 + d.ldxminute) * 60 + d.ldxsecond;
    case ODX_J:
      return odxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday);
    default:
      odx::raise(ctx, ODXE_DTS);
  }
}

// The text of a name element; returns the width it is blank-filled to with the pad bit.
size_t name(odxctx* ctx, int code, const ldxdate& d, Text* t) {
  char item[kScratch];
  switch (code) {
    case ODX_MONTH:
    case ODX_MON:
      // Full month names are items 14 to 25 and short ones 26 to 37, the same ranges odxfcd gives
      // for reading them back.
      t->append(item,
                odx::item_text(ctx, d.ldxmonth + (code == ODX_MONTH ? 13 : 25), item, sizeof item));
      return code == ODX_MONTH ? 9 : 3;
    case ODX_DAY:
    case ODX_DY: {
      // Turns a weekday number of the territory into an item of the language. With a first-day
      // item of 1, weekday 7 gives 8, wraps to 1 and selects item 0 for the full name or item 7
      // for the short one.
      int64_t w = odx::item_number(ctx, odx::kFirstDay) +
                  odxdow(ctx, odxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday));
      if (w > 7) w -= 7;
      t->append(item, odx::item_text(ctx, static_cast<int>(code == ODX_DAY ? w - 1 : w + 6), item,
                                     sizeof item));
      return code == ODX_DAY ? 9 : 3;
    }
    case ODX_AM:
      t->append(d.ldxhour >= 12 ? "pm" : "am");
      return 0;
    case ODX_AMDOT:
      t->append(d.ldxhour >= 12 ? "p.m." : "a.m.");
      return 0;
    case ODX_AD:
      t->append(d.ldxyear < 0 ? "bc" : "ad");
      return 0;
    case ODX_ADDOT:
      t->append(d.ldxyear < 0 ? "b.c." : "a.d.");
      return 0;
    case ODX_STD:
      t->append(odxtzn[0].odxtzname);
      return 0;
    case ODX_YEAR:
    case ODX_SYEAR:
      if (code == ODX_SYEAR) t->append(d.ldxyear < 0 ? "-" : " ");
      spell_year(d.ldxyear < 0 ? -int64_t{d.ldxyear} : d.ldxyear, t);
      return 0;
    default:
      odx::raise(ctx, ODXE_DTS);
  }
}

}  // namespace

uint32_t odxdts(odxctx* ctx, char* out, uint32_t size, const ldxdate* date,
                const unsigned char* fmt) {
  if (fmt == nullptr) fmt = odxdfmt;
  // The day of the year and the names index tables by month.
  if (date->ldxmonth < 1 || date->ldxmonth > 12) odx::raise(ctx, LDXE_MONTH);
  const ldxdate d = *date;
  uint32_t written = 0;
  const auto put = [&](const char* p, size_t n) {
    // Since written never passes size, the unsigned subtraction cannot wrap.
    if (n > size - written) odx::raise(ctx, LDXE_FULL);
    std::memcpy(out + written, p, n);
    written += static_cast<uint32_t>(n);
  };
  for (const unsigned char* p = fmt;;) {
    const unsigned char code = p[0];
    // A literal's code carries its length: ODX_LITERAL + 3 is followed by three bytes of text. An
    // element instead takes two bytes, its code and its flags.
    if (code > ODX_LITERAL) {
      put(reinterpret_cast<const char*>(p + 1), code - ODX_LITERAL);
      p += code - ODX_LITERAL + 1;
      continue;
    }
    // No terminating zero is added; the returned count alone marks the end of the text.
    if (code == ODX_END) return written;
    // This must stay ahead of the odxfcd lookup, which it keeps inside the table.
    if (code >= ODX_FM) odx::raise(ctx, ODXE_DTS);
    const unsigned char flags = p[1];
    p += 2;
    const uint8_t desc = odxfcd[code].ldxfflg;
    Text t;
    if ((desc & LDXD_NAME) == 0) {
      numeric(ctx, code, flags, value_of(ctx, code, d), &t);
    } else {
      const size_t width = name(ctx, code, d, &t);
      if ((flags & LDXF_PAD) != 0) t.fill_to(width);
    }
    // Plain digits are left uncased, but spelled and ordinal numbers count as words. Literals
    // never reach this point.
    const bool words = (desc & LDXD_NAME) != 0 || (flags & (LDXF_SP | LDXF_TH)) != 0;
    if (words && (flags & LDXF_INIT) != 0) {
      lnlcmcap(t.s, t.s, t.n, ctx->odxhdl);
    } else if (words && (flags & LDXF_CAPS) != 0) {
      lnlcmup(t.s, t.s, t.n, ctx->odxhdl);
    }
    put(t.s, t.n);
  }
}
