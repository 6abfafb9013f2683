// Date to text: each element of a compiled format produced in the language's calendar,
// names, numerals and words, padded and cased, into the caller's bounded buffer.
#include "ldx.h"
#include "ldxint.h"

#include <cstring>

using namespace ldx;

namespace {

constexpr size_t kScratch = 256;

// "00" to "99", the digit pairs of the ASCII-based sets.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The caller's buffer: every write is checked against its size (1801 when full).
class Output {
 public:
  Output(ldxctx* ctx, char* buf, uint32_t size) : ctx_(ctx), buf_(buf), size_(size) {}
  void put(const char* s, size_t n) {
    if (n > size_ - len_) raise(ctx_, LDXE_FULL);
    if (n == 1) {
      buf_[len_] = *s;  // the common one-character literal, without a call
    } else {
      std::memcpy(buf_ + len_, s, n);
    }
    len_ += static_cast<uint32_t>(n);
  }
  // The decimal digits of `v` (below 10000), zero-filled to `width` (at most 4), in a set
  // whose digits are ASCII's: what PELIN's digit writer gives, without a call per element.
  void digits(uint32_t v, unsigned width) {
    unsigned n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    if (n < width) n = width;
    if (n > size_ - len_) raise(ctx_, LDXE_FULL);
    char* p = buf_ + len_;
    len_ += n;
    // v < 10^n: each pair of digits from the table, without a chain of divisions.
    switch (n) {
      case 1: p[0] = static_cast<char>('0' + v); break;
      case 2: std::memcpy(p, kDigitPairs + 2 * v, 2); break;
      case 3:
        p[0] = static_cast<char>('0' + v / 100);
        std::memcpy(p + 1, kDigitPairs + 2 * (v % 100), 2);
        break;
      default:
        std::memcpy(p, kDigitPairs + 2 * (v / 100), 2);
        std::memcpy(p + 2, kDigitPairs + 2 * (v % 100), 2);
    }
  }
  // `n` bytes of `s`, each through `map` (one of the handle's case tables).
  void put_mapped(const char* s, size_t n, const unsigned char* map) {
    if (n > size_ - len_) raise(ctx_, LDXE_FULL);
    char* p = buf_ + len_;
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(map[static_cast<unsigned char>(s[i])]);
    len_ += static_cast<uint32_t>(n);
  }
  // Room at the cursor, for a writer that works in place; advance() takes what it wrote.
  char* cursor() { return buf_ + len_; }
  uint32_t room() const { return size_ - len_; }
  void advance(size_t n) { len_ += static_cast<uint32_t>(n); }
  uint32_t finish() {
    if (len_ < size_) buf_[len_] = '\0';
    return len_;
  }

 private:
  ldxctx* ctx_;
  char* buf_;
  uint32_t size_;
  uint32_t len_ = 0;
};

// The element's text in a scratch buffer, before padding and case.
struct Text {
  char s[kScratch];
  size_t n = 0;
  bool lower = false;  // a dotted period form, copied in lower case
  void append(const char* p, size_t k) {
    if (k > kScratch - 1 - n) k = kScratch - 1 - n;
    std::memcpy(s + n, p, k);
    n += k;
    s[n] = '\0';
  }
  void append(char c) { append(&c, 1); }
  void pad_to(size_t width, char blank) {
    while (n < width && n < kScratch - 1) s[n++] = blank;
    s[n] = '\0';
  }
};

// Status of the last PELIN call: buffer full is 1801, anything else 600.
void check(ldxctx* ctx) {
  const int32_t status = work(ctx)->lxglostat;
  if (status == LXS_BUFFULL) raise(ctx, LDXE_FULL);
  if (status != LXS_OK) raise(ctx, LDXE_INTERNAL);
}

void item_text(ldxctx* ctx, unsigned item, Text* t) {
  t->n += lxhlinfo(ctx->ldxhnd, item, t->s + t->n, kScratch - t->n, work(ctx));
  check(ctx);
}

// A numeric element's digits or words.
void numeric(ldxctx* ctx, const Charset& cs, int code, unsigned char flags, int64_t value,
             Text* t) {
  const ldxfcdesc& desc = fcd[code];
  unsigned width = desc.ldxfflg & 0x0F;
  if ((desc.ldxfflg & LDXD_SIGNED) != 0) {
    t->append(static_cast<char>(value < 0 ? cs.minus : cs.blank));
    --width;
  }
  if (value < 0) value = -value;
  char buf[kScratch];
  size_t n;
  if ((flags & LDXF_SP) != 0) {
    n = lxhspell(ctx->ldxhnd, value, (flags & LDXF_TH) != 0, buf, sizeof buf, work(ctx));
    if (work(ctx)->lxglostat != LXS_OK || n == 0) raise(ctx, LDXE_FULL);
    t->append(buf, n);
    return;
  }
  n = lxhnumw(ctx->ldxhnd, value, (flags & LDXF_PAD) != 0 ? width : 0,
              (desc.ldxfflg & LDXD_COMMA) != 0, buf, sizeof buf, work(ctx));
  check(ctx);
  t->append(buf, n);
  if ((flags & LDXF_TH) != 0) {
    n = lxhordsf(ctx->ldxhnd, value, buf, sizeof buf, work(ctx));
    if (work(ctx)->lxglostat != LXS_OK || n == 0) raise(ctx, LDXE_FULL);
    t->append(buf, n);
  }
}

// The value of a numeric element of the converted date.
int64_t value_of(ldxctx* ctx, int code, const ldxdate& d) {
  const int64_t y = d.ldxyear;
  switch (code) {
    case LDX_CC: case LDX_SCC: return y >= 1 ? y / 100 + 1 : -1 - (1 - y) / 100;
    case LDX_I: case LDX_IY: case LDX_IYY: case LDX_IYYY: {
      int32_t iy = 0;
      iso_week(d, &iy);
      const int64_t a = iy < 0 ? -iy : iy;
      return code == LDX_I ? a % 10 : code == LDX_IY ? a % 100 : code == LDX_IYY ? a % 1000 : iy;
    }
    case LDX_Y: return (y < 0 ? -y : y) % 10;
    case LDX_YY: case LDX_RR: return (y < 0 ? -y : y) % 100;
    case LDX_YYY: return (y < 0 ? -y : y) % 1000;
    case LDX_YYYY: case LDX_YCYYY: case LDX_SYYYY: case LDX_SYCYYY: case LDX_RRRR: return y;
    case LDX_Q: return (d.ldxmonth + 2) / 3;
    case LDX_MM: return d.ldxmonth;
    case LDX_IW: return iso_week(d, nullptr);
    case LDX_WW: return (day_of_year(d) + 6) / 7;
    case LDX_W: return (d.ldxday + 6) / 7;
    case LDX_D: return dow(ctx, ctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday));
    case LDX_DD: return d.ldxday;
    case LDX_DDD: return day_of_year(d);
    case LDX_HH24: return d.ldxhour;
    case LDX_HH: return d.ldxhour == 0 ? 12 : d.ldxhour > 12 ? d.ldxhour - 12 : d.ldxhour;
    case LDX_MI: return d.ldxminute;
    case LDX_SS: return d.ldxsecond;
    case LDX_SSSSS: return (d.ldxhour * 60 + d.ldxminute) * 60 + d.ldxsecond;
    case LDX_J: return ctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday);
    default: raise(ctx, LDXE_INTERNAL);
  }
}

// The name of a name element, and the width it is blank-filled to (0: none).
size_t name(ldxctx* ctx, const Charset& cs, int code, const ldxdate& d, Text* t) {
  const bool dotted = ctx->ldxhnd != nullptr && (ctx->ldxhnd->lxhndflg & LXHF_DOTTED) != 0;
  const ldxkeyword* periods = cs.ascii ? ldxpaa : ldxpae;
  switch (code) {
    case LDX_MONTH: case LDX_MON:
      if (d.ldxmonth < 1 || d.ldxmonth > 12) raise(ctx, LDXE_MONTH);
      item_text(ctx, static_cast<unsigned>(d.ldxmonth + (code == LDX_MONTH ? 13 : 25)), t);
      return static_cast<size_t>(numeric_item(ctx, code == LDX_MONTH ? LXI_LONGMONTH : LXI_LONGSMONTH));
    case LDX_DAY: case LDX_DY: {
      int32_t w = numeric_item(ctx, LXI_FIRSTDAY) + dow(ctx, ctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday));
      if (w > 7) w -= 7;
      item_text(ctx, static_cast<unsigned>(code == LDX_DAY ? w - 1 : w + 6), t);
      return static_cast<size_t>(numeric_item(ctx, code == LDX_DAY ? LXI_LONGDAY : LXI_LONGSDAY));
    }
    case LDX_AMDOT:
      if (dotted) {
        const ldxkeyword& k = periods[d.ldxhour >= 12 ? 3 : 1];
        t->append(k.ldxkname, k.ldxklen);
        t->lower = true;
        return 0;
      }
      [[fallthrough]];
    case LDX_AM:
      item_text(ctx, d.ldxhour >= 12 ? LXI_PM : LXI_AM, t);
      return 0;
    case LDX_ADDOT:
      if (dotted) {
        const ldxkeyword& k = periods[d.ldxyear < 0 ? 2 : 0];
        t->append(k.ldxkname, k.ldxklen);
        t->lower = true;
        return 0;
      }
      [[fallthrough]];
    case LDX_AD:
      item_text(ctx, d.ldxyear < 0 ? LXI_BC : LXI_AD, t);
      return 0;
    case LDX_RM: {
      char buf[15];
      const size_t n = lxhromw(ctx->ldxhnd, d.ldxmonth, buf, sizeof buf, work(ctx));
      if (work(ctx)->lxglostat != LXS_OK) raise(ctx, LDXE_INTERNAL);
      t->append(buf, n);
      return 4;
    }
    case LDX_YEAR: case LDX_SYEAR: {
      if (code == LDX_SYEAR) t->append(static_cast<char>(d.ldxyear < 0 ? cs.minus : cs.blank));
      char buf[256];
      const int32_t a = d.ldxyear < 0 ? -d.ldxyear : d.ldxyear;
      const size_t n = lxhspyr(ctx->ldxhnd, a, buf, code == LDX_SYEAR ? 255 : 256, work(ctx));
      if (work(ctx)->lxglostat != LXS_OK || n == 0) raise(ctx, LDXE_FULL);
      t->append(buf, n);
      return 0;
    }
    default:
      raise(ctx, LDXE_INTERNAL);
  }
}

// ldxdts's work, on its arguments as they are: read through a closure, each would be
// reloaded after every store into the output.
uint32_t to_text(ldxctx* ctx, char* out, uint16_t size, const ldxdate* date, const ldxfmt* fmt) {
  // The language's calendar feeds every element. The record is filled first: the
  // conversion reads it whole, which is quick only once these stores have settled.
  const lxcaldt civil = {date->ldxyear, date->ldxmonth, date->ldxday,
                         date->ldxhour, date->ldxminute, date->ldxsecond, 0};
  const int opened = nls_begin(ctx);
  if (fmt == nullptr) {
    refresh_default(ctx);
    fmt = ctx->ldxdfmt;
  }
  // The day of the year and the names index tables by month.
  if (date->ldxmonth < 1 || date->ldxmonth > 12) raise(ctx, LDXE_MONTH);
  const Charset cs = charset(ctx);
  lxcaldt cal{};
  if (lxhcalto(ctx->ldxhnd, &civil, &cal, work(ctx)) != 0) raise(ctx, LDXE_INTERNAL);
  ldxdate d = *date;
  d.ldxyear = static_cast<int16_t>(cal.year);
  d.ldxmonth = static_cast<int8_t>(cal.month);
  d.ldxday = static_cast<int8_t>(cal.day);
  d.ldxhour = static_cast<int8_t>(cal.hour);
  d.ldxminute = static_cast<int8_t>(cal.minute);
  d.ldxsecond = static_cast<int8_t>(cal.second);
  Output o(ctx, out, size);
  for (const ldxfmt* p = fmt;;) {
    const unsigned char code = p[0];
    if (code >= LDX_LITERAL) {
      o.put(reinterpret_cast<const char*>(p + 1), code - LDX_LITERAL);
      p += code - LDX_LITERAL + 1;
      continue;
    }
    if (code == 0) break;
    const unsigned char flags = p[1];
    p += 2;
    if (code == LDX_FX) continue;
    if (code > LDX_EE) raise(ctx, LDXE_INTERNAL);
    const ldxfcdesc& desc = fcd[code];
    if (code == LDX_E || code == LDX_EE) {
      Text t;
      char buf[32];
      const size_t n = lxhera(ctx->ldxhnd, &cal, code == LDX_EE, buf, sizeof buf, work(ctx));
      if (n == 0 || work(ctx)->lxglostat != LXS_OK) raise(ctx, LDXE_INTERNAL);
      t.append(buf, n);
      if ((flags & LDXF_PAD) != 0) t.pad_to(code == LDX_E ? 15 : 30, static_cast<char>(cs.blank));
      o.put(t.s, t.n);
      continue;
    }
    const bool named = (desc.ldxfflg & LDXD_NAME) != 0;
    int64_t value = 0;
    if (!named) {
      value = value_of(ctx, code, d);
      // Plain digits go straight into the output.
      if ((flags & (LDXF_SP | LDXF_TH)) == 0 && (desc.ldxfflg & LDXD_SIGNED) == 0) {
        const int64_t magnitude = value < 0 ? -value : value;
        const unsigned width = (flags & LDXF_PAD) != 0 ? desc.ldxfflg & 0x0F : 0;
        if (cs.ascii && magnitude < 10000 && width <= 4 && (desc.ldxfflg & LDXD_COMMA) == 0) {
          o.digits(static_cast<uint32_t>(magnitude), width);
          continue;
        }
        // Else where they fit there with their NUL.
        const size_t n = lxhnumw(ctx->ldxhnd, magnitude, width,
                                 (desc.ldxfflg & LDXD_COMMA) != 0, o.cursor(), o.room(),
                                 work(ctx));
        if (work(ctx)->lxglostat == LXS_OK) {
          o.advance(n);
          continue;
        }
      }
    }
    Text t;
    if (!named) {
      numeric(ctx, cs, code, flags, value, &t);
    } else {
      const size_t width = name(ctx, cs, code, d, &t);
      if ((flags & LDXF_PAD) != 0 && (desc.ldxfflg & LDXD_NOFILL) == 0)
        t.pad_to(width, static_cast<char>(cs.blank));
    }
    // Case applies to names, and to numbers only where they carry words or a suffix.
    const bool cased_text = named || (flags & (LDXF_SP | LDXF_TH)) != 0;
    // Capitals and lower case map each byte through the handle's table, as PELIN's copies
    // do, here in the loop rather than by a call.
    const lxhnd* h = ctx->ldxhnd;
    const bool capitals = cased_text && (flags & (LDXF_INIT | LDXF_CAPS)) == LDXF_CAPS;
    const bool lowered = !(cased_text && (flags & (LDXF_INIT | LDXF_CAPS)) != 0) && t.lower;
    const unsigned char* map = h == nullptr ? nullptr
                               : capitals   ? h->lxhndup
                               : lowered    ? h->lxhndlo
                                            : nullptr;
    if (map != nullptr) {
      o.put_mapped(t.s, t.n, map);
      continue;
    }
    const auto copy = cased_text && (flags & LDXF_INIT) != 0   ? lxncpi
                      : cased_text && (flags & LDXF_CAPS) != 0 ? lxncpu
                      : t.lower                                ? lxncpl
                                                               : nullptr;
    if (copy == nullptr) {
      o.put(t.s, t.n);
    } else if (t.n < o.room()) {
      // Cased straight into the output where it fits with the copy's NUL.
      copy(o.cursor(), o.room(), t.s, ctx->ldxhnd, work(ctx));
      o.advance(t.n);
    } else {
      char cased[kScratch];
      copy(cased, sizeof cased, t.s, ctx->ldxhnd, work(ctx));
      o.put(cased, t.n);
    }
  }
  const uint32_t n = o.finish();
  nls_end(ctx, opened);
  return n;
}

}  // namespace

extern "C" {

uint32_t ldxdts(ldxctx* ctx, char* out, uint16_t size, const ldxdate* date,
                const ldxfmt* fmt) {
  return entry([&] { return to_text(ctx, out, size, date, fmt); });
}

}  // extern "C"
