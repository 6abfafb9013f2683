// Bit-vector helpers: unpacking to and packing from flag bytes, copying from a bit offset,
// OR and XOR.
#include <cstring>

#include "lcbv.h"

extern "C" {

// Changes just the mask's bit positions in each out byte and keeps the others, so several vectors
// can share one array of flag bytes under different masks.
void lcbvu(unsigned char* out, const lcbvbits* bits, uint32_t n, unsigned char mask) {
  for (uint32_t i = 0; i < n; ++i) {
    if (bits[i / 8] & (1u << (i % 8)))
      out[i] |= mask;
    else
      out[i] &= static_cast<unsigned char>(~mask);
  }
}

void lcbvpk(lcbvbits* out, const unsigned char* in, uint32_t n, unsigned char mask) {
  const uint32_t whole = n / 8;
  std::memset(out, 0, whole);
  const uint32_t tail = n % 8;
  // Clears just the n % 8 bits about to be packed, so the higher bits of the last byte survive: n
  // = 11 clears out[0] whole and the low 3 bits of out[1].
  if (tail != 0) out[whole] &= static_cast<lcbvbits>(~((1u << tail) - 1));
  for (uint32_t i = 0; i < n; ++i)
    if (in[i] & mask) out[i / 8] |= static_cast<lcbvbits>(1u << (i % 8));
}

void lcbvcp(lcbvbits* out, const lcbvbits* in, uint32_t o, uint32_t n) {
  const uint32_t bytes = (n + 7) / 8;
  const lcbvbits* from = in + o / 8;
  const uint32_t shift = o % 8;
  if (shift == 0) {
    std::memmove(out, from, bytes);
    return;
  }
  // With o = 11 the shift is 3: an output byte takes the high 5 bits of one source byte and the
  // low 3 of the next.
  for (uint32_t i = 0; i < bytes; ++i)
    out[i] = static_cast<lcbvbits>((from[i] >> shift) | (from[i + 1] << (8 - shift)));
}

uint32_t lcbvo(lcbvbits* out, const lcbvbits* a, const lcbvbits* b, uint32_t n) {
  const uint32_t bytes = (n + 7) / 8;
  for (uint32_t i = 0; i < bytes; ++i) out[i] = a[i] | b[i];
  return bytes;
}

uint32_t lcbvx(lcbvbits* out, const lcbvbits* a, const lcbvbits* b, uint32_t n) {
  const uint32_t bytes = (n + 7) / 8;
  for (uint32_t i = 0; i < bytes; ++i) out[i] = a[i] ^ b[i];
  return bytes;
}

}  // extern "C"
