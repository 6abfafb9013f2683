// The language services of the older dates over TOLMIC's tables: item texts, matching a
// text against items, and case. The handle's class and case tables serve when
// it carries them; the process locale's classes stand in where it does not.
#include <cctype>
#include <cstring>

#include "odxint.h"

namespace odx {

namespace {

unsigned char lower_of(const lnlhdl* hdl, unsigned char c) {
  return hdl->lower != nullptr ? hdl->lower[c] : static_cast<unsigned char>(std::tolower(c));
}

unsigned char upper_of(const lnlhdl* hdl, unsigned char c) {
  return hdl->upper != nullptr ? hdl->upper[c] : static_cast<unsigned char>(std::toupper(c));
}

bool letter(const lnlhdl* hdl, unsigned char c) {
  return hdl->classes != nullptr ? (hdl->classes[c] & 0x03) != 0 : std::isalpha(c) != 0;
}

bool digit(const lnlhdl* hdl, unsigned char c) {
  return hdl->classes != nullptr ? (hdl->classes[c] & 0x04) != 0 : std::isdigit(c) != 0;
}

}  // namespace

size_t item_text(odxctx* ctx, int item, char* out, size_t size) {
  lnlitem(ctx->odxhdl, item, out, size);
  return strnlen(out, size);
}

int match_item(odxctx* ctx, const char* text, size_t len, int first, int last) {
  char name[240];
  for (int item = first; item <= last; ++item) {
    if (item_text(ctx, item, name, sizeof name) != len || len == 0) continue;
    size_t i = 0;
    while (i < len && lower_of(ctx->odxhdl, static_cast<unsigned char>(name[i])) ==
                          lower_of(ctx->odxhdl, static_cast<unsigned char>(text[i])))
      ++i;
    if (i == len) return item;
  }
  return 59;
}

void capitalize(odxctx* ctx, char* text, size_t n) {
  const lnlhdl* hdl = ctx->odxhdl;
  bool to_upper = true;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (letter(hdl, c)) {
      text[i] = static_cast<char>(to_upper ? upper_of(hdl, c) : lower_of(hdl, c));
      to_upper = false;
    } else {
      to_upper = !digit(hdl, c);
    }
  }
}

void upper(odxctx* ctx, char* text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    text[i] = static_cast<char>(upper_of(ctx->odxhdl, static_cast<unsigned char>(text[i])));
}

}  // namespace odx
