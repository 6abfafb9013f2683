// Format models: the element tables, the scanner of format text, the compilers of input and
// output formats, a compiled format back to text, and its worst-case output length.
#include "ldx.h"
#include "ldxint.h"

#include <cstring>

namespace {

// Zero-terminated lists of element codes of which an input format may hold at most one. compile
// adds up how often the codes of a list occurred and raises the error that ldxpmx pairs with it
// when the sum exceeds 1.
constexpr unsigned char kGroup1[] = {LDX_DDD, LDX_J, 0};
constexpr unsigned char kGroup2[] = {LDX_Y, LDX_YY, LDX_YYY, LDX_YYYY, LDX_SYYYY, LDX_YCYYY,
                                     LDX_SYCYYY, 0};
constexpr unsigned char kGroup3[] = {LDX_HH, LDX_HH24, 0};
constexpr unsigned char kGroup4[] = {LDX_AM, LDX_AMDOT, 0};
constexpr unsigned char kGroup5[] = {LDX_AD, LDX_ADDOT, 0};
constexpr unsigned char kGroup6[] = {LDX_MONTH, LDX_MON, LDX_MM, LDX_RM, 0};
constexpr unsigned char kGroup7[] = {LDX_DAY, LDX_DY, LDX_D, 0};
// HH24 already tells the half of the day, so it may not meet a meridian element; in the next list
// a signed year may not meet AD or BC.
constexpr unsigned char kGroup8[] = {LDX_AM, LDX_AMDOT, LDX_HH24, 0};
constexpr unsigned char kGroup9[] = {LDX_SYYYY, LDX_SYCYYY, LDX_AD, LDX_ADDOT, 0};

}  // namespace

extern "C" {

// Indexed by element code: error, lowest value, highest value, and a flag byte whose low four bits
// are the width. A signed year counts its sign in the width, so SYYYY with 0x25 has width 5 and
// four digits. For month, day, AM and AD names the range holds item numbers for lxhlmatch instead,
// such as 14 to 25 for MONTH. The row order must stay in step with ldxspwid and ldxfdci.
const ldxfcdesc ldxfcd[47] = {
    {0, 0, 0, 0x00},          {0, 0, 48, 0x02},        {0, -46, 48, 0x23},
    {1841, 0, 9, 0x01},       {1841, 0, 9, 0x01},      {1841, 0, 99, 0x02},
    {1841, 0, 99, 0x02},      {1841, 0, 999, 0x03},    {1841, 0, 999, 0x03},
    {1841, 0, 9999, 0x04},    {1841, 0, 9999, 0x04},   {1841, 0, 9999, 0x15},
    {1841, -4712, 9999, 0x25}, {1841, -4712, 9999, 0x36}, {0, 0, 9999, 0xC4},
    {0, -4712, 9999, 0xE5},   {1842, 1, 4, 0x01},      {1843, 1, 12, 0x02},
    {1860, 1, 53, 0x02},      {1844, 1, 52, 0x02},     {1845, 1, 4, 0x01},
    {1846, 1, 7, 0x01},       {1847, 1, 31, 0x02},     {1848, 1, 366, 0x03},
    {1850, 0, 23, 0x02},      {1849, 1, 12, 0x02},     {1851, 0, 59, 0x02},
    {1852, 0, 59, 0x02},      {1853, 0, 86399, 0x05},  {1854, 1, 5373484, 0x07},
    {1843, 14, 25, 0x80},     {1843, 26, 37, 0x81},    {1846, 0, 6, 0x82},
    {1846, 7, 13, 0x83},      {1855, 40, 41, 0xC2},    {1855, 0, 0, 0xC4},
    {1856, 42, 43, 0xC2},     {1856, 1, 0, 0xC4},      {1843, 0, 0, 0x84},
    {0, 0, 0, 0x00},          {1841, 0, 99, 0x02},     {1841, 0, 9999, 0x04},
    {0, 0, 0, 0x00},          {0, 0, 0, 0x8F},         {0, 0, 0, 0x9E},
    {0, 0, 0, 0x80},          {0, 0, 0, 0x80}};

// Widths of elements spelled out in words, by element code; 0 means that SP leaves the width
// alone. ldxmxsz takes 12 for DDSP, where plain DD takes 2.
const unsigned char ldxspwid[47] = {0,  13, 14, 5,  5,  13, 13, 27, 27, 42, 42, 42,
                                    43, 43, 0,  0,  5,  6,  12, 12, 5,  5,  12, 27,
                                    12, 6,  12, 12, 50, 78, 0,  0,  0,  0,  0,  0,
                                    0,  0,  0,  0,  13, 42, 0,  0,  0,  0,  0};

// Element keywords, sorted by name.
const ldxkeyword ldxfda[50] = {
    {"a.d.", 4, 37},
    {"a.m.", 4, 35},
    {"ad", 2, 36},
    {"am", 2, 34},
    {"b.c.", 4, 37},
    {"bc", 2, 36},
    {"cc", 2, 1},
    {"d", 1, 21},
    {"day", 3, 32},
    {"dd", 2, 22},
    {"ddd", 3, 23},
    {"dy", 2, 33},
    {"e", 1, 43},
    {"ee", 2, 44},
    {"fm", 2, 39},
    {"fx", 2, 42},
    {"hh", 2, 25},
    {"hh12", 4, 25},
    {"hh24", 4, 24},
    {"i", 1, 3},
    {"iw", 2, 18},
    {"iy", 2, 5},
    {"iyy", 3, 7},
    {"iyyy", 4, 9},
    {"j", 1, 29},
    {"mi", 2, 26},
    {"mm", 2, 17},
    {"mon", 3, 31},
    {"month", 5, 30},
    {"p.m.", 4, 35},
    {"pm", 2, 34},
    {"q", 1, 16},
    {"rm", 2, 38},
    {"rr", 2, 40},
    {"rrrr", 4, 41},
    {"scc", 3, 2},
    {"ss", 2, 27},
    {"sssss", 5, 28},
    {"sy,yyy", 6, 13},
    {"syear", 5, 15},
    {"syyyy", 5, 12},
    {"w", 1, 20},
    {"ww", 2, 19},
    {"y", 1, 4},
    {"y,yyy", 5, 11},
    {"year", 4, 14},
    {"yy", 2, 6},
    {"yyy", 3, 8},
    {"yyyy", 4, 10},
    {"", 0, 0}};

// The same keywords in EBCDIC.
const ldxkeyword ldxfde[50] = {
    {"\x81\x4b\x84\x4b", 4, 37},
    {"\x81\x4b\x94\x4b", 4, 35},
    {"\x81\x84", 2, 36},
    {"\x81\x94", 2, 34},
    {"\x82\x4b\x83\x4b", 4, 37},
    {"\x82\x83", 2, 36},
    {"\x83\x83", 2, 1},
    {"\x84", 1, 21},
    {"\x84\x81\xa8", 3, 32},
    {"\x84\x84", 2, 22},
    {"\x84\x84\x84", 3, 23},
    {"\x84\xa8", 2, 33},
    {"\x85", 1, 43},
    {"\x85\x85", 2, 44},
    {"\x86\x94", 2, 39},
    {"\x86\xa7", 2, 42},
    {"\x88\x88", 2, 25},
    {"\x88\x88\xf1\xf2", 4, 25},
    {"\x88\x88\xf2\xf4", 4, 24},
    {"\x89", 1, 3},
    {"\x89\xa6", 2, 18},
    {"\x89\xa8", 2, 5},
    {"\x89\xa8\xa8", 3, 7},
    {"\x89\xa8\xa8\xa8", 4, 9},
    {"\x91", 1, 29},
    {"\x94\x89", 2, 26},
    {"\x94\x94", 2, 17},
    {"\x94\x96\x95", 3, 31},
    {"\x94\x96\x95\xa3\x88", 5, 30},
    {"\x97\x4b\x94\x4b", 4, 35},
    {"\x97\x94", 2, 34},
    {"\x98", 1, 16},
    {"\x99\x94", 2, 38},
    {"\x99\x99", 2, 40},
    {"\x99\x99\x99\x99", 4, 41},
    {"\xa2\x83\x83", 3, 2},
    {"\xa2\xa2", 2, 27},
    {"\xa2\xa2\xa2\xa2\xa2", 5, 28},
    {"\xa2\xa8\x6b\xa8\xa8\xa8", 6, 13},
    {"\xa2\xa8\x85\x81\x99", 5, 15},
    {"\xa2\xa8\xa8\xa8\xa8", 5, 12},
    {"\xa6", 1, 20},
    {"\xa6\xa6", 2, 19},
    {"\xa8", 1, 4},
    {"\xa8\x6b\xa8\xa8\xa8", 5, 11},
    {"\xa8\x85\x81\x99", 4, 14},
    {"\xa8\xa8", 2, 6},
    {"\xa8\xa8\xa8", 3, 8},
    {"\xa8\xa8\xa8\xa8", 4, 10},
    {"", 0, 0}};

// Suffixes and the flag bits they set.
const ldxkeyword ldxfdx[5] = {
    {"sp", 2, 2},
    {"spth", 4, 3},
    {"th", 2, 1},
    {"thsp", 4, 3},
    {"", 0, 0}};

// The same in EBCDIC.
const ldxkeyword ldxfdy[5] = {
    {"\xa2\x97", 2, 2},
    {"\xa2\x97\xa3\x88", 4, 3},
    {"\xa3\x88", 2, 1},
    {"\xa3\x88\xa2\x97", 4, 3},
    {"", 0, 0}};

// Dotted periods: 0 before noon or Christ, 1 after noon or before Christ.
const ldxkeyword ldxpaa[5] = {
    {"a.d.", 4, 0},
    {"a.m.", 4, 0},
    {"b.c.", 4, 1},
    {"p.m.", 4, 1},
    {"", 0, 0}};

// The same in EBCDIC.
const ldxkeyword ldxpae[5] = {
    {"\x81\x4b\x84\x4b", 4, 0},
    {"\x81\x4b\x94\x4b", 4, 0},
    {"\x82\x4b\x83\x4b", 4, 1},
    {"\x97\x4b\x94\x4b", 4, 1},
    {"", 0, 0}};

// Row of ldxfda and ldxfde at which the names with a given initial begin, from a to z; 0x7fff
// marks a letter that begins none. The letter m gives 25, the row of "mi". Inserting a keyword
// shifts these rows, those in ldxfdci, and the row of "fm" that ldxifs uses directly.
const int16_t ldxfdi[26] = {0,      4,      6,      7,      12,     14,     0x7fff,
                            16,     19,     24,     0x7fff, 0x7fff, 25,     0x7fff,
                            0x7fff, 29,     31,     32,     35,     0x7fff, 0x7fff,
                            0x7fff, 41,     0x7fff, 43,     0x7fff};

// The way back from element code to keyword row, with -1 where no keyword exists. Names that share
// a code come back as one of them: code 25 gives row 16, so HH12 turns into hh, and code 34 gives
// row 3, so PM turns into am.
const int16_t ldxfdci[47] = {-1, 6,  35, 19, 43, 21, 46, 22, 47, 23, 48, 44, 40, 38, 45, 39,
                             31, 26, 20, 42, 41, 7,  9,  10, 18, 16, 25, 36, 37, 24, 28, 27,
                             8,  11, 3,  1,  2,  0,  32, 14, 33, 34, 15, 12, 13, -1, -1};

// compile tries the lists in this order, so the first one broken decides the error: AM together
// with A.M. breaks the fourth and the eighth list and reports 1814. The null list ends the walk.
const ldxpmgroup ldxpmx[10] = {{1811, kGroup1}, {1812, kGroup2}, {1813, kGroup3},
                               {1814, kGroup4}, {1815, kGroup5}, {1816, kGroup6},
                               {1817, kGroup7}, {1818, kGroup8}, {1819, kGroup9},
                               {0, nullptr}};

}  // extern "C"

// The library's own name for the exported table: a direct read, not one through the GOT.
extern const ldxfcdesc ldx::fcd[47] __attribute__((alias("ldxfcd")));

namespace ldx {

namespace {

// Index 0..25 of a lower-case letter in the set, or -1.
int letter_index(const Charset& cs, unsigned char c) {
  if (cs.ascii) return c >= 'a' && c <= 'z' ? c - 'a' : -1;
  // EBCDIC letters lie in three runs with gaps between them, a to i, j to r and s to z, and each
  // run needs its own offset. The letter m is 0x94, which gives 0x94 - 0x91 + 9 = 12, the same
  // index as in ASCII.
  if (c >= 0x81 && c <= 0x89) return c - 0x81;
  if (c >= 0x91 && c <= 0x99) return c - 0x91 + 9;
  if (c >= 0xA2 && c <= 0xA9) return c - 0xA2 + 18;
  return -1;
}

void put_literal(ldxctx* ctx, const unsigned char* bytes, uint32_t n, unsigned char** out,
                 uint32_t* space) {
  // A literal takes n + 1 bytes: LDX_LITERAL plus the length, then the characters. A first byte of
  // LDX_LITERAL or more therefore tells a reader that a literal follows and how far to step.
  if (*space < n + 1) raise(ctx, LDXE_FULL);
  **out = static_cast<unsigned char>(LDX_LITERAL + n);
  std::memcpy(*out + 1, bytes, n);
  *out += n + 1;
  *space -= n + 1;
}

void put_pair(ldxctx* ctx, unsigned char code, unsigned char flags, unsigned char** out,
              uint32_t* space) {
  // An element takes two bytes, code and flags. The terminator is written here too, as code 0, so
  // a compiled format is never shorter than two bytes.
  if (*space < 2) raise(ctx, LDXE_FULL);
  (*out)[0] = code;
  (*out)[1] = flags;
  *out += 2;
  *space -= 2;
}

// False for the elements that only an output format may hold; compile raises LDXE_NOINPUT for
// them.
bool input_element(int code) {
  switch (code) {
    case LDX_CC: case LDX_SCC: case LDX_I: case LDX_IY: case LDX_IYY: case LDX_IYYY:
    case LDX_YEAR: case LDX_SYEAR: case LDX_Q: case LDX_IW: case LDX_WW: case LDX_W:
      return false;
    default:
      return true;
  }
}

}  // namespace

// Relies on the table being sorted with names in lower case: a name that sorts below the text is
// passed over, one that sorts above it ends the search, and a longer name follows its own prefix,
// so the last full match is the longest. For "ddd" the walk from "d" matches d, passes day,
// matches dd and ddd, and stops at dy. Returns null when nothing matched.
const ldxkeyword* longest_match(const Charset& cs, const unsigned char* text, uint32_t len,
                                const ldxkeyword* first) {
  // A bar cuts the text short, so that "D|DD" is read as D and then DD rather than as DDD.
  uint32_t end = 0;
  while (end < len && text[end] != cs.bar) ++end;
  const ldxkeyword* best = nullptr;
  for (const ldxkeyword* k = first; k->ldxklen != 0; ++k) {
    uint32_t i = 0;
    bool next = false;
    while (i < k->ldxklen) {
      if (i >= end) return best;  // the text ends inside this name
      const auto kc = static_cast<unsigned char>(k->ldxkname[i]);
      const unsigned char tc = cs.lo[text[i]];
      if (kc == tc) {
        ++i;
      } else if (kc < tc) {
        next = true;
        break;
      } else {
        return best;
      }
    }
    if (!next) best = k;
  }
  return best;
}

// Writes the next item of the text to *out and moves text, remain, out and space past what was
// used. Returns the element code, LDX_LITERAL, or 0 once the terminator is written. The padding
// state lives in ctx->ldxpad between calls, so the caller must set it before the first one.
int scan(ldxctx* ctx, const Charset& cs, const unsigned char** text, uint32_t* remain,
         unsigned char** out, uint32_t* space) {
  for (;;) {
    const unsigned char flags = ctx->ldxpad;
    const unsigned char* t = *text;
    if (*remain == 0) {
      put_pair(ctx, 0, flags, out, space);
      return 0;
    }
    if (*t == cs.bar) {
      ++*text;
      --*remain;
      continue;
    }
    // A literal: every character up to the next letter or digit, quoted runs verbatim.
    unsigned char literal[LDX_MAXLIT];
    uint32_t n = 0, i = 0;
    while (i < *remain && !cs.alnum(t[i])) {
      if (t[i] == cs.quote) {
        ++i;
        // Letters and digits count as literal only in here. A quote is never stored: in "a""b" the
        // middle pair closes one run and opens the next, which gives the literal ab.
        while (i < *remain && t[i] != cs.quote) {
          if (n == LDX_MAXLIT) raise(ctx, LDXE_LITLONG);
          literal[n++] = t[i++];
        }
        if (i < *remain) ++i;  // the closing quote
      } else {
        if (n == LDX_MAXLIT) raise(ctx, LDXE_LITLONG);
        literal[n++] = t[i++];
      }
    }
    *text += i;
    *remain -= i;
    if (n > 0) {
      uint32_t blanks = 0;
      while (blanks < n && literal[blanks] == cs.blank) ++blanks;
      // Leading blanks become a literal of their own, so " of" is stored as a blank and then "of".
      // LDX_LITERAL is returned once for both, and the pair needs one byte more than a single
      // literal.
      if (blanks > 0 && blanks < n) {
        put_literal(ctx, literal, blanks, out, space);
        put_literal(ctx, literal + blanks, n - blanks, out, space);
      } else {
        put_literal(ctx, literal, n, out, space);
      }
      return LDX_LITERAL;
    }
    // The text has moved on but nothing was written, so the loop starts again with the new
    // position and a fresh check for the end.
    if (i > 0) continue;  // an empty quoted run
    // An element.
    if (!cs.letter(*t)) raise(ctx, LDXE_BADELEM);
    const int index = letter_index(cs, cs.lo[*t]);
    // The index is -1 for a letter outside a to z, which must be caught before it is used on
    // ldxfdi.
    if (index < 0 || ldxfdi[index] == 0x7fff) raise(ctx, LDXE_BADELEM);
    const ldxkeyword* table = cs.ascii ? ldxfda : ldxfde;
    const ldxkeyword* k = longest_match(cs, t, *remain, table + ldxfdi[index]);
    if (k == nullptr) raise(ctx, LDXE_BADELEM);
    unsigned char f = flags;
    // The case of the name chooses the case of the output: "MONTH" sets LDXF_CAPS, "Month" sets
    // LDXF_INIT, and "month" sets neither. When the second character is no letter the third
    // decides, so that "A.M." is told from "A.m.". This must come before the text moves past the
    // name.
    if (*remain >= 2 && cs.upper(t[0])) {
      unsigned char decider = t[1];
      if (!cs.letter(decider) && *remain >= 3) decider = t[2];
      f |= cs.lower(decider) ? LDXF_INIT : LDXF_CAPS;
    }
    *text += k->ldxklen;
    *remain -= k->ldxklen;
    const int code = k->ldxkval;
    // Elements that yield names take no suffix. For the others the longest suffix wins: DDSPTH
    // matches sp and then spth, whose value 3 sets both flag bits.
    if ((fcd[code].ldxfflg & LDXD_NAME) == 0) {
      const ldxkeyword* s = longest_match(cs, *text, *remain, cs.ascii ? ldxfdx : ldxfdy);
      if (s != nullptr) {
        f |= static_cast<unsigned char>(s->ldxkval);
        *text += s->ldxklen;
        *remain -= s->ldxklen;
      }
    }
    // FM is a switch and leaves no item behind; it shows only in the flags of later elements. In
    // "FMDD FMMM" DD loses LDXF_PAD and MM has it again.
    if (code == LDX_FM) {
      ctx->ldxpad = ctx->ldxpad != 0 ? 0 : LDXF_PAD;
      continue;
    }
    put_pair(ctx, static_cast<unsigned char>(code), f, out, space);
    return code;
  }
}

// Scans the whole text into out and returns the length with the terminator. Repeated, output-only
// and conflicting elements are refused for input formats alone; an output format may repeat an
// element freely.
uint32_t compile(ldxctx* ctx, const unsigned char* text, uint32_t len, ldxfmt* out,
                 uint32_t size, bool input) {
  const int opened = nls_begin(ctx);
  const Charset cs = charset(ctx);
  ctx->ldxpad = LDXF_PAD;
  int counts[LDX_LITERAL] = {};
  unsigned char* cursor = out;
  uint32_t space = size;
  for (;;) {
    const int code = scan(ctx, cs, &text, &len, &cursor, &space);
    if (code == 0) break;
    // Literals and FX may occur more than once, so they are not counted. Skipping LDX_LITERAL also
    // keeps the index inside counts, which ends just below it.
    if (!input || code == LDX_LITERAL || code == LDX_FX) continue;
    if (++counts[code] > 1) raise(ctx, LDXE_TWICE);
    if (!input_element(code)) raise(ctx, LDXE_NOINPUT);
  }
  if (input) {
    for (const ldxpmgroup* g = ldxpmx; g->ldxpmlist != nullptr; ++g) {
      int sum = 0;
      for (const unsigned char* c = g->ldxpmlist; *c != 0; ++c) sum += counts[*c];
      if (sum > 1) raise(ctx, g->ldxpmerr);
    }
  }
  // Reached only on success; on an error raise closes the environment itself.
  nls_end(ctx, opened);
  return static_cast<uint32_t>(cursor - out);
}

}  // namespace ldx

using namespace ldx;

namespace {

// ldxifs's output: a limit 2 bytes short of the buffer, every write checked against it.
class IfsOut {
 public:
  // A size below 2 gives a limit of 0 instead of wrapping round to a huge one, so the first
  // character put raises LDXE_FULL.
  IfsOut(ldxctx* ctx, char* buf, uint32_t size)
      : ctx_(ctx), buf_(buf), limit_(size >= 2 ? size - 2 : 0) {}
  void put(const unsigned char* s, uint32_t n) {
    if (len_ + n > limit_) raise(ctx_, LDXE_FULL);
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
  }
  void put(unsigned char c) { put(&c, 1); }
  // The limit leaves room for the zero byte, which the returned length does not count. With size 0
  // nothing is written.
  uint32_t finish(uint32_t size) {
    if (size > 0) buf_[len_] = '\0';
    return len_;
  }

 private:
  ldxctx* ctx_;
  char* buf_;
  uint32_t limit_;
  uint32_t len_ = 0;
};

}  // namespace

extern "C" {

// One step of the scanner for callers outside the library. ldxpad is not reset here, so an FM seen
// in one call still holds in the next.
int ldxsnf(ldxctx* ctx, const unsigned char** text, uint32_t* remain, unsigned char** out,
           uint32_t* space) {
  return entry([&] { return scan(ctx, charset(ctx), text, remain, out, space); });
}

const ldxkeyword* ldxmfn(ldxctx* ctx, const unsigned char* text, uint32_t len,
                         const ldxkeyword* first) {
  return longest_match(charset(ctx), text, len, first);
}

// Returns 0 when an error callback came back, which no successful compile does. The 8-bit sizes
// keep text and compiled format to 255 bytes.
uint32_t ldxsti(ldxctx* ctx, const unsigned char* text, uint8_t len, ldxfmt* out,
                uint8_t size) {
  return entry([&] { return compile(ctx, text, len, out, size, true); });
}

uint32_t ldxsto(ldxctx* ctx, const unsigned char* text, uint8_t len, ldxfmt* out,
                uint8_t size) {
  return entry([&] { return compile(ctx, text, len, out, size, false); });
}

uint32_t ldxifs(ldxctx* ctx, const ldxfmt* fmt, char* out, uint32_t size) {
  return entry([&] {
    const Charset cs = charset(ctx);
    const ldxkeyword* table = cs.ascii ? ldxfda : ldxfde;
    const ldxkeyword* suffixes = cs.ascii ? ldxfdx : ldxfdy;
    IfsOut o(ctx, out, size);
    // The same starting state as in compile, so fm is written only where an element's padding flag
    // differs from the state so far.
    unsigned char fill = LDXF_PAD;
    bool quoted = false;
    const ldxfmt* p = fmt;
    for (;;) {
      const unsigned char code = p[0];
      if (code >= LDX_LITERAL) {
        const uint32_t n = code - LDX_LITERAL;
        // A single character that is no letter or digit can stand without quotes; anything else
        // would be scanned as elements and needs them.
        const bool bare = n == 1 && !cs.alnum(p[1]);
        if (!bare && !quoted) {
          o.put(cs.quote);
          quoted = true;
        }
        o.put(p + 1, n);
        p += n + 1;
        // p already points at the next item here. Neighbouring literals share one pair of quotes,
        // which closes when an element or the terminator follows.
        if (quoted && p[0] < LDX_LITERAL) {
          o.put(cs.quote);
          quoted = false;
        }
        continue;
      }
      if (code == 0) break;
      const unsigned char flags = p[1];
      p += 2;
      // The range test must come first, as it guards the index into ldxfdci.
      if (code > LDX_EE || ldxfdci[code] < 0) raise(ctx, LDXE_INTERNAL);
      const ldxkeyword& k = table[ldxfdci[code]];
      if ((flags & LDXF_PAD) != fill) {
        o.put(reinterpret_cast<const unsigned char*>(table[14].ldxkname), 2);  // fm
        fill ^= LDXF_PAD;
      }
      // Large enough for the longest keyword, "sy,yyy" with 6 characters.
      unsigned char word[8];
      for (unsigned i = 0; i < k.ldxklen; ++i) {
        const auto c = static_cast<unsigned char>(k.ldxkname[i]);
        word[i] = (flags & LDXF_CAPS) != 0 || ((flags & LDXF_INIT) != 0 && i == 0) ? cs.up[c] : c;
      }
      o.put(word, k.ldxklen);
      // SP goes before TH whatever the original order was, so THSP comes back as spth, which sets
      // the same bits.
      if ((flags & LDXF_SP) != 0) o.put(reinterpret_cast<const unsigned char*>(suffixes[0].ldxkname), 2);
      if ((flags & LDXF_TH) != 0) o.put(reinterpret_cast<const unsigned char*>(suffixes[2].ldxkname), 2);
    }
    return o.finish(size);
  });
}

// Adds up the widest output of the items; a null format stands for the context's default one.
uint32_t ldxmxsz(ldxctx* ctx, const ldxfmt* fmt) {
  return entry([&] {
    const int opened = nls_begin(ctx);
    if (fmt == nullptr) {
      refresh_default(ctx);
      fmt = ctx->ldxdfmt;
    }
    uint32_t sum = 0;
    for (const ldxfmt* p = fmt; p[0] != 0; ) {
      const unsigned char code = p[0];
      if (code >= LDX_LITERAL) {
        sum += code - LDX_LITERAL;
        p += code - LDX_LITERAL + 1;
        continue;
      }
      const unsigned char flags = p[1];
      p += 2;
      if (code > LDX_EE) raise(ctx, LDXE_INTERNAL);
      uint32_t width = fcd[code].ldxfflg & 0x0F;
      switch (code) {
        case LDX_YEAR: width = 42; break;
        case LDX_SYEAR: width = 43; break;
        // Name widths depend on the language, so they are asked for at run time instead of being
        // taken from the descriptor.
        case LDX_MONTH: width = static_cast<uint32_t>(numeric_item(ctx, LXI_LONGMONTH)); break;
        case LDX_MON: width = static_cast<uint32_t>(numeric_item(ctx, LXI_LONGSMONTH)); break;
        case LDX_DAY: width = static_cast<uint32_t>(numeric_item(ctx, LXI_LONGDAY)); break;
        case LDX_DY: width = static_cast<uint32_t>(numeric_item(ctx, LXI_LONGSDAY)); break;
        default:
          if ((flags & LDXF_SP) != 0 && ldxspwid[code] != 0) width = ldxspwid[code];
          break;
      }
      // Added on top of the spelled width as well: DDSPTH counts 12 + 2 = 14.
      if ((flags & LDXF_TH) != 0) width += 2;
      sum += width;
    }
    nls_end(ctx, opened);
    // Every character set of the run-time is single-byte: one byte per character.
    return sum;
  });
}

}  // extern "C"
