// Number to text under a compiled format model, and the date templates of the whole models
// "date" and "edate".
#include <cstring>

#include "ldx.h"
#include "lnx.h"
#include "lnxchars.h"
#include "lnxdec.h"

extern "C" {

// Padded month, day and two-digit year, separated by a slash literal.
#define LNX_DATE_TEMPLATE(a, b, slash) \
  {a, LDXF_PAD, LDX_LITERAL + 1, slash, b, LDXF_PAD, LDX_LITERAL + 1, slash, LDX_YY, LDXF_PAD, \
   LDX_END, 0}
// The templates differ in field order and in the slash byte: 0x61 is the EBCDIC slash, used where
// the language's characters are lnxqebc_chars.
const unsigned char lnxqdate[] = LNX_DATE_TEMPLATE(LDX_MM, LDX_DD, '/');
const unsigned char lnxqedate[] = LNX_DATE_TEMPLATE(LDX_DD, LDX_MM, '/');
const unsigned char lnxqa_date[] = LNX_DATE_TEMPLATE(LDX_MM, LDX_DD, '/');
const unsigned char lnxqa_edate[] = LNX_DATE_TEMPLATE(LDX_DD, LDX_MM, '/');
const unsigned char lnxqe_date[] = LNX_DATE_TEMPLATE(LDX_MM, LDX_DD, 0x61);
const unsigned char lnxqe_edate[] = LNX_DATE_TEMPLATE(LDX_DD, LDX_MM, 0x61);
#undef LNX_DATE_TEMPLATE

}  // extern "C"

namespace {

// Thrown by the date routines' callback through them, back to lnxnft.
struct DateFailure {
  int32_t error;
};

constexpr int kRoom = 320;  // beyond the widest record (255) with currency texts in it

// The text under construction; it never grows past its room.
struct Out {
  unsigned char b[kRoom];
  int n = 0;
  // Characters past the room are dropped. A text cut at 320 is still longer than a record's width,
  // so lnxnft shows "#" and not a shortened number.
  void put(unsigned char c) {
    if (n < kRoom) b[n++] = c;
  }
  void put(const char* s) {
    while (*s != '\0') put(static_cast<unsigned char>(*s++));
  }
};

uint32_t fill(unsigned char* out, uint32_t width, unsigned char c) {
  std::memset(out, c, width);
  return width;
}

class Printer {
 public:
  Printer(const lnx::LangArea& area, const lnxfmt& f) : a_(area), f_(f), ch_(area.chars()) {}

  // False when the number cannot be shown under the model.
  bool print(const unsigned char* num, uint32_t len, Out& o);

 private:
  bool has(uint32_t flag) const { return (f_.lnxfmflg & flag) != 0; }
  void currency(Out& o) const {
    if (has(LNXF_ISO)) {
      char iso[4];
      a_.iso_currency(iso, sizeof iso);
      o.put(iso);
    } else {
      o.put(a_.local_currency());
    }
  }
  // model_pos counts integer digit elements from 1. The separator list ends at a zero byte, and
  // the LNX_SEPG bit in an entry chooses the language's group character over the comma.
  void group_after(Out& o, int64_t model_pos, int64_t shown) const;

  const lnx::LangArea& a_;
  const lnxfmt& f_;
  const unsigned char* ch_;
};

// Separators follow the model_pos-th integer digit element (from the left); those before
// the first shown position are dropped.
void Printer::group_after(Out& o, int64_t model_pos, int64_t shown) const {
  if (model_pos <= f_.lnxfmint - shown) return;
  for (const uint8_t* s = f_.lnxfmsep; *s != 0; ++s)
    if ((*s & ~LNX_SEPG) == model_pos)
      o.put((*s & LNX_SEPG) ? a_.group() : ch_[14]);
}

// Fits the number to the model first, then writes it left to right: sign, currency, integer
// digits, point, fraction, exponent, closing sign. The caller checks the length, since a currency
// text can exceed the columns reserved for it.
bool Printer::print(const unsigned char* num, uint32_t len, Out& o) {
  const bool eeee = has(LNXF_EEEE);
  const bool fillmode = has(LNXF_FILL);
  unsigned char fitted[LNX_BUFLEN];
  const lnx::Decimal before = lnx::decimal_of(num, len);
  if (before.inf) return false;
  if (eeee) {
    // In scientific form the digit counts limit significant digits, not places around the point,
    // so the magnitude cannot overflow the model here.
    lnxfpr(num, len, fitted, nullptr, f_.lnxfmint + f_.lnxfmfrc);
  } else {
    int overflow = 0;
    lnxsca(num, len, fitted, nullptr, f_.lnxfmint, f_.lnxfmfrc, &overflow);
    if (overflow) return false;
  }
  lnx::Decimal v = lnx::decimal_of(fitted, 0);
  if (v.inf) return false;
  // The sign comes from the number before fitting, so a negative value that becomes zero under the
  // model still prints its minus.
  const bool neg = before.neg && !before.zero;
  const int64_t last_pos = -static_cast<int64_t>(f_.lnxfmfrc);
  // Rounds the last place to 0 or 5, and only when a nonzero digit stands there. With two fraction
  // digits 1.22 becomes 1.20, 1.23 becomes 1.25 and 1.28 goes up to 1.30.
  if (has(LNXF_FIVE) && !eeee && !v.zero && v.x - (v.n - 1) == last_pos) {
    const int last = v.d[v.n - 1];
    if (last <= 7) {
      v.d[v.n - 1] = static_cast<unsigned char>(last <= 2 ? 0 : 5);
      while (v.n > 0 && v.d[v.n - 1] == 0) --v.n;
      if (v.n == 0) v.zero = true;
    } else {
      unsigned char rounded[LNX_BUFLEN];
      lnxrou(fitted, 0, rounded, nullptr, f_.lnxfmfrc - 1);
      v = lnx::decimal_of(rounded, 0);
      // Rounding up can carry into a new integer digit: 9.98 under 9.95 becomes 10.0, which needs
      // two digits where the model has one.
      if (v.int_digits() > f_.lnxfmint) return false;
    }
  }
  // A zero under B leaves the field blank; without fill mode the result is empty, with length 0.
  if (v.zero && has(LNXF_B)) {
    o.n = 0;
    if (fillmode)
      for (int k = 0; k < f_.lnxfmwid; ++k) o.put(ch_[12]);
    return true;
  }
  int64_t exponent = 0;
  if (eeee && !v.zero) {
    exponent = v.x;
    v.x = 0;  // one integer digit, the rest as fraction
    // The model reserves five columns for the exponent. A two-digit exponent uses four, such as
    // E+05, and this blank takes the fifth.
    if (exponent > -100 && exponent < 100 && fillmode) o.put(ch_[12]);
  }
  // Integer positions shown: the number's own, at least the leading-zero count; zero shows
  // a single 0 when the model has integer digits.
  int64_t shown = v.int_digits();
  if (v.zero && f_.lnxfmint > 0) shown = 1;
  // Pads with leading zeros from the model's first 0 on: under 0999 the count is 4, so 12 prints
  // as 0012.
  if (shown < f_.lnxfmlzd) shown = f_.lnxfmlzd;

  const bool sign_behind = has(LNXF_MI | LNXF_SLAST);
  if (!sign_behind) {
    if (neg) {
      o.put(ch_[has(LNXF_PR) ? 16 : has(LNXF_PT) ? 18 : 11]);
    } else if (has(LNXF_SFIRST)) {
      // A positive number gets a plus only when the model asks for it; otherwise a blank holds the
      // sign column in fill mode.
      o.put(ch_[10]);
    } else if (fillmode) {
      o.put(ch_[12]);
    }
  }
  if (has(LNXF_DOLLAR)) o.put(ch_[15]);
  if (has(LNXF_CURFIRST)) currency(o);
  for (int64_t p = shown - 1; p >= 0; --p) {
    o.put(ch_[v.at(p)]);
    // p counts from the right and separators are stored from the left, hence the subtraction.
    // Under 9,999 the comma is stored at 1; 1234 starts at position 1 and gets it, 234 starts at
    // position 2 and does not.
    group_after(o, f_.lnxfmint - p, shown);
  }
  if (!has(LNXF_NODEC)) {
    if (has(LNXF_DOT))
      o.put(ch_[13]);
    else if (has(LNXF_CURDEC))
      currency(o);
    else
      o.put(a_.decimal());
  }
  int64_t frac = v.zero ? 0 : v.places();
  // Pads the fraction with zeros up to the fixed count. The compiler sets this to the whole
  // fraction in fill mode, so 1.5 under 9.99 prints as 1.50.
  if (frac < f_.lnxfmffd) frac = f_.lnxfmffd;
  for (int64_t p = -1; p >= -frac; --p) o.put(ch_[v.at(p)]);
  if (eeee) {
    o.put(ch_[38]);
    o.put(ch_[exponent < 0 ? 11 : 10]);
    int64_t e = exponent < 0 ? -exponent : exponent;
    // A three-digit exponent prints its leading 1 and then the remaining two digits: 123 becomes 1
    // and 23.
    if (e >= 100) {
      o.put(ch_[1]);
      e -= 100;
    }
    o.put(ch_[e / 10]);
    o.put(ch_[e % 10]);
  }
  if (has(LNXF_CURLAST)) currency(o);
  if (neg) {
    if (has(LNXF_PR))
      o.put(ch_[17]);
    else if (has(LNXF_PT))
      o.put(ch_[19]);
    else if (sign_behind)
      o.put(ch_[11]);
  } else if (has(LNXF_SLAST)) {
    // Signs behind the number are settled here. In fill mode a positive number under MI, PR or PT
    // gets a blank in the closing position, so its digits line up with those of negative numbers.
    o.put(ch_[10]);
  } else if (fillmode && has(LNXF_MI | LNXF_PR | LNXF_PT)) {
    o.put(ch_[12]);
  }
  return true;
}

// Turns the number into a Julian date, then a calendar date, then text. An error in any of these
// calls reaches lnxnfterf, whose throw ends the chain and fills the field with "#".
uint32_t print_date(const lnx::LangArea& area, const unsigned char* num, uint32_t len,
                    const lnxfmt& f, unsigned char* out) {
  const bool ascii = area.chars() != lnxqebc_chars;
  const bool edate = (f.lnxfmflg & LNXF_EDATE) != 0;
  const unsigned char* tmpl = area.hnd() == nullptr ? (edate ? lnxqedate : lnxqdate)
                              : ascii               ? (edate ? lnxqa_edate : lnxqa_date)
                                                    : (edate ? lnxqe_edate : lnxqe_date);
  ldxctx ctx;
  char text[kRoom];
  try {
    ldxini(&ctx, const_cast<lxhnd*>(area.hnd()), lnxnfterf, nullptr);
    ldxjulian j;
    ldxftd(&ctx, num, len, &j);
    ldxdate d;
    ldxdfd(&ctx, &j, &d);
    // Date models have width 8, just enough for two-digit month, day and year with two slashes.
    // The size passed is one more than the width, and a longer result is refused before the copy.
    const uint32_t n = ldxdts(&ctx, text, static_cast<uint16_t>(f.lnxfmwid + 1), &d, tmpl);
    if (n > f.lnxfmwid) return fill(out, f.lnxfmwid, area.chars()[20]);
    std::memset(out, area.chars()[12], f.lnxfmwid);
    std::memcpy(out + (f.lnxfmwid - n), text, n);
  } catch (const DateFailure&) {
    return fill(out, f.lnxfmwid, area.chars()[20]);
  }
  return f.lnxfmwid;
}

uint32_t print_roman(const lnx::LangArea& area, const unsigned char* num, uint32_t len,
                     const lnxfmt& f, unsigned char* out) {
  const unsigned char hash = area.chars()[20];
  unsigned char whole[LNX_BUFLEN];
  // Rounds to a whole number first, because lnxsni would drop the fraction: 3.7 must become 4, not
  // 3.
  lnxrou(num, len, whole, nullptr, 0);
  int32_t value = 0;
  char lowered[32];
  char text[32];
  if (lnxsni(whole, 0, &value, 4, LNX_SIGNED) != 0) return fill(out, f.lnxfmwid, hash);
  lxhromw(area.hnd(), value, lowered, sizeof lowered, area.glo());
  if (area.glo()->lxglostat != LXS_OK) return fill(out, f.lnxfmwid, hash);
  if (f.lnxfmflg & LNXF_RNLOWER) {
    std::memcpy(text, lowered, sizeof text);
  } else {
    lxncpu(text, sizeof text, lowered, area.hnd(), area.glo());
    if (area.glo()->lxglostat != LXS_OK) return fill(out, f.lnxfmwid, hash);
  }
  const uint32_t n = static_cast<uint32_t>(std::strlen(text));
  if (n > f.lnxfmwid) return fill(out, f.lnxfmwid, hash);
  if ((f.lnxfmflg & LNXF_FILL) == 0) {
    std::memcpy(out, text, n);
    return n;
  }
  std::memset(out, area.chars()[12], f.lnxfmwid - n);
  std::memcpy(out + (f.lnxfmwid - n), text, n);
  return f.lnxfmwid;
}

}  // namespace

extern "C" void lnxnfterf(ldxctx*, int32_t error) { throw DateFailure{error}; }

// Returns the number of bytes written, with no terminator: the full width in fill mode or on
// failure, otherwise just the text's length. The caller must provide room for the full width in
// both modes.
extern "C" uint32_t lnxnft(const unsigned char* num, uint32_t len, const lnxfmt* fmt,
                           unsigned char* out, const void* lang) {
  const lnx::LangArea area(lang, true);
  const uint32_t width = fmt->lnxfmwid;
  // Without a usable language area there is no character table to take the hash from, so the
  // literal is used.
  if (!area.ok()) return fill(out, width, '#');
  const unsigned char hash = area.chars()[20];
  if ((fmt->lnxfmflg & LNXF_COMPILED) == 0) return fill(out, width, hash);
  // Models need the language's characters (D, G, currencies); none loaded means "#".
  if (area.hnd() == nullptr) return fill(out, width, hash);
  if (fmt->lnxfmflg & LNXF_DATE) return print_date(area, num, len, *fmt, out);
  if (fmt->lnxfmflg & LNXF_RN) return print_roman(area, num, len, *fmt, out);
  Out o;
  if (!Printer(area, *fmt).print(num, len, o) || o.n > static_cast<int>(width))
    return fill(out, width, hash);
  if ((fmt->lnxfmflg & LNXF_FILL) == 0) {
    std::memcpy(out, o.b, o.n);
    return static_cast<uint32_t>(o.n);
  }
  std::memset(out, area.chars()[12], width - o.n);
  std::memcpy(out + (width - o.n), o.b, o.n);
  return width;
}

// The compiler's result is not looked at. A refused model lacks LNXF_COMPILED, so lnxnft answers
// with "#" over lnxfmwid columns, which then holds LNX_FMTERR.
extern "C" uint32_t lnxnfn(const unsigned char* num, uint32_t len, const char* model,
                           unsigned char* out, const void* lang) {
  lnxfmt fmt{};
  lnxpfl(reinterpret_cast<const unsigned char*>(model),
         static_cast<uint32_t>(std::strlen(model)), &fmt, lang);
  return lnxnft(num, len, &fmt, out, lang);
}
