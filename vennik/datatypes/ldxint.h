// What the date modules share: raising an error, the PELIN environment around an operation,
// the character set of the context, and calendar facts. The internal routines raise errors
// by throwing after the callback returns; only the exported entry points catch.
#ifndef VENNIK_DATATYPES_LDXINT_H
#define VENNIK_DATATYPES_LDXINT_H

#include "ldx.h"

#include <cstdint>

// Nothing here leaves the library: calls between the date modules stay direct.
#pragma GCC visibility push(hidden)

namespace ldx {

// The element descriptors (ldxfcd), read in the library without going through the GOT.
extern const ldxfcdesc fcd[47];

// Thrown when an error callback returned; the exported routine that catches it returns.
struct CallbackReturned {};

// ldxerr: closes the environment, calls the callback, and unwinds when it returns.
[[noreturn]] void raise(ldxctx* ctx, int32_t error);

// Runs an exported routine's body; an error whose callback returned ends it quietly.
template <typename Body>
auto entry(Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const CallbackReturned&) {
    return decltype(body())();
  }
}

// ldxnlsbeg / ldxnlsend: 1 when this call opened the environment, which it must then close.
// Plain calls rather than a guard object, so that a callback may longjmp over our frames.
int nls_begin(ldxctx* ctx);
void nls_end(ldxctx* ctx, int opened);
inline lxglo* work(ldxctx* ctx) { return &ctx->ldxwork.ldxglo; }

// ldxdfref: recompiles the default format when the handle says it changed.
void refresh_default(ldxctx* ctx);
// Fetches item 76 (at most `limit` characters) and compiles it into the default format.
void compile_default(ldxctx* ctx, unsigned limit);

// The character set that format text and date text are read in.
struct Charset {
  const unsigned char* cls;
  const unsigned char* lo;
  const unsigned char* up;
  bool ascii;
  unsigned char quote;  // the double quote
  unsigned char bar;    // the vertical bar
  unsigned char blank;
  unsigned char minus;
  bool alnum(unsigned char c) const { return (cls[c] & (LXC_UPPER | LXC_LOWER | LXC_DIGIT)) != 0; }
  bool letter(unsigned char c) const { return (cls[c] & (LXC_UPPER | LXC_LOWER)) != 0; }
  bool upper(unsigned char c) const { return (cls[c] & LXC_UPPER) != 0; }
  bool lower(unsigned char c) const { return (cls[c] & LXC_LOWER) != 0; }
  bool digit(unsigned char c) const { return (cls[c] & LXC_DIGIT) != 0; }
  bool space(unsigned char c) const { return (cls[c] & LXC_SPACE) != 0; }
};
Charset charset(ldxctx* ctx);

// Calendar facts of the hybrid calendar.
bool leap(int64_t year);
int month_length(int64_t year, int month);  // REQUIRES: month 1..12

// Internal forms of the exported conversions (they raise, never catch).
int32_t ctj(ldxctx* ctx, int64_t year, int64_t month, int64_t day);
int32_t jtc(ldxctx* ctx, int64_t j, int16_t* year, int8_t* month, int8_t* day);
int32_t dyc(ldxctx* ctx, int64_t year, int64_t n, int8_t* month, int8_t* day);
int32_t day_of_year(const ldxdate& d);
int32_t dow(ldxctx* ctx, int64_t j);
int32_t iso_week(const ldxdate& d, int32_t* iso_year);
void add_interval(ldxctx* ctx, ldxdate* out, const ldxdate& date, int64_t days, int64_t seconds);
int32_t numeric_item(ldxctx* ctx, unsigned item);

// The scanner and compilers (ldxfmt.cpp).
int scan(ldxctx* ctx, const Charset& cs, const unsigned char** text, uint32_t* remain,
         unsigned char** out, uint32_t* space);
uint32_t compile(ldxctx* ctx, const unsigned char* text, uint32_t len, ldxfmt* out,
                 uint32_t size, bool input);
const ldxkeyword* longest_match(const Charset& cs, const unsigned char* text, uint32_t len,
                                const ldxkeyword* first);

}  // namespace ldx

#pragma GCC visibility pop

#endif
