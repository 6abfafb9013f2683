// The older number format models: the compiler of the older record and its printer, whose
// date models print a Julian day by the Gregorian calendar of the older dates.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "oar.h"
#include "oarint.h"
#include "odx.h"

namespace {

// Compiles a number format model into a record of digit counts, flags, width and picture, and
// prints numbers under it. oarpfl must succeed on a record before oarnft can use it, as the
// compiled flag is set only for an accepted model. For printing, digit_image first rounds the
// number to one character for each digit position, and oarnft then walks the picture, consuming
// those characters in order. The digit counts and the picture therefore have to agree. Date models
// skip all this and print a Julian day.
bool same_letters(const unsigned char* at, uint32_t n, const char* lower) {
  for (uint32_t k = 0; k < n; ++k)
    if (std::tolower(at[k]) != lower[k]) return false;
  // One element is written in one case.
  for (uint32_t k = 1; k < n; ++k)
    if ((std::isupper(at[k]) != 0) != (std::isupper(at[0]) != 0)) return false;
  return true;
}

// The number as the model's integer and fraction digits ("" when it needs more integer
// digits), with the exponent of EEEE.
std::string digit_image(const oar::Unpacked& u, const oarfmt& fmt, int* exponent) {
  const int whole = fmt.oarfint, fraction = fmt.oarffrc;
  *exponent = 0;
  if (u.zero()) return std::string(whole + fraction, '0');
  oar::Decimal d = oar::decimal_of(u);
  if ((fmt.oarfflg & OARF_EEEE) != 0) {
    // The first significant digit takes the last integer position.
    const int shift = d.exp10 - (whole > 0 ? whole - 1 : -1);
    *exponent = shift;
    d.exp10 -= shift;
    // The count kept runs from the first significant digit to the last place of the model. Under
    // 9.99EEEE, 12345 has exponent 4, is shifted to 0 and keeps 0 + 1 + 2 = 3 digits: 1.23E+04.
    oar::round_digits(&d, d.exp10 + 1 + fraction);
    if (d.exp10 >= whole) {  // 9.99 rounded up to 10.0
      ++*exponent;
      --d.exp10;
    }
  } else {
    oar::round_digits(&d, d.exp10 + 1 + fraction);
  }
  // Rounding can leave no digit at all, as for 0.001 with two places, where -3 + 1 + 2 = 0 digits
  // are kept.
  if (d.digits.empty()) return std::string(whole + fraction, '0');
  if (d.exp10 + 1 > whole) return "";
  std::string image;
  // p is the power of ten of each position, and positions outside the stored digits print 0. With
  // four integer and two fraction places, 12.35 becomes 001235.
  for (int p = whole - 1; p >= -fraction; --p) {
    const int at = d.exp10 - p;
    image += at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[at] : '0';
  }
  return image;
}

}  // namespace

int oarpfl(const unsigned char* model, uint32_t len, oarfmt* fmt) {
  std::memset(fmt, 0, sizeof *fmt);
  // One position is reserved for the sign, even when the number turns out positive.
  fmt->oarfwid = 1;
  if ((len == 4 && same_letters(model, 4, "date")) ||
      (len == 5 && same_letters(model, 5, "edate"))) {
    fmt->oarfflg = OARF_DATE | (len == 5 ? OARF_EDATE : 0) | OARF_COMPILED;
    fmt->oarfwid = 8;
    return 0;
  }
  bool point = false;
  uint32_t pic = 0;
  const auto picture = [&](const char* chars, uint32_t n) {
    // The limit leaves the last byte of oarfpic at the 0 set by memset, which ends the picture for
    // oarnft.
    if (pic + n > OAR_MAXPIC) return false;
    std::memcpy(fmt->oarfpic + pic, chars, n);
    pic += n;
    return true;
  };
  for (uint32_t i = 0; i < len;) {
    const unsigned char c = model[i];
    const bool eeee = (fmt->oarfflg & OARF_EEEE) != 0;
    const bool last_two = i + 2 == len;
    if (c == '$') {
      if (eeee || (fmt->oarfflg & OARF_DOLLAR) != 0) return 1;
      fmt->oarfflg |= OARF_DOLLAR;
      ++fmt->oarfwid;  // the sign's place is the width's first; the dollar needs its own
      ++i;
    } else if (c == ',' || c == '.') {
      if (eeee || point || !picture(reinterpret_cast<const char*>(&c), 1)) return 1;
      point = c == '.';
      ++fmt->oarfwid;
      ++i;
    } else if (c == '0' || c == '9') {
      if (!picture(reinterpret_cast<const char*>(&c), 1)) return 1;
      // After V the digits count as fraction although the picture shows no point: 99V99 has two of
      // each and prints 12.34 as 1234.
      ++(point ? fmt->oarffrc : fmt->oarfint);
      ++fmt->oarfwid;
      ++i;
    } else if (c == 'B' || c == 'b') {
      if ((fmt->oarfflg & OARF_B) != 0) return 1;
      fmt->oarfflg |= OARF_B;
      ++i;
    } else if (c == 'V' || c == 'v') {
      if (eeee || point) return 1;
      point = true;
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 4 <= len && model[i + 1] == c && model[i + 2] == c &&
               model[i + 3] == c) {
      if (eeee || !picture("EEEE", 4)) return 1;
      fmt->oarfflg |= OARF_EEEE;
      fmt->oarfwid += 4;
      i += 4;
    } else if (last_two && same_letters(model + i, 2, "mi")) {
      // MI adds no width, because the trailing minus uses the place reserved for the sign. PR
      // needs one more, for its second bracket.
      fmt->oarfflg |= OARF_MI;
      i += 2;
    } else if (last_two && same_letters(model + i, 2, "pr")) {
      fmt->oarfflg |= OARF_PR;
      ++fmt->oarfwid;
      i += 2;
    } else {
      return 1;
    }
  }
  fmt->oarfflg |= OARF_COMPILED;
  return 0;
}

uint32_t oarnft(const unsigned char* num, uint32_t len, const oarfmt* fmt, unsigned char* out) {
  const uint32_t width = fmt->oarfwid;
  if ((fmt->oarfflg & OARF_COMPILED) == 0) {
    std::memset(out, '%', width);
    return width;
  }
  const oar::Unpacked u{oar::Operand(num, len)};
  if ((fmt->oarfflg & OARF_DATE) != 0) {
    int32_t j = 0, day = 0, month = 0, year = 0;
    // The conversion drops a fraction, so a time of day within the number does not matter.
    oarsni(num, len, &j, 4);
    if (odxgdt(j, &day, &month, &year) == 0) return 0;
    const bool european = (fmt->oarfflg & OARF_EDATE) != 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", european ? day : month,
                  european ? month : day, (year % 100 + 100) % 100);
    std::memcpy(out, text, 8);
    return 8;
  }
  // The blanks serve both as the whole output of a zero under B and as the padding to the left of
  // shorter text.
  std::memset(out, ' ', width);
  if (u.zero() && (fmt->oarfflg & OARF_B) != 0) return width;
  int exponent = 0;
  // An infinity has no digits to show and takes the same path as a number too large for the model.
  const std::string image = u.infinite() ? "" : digit_image(u, *fmt, &exponent);
  if (image.empty()) {
    std::memset(out, '#', width);
    return width;
  }
  std::string text;
  // Until this is set, a 9 over a zero and a comma print as blanks. Under 9,999 the number 12 has
  // the image 0012 and prints as three blanks and 12; a 0 or a point in the picture sets it at
  // once.
  bool significant = false;
  size_t k = 0;
  for (const char* p = fmt->oarfpic; *p != '\0'; ++p) {
    switch (*p) {
      case ',':
        text += significant ? ',' : ' ';
        break;
      case '.':
        text += '.', significant = true;
        break;
      case '0':
        text += image[k++], significant = true;
        break;
      case '9': {
        const char digit = image[k++];
        significant = significant || digit != '0';
        text += significant ? digit : ' ';
        break;
      }
      default: {  // the four E positions
        char e[8];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+',
                      (exponent < 0 ? -exponent : exponent) % 100);
        text += e;
        // Together with the loop's own step this passes all four E characters, which print as one
        // exponent.
        p += 3;
      }
    }
  }
  const bool negative = !u.positive && !u.zero();
  std::string front;
  if (negative && (fmt->oarfflg & OARF_PR) != 0) {
    front = "<";
  } else if (negative && (fmt->oarfflg & OARF_MI) == 0) {
    front = "-";
  }
  if ((fmt->oarfflg & OARF_DOLLAR) != 0) front += '$';
  const size_t first = text.find_first_not_of(' ');
  // Sign and dollar go after the leading blanks, directly before the first printed character:
  // under $999, -12 gives a blank and then -$12.
  text.insert(first == std::string::npos ? text.size() : first, front);
  if (negative && (fmt->oarfflg & OARF_MI) != 0) text += '-';
  if (negative && (fmt->oarfflg & OARF_PR) != 0) text += '>';
  if (text.size() > width) {
    std::memset(out, '#', width);
    return width;
  }
  // Right-justified without a terminator. A positive number leaves its sign place blank on the
  // left, so under 99MI 12 prints as a blank and 12, and -12 as 12-.
  std::memcpy(out + width - text.size(), text.data(), text.size());
  return width;
}
