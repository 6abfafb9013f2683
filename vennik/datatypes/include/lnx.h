/*
 * lnx: VENNIK's decimal number type and its routines.
 *
 * An lnxnum is a base-100 floating number of 1 to 21 bytes. Its bytes are a file and wire
 * format (database columns, dump files, date arithmetic) and cannot change:
 *   byte 0      exponent: 0xC1 + e for zero and positive numbers, 0x3E - e for negative ones
 *   bytes 1..n  base-100 digits, d + 1 when positive, 101 - d when negative (n = 1..20)
 *   byte n + 1  102 after a negative number shorter than 21 bytes
 * e runs from -65 to 62. Zero is the byte 0x80, positive infinity 0xFF 0x65, negative
 * infinity 0x00.
 *
 * Passing convention of every routine below unless its comment says otherwise:
 *   - an input is (pointer, length): a length of 1..21 is the number's own length; 0 means
 *     the first byte holds the length and the number follows it (22 bytes hold any number);
 *   - routines marked "int-ok" also take a null pointer, the length then carrying a signed
 *     32-bit integer (cast to uint32_t) that stands for the number;
 *   - a result is (pointer, pointer to a length word); a null length pointer writes the
 *     length as a leading byte. A result may overwrite an input given in the same form.
 * Nothing reports an error: results beyond the exponent range become zero or an infinity.
 * Malformed inputs (lnxchk fails) give a deterministic number and never a read or write
 * outside the 21 (22 with a length byte) bytes of a number.
 */
#ifndef VENNIK_LNX_H
#define VENNIK_LNX_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Longest number, and the size of a buffer holding one behind a length byte. */
#define LNX_MAXLEN 21
#define LNX_BUFLEN 22

/* ---- Constants, each behind a leading length byte ---- */
extern const unsigned char lnxqzero[];
extern const unsigned char lnxqpos1[];
extern const unsigned char lnxqneg1[];
extern const unsigned char lnxqtwo[];
extern const unsigned char lnxqten[];
extern const unsigned char lnxpi[];  /* 20 base-100 digits, cut without rounding */
extern const unsigned char lnxe[];
extern const unsigned char lnxl10[]; /* ln 10 */

/* ---- Validation ---- */
/* 1 when the bytes form a valid number (byte ranges, terminator, length), else 0. */
int lnxchk(const unsigned char* num, uint32_t len);

/* ---- Kernel ---- */
/* Copies a number into the requested result form. */
void lnxqcop(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
/* a + b when flag is 0, a - b otherwise. */
void lnxqaos(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
             unsigned char* res, uint32_t* reslen, int flag);
/* The number combined with a 32-bit integer (always the right operand). */
void lnxqIAdd(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen);
void lnxqISub(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen);
void lnxqIMul(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen);
void lnxqIDiv(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen);
void lnxqIMod(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen);

/* Cell work form: one base-100 digit per int cell. REQUIRES: cells holds LNX_CELLS ints.
 * cells[0] is a spare cell (left for the caller to zero); the digits start at cells[1].
 * *begin and *end bound the digits (equal for zero and the infinities); *exp is the
 * exponent of the first digit (-65 for zero, 62 for an infinity). Returns the sign flag:
 * 1 positive or zero, 0 negative. int-ok; an integer keeps its trailing zero digits. */
#define LNX_CELLS 21
int lnxqosb(const unsigned char* num, uint32_t len, int* cells, int* exp, int** begin,
            int** end);
/* Packs digit cells (each 0..99) into a number: leading zero cells lower the exponent, a
 * 21st digit of 51 or more rounds the 20th up, later digits are dropped. */
void lnxqsbo(unsigned char* res, uint32_t* reslen, int sign, int exp, const int* begin,
             const int* end);

/* Byte work form (LNX_BUFLEN bytes): work exponent e + 65, then up to 21 digits 0..99; a
 * first digit of 100 marks overflow. lnxqnrm normalises it in place (21st digit of 50 or
 * more rounds up) and returns the new length (exponent byte plus digits). */
int lnxqnrm(unsigned char* work, int len);
/* Normalises a whole byte work form (LNX_BUFLEN bytes, unused digits 0) with lnxqnrm and
 * packs it, negative when neg is nonzero. */
void lnxqprs(unsigned char* work, unsigned char* res, uint32_t* reslen, int neg);

/* Unpacks into digits 0..99 (room for 20), their count and the work exponent e + 65:
 * zero gives count 0 and work exponent 0, an infinity the single digit 100 and 127.
 * Returns the sign flag (1 positive or zero, 0 negative). int-ok. */
int lnxqgnm(const unsigned char* num, uint32_t len, unsigned char* digits, int* count,
            int* workexp);

/* ---- Arithmetic ---- */
void lnxadd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
void lnxsub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
/* int-ok on both operands. */
void lnxmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
/* int-ok on both operands. x / 0 is the infinity of x's sign, 0 / 0 positive infinity. */
void lnxdiv(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
/* a - trunc(a / b) * b, with the sign of a. */
void lnxmod(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
void lnxneg(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
/* int-ok. */
void lnxabs(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
/* Adds one in place to an integer of 1 .. 100^19; any other number becomes 1. The number
 * is length-prefixed when lenp is null; the new length goes back to *lenp or that byte.
 * REQUIRES: the buffer has room for the grown number (LNX_BUFLEN bytes always do). */
void lnxinc(unsigned char* num, uint32_t* lenp);
/* x to an integer power by squaring; x^0 is 1, 0 to a negative power positive infinity. */
void lnxpow(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t power);
/* Square root; a negative number gives negative infinity. int-ok. */
void lnxsqr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
/* Rounds half away from zero / truncates to that many decimal places (negative: left of
 * the point). */
void lnxrou(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
void lnxtru(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
/* Floor when ceiling is 0, ceiling otherwise. */
void lnxflo(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int ceiling);
/* Rounds to that many significant decimal digits. */
void lnxfpr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t digits);
/* Rounds to scale decimal places; *overflow is 1 when the result has more than intdigits
 * integer digits (positive infinity counts 126), else 0. */
void lnxsca(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t intdigits, int32_t scale, int* overflow);
/* -1, 0 or 1. */
int lnxsgn(const unsigned char* num, uint32_t len);
/* 1 integral (zero too), 2 with a fraction, 3 positive infinity, 4 negative infinity. */
int lnxint(const unsigned char* num, uint32_t len);

/* ---- Native integers and floats ---- */
/* A number from a 1-, 2- or 4-byte native integer, unsigned when signedness is 0 and signed
 * when 1 or 2. Returns 0, or 3 for another size or signedness (nothing written). */
int lnxmin(const void* src, uint32_t size, int signedness, unsigned char* res,
           uint32_t* reslen);
/* lnxsni mode: the low seven bits pick the range, LNX_WRAP asks for wrap-around. */
#define LNX_UNSIGNED 0 /* 0 .. 2^(8n) - 1 */
#define LNX_NONNEG 1   /* 0 .. 2^(8n-1) - 1 */
#define LNX_SIGNED 2   /* -(2^(8n-1) - 1) .. 2^(8n-1) - 1 */
#define LNX_WRAP 0x8000
/* A 1-, 2- or 4-byte native integer from a number, truncated toward zero. Returns 0
 * converted, 1 out of range (saturated or wrapped), 2 nonzero below 1 in magnitude (0
 * stored), 3 unsupported size or mode (nothing stored). */
int lnxsni(const unsigned char* num, uint32_t len, void* dst, uint32_t size, int mode);
/* A number from a float (size 4) or double (size 8), kept to 6 or 15 significant digits;
 * another size gives zero. Not-a-number and infinite values give zero. */
void lnxren(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen);
/* A double (size 8) or float (size 4) from a number; other sizes store nothing. Values
 * beyond the type saturate at its largest finite value. int-ok. */
void lnxnur(const unsigned char* num, uint32_t len, void* dst, uint32_t size);

/* ---- Characters of numbers in text ----
 * Every character that is read or printed as part of a number, except currency texts and
 * the language's decimal and group characters, comes from one of three 46-byte tables.
 * lnxqcom_chars serves without a language, lnxqasc_chars for an ASCII-based character set,
 * lnxqebc_chars (the same characters in EBCDIC) for any other. The order is exported and
 * fixed: 0-9 the digits, 10 "+", 11 "-", 12 blank, 13 ".", 14 ",", 15 "$", 16 "<",
 * 17 ">", 18 "(", 19 ")", 20 "#", 21 "~", 22-35 "bcdefgilmprstv", 36-45 "BCEILMPRST". */
#define LNX_NCHARS 46
#define LNX_CH_DIGIT0 0
#define LNX_CH_PLUS 10
#define LNX_CH_MINUS 11
#define LNX_CH_BLANK 12
#define LNX_CH_LOWER_E 25 /* the exponent letters */
#define LNX_CH_UPPER_E 38
extern const unsigned char lnxqasc_chars[LNX_NCHARS];
extern const unsigned char lnxqebc_chars[LNX_NCHARS];
extern const unsigned char lnxqcom_chars[LNX_NCHARS];

/* ---- Text to number ---- */
/* Converts a numeric literal (blanks, sign, digits, decimal character, digits, exponent,
 * blanks) into a number, rounding half away from zero to 20 base-100 digits, or fitting it
 * to the precision and scale when either is given (precgiven, scalegiven nonzero). *used
 * gets the characters read, 0 when there was no digit or a given precision is exceeded;
 * used may be null, and so may res (measure only). A text length of 0 means a leading
 * length byte. lang is a PELIN language handle (lxhnd) or null: with a handle the
 * characters are those of its character set and the decimal character is the first byte
 * of its decimal item; without one they are lnxqcom_chars and ".". When no language work
 * area can be opened the routine returns at once and writes nothing. */
void lnxcpn(const unsigned char* text, uint32_t len, unsigned char* res, uint32_t* reslen,
            unsigned char precgiven, int32_t precision, unsigned char scalegiven,
            int32_t scale, uint32_t* used, const void* lang);

/* Length of the numeric literal (blanks, sign, digits, decimal character, digits, exponent
 * letter with an optional sign and digits, blanks) at the start of the text; 0 when it has
 * no digit or no work area can be opened. lang as for lnxcpn. */
uint32_t lnxscn(const unsigned char* text, uint32_t len, const void* lang);

/* ---- Number format models ----
 * lnxfmt is filled by lnxpfl and, without a model text, by the formatter; its fields and
 * flag bits are a shared interface. */
#define LNX_MAXSEP 39
typedef struct lnxfmt {
  uint32_t lnxfmflg;  /* LNXF_... */
  uint8_t lnxfmint;   /* digit elements (0, 5, 9) before the decimal element */
  uint8_t lnxfmfrc;   /* digit elements after it */
  uint8_t lnxfmwid;   /* printed width; LNX_FMTERR after a failed compilation */
  uint8_t lnxfmlzd;   /* integer positions always printed (first 0 to the decimal element) */
  uint8_t lnxfmffd;   /* fraction positions always printed */
  uint8_t lnxfmsep[LNX_MAXSEP + 1]; /* per separator the digit elements before it,
                                       LNX_SEPG for a G; ended by 0 */
} lnxfmt;

#define LNX_FMTERR 10
#define LNX_SEPG 0x80
#define LNXF_MI 0x1
#define LNXF_DOLLAR 0x2
#define LNXF_PR 0x4
#define LNXF_B 0x8
#define LNXF_DATE 0x10
#define LNXF_EDATE 0x20
#define LNXF_EEEE 0x40
#define LNXF_COMPILED 0x80
#define LNXF_SFIRST 0x100
#define LNXF_SLAST 0x200
#define LNXF_CURFIRST 0x400
#define LNXF_CURLAST 0x800
#define LNXF_CURDEC 0x1000
#define LNXF_RN 0x2000
#define LNXF_RNLOWER 0x4000
#define LNXF_ISO 0x8000
#define LNXF_NODEC 0x10000
#define LNXF_DOT 0x20000
#define LNXF_FILL 0x40000
#define LNXF_PT 0x80000
#define LNXF_FIVE 0x100000

/* Compiles a model text (no blanks, matched without regard to case) into *fmt. Returns 0
 * with LNXF_COMPILED set, or 1 with LNX_FMTERR in the width (the rest as far as filled).
 * A null lang loads the default language; when no work area can be opened it returns 1 and
 * leaves *fmt untouched. */
int lnxpfl(const unsigned char* model, uint32_t len, lnxfmt* fmt, const void* lang);
/* The printed width of a NUL-ended model text: LNX_FMTERR for an invalid one, and also when
 * no work area can be opened. */
uint32_t lnxgfs(const char* model, const void* lang);

/* ---- Text to number under a model ----
 * Reads a text printed under *fmt. Returns the characters used (the whole text), or 0 with
 * a result of length 0 when the text does not match the model. lang is required. */
uint32_t lnxfcn(const unsigned char* text, uint32_t len, const lnxfmt* fmt, unsigned char* res,
                uint32_t* reslen, const void* lang);

/* ---- Number to text ----
 * None of these fails to its caller: a number that cannot be shown fills the field with
 * "#". No terminator is written. */
/* Prints under a compiled model into out (room for the model's width); returns the bytes
 * written. A null lang means the default language. */
uint32_t lnxnft(const unsigned char* num, uint32_t len, const lnxfmt* fmt, unsigned char* out,
                const void* lang);
/* lnxpfl on the NUL-ended model, then lnxnft. */
uint32_t lnxnfn(const unsigned char* num, uint32_t len, const char* model, unsigned char* out,
                const void* lang);
/* Exactly abs(width) bytes, right-justified; a negative width asks for scientific notation.
 * The decimal character is the language's, "." without a handle. */
void lnxnuc(const unsigned char* num, uint32_t len, unsigned char* out, int32_t width,
            const void* lang);
/* The date routines' error callback of lnxnft: unwinds to lnxnft, which fills with "#". */
struct ldxctx;
void lnxnfterf(struct ldxctx* ctx, int32_t error);

/* Compiled date formats (month/day/year or day/month/year, two-digit year) of the whole
 * models "date" and "edate": without a language, for ASCII-based sets and for EBCDIC. */
extern const unsigned char lnxqdate[];
extern const unsigned char lnxqedate[];
extern const unsigned char lnxqa_date[];
extern const unsigned char lnxqa_edate[];
extern const unsigned char lnxqe_date[];
extern const unsigned char lnxqe_edate[];

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
