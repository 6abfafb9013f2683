// Text to date: each format item read from the text, the date completed from the default
// date and the RR rule, and the elements that say the same thing checked against each other.
#include "ldx.h"
#include "ldxint.h"

#include <cstring>

using namespace ldx;

namespace {

// Marks for elements that were not read. They lie outside the values an element can give, because
// 0 is a real hour, minute, second and meridian; kNoYear also marks a missing meridian.
constexpr int32_t kNoYear = 32767;
constexpr int32_t kNoTime = 127;
constexpr int32_t kNoSeconds = 2147483647;

bool is_element(unsigned char code) { return code != 0 && code < LDX_LITERAL; }

// ldxpv: one format item against the text.
int read_item(ldxctx* ctx, const Charset& cs, const char** textp, const char* end,
              const ldxfmt** fmtpos, int32_t* value) {
  const ldxfmt* p = *fmtpos;
  const unsigned char code = p[0];
  if (code == 0) return 0;
  const auto* text = reinterpret_cast<const unsigned char*>(*textp);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  // The format moves on before the text is matched, so from here *fmtpos is the following item,
  // which the literal branch looks at. The text position is stored only after a match.
  if (code >= LDX_LITERAL) {
    *fmtpos = p + (code - LDX_LITERAL) + 1;
  } else {
    *fmtpos = p + 2;
  }
  // FX switches exact matching on or off and takes nothing from the text.
  if (code == LDX_FX) {
    ctx->ldxfx = !ctx->ldxfx;
    return 0;
  }
  // The number of blanks passed is kept because they count towards a literal that comes next in
  // the format.
  uint32_t skipped = 0;
  if (!ctx->ldxfx) {
    while (text < stop && cs.space(*text)) {
      ++text;
      ++skipped;
    }
  }
  const auto remaining = [&] { return static_cast<size_t>(stop - text); };
  if (code >= LDX_LITERAL) {
    const uint32_t n = code - LDX_LITERAL;
    const unsigned char* lit = p + 1;
    // Under FX the literal must match byte for byte; the looser branches below count characters
    // without comparing them.
    if (ctx->ldxfx) {
      if (remaining() < n || std::memcmp(text, lit, n) != 0) raise(ctx, LDXE_LITERAL);
      text += n;
    } else if (is_element((*fmtpos)[0]) && text < stop && !cs.alnum(*text)) {
      // Before a signed year a minus with a digit behind it may be the sign. With a one-blank
      // literal and the text " -44" the blank was already skipped, need is 0, and the minus is
      // left for the number. When more than one character is still missing the case is refused.
      const bool signed_next = (fcd[(*fmtpos)[0]].ldxfflg & LDXD_SIGNED) != 0;
      if (signed_next && *text == cs.minus && remaining() > 1 && cs.digit(text[1])) {
        const uint32_t need = n > skipped ? n - skipped : 0;
        if (need > 1) raise(ctx, LDXE_LITERAL);
        text += need;
      } else {
        // Other punctuation stands in for the literal, so "03/04" fits DD-MM.
        text += n < remaining() ? n : remaining();
      }
    } else {
      // Blanks already skipped are credited: in "03 MAR" read with DD-MON the blank pays for the
      // hyphen and nothing more is taken.
      const size_t need = n > skipped ? n - skipped : 0;
      text += need < remaining() ? need : remaining();
    }
    *textp = reinterpret_cast<const char*>(text);
    return 0;
  }
  const ldxfcdesc& desc = fcd[code];
  const lxhnd* hnd = ctx->ldxhnd;
  lxglo* glo = work(ctx);
  // Cleared first, so that a status left by an earlier call is not taken for the result of this
  // one.
  glo->lxglostat = LXS_OK;
  int64_t v = 0;
  size_t used = 0;
  if ((desc.ldxfflg & LDXD_NAME) == 0) {
    const bool is_signed = (desc.ldxfflg & LDXD_SIGNED) != 0;
    // The descriptor width includes the sign, while lxhnumr gets the width without it: 5 - 1 = 4
    // for SYYYY.
    unsigned width = (desc.ldxfflg & 0x0F) - (is_signed ? 1u : 0u);
    used = lxhnumr(hnd, reinterpret_cast<const char*>(text), remaining(), width,
                   (desc.ldxfflg & LDXD_COMMA) != 0, is_signed, &v, glo);
    if (used == 0) raise(ctx, desc.ldxferr != 0 ? desc.ldxferr : LDXE_INTERNAL);
    const size_t digits = used - (v < 0 ? 1 : 0);
    // Under FX a padded element needs its full width: DD accepts "03" but not "3". After FM the
    // shorter form passes as well.
    if (ctx->ldxfx && (p[1] & LDXF_PAD) != 0 && digits != width) raise(ctx, LDXE_FXWIDTH);
    if (glo->lxglostat == 9) raise(ctx, LDXE_NAME);
    // Compared while v still has 64 bits, before it is narrowed to the caller's 32-bit value.
    if (v < desc.ldxfmin || v > desc.ldxfmax)
      raise(ctx, desc.ldxferr != 0 ? desc.ldxferr : LDXE_INTERNAL);
  } else {
    const bool dotted = hnd != nullptr && (hnd->lxhndflg & LXHF_DOTTED) != 0;
    switch (code) {
      case LDX_AMDOT: case LDX_ADDOT:
        if (dotted) {
          const ldxkeyword* table = cs.ascii ? ldxpaa : ldxpae;
          const ldxkeyword* k = longest_match(cs, text, static_cast<uint32_t>(remaining()), table);
          const ptrdiff_t index = k != nullptr ? k - table : -1;
          // Rows 1 and 3 of the table are a.m. and p.m., rows 0 and 2 are a.d. and b.c. No match
          // gives index -1, which fits neither, so k is not null below.
          const bool fits = code == LDX_AMDOT ? (index == 1 || index == 3) : (index == 0 || index == 2);
          if (!fits) raise(ctx, desc.ldxferr);
          v = k->ldxkval;
          used = 4;
          break;
        }
        [[fallthrough]];
      case LDX_MONTH: case LDX_MON: case LDX_DAY: case LDX_DY: case LDX_AM: case LDX_AD: {
        // The rows of the dotted elements hold no usable item range, so without dotted periods
        // they borrow that of AM or AD.
        const ldxfcdesc& range = code == LDX_AMDOT ? fcd[LDX_AM]
                                 : code == LDX_ADDOT ? fcd[LDX_AD] : desc;
        const unsigned item =
            lxhlmatch(hnd, reinterpret_cast<const char*>(text), remaining(),
                      static_cast<unsigned>(range.ldxfmin), static_cast<unsigned>(range.ldxfmax),
                      &used, glo);
        if (glo->lxglostat == 9) raise(ctx, LDXE_NAME);
        if (item == LXHLFIND_NOMATCH || glo->lxglostat != LXS_OK) raise(ctx, desc.ldxferr);
        // Item numbers turn into values counted from the start of the range: 41 gives 1 for PM,
        // and 16 gives 2 and then, after the step below, 3 for March.
        v = static_cast<int64_t>(item) - range.ldxfmin;
        if (code == LDX_MONTH || code == LDX_MON || code == LDX_DAY || code == LDX_DY) ++v;
        if (code == LDX_DAY || code == LDX_DY) {
          // Days are renumbered from the territory's first day of the week. With a first day of 1,
          // item 0 becomes 1 - 1 = 0 and wraps to 7, while item 3 becomes 3.
          v -= numeric_item(ctx, LXI_FIRSTDAY);
          if (v < 1) v += 7;
        }
        break;
      }
      case LDX_RM: {
        int32_t month = 0;
        used = lxhromr(hnd, reinterpret_cast<const char*>(text), remaining(), &month, glo);
        if (used == 0 || glo->lxglostat != LXS_OK) raise(ctx, desc.ldxferr);
        v = month;
        break;
      }
      case LDX_E: case LDX_EE: {
        int32_t era = 0;
        used = lxhrera(hnd, reinterpret_cast<const char*>(text), remaining(), code == LDX_EE,
                       &era, glo);
        if (used == 0 || glo->lxglostat != LXS_OK) raise(ctx, LDXE_INTERNAL);
        v = era;
        break;
      }
      default:
        raise(ctx, LDXE_INTERNAL);
    }
  }
  text += used;
  *textp = reinterpret_cast<const char*>(text);
  // ldxsdd passes null, as it wants only the check and not the value.
  if (value != nullptr) *value = static_cast<int32_t>(v);
  return code;
}

const unsigned char* skip_blanks(ldxctx* ctx, const Charset& cs, const char* text,
                                 const char* end) {
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  // Under FX blanks at the end are not passed over, so the caller reports them as leftover text.
  if (!ctx->ldxfx)
    while (t < reinterpret_cast<const unsigned char*>(end) && cs.space(*t)) ++t;
  return t;
}

// Puts a two-digit year in the century that suits the default year. With 2024, 30 gives 2030 and
// 75 gives 1975; with 1995, 10 gives 2010 and 75 gives 1975.
int32_t rr_year(int32_t default_year, int32_t v) {
  const int32_t c = default_year % 100;
  const int32_t century = default_year - c;
  if (c <= 50) return v < 50 ? century + v : century - 100 + v;
  return v < 50 ? century + 100 + v : century + v;
}

// The working record of one conversion.
struct Reading {
  // Zero can mean absent for month, day, weekday, day of year and Julian day, because their valid
  // values start at 1.
  int32_t year = kNoYear, month = 0, day = 0, weekday = 0, yday = 0;
  int32_t hour = kNoTime, minute = kNoTime, second = kNoTime, sssss = kNoSeconds;
  int32_t julian = 0, meridian = kNoYear, bc = 0, era = 0;
};

// Reads the items into a Reading first, then settles year, day of year, month, day and time in
// that order, as later steps need the earlier ones. *out is written only after the last check, so
// an error leaves it untouched.
void text_to_date(ldxctx* ctx, ldxdate* out, const ldxdate* deflt, const char* text,
                  uint32_t len, const ldxfmt* fmt) {
  const int opened = nls_begin(ctx);
  if (fmt == nullptr) {
    refresh_default(ctx);
    fmt = ctx->ldxdfmt;
  }
  const Charset cs = charset(ctx);
  ctx->ldxfx = 0;
  const char* end = text + len;
  // Missing year and month come from the default date, but a missing day is 1.
  int32_t dyear = deflt->ldxyear, dmonth = deflt->ldxmonth, dday = 1;
  Reading r;
  for (const ldxfmt* p = fmt; p[0] != 0;) {
    // The text may not run out while format items are left, even if the next one is a literal.
    if (text >= end) raise(ctx, LDXE_SHORT);
    int32_t v = 0;
    switch (read_item(ctx, cs, &text, end, &p, &v)) {
      case 0: break;
      // Short years keep the leading digits of the default year: with 2024, Y read as 7 gives 2020
      // + 7 = 2027.
      case LDX_Y: r.year = dyear - dyear % 10 + v; break;
      case LDX_YY: r.year = dyear - dyear % 100 + v; break;
      case LDX_YYY: r.year = dyear - dyear % 1000 + v; break;
      case LDX_YYYY: case LDX_YCYYY: case LDX_SYYYY: case LDX_SYCYYY: r.year = v; break;
      case LDX_RR: r.year = rr_year(dyear, v); break;
      // A value above 99 is taken as a full year, a smaller one goes through the RR rule.
      case LDX_RRRR: r.year = v > 99 ? v : rr_year(dyear, v); break;
      case LDX_MM: case LDX_MONTH: case LDX_MON: case LDX_RM: r.month = v; break;
      case LDX_DD: r.day = v; break;
      case LDX_DDD: r.yday = v; break;
      case LDX_D: case LDX_DAY: case LDX_DY: r.weekday = v; break;
      case LDX_HH: case LDX_HH24: r.hour = v; break;
      case LDX_MI: r.minute = v; break;
      case LDX_SS: r.second = v; break;
      case LDX_SSSSS: r.sssss = v; break;
      case LDX_J: r.julian = v; break;
      case LDX_AM: case LDX_AMDOT: r.meridian = v; break;
      case LDX_AD: case LDX_ADDOT: r.bc = v; break;
      case LDX_E: case LDX_EE: r.era = v; break;
      default: raise(ctx, LDXE_INTERNAL);
    }
  }
  // Twelve counts as zero within its half: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
  if (r.meridian != kNoYear && r.hour != kNoTime) r.hour = r.meridian * 12 + (r.hour == 12 ? 0 : r.hour);
  // A Julian day fixes the whole date, so it replaces the defaults, and a year, month or day read
  // as well must agree with it.
  if (r.julian != 0) {
    int16_t y;
    int8_t m, d;
    jtc(ctx, r.julian, &y, &m, &d);
    dyear = y;
    dmonth = m;
    dday = d;
  }
  int32_t year = dyear;
  if (r.year != kNoYear) {
    year = r.bc ? -r.year : r.year;
    if (r.julian != 0 && year != dyear) raise(ctx, LDXE_JYEAR);
  }
  if (year == 0) raise(ctx, LDXE_YEAR);
  // Needs the final year, since a leap year shifts the days after February. Next to a Julian day
  // it only confirms the date.
  if (r.yday != 0) {
    int8_t m, d;
    dyc(ctx, year, r.yday, &m, &d);
    if (r.julian == 0) {
      dmonth = m;
      dday = d;
    } else if (m != dmonth || d != dday) {
      raise(ctx, LDXE_JDDD);
    }
  }
  // When the date is already derived, a month or day in the text is a check; otherwise it replaces
  // the default.
  const bool derived = r.yday != 0 || r.julian != 0;
  int32_t month = dmonth, day = dday;
  if (r.month != 0) {
    if (derived && r.month != dmonth) raise(ctx, LDXE_MONTHDIFF);
    month = r.month;
  }
  if (r.day != 0) {
    if (derived && r.day != dday) raise(ctx, LDXE_DAYDIFF);
    day = r.day;
  }
  // month_length accepts only 1 to 12, so this test has to come before it.
  if (month < 1 || month > 12) raise(ctx, LDXE_MONTH);
  if (day > month_length(year, month)) raise(ctx, LDXE_MDAY);
  if (r.weekday != 0 && dow(ctx, ctj(ctx, year, month, day)) != r.weekday)
    raise(ctx, LDXE_WDAYDIFF);
  int32_t hour = r.hour, minute = r.minute, second = r.second;
  if (r.sssss == kNoSeconds) {
    if (hour == kNoTime) hour = 0;
    if (minute == kNoTime) minute = 0;
    if (second == kNoTime) second = 0;
  } else {
    // SSSSS carries the whole time, and hour, minute or second may only repeat it: 45296 gives
    // 12:34:56.
    const int32_t h = r.sssss / 3600, mi = (r.sssss % 3600) / 60, s = r.sssss % 60;
    if (hour != kNoTime && hour != h) raise(ctx, LDXE_SHOUR);
    if (minute != kNoTime && minute != mi) raise(ctx, LDXE_SMINUTE);
    if (second != kNoTime && second != s) raise(ctx, LDXE_SSECOND);
    hour = h;
    minute = mi;
    second = s;
  }
  // 5 to 14 October 1582 do not exist in the hybrid calendar and become the 15th.
  if (year == 1582 && month == 10 && day >= 5 && day <= 14) day = 15;
  if (skip_blanks(ctx, cs, text, end) != reinterpret_cast<const unsigned char*>(end))
    raise(ctx, LDXE_LEFTOVER);
  const lxcaldt in = {year, month, day, hour, minute, second, r.era};
  lxcaldt civil{};
  if (lxhcalfrom(ctx->ldxhnd, &in, &civil, work(ctx)) != 0) raise(ctx, LDXE_INTERNAL);
  // The conversion from the handle's calendar can move the year, so the range is tested again,
  // which also lets it fit the 16-bit field.
  if (civil.year < -4712 || civil.year > 9999 || civil.year == 0) raise(ctx, LDXE_YEAR);
  out->ldxyear = static_cast<int16_t>(civil.year);
  out->ldxmonth = static_cast<int8_t>(civil.month);
  out->ldxday = static_cast<int8_t>(civil.day);
  out->ldxhour = static_cast<int8_t>(civil.hour);
  out->ldxminute = static_cast<int8_t>(civil.minute);
  out->ldxsecond = static_cast<int8_t>(civil.second);
  nls_end(ctx, opened);
}

}  // namespace

extern "C" {

// ldxfx is not cleared here, so an FX met in one call holds for the following ones until another
// switches it off.
int ldxpv(ldxctx* ctx, const char** text, const char* end, const ldxfmt** fmtpos,
          int32_t* value) {
  return entry([&] {
    const int opened = nls_begin(ctx);
    const int code = read_item(ctx, charset(ctx), text, end, fmtpos, value);
    nls_end(ctx, opened);
    return code;
  });
}

void ldxstd(ldxctx* ctx, ldxdate* out, const ldxdate* deflt, const char* text, uint32_t len,
            const ldxfmt* fmt) {
  entry([&] { text_to_date(ctx, out, deflt, text, len, fmt); });
}

// Returns 1 when the format leaves year or month to a default date and 0 when it settles both.
// Given a text, it also checks that the text fits.
int ldxsdd(ldxctx* ctx, const char* text, uint32_t len, const ldxfmt* fmt) {
  return entry([&] {
    const int opened = nls_begin(ctx);
    if (fmt == nullptr) {
      if (ctx->ldxhnd != nullptr && (ctx->ldxhnd->lxhndflg & LXHF_DATEFMT) != 0) {
        // Closed before the nested call, which opens and closes the environment for itself.
        nls_end(ctx, opened);
        ldxsen(ctx, ctx->ldxhnd);
        return ldxsdd(ctx, text, len, ctx->ldxdfmt);
      }
      fmt = ctx->ldxdfmt;
    }
    ctx->ldxfx = 0;
    // Bit 1 stands for a missing year and bit 2 for a missing month. J clears both, and DDD clears
    // the month because year and day number determine it.
    int mask = 3;
    for (const ldxfmt* p = fmt; p[0] != 0;) {
      const unsigned char code = p[0];
      if (code >= LDX_LITERAL) {
        p += code - LDX_LITERAL + 1;
        continue;
      }
      p += 2;
      switch (code) {
        // A shortened year always needs the default, so the answer is known and the text is not
        // read.
        case LDX_Y: case LDX_YY: case LDX_YYY:
          nls_end(ctx, opened);
          return 1;
        case LDX_YYYY: case LDX_YCYYY: case LDX_SYYYY: case LDX_SYCYYY: mask &= ~1; break;
        case LDX_MM: case LDX_MONTH: case LDX_MON: case LDX_RM: case LDX_DDD: mask &= ~2; break;
        case LDX_J: mask = 0; break;
        case LDX_D: case LDX_DD: case LDX_HH24: case LDX_HH: case LDX_MI: case LDX_SS:
        case LDX_SSSSS: case LDX_DAY: case LDX_DY: case LDX_AM: case LDX_AMDOT: case LDX_AD:
        case LDX_ADDOT: case LDX_FX:
          break;
        default:
          raise(ctx, LDXE_INTERNAL);
      }
    }
    if (text != nullptr) {
      const Charset cs = charset(ctx);
      const char* end = text + len;
      for (const ldxfmt* p = fmt; p[0] != 0;) {
        if (text >= end) raise(ctx, LDXE_SHORT);
        // Tests each item by itself; the elements are not compared with each other, so 31 February
        // passes here and fails in text_to_date.
        read_item(ctx, cs, &text, end, &p, nullptr);
      }
      if (skip_blanks(ctx, cs, text, end) != reinterpret_cast<const unsigned char*>(end))
        raise(ctx, LDXE_LEFTOVER);
    }
    nls_end(ctx, opened);
    return mask != 0 ? 1 : 0;
  });
}

}  // extern "C"
