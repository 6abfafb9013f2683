// What the older date modules share: raising an error, calling VENNIK's routines with their
// errors forwarded, and the language services they take from TOLMIC's tables.
#ifndef TOLMIC_ODXINT_H
#define TOLMIC_ODXINT_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "odx.h"

namespace odx {

// Calls the callback; throws odxunwound when it returns.
[[noreturn]] void raise(odxctx* ctx, int32_t error);

// Runs one of VENNIK's routines on the shared context; the error it reported, if any, is
// raised through the older callback.
template <typename Call>
auto shared(odxctx* ctx, Call call) -> decltype(call(&ctx->odxvctx)) {
  ctx->odxverr = 0;
  if constexpr (std::is_void_v<decltype(call(&ctx->odxvctx))>) {
    call(&ctx->odxvctx);
    if (ctx->odxverr != 0) raise(ctx, ctx->odxverr);
  } else {
    auto result = call(&ctx->odxvctx);
    if (ctx->odxverr != 0) raise(ctx, ctx->odxverr);
    return result;
  }
}

// Numeric items of the handle.
constexpr int kLongestMonth = 53, kLongestShortMonth = 54, kLongestDay = 55, kLongestShortDay = 56,
              kFirstDay = 57, kIsoWeeks = 58;
unsigned item_number(odxctx* ctx, int item);

// An item's text in the handle's set; returns its length.
size_t item_text(odxctx* ctx, int item, char* out, size_t size);

int32_t day_of_year(const ldxdate& d);
int month_length(int32_t year, int month);  // REQUIRES: month 1..12

// The zone names of odxtzn as a keyword table, each valued by its index.
const odxkeyword* zone_keywords();

}  // namespace odx

#endif
