// Fuzz target for the older dates and numbers: arbitrary bytes as format models, date texts,
// numeric literals and number models. Errors leave through the callback; reads and writes
// outside the buffers are caught by the sanitizers, and a date text that reads back as
// another date aborts.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lnx.h"
#include "oar.h"
#include "odx.h"

namespace {

struct Raised {};
void raise_error(odxctx*, int32_t) { throw Raised{}; }

void dates(const unsigned char* text, uint32_t len, uint8_t knob) {
  static lnlhdl hdl;
  static odxctx ctx;
  static const bool ready = [] {
    std::setlocale(LC_ALL, "C");
    lnlparse("AMERICAN", &hdl);
    odxini(&ctx, &hdl, raise_error, nullptr);
    return true;
  }();
  (void)ready;
  // The first half of the bytes is the model, the rest the text read under it.
  const uint32_t split = len / 2;
  unsigned char fmt[255];
  const ldxdate deflt = {1995, 6, 15, 0, 0, 0, 0};
  try {
    odxsto(&ctx, text, split, fmt, sizeof fmt);
    std::vector<char> out(knob);  // exactly the size given, so an overrun is reported
    const uint32_t n = odxdts(&ctx, out.data(), knob, &deflt, fmt);
    if (n > knob) std::abort();
  } catch (const Raised&) {
  }
  try {
    odxsti(&ctx, text, split, fmt, sizeof fmt);
    std::vector<char> rest(text + split, text + len);
    ldxdate read{};
    odxstd(&ctx, &read, &deflt, rest.data(), static_cast<uint32_t>(rest.size()), fmt);
    // What was read writes back under a form that reads it again exactly.
    static const unsigned char kFull[] = "SYYYY MM DD HH24 MI SS";
    unsigned char full[64];
    odxsti(&ctx, kFull, sizeof kFull - 1, full, sizeof full);
    if (read.ldxyear > 4712 || read.ldxyear < -4712) return;
    char text_again[64];
    const uint32_t n = odxdts(&ctx, text_again, sizeof text_again, &read, full);
    ldxdate again{};
    odxstd(&ctx, &again, &deflt, text_again, n, full);
    if (ldxcmp(&again, &read) != 0) std::abort();
  } catch (const Raised&) {
  }
}

void numbers(const unsigned char* text, uint32_t len, uint8_t knob) {
  if (len == 0) return;  // a length of 0 would ask for a leading length byte
  unsigned char num[LNX_BUFLEN];
  uint32_t nlen = 0, used = 0;
  oarcpn(text, len, num, &nlen, knob & 1, knob >> 4, knob & 2, static_cast<int8_t>(knob) >> 3,
         &used);
  if (used > len || nlen < 1 || nlen > LNX_MAXLEN || oarscn(text, len) > len) std::abort();
  std::vector<unsigned char> out(40);
  oarnuc(num, nlen, out.data(), (knob & 0x80) != 0 ? -static_cast<int>(knob % 40) : knob % 40);
  oarfmt fmt{};
  if (oarpfl(text, len < 80 ? len : 80, &fmt) == 0) {
    std::vector<unsigned char> printed(fmt.oarfwid);
    oarnft(num, nlen, &fmt, printed.data());
  }
  unsigned char r[LNX_BUFLEN];
  uint32_t rlen = 0;
  oarmul(num, nlen, num, nlen, r, &rlen);
  oardiv(num, nlen, r, rlen, r, &rlen);
  oarsqr(num, nlen, r, &rlen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 512) return 0;
  const uint8_t op = data[0], knob = data[1];
  std::vector<unsigned char> text(data + 2, data + size);
  const auto len = static_cast<uint32_t>(text.size());
  if (op % 2 == 0) {
    dates(text.data(), len, knob);
  } else {
    numbers(text.data(), len, knob);
  }
  return 0;
}
