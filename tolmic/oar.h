// oar: TOLMIC's older number routines on VENNIK's lnxnum numbers (lnx.h gives the bytes and
// the passing forms), kept inside the library: oarpre rounds with them and the older dates
// compute with them. Where the older generation computes what VENNIK's routine computes,
// the routine here is VENNIK's; the differences are stated at each routine.
//
// Passing: as lnx.h, except that a null number pointer always means that the length
// argument holds a signed 32-bit integer, for every routine here that takes a number.
// Results are written in lnx.h's result form. Nothing reports an error.
#ifndef TOLMIC_OAR_H
#define TOLMIC_OAR_H

#include <cstdint>

// a + b, or a - b when sub is nonzero: VENNIK's addition.
void oaradd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen, int sub);
// a x b from the full product (up to 40 digits); the 21st digit rounds up at 50 or more.
// Zero times anything is zero; an infinity, or a product above the range, an infinity.
void oarmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
// a / b by normalised long division to 23 digits; the 21st rounds up at 50 or more. Equal
// operands give exactly 1 (so 0 / 0 and infinity / infinity are 1); a zero divisor or an
// infinite dividend gives an infinity of the quotient's sign.
void oardiv(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
// -x and |x|: VENNIK's.
void oarneg(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
void oarabs(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
// Floor (ceiling when nonzero) and truncation to places: VENNIK's. REQUIRES for oarflo: a
// result length pointer.
void oarflo(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int ceiling);
void oartru(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
// Rounds to places (negative: left of the point) by adding half a unit of the last place
// kept, with the number's sign, and truncating: half away from zero. Zero and the
// infinities are copied.
void oarrou(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
// Rounds to significant digits through oarrou.
void oarfpr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t digits);
// Square root by at most 10 Newton steps with oardiv and oaradd from a start value of the
// first two digits; a negative number gives a result of length 0, zero gives zero.
void oarsqr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
// An integer of `size` bytes to a number: size 1 unsigned, 2 and 4 signed, 0 the size from
// the first byte (the value follows it), any other size big-endian unsigned; the most
// negative value converts exactly.
void oarmin(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen);
// A number to a native integer of size 1, 2 or 4: the integer digits accumulated (fraction
// dropped), negatively for a negative number, wrapping on overflow; negative infinity gives
// 0x80000001 (cut to the size). Another size writes nothing.
void oarsni(const unsigned char* num, uint32_t len, void* dst, uint32_t size);

// ---- Text and floating point ----
// Without a language: blanks and digits by the run-time's character classes, "." as the
// decimal character.
// Length of the numeric literal at the start of the text (blanks, sign, digits, ".",
// digits, an exponent letter with its sign and digits, blanks); 0 without a digit.
uint32_t oarscn(const unsigned char* text, uint32_t len);
// A numeric literal (length 0: a length byte leads) to a number. The decimal digits are
// rounded half up on the first digit dropped: at the scale when a precision or scale is
// given (scale 0 when not), else to the 40 (or 39) digits a number holds. A precision given
// and exceeded gives zero with 0 characters used. *used (may be null) gets the characters
// read, 0 when there was no digit; an exponent letter and its sign are consumed even
// without digits.
void oarcpn(const unsigned char* text, uint32_t len, unsigned char* res, uint32_t* reslen,
            int precgiven, int32_t precision, int scalegiven, int32_t scale, uint32_t* used);
// A double (size 8) or float (size 4, widened) printed with 39 digits and read back by
// oarcpn; another size gives zero.
void oarren(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen);
// A number to a double (size 8) or float (size 4): every digit added with its weight; an
// infinity gives the largest double with its sign, converted for a float. Another size
// stores nothing.
void oarnur(const unsigned char* num, uint32_t len, void* dst, uint32_t size);
// Exactly abs(width) bytes, right-justified, no terminator; a negative width asks for
// scientific notation (at least 7 positions, two exponent digits). Zero prints "0" or
// "0E+00", an infinity "~" (with "E+00" in scientific notation) after "-" when negative;
// the decimal digits are rounded half up on their text. What does not fit fills the width
// with "*".
void oarnuc(const unsigned char* num, uint32_t len, unsigned char* out, int32_t width);

// ---- Number format models ----
// The older compiled model: digits before and after the decimal point, flags, width, and the
// picture of its ",", ".", "0", "9" and "EEEE" characters in order, 0-ended.
#define OARF_MI 0x01
#define OARF_DOLLAR 0x02
#define OARF_PR 0x04
#define OARF_B 0x08
#define OARF_DATE 0x10 /* with OARF_EDATE: the model edate */
#define OARF_EDATE 0x20
#define OARF_EEEE 0x40
#define OARF_COMPILED 0x80
#define OAR_MAXPIC 68
struct oarfmt {
  uint8_t oarfint;
  uint8_t oarffrc;
  uint8_t oarfflg;
  uint8_t oarfwid;
  char oarfpic[OAR_MAXPIC + 1];
};
// Compiles a model: $ (once, not after EEEE), "," and "." (not after EEEE or the decimal
// point), 0 and 9, B (once), EEEE (once), MI and PR (only as the last two characters), V
// (the decimal point without a character), or the whole models "date" and "edate" (width
// 8). Letters in either case, each element's in one case. Returns 0, or 1 for anything else.
int oarpfl(const unsigned char* model, uint32_t len, oarfmt* fmt);
// Prints under a compiled model into out (room for its width); returns the width. An
// uncompiled record fills the width with "%"; a number that does not fit the model's digits
// with "#". date and edate print the number's Julian day as month/day/two-digit year or
// day/month/year and return 0 (nothing written) for a day before the Gregorian calendar.
uint32_t oarnft(const unsigned char* num, uint32_t len, const oarfmt* fmt, unsigned char* out);

#endif
