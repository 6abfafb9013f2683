// The older format models: element descriptors and keywords, the keyword search, the
// scanner and the two compilers, with the process locale's character classes; the precision
// of ROUND and TRUNC and the rounding itself (VENNIK's for every unit but the weekday); zone
// names.
#include <cctype>
#include <cstring>

#include "odxint.h"

// Translates format text into the byte pairs and literal runs that the conversions read, and maps
// format elements to units for rounding. The scanner odxsnf yields one item per call, and compile
// and odxgpc drive it until ODX_END while adding their own restrictions. The two share the padding
// state in ctx->odxpad, which must be set before the first scan. Each descriptor in this table
// holds an error, the lowest and highest value and a flag byte whose low four bits are the width;
// its index is the element code. For names the two bounds are language items, not values.
const ldxfcdesc odxfcd[ODX_FM + 1] = {
    {0, 0, 0, 0x00},           {0, 0, 48, 0x02},      {0, -46, 48, 0x23},
    {1841, 0, 9, 0x01},        {1841, 0, 99, 0x02},   {1841, 0, 999, 0x03},
    {1841, 0, 4712, 0x04},     {1841, 0, 4712, 0x15}, {1841, -4712, 4712, 0x25},
    {1841, -4712, 4712, 0x36}, {0, 0, 4712, 0xC4},    {0, -4712, 4712, 0xE5},
    {1842, 1, 4, 0x01},        {1843, 1, 12, 0x02},   {1844, 1, 52, 0x02},
    {1845, 1, 4, 0x01},        {1846, 1, 7, 0x01},    {1847, 1, 31, 0x02},
    {1848, 1, 366, 0x03},      {1850, 0, 23, 0x02},   {1849, 1, 12, 0x02},
    {1851, 0, 59, 0x02},       {1852, 0, 59, 0x02},   {1853, 0, 86399, 0x05},
    {1854, 1, 3442447, 0x07},  {1843, 14, 25, 0x89},  {1843, 26, 37, 0xC3},
    {1846, 0, 6, 0x89},        {1846, 7, 13, 0xC3},   {1855, 0, 1, 0xC2},
    {1855, 0, 1, 0xC4},        {1856, 0, 1, 0xC2},    {1856, 0, 1, 0xC4},
    {1857, 0, 17, 0x83},       {0, 0, 0, 0x00}};

// Several spellings may share a code: hh and hh12 are one element, and so are ad and bc, because
// on output the year decides which era is written. The null name ends the search, so it must stay
// last.
const odxkeyword odxkeys[] = {
    {"a.d.", ODX_ADDOT},    {"a.m.", ODX_AMDOT},  {"ad", ODX_AD},       {"am", ODX_AM},
    {"b.c.", ODX_ADDOT},    {"bc", ODX_AD},       {"cc", ODX_CC},       {"d", ODX_D},
    {"day", ODX_DAY},       {"dd", ODX_DD},       {"ddd", ODX_DDD},     {"dy", ODX_DY},
    {"fm", ODX_FM},         {"hh", ODX_HH},       {"hh12", ODX_HH},     {"hh24", ODX_HH24},
    {"j", ODX_J},           {"mi", ODX_MI},       {"mm", ODX_MM},       {"mon", ODX_MON},
    {"month", ODX_MONTH},   {"p.m.", ODX_AMDOT},  {"pm", ODX_AM},       {"q", ODX_Q},
    {"scc", ODX_SCC},       {"ss", ODX_SS},       {"sssss", ODX_SSSSS}, {"std", ODX_STD},
    {"sy,yyy", ODX_SYCYYY}, {"syear", ODX_SYEAR}, {"syyyy", ODX_SYYYY}, {"w", ODX_W},
    {"ww", ODX_WW},         {"y", ODX_Y},         {"y,yyy", ODX_YCYYY}, {"year", ODX_YEAR},
    {"yy", ODX_YY},         {"yyy", ODX_YYY},     {"yyyy", ODX_YYYY},   {nullptr, 0}};

// Equivalent to DD-MON-YY, and used by both conversions when they get a null format. 5 March 1987
// gives 05, the short month name in capitals and 87, joined by dashes. The last pair is the end
// code with its flag byte, as odxsnf would write it.
const unsigned char odxdfmt[12] = {ODX_DD,  LDXF_PAD,  ODX_LITERAL + 1, '-',
                                   ODX_MON, LDXF_CAPS, ODX_LITERAL + 1, '-',
                                   ODX_YY,  LDXF_PAD,  ODX_END,         LDXF_PAD};

namespace {

// Both orders of the two suffixes set the same bits. The longest match wins in odxmfn, so "spth"
// is not taken as "sp" with "th" left over.
constexpr odxkeyword kSuffixes[] = {{"sp", LDXF_SP},
                                    {"spth", LDXF_SP | LDXF_TH},
                                    {"th", LDXF_TH},
                                    {"thsp", LDXF_SP | LDXF_TH},
                                    {nullptr, 0}};

constexpr unsigned char kQuote = '"', kBar = '|';

// The unsigned parameter matters: the standard class functions are undefined for negative values
// other than EOF.
bool alnum(unsigned char c) { return std::isalnum(c) != 0; }
bool alpha(unsigned char c) { return std::isalpha(c) != 0; }

void advance(const unsigned char** text, uint32_t* remain, uint32_t n) {
  *text += n;
  *remain -= n;
}

void put(odxctx* ctx, const unsigned char* bytes, uint32_t n, unsigned char** out,
         uint32_t* space) {
  // The check comes before the copy, and raise does not return, so a full buffer is never overrun.
  if (*space < n) odx::raise(ctx, LDXE_FULL);
  std::memcpy(*out, bytes, n);
  *out += n;
  *space -= n;
}

void put_literal(odxctx* ctx, const unsigned char* bytes, uint32_t n, unsigned char** out,
                 uint32_t* space) {
  // Length and marker share one byte, so n must be from 1 to ODX_MAXLIT. A zero length would give
  // plain ODX_LITERAL, which the readers do not accept as a literal.
  const unsigned char count = static_cast<unsigned char>(ODX_LITERAL + n);
  // Room for the count and the text is checked together, so no count byte is written without its
  // text.
  if (*space < n + 1) odx::raise(ctx, LDXE_FULL);
  put(ctx, &count, 1, out, space);
  put(ctx, bytes, n, out, space);
}

// Collects a literal at the text: characters that are not alphanumeric up to a "|", double-
// quoted runs verbatim. Keeps the first `room` bytes and returns the whole count.
uint32_t collect(const unsigned char** text, uint32_t* remain, unsigned char* kept, uint32_t room) {
  uint32_t n = 0;
  const auto keep = [&](unsigned char c) {
    // Counting goes on past the room, which lets the caller tell a literal that is too long from
    // one that just fits.
    if (n < room) kept[n] = c;
    ++n;
  };
  while (*remain > 0 && !alnum(**text) && **text != kBar) {
    if (**text == kQuote) {
      // Inside quotes letters, digits and "|" are all plain text. A missing closing quote lets the
      // run extend to the end of the format. The outer loop then carries on, so -"of"- becomes the
      // single literal -of-.
      advance(text, remain, 1);
      while (*remain > 0 && **text != kQuote) keep(**text), advance(text, remain, 1);
      if (*remain > 0) advance(text, remain, 1);
    } else {
      keep(**text);
      advance(text, remain, 1);
    }
  }
  return n;
}

// The element codes of the exclusion groups, 0-ended.
struct Group {
  int32_t error;
  // The longest group has seven codes, so the eighth byte stays 0 and ends the walk in compile. A
  // longer group needs a larger array.
  unsigned char codes[8];
};
// At most one element of a group may appear in an input format. Groups are tried in order, so "ad"
// with "a.d." raises 1815 before 1819 is looked at.
constexpr Group kGroups[] = {
    {1811, {ODX_DDD, ODX_J}},
    {1812, {ODX_Y, ODX_YY, ODX_YYY, ODX_YYYY, ODX_SYYYY, ODX_YCYYY, ODX_SYCYYY}},
    {1813, {ODX_HH, ODX_HH24}},
    {1814, {ODX_AM, ODX_AMDOT}},
    {1815, {ODX_AD, ODX_ADDOT}},
    {1816, {ODX_MONTH, ODX_MON, ODX_MM}},
    {1817, {ODX_DAY, ODX_DY, ODX_D}},
    {1818, {ODX_AM, ODX_AMDOT, ODX_HH24}},
    {1819, {ODX_SYYYY, ODX_SYCYYY, ODX_AD, ODX_ADDOT}}};

uint32_t compile(odxctx* ctx, const unsigned char* text, uint32_t len, unsigned char* out,
                 uint32_t size, bool input) {
  unsigned char* cursor = out;
  uint32_t space = size;
  int counts[ODX_FM + 1] = {};
  // Padding starts on for each format, so an fm in an earlier one has no effect here.
  ctx->odxpad = LDXF_PAD;
  for (int code; (code = odxsnf(ctx, &text, &len, &cursor, &space)) != ODX_END;) {
    // Output formats may repeat elements freely. In input formats only literals may repeat, so
    // they are left out of the counts.
    if (!input || code == ODX_LITERAL) continue;
    if (++counts[code] > 1) odx::raise(ctx, LDXE_TWICE);
    switch (code) {
      case ODX_CC:
      case ODX_SCC:
      case ODX_YEAR:
      case ODX_SYEAR:
      case ODX_Q:
      case ODX_WW:
      case ODX_W:
      case ODX_STD:
        odx::raise(ctx, LDXE_NOINPUT);
      default:
        break;
    }
  }
  if (input)
    for (const Group& g : kGroups) {
      int sum = 0;
      for (const unsigned char* c = g.codes; *c != 0; ++c) sum += counts[*c];
      if (sum > 1) odx::raise(ctx, g.error);
    }
  // The length includes the two bytes of the end item, which odxsnf writes before it returns
  // ODX_END.
  return static_cast<uint32_t>(cursor - out);
}

// VENNIK's unit for each older code that shares its rounding; 0 where it has none.
constexpr unsigned char kVennikUnit[ODX_FM + 1] = {
    0,       LDX_CC,   LDX_SCC,   LDX_Y,  LDX_YY, LDX_YYY, LDX_YYYY, 0,         LDX_SYYYY,
    0,       LDX_YEAR, LDX_SYEAR, LDX_Q,  LDX_MM, LDX_WW,  LDX_W,    0,         LDX_DD,
    LDX_DDD, LDX_HH24, LDX_HH,    LDX_MI, 0,      0,       LDX_J,    LDX_MONTH, LDX_MON,
    0,       0,        0,         0,      0,      0,       0,        0};

bool weekday_unit(int32_t code) { return code == ODX_D || code == ODX_DAY || code == ODX_DY; }

// Back to the territory's first day of the week, at midnight.
void truncate_to_week_start(odxctx* ctx, ldxdate* d) {
  const int32_t j = odxctj(ctx, d->ldxyear, d->ldxmonth, d->ldxday);
  // Weekday 1 moves by 0 days and weekday 4 by -3. The time of day survives the move and is
  // cleared afterwards.
  const ldxjulian back = {1 - odxdow(ctx, j), 0};
  odxads(ctx, d, d, &back);
  d->ldxhour = d->ldxminute = d->ldxsecond = 0;
}

}  // namespace

const odxkeyword* odxmfn(const unsigned char* text, uint32_t len, const odxkeyword* table,
                         int three, uint32_t* matched) {
  const odxkeyword* best = nullptr;
  uint32_t best_len = 0;
  for (const odxkeyword* k = table; k->odxkname != nullptr; ++k) {
    const uint32_t name_len = static_cast<uint32_t>(std::strlen(k->odxkname));
    uint32_t i = 0;
    // Only the text is lowered, so names in a table must be in lower case to match.
    while (i < name_len && i < len && text[i] != kBar &&
           std::tolower(text[i]) == static_cast<unsigned char>(k->odxkname[i]))
      ++i;
    // The longest match wins whatever the table order: "month" beats "mon", and "mont" still
    // yields "mon". With three set, a name also matches on its first three characters. Nothing
    // matched gives null and a length of 0.
    if ((i == name_len || (three && i >= 3)) && i > best_len) best = k, best_len = i;
  }
  if (matched != nullptr) *matched = best_len;
  return best;
}

int odxsnf(odxctx* ctx, const unsigned char** text, uint32_t* remain, unsigned char** out,
           uint32_t* space) {
  for (;;) {
    // Read afresh on every turn, because an fm met in this same call changes it.
    unsigned char flags = ctx->odxpad;
    if (*remain == 0) {
      const unsigned char end[2] = {ODX_END, flags};
      put(ctx, end, 2, out, space);
      return ODX_END;
    }
    if (**text == kBar) {
      advance(text, remain, 1);
      continue;
    }
    if (!alnum(**text)) {
      unsigned char kept[ODX_MAXLIT + 1];
      const uint32_t n = collect(text, remain, kept, sizeof kept);
      if (n == 0) continue;  // an empty quoted run
      if (n > ODX_MAXLIT) odx::raise(ctx, LDXE_LITLONG);
      uint32_t blanks = 0;
      while (blanks < n && kept[blanks] == ' ') ++blanks;
      // Leading blanks become a literal of their own, so a blank followed by "of" is stored as two
      // runs. The caller still sees one ODX_LITERAL.
      if (blanks > 0 && blanks < n) {
        put_literal(ctx, kept, blanks, out, space);
        put_literal(ctx, kept + blanks, n - blanks, out, space);
      } else {
        put_literal(ctx, kept, n, out, space);
      }
      return ODX_LITERAL;
    }
    // A digit outside quotes cannot start an element and is an error.
    if (!alpha(**text)) odx::raise(ctx, LDXE_BADELEM);
    uint32_t matched = 0;
    const odxkeyword* key = odxmfn(*text, *remain, odxkeys, 0, &matched);
    if (key == nullptr) odx::raise(ctx, LDXE_BADELEM);
    // The case of the keyword sets the case of the result: MONTH asks for capitals, Month for an
    // initial capital, month for neither. When the second character is not a letter the third
    // decides, so A.M. gives capitals.
    if (*remain >= 2 && std::isupper((*text)[0])) {
      unsigned char decider = (*text)[1];
      if (!alpha(decider) && *remain >= 3) decider = (*text)[2];
      flags |= std::islower(decider) ? LDXF_INIT : LDXF_CAPS;
    }
    advance(text, remain, matched);
    const int code = key->odxkval;
    // Names take no suffix, so "sp" after "month" is scanned as a new element and raises
    // LDXE_BADELEM.
    if ((odxfcd[code].ldxfflg & LDXD_NAME) == 0) {
      uint32_t suffix_len = 0;
      const odxkeyword* suffix = odxmfn(*text, *remain, kSuffixes, 0, &suffix_len);
      if (suffix != nullptr) {
        flags |= static_cast<unsigned char>(suffix->odxkval);
        advance(text, remain, suffix_len);
      }
    }
    if (code == ODX_FM) {
      // Each fm flips the padding for what follows, so a second one turns it back on. It writes
      // nothing and the scan goes on.
      ctx->odxpad ^= LDXF_PAD;
      continue;
    }
    const unsigned char item[2] = {static_cast<unsigned char>(code), flags};
    put(ctx, item, 2, out, space);
    return code;
  }
}

uint32_t odxsto(odxctx* ctx, const unsigned char* text, uint32_t len, unsigned char* out,
                uint32_t size) {
  return compile(ctx, text, len, out, size, false);
}

uint32_t odxsti(odxctx* ctx, const unsigned char* text, uint32_t len, unsigned char* out,
                uint32_t size) {
  return compile(ctx, text, len, out, size, true);
}

int32_t odxgpc(odxctx* ctx, const unsigned char* text, uint32_t len) {
  unsigned char scratch[254];
  unsigned char* out = scratch;
  uint32_t space = sizeof scratch;
  ctx->odxpad = LDXF_PAD;
  const int code = odxsnf(ctx, &text, &len, &out, &space);
  // An empty text, a leading literal, seconds and everything after ODX_DY are refused as units.
  // Literals after the unit are let through below.
  if (code == ODX_END || code == ODX_LITERAL || code == ODX_YCYYY || code == ODX_SYCYYY ||
      code > ODX_DY || code == ODX_SS || code == ODX_SSSSS)
    odx::raise(ctx, LDXE_PRECBAD);
  for (int next; (next = odxsnf(ctx, &text, &len, &out, &space)) != ODX_END;)
    if (next != ODX_LITERAL) odx::raise(ctx, LDXE_PRECMANY);
  return code;
}

void odxtrn(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code) {
  if (weekday_unit(code)) {
    ldxdate d = *date;
    truncate_to_week_start(ctx, &d);
    *out = d;
    return;
  }
  if (code < 0 || code > ODX_FM || kVennikUnit[code] == 0) odx::raise(ctx, ODXE_ROUND);
  // shared turns an error reported by VENNIK's routine into a raise on the older context.
  odx::shared(ctx, [&](ldxctx* v) { ldxtrn(v, out, date, kVennikUnit[code]); });
}

void odxrnd(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code) {
  if (weekday_unit(code)) {
    // Three days and 43200 seconds are half a week. Weekday 4 at 11:00 moves to weekday 7 at 23:00
    // and falls back to the same week; at 12:00 it reaches the next week's first day.
    static constexpr ldxjulian kHalfWeek = {3, 43200};
    ldxdate d = *date;
    odxads(ctx, &d, &d, &kHalfWeek);
    truncate_to_week_start(ctx, &d);
    *out = d;
    return;
  }
  if (code < 0 || code > ODX_FM || kVennikUnit[code] == 0) odx::raise(ctx, ODXE_ROUND);
  odx::shared(ctx, [&](ldxctx* v) { ldxrnd(v, out, date, kVennikUnit[code]); });
}

const odxkeyword* odx::zone_keywords() {
  static const auto kZones = [] {
    struct Table {
      odxkeyword keys[19];
    } t{};
    // Only 18 of the 19 entries are filled; the zeroed last one is the null name that ends
    // odxmfn's search. The table is built once, on first use.
    for (int i = 0; i < 18; ++i) t.keys[i] = {odxtzn[i].odxtzname, i};
    return t;
  }();
  return kZones.keys;
}

int32_t odxgtz(odxctx* ctx, const char* name, uint32_t len) {
  const odxkeyword* zone =
      odxmfn(reinterpret_cast<const unsigned char*>(name), len, odx::zone_keywords(), 0, nullptr);
  if (zone == nullptr) odx::raise(ctx, LDXE_ZONE);
  return zone->odxkval;
}
