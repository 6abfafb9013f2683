// Older text to date: each field is found by skipping separators (the format's literals
// consume nothing), read as digits, a day or month name of the language, or a keyword, and
// the fields are cross-checked as VENNIK does, without its RR rule, FX, eras or calendars.
#include <cctype>
#include <cstring>

#include "odxint.h"

namespace {

// Reads a date from text under a compiled format and checks that its fields agree. odxstd calls
// odxpv once per format item; odxpv skips separators and hands the element to the number, name or
// keyword reader, which moves the text position past what it used. The values gather in a Fields,
// and only when the format has ended are they combined, a Julian day or day of the year first,
// since these fix the date the other fields must match. The result is stored after the last check,
// so a raise leaves it unchanged.
constexpr odxkeyword kMeridians[] = {{"a.m.", 0}, {"am", 0}, {"p.m.", 1}, {"pm", 1}, {nullptr, 0}};
constexpr odxkeyword kEras[] = {{"a.d.", 0}, {"ad", 0}, {"b.c.", 1}, {"bc", 1}, {nullptr, 0}};

// Date text is read in the handle's character set: its letters (0x01, 0x02) and digits
// (0x04).
bool letter(odxctx* ctx, unsigned char c) { return (ctx->odxhdl->classes[c] & 0x03) != 0; }
bool digit(odxctx* ctx, unsigned char c) { return (ctx->odxhdl->classes[c] & 0x04) != 0; }

bool is_name(int code) { return (odxfcd[code].ldxfflg & LDXD_NAME) != 0; }
bool is_signed(int code) { return (odxfcd[code].ldxfflg & LDXD_SIGNED) != 0; }

// Skips what separates fields: anything up to a letter for a name, a digit for a number, or
// a "-" for a signed number.
void skip_separators(odxctx* ctx, int code, const char** text, const char* end) {
  // The position stops on the field's first character, not after it; a "-" is left in place so
  // that read_number can take it as the sign.
  for (; *text < end; ++*text) {
    const auto c = static_cast<unsigned char>(**text);
    if (digit(ctx, c)) {
      if (is_name(code)) odx::raise(ctx, ODXE_DIGIT);
      return;
    }
    if (letter(ctx, c)) {
      if (!is_name(code)) odx::raise(ctx, LDXE_NAME);
      return;
    }
    if (c == '-' && is_signed(code)) return;
  }
}

int32_t read_number(odxctx* ctx, int code, const char** text, const char* end) {
  const ldxfcdesc& desc = odxfcd[code];
  // The width limits how far a number may run, which lets fields stand without separators:
  // 19871231 under yyyymmdd splits into 1987, 12 and 31. A sign or comma counts toward the width.
  const char* limit = *text + (desc.ldxfflg & 0x0F) < end ? *text + (desc.ldxfflg & 0x0F) : end;
  const char* at = *text;
  const bool negative = is_signed(code) && at < limit && *at == '-';
  if (negative) ++at;
  if (at == limit || !digit(ctx, static_cast<unsigned char>(*at))) odx::raise(ctx, LDXE_SHORT);
  int64_t value = 0;
  const char* first = at;
  while (at < limit) {
    const auto c = static_cast<unsigned char>(*at);
    if (digit(ctx, c)) {
      // A comma is accepted only after the first digit and only for elements that allow one, so
      // 1,987 gives 1987. Any other character ends the number.
      value = value * 10 + (c - '0');
    } else if (!(c == ',' && at == first + 1 && (desc.ldxfflg & LDXD_COMMA) != 0)) {
      break;
    }
    ++at;
  }
  if (negative) value = -value;
  // The range applies to the signed value. Year 0 passes here and is refused later in odxstd.
  if (value < desc.ldxfmin || value > desc.ldxfmax) odx::raise(ctx, desc.ldxferr);
  *text = at;
  return static_cast<int32_t>(value);
}

// A day or month name: the run of letters, at most as long as the longest name, equal to
// one of the element's items.
int32_t read_name(odxctx* ctx, int code, const char** text, const char* end) {
  const ldxfcdesc& desc = odxfcd[code];
  static constexpr int kLongest[] = {odx::kLongestMonth, odx::kLongestShortMonth, odx::kLongestDay,
                                     odx::kLongestShortDay};
  size_t room = desc.ldxfflg & 0x0F;
  // The reading stops at the shorter of the element's width and the language's longest name, so
  // letters directly after the name are not always drawn into it.
  const size_t longest = odx::item_number(ctx, kLongest[code - ODX_MONTH]);
  if (longest < room) room = longest;
  size_t n = 0;
  while (n < room && *text + n < end && letter(ctx, static_cast<unsigned char>((*text)[n]))) ++n;
  // Item 59 stands for no match; otherwise the item lies in the element's own range.
  const int item = lnlmatch(ctx->odxhdl, *text, n, desc.ldxfmin, desc.ldxfmax);
  if (item == 59) odx::raise(ctx, desc.ldxferr);
  *text += n;
  // The distance from the range's first item gives the value: full month item 16 gives 16 - 14 + 1
  // = 3.
  int32_t value = item - desc.ldxfmin + 1;
  if (code == ODX_DAY || code == ODX_DY) {
    // Undoes the shift that odxdts applies when writing. With a first-day item of 1, the first day
    // name gives 1 - 1 = 0, which wraps to weekday 7.
    value -= static_cast<int32_t>(odx::item_number(ctx, odx::kFirstDay));
    if (value < 1) value += 7;
  }
  return value;
}

int32_t read_keyword(odxctx* ctx, int code, const char** text, const char* end) {
  const ldxfcdesc& desc = odxfcd[code];
  const odxkeyword* table = code == ODX_STD                       ? odx::zone_keywords()
                            : code == ODX_AM || code == ODX_AMDOT ? kMeridians
                                                                  : kEras;
  const uint32_t width = desc.ldxfflg & 0x0F;
  const auto left = static_cast<uint32_t>(end - *text);
  uint32_t matched = 0;
  const odxkeyword* key =
      odxmfn(reinterpret_cast<const unsigned char*>(*text), left < width ? left : width, table,
             (desc.ldxfflg & LDXD_NOFILL) != 0, &matched);
  if (key == nullptr) odx::raise(ctx, desc.ldxferr);
  *text += matched;
  return key->odxkval;
}

// The fields of one conversion, each at its "none" marker until read.
struct Fields {
  // The year needs a marker outside its range, as 0 and negative years can be read. The others
  // here start at 1 when present, so 0 can mean absent.
  int32_t year = 32767, month = 0, day = 0, weekday = 0, yday = 0, julian = 0;
  // Zero is a real hour, minute, second and meridian, so -1 marks these as absent.
  int32_t hour = -1, minute = -1, second = -1, meridian = -1, sssss = -1;
  bool bc = false;
};

}  // namespace

// Handles one format item and moves fmtpos past it. A literal returns 0 and leaves the text alone;
// an element returns its code, with its value stored if value is not null.
int odxpv(odxctx* ctx, const char** text, const char* end, const unsigned char** fmtpos,
          int32_t* value) {
  const unsigned char code = (*fmtpos)[0];
  if (code > ODX_LITERAL) {
    *fmtpos += code - ODX_LITERAL + 1;
    return 0;
  }
  if (code == ODX_END || code >= ODX_FM) odx::raise(ctx, ODXE_STD);
  *fmtpos += 2;
  skip_separators(ctx, code, text, end);
  // Every element needs text, so a text that ends before the format does is an error.
  if (*text == end) odx::raise(ctx, LDXE_SHORT);
  int32_t v = 0;
  if (!is_name(code)) {
    v = read_number(ctx, code, text, end);
  } else if (code >= ODX_MONTH && code <= ODX_DY) {
    v = read_name(ctx, code, text, end);
  } else {
    v = read_keyword(ctx, code, text, end);
  }
  if (value != nullptr) *value = v;
  return code;
}

void odxstd(odxctx* ctx, ldxdate* out, const ldxdate* deflt, const char* text, uint32_t len,
            const unsigned char* fmt) {
  if (fmt == nullptr) fmt = odxdfmt;
  const char* at = text;
  const char* end = text + len;
  Fields f;
  // Without a date field the result is the first day of the default's month. The default is not
  // read after this line.
  int32_t dyear = deflt->ldxyear, dmonth = deflt->ldxmonth, dday = 1;
  while (fmt[0] != ODX_END) {
    int32_t v = 0;
    const int code = odxpv(ctx, &at, end, &fmt, &v);
    switch (code) {
      case 0:
        break;
      case ODX_Y:
        // Short years borrow their leading digits from the default year: with 1987, a y of 5 gives
        // 1985 and a yy of 5 gives 1905.
        f.year = dyear - dyear % 10 + v;
        break;
      case ODX_YY:
        f.year = dyear - dyear % 100 + v;
        break;
      case ODX_YYY:
        f.year = dyear - dyear % 1000 + v;
        break;
      case ODX_YYYY:
      case ODX_YCYYY:
      case ODX_SYYYY:
      case ODX_SYCYYY:
        f.year = v;
        break;
      case ODX_MM:
      case ODX_MONTH:
      case ODX_MON:
        f.month = v;
        break;
      case ODX_DD:
        f.day = v;
        break;
      case ODX_DDD:
        f.yday = v;
        break;
      case ODX_D:
      case ODX_DAY:
      case ODX_DY:
        f.weekday = v;
        break;
      case ODX_HH:
      case ODX_HH24:
        f.hour = v;
        break;
      case ODX_MI:
        f.minute = v;
        break;
      case ODX_SS:
        f.second = v;
        break;
      case ODX_SSSSS:
        f.sssss = v;
        break;
      case ODX_J:
        f.julian = v;
        break;
      case ODX_AM:
      case ODX_AMDOT:
        f.meridian = v;
        break;
      case ODX_AD:
      case ODX_ADDOT:
        f.bc = v == 1;
        break;
      default:
        odx::raise(ctx, ODXE_STD);
    }
  }
  // 12 counts as 0 before the half day is added: 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
  // This relies on odxsti refusing hh24 together with a meridian.
  if (f.meridian >= 0 && f.hour >= 0) f.hour = f.meridian * 12 + (f.hour == 12 ? 0 : f.hour);
  if (f.julian != 0) {
    int16_t y = 0;
    int8_t m = 0, d = 0;
    odxjtc(ctx, f.julian, &y, &m, &d);
    // A Julian day replaces all three defaults, and fields read from the text are then compared
    // with it rather than overriding it.
    dyear = y, dmonth = m, dday = d;
  }
  int32_t year = dyear;
  if (f.year != 32767) {
    // The era mark acts only on a year that was read: 44 with bc becomes -44.
    year = f.bc ? -f.year : f.year;
    if (f.julian != 0 && year != dyear) odx::raise(ctx, LDXE_JYEAR);
  }
  if (year == 0) odx::raise(ctx, LDXE_YEAR);
  if (f.yday != 0) {
    int8_t m = 0, d = 0;
    // The day of the year needs the final year, since a leap year shifts it: day 60 is 1 March in
    // 1987 but 29 February in 1988.
    odxdyc(ctx, year, f.yday, &m, &d);
    if (f.julian == 0) {
      dmonth = m, dday = d;
    } else if (m != dmonth || d != dday) {
      odx::raise(ctx, LDXE_JDDD);
    }
  }
  // Once either field has fixed the date, a month or day in the text may only confirm it;
  // otherwise it replaces the default.
  const bool fixed = f.yday != 0 || f.julian != 0;
  int32_t month = dmonth, day = dday;
  if (f.month != 0) {
    if (fixed && f.month != dmonth) odx::raise(ctx, LDXE_MONTHDIFF);
    month = f.month;
  }
  if (f.day != 0) {
    if (fixed && f.day != dday) odx::raise(ctx, LDXE_DAYDIFF);
    day = f.day;
  }
  // Checked on the combined date, because the day alone was only held to 31.
  if (day > odx::month_length(year, month)) odx::raise(ctx, LDXE_MDAY);
  if (f.weekday != 0 && odxdow(ctx, odxctj(ctx, year, month, day)) != f.weekday)
    odx::raise(ctx, LDXE_WDAYDIFF);
  int32_t hour = f.hour < 0 ? 0 : f.hour, minute = f.minute < 0 ? 0 : f.minute,
          second = f.second < 0 ? 0 : f.second;
  // Seconds of the day give the whole time: 45296 is 12:34:56. An hour, minute or second that was
  // also read must agree, the hour after its meridian was applied.
  if (f.sssss >= 0) {
    const int32_t h = f.sssss / 3600, m = f.sssss % 3600 / 60, s = f.sssss % 60;
    if (f.hour >= 0 && f.hour != h) odx::raise(ctx, LDXE_SHOUR);
    if (f.minute >= 0 && f.minute != m) odx::raise(ctx, LDXE_SMINUTE);
    if (f.second >= 0 && f.second != s) odx::raise(ctx, LDXE_SSECOND);
    hour = h, minute = m, second = s;
  }
  // The calendar change dropped 5 to 14 October 1582, so those days become the 15th. This comes
  // after the weekday check, which sees the day as it was read.
  if (year == 1582 && month == 10 && day >= 5 && day <= 14) day = 15;
  // Trailing blanks and punctuation are accepted, but a letter or digit left after the last field
  // is an error.
  while (at < end && !letter(ctx, static_cast<unsigned char>(*at)) &&
         !digit(ctx, static_cast<unsigned char>(*at)))
    ++at;
  if (at != end) odx::raise(ctx, LDXE_LEFTOVER);
  out->ldxyear = static_cast<int16_t>(year);
  out->ldxmonth = static_cast<int8_t>(month);
  out->ldxday = static_cast<int8_t>(day);
  out->ldxhour = static_cast<int8_t>(hour);
  out->ldxminute = static_cast<int8_t>(minute);
  out->ldxsecond = static_cast<int8_t>(second);
}
