// Private to the number routines: the two ends of their byte-vector paths, operands read
// from their stored bytes into digit bytes and results written back, with masked loads and
// stores that touch no byte outside a number. Everything here is inline and compiled for the
// instructions of lnxcpu.h; only a function compiled for them may call it.
#ifndef VENNIK_LNXVECTORS_H
#define VENNIK_LNXVECTORS_H

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "lnxcpu.h"
#include "lnxdigits.h"
#include "lnxlanes.h"

// Marks a function of a byte-vector path (inline helpers take LNX_VECTOR_INLINE).
#define LNX_VECTOR_FUNCTION __attribute__((target(LNX_BYTE_VECTOR_TARGET)))
#define LNX_VECTOR_INLINE [[gnu::always_inline]] LNX_VECTOR_FUNCTION inline

namespace lnx::vectors {

// A vector of one value in every element, kept in memory.
template <typename T>
struct alignas(64) Splat {
  T v[64 / sizeof(T)];
};
template <typename T>
constexpr Splat<T> splat(T x) {
  Splat<T> s{};
  for (T& e : s.v) e = x;
  return s;
}

// The address of a routine's constants, hidden from the optimiser, so that each constant is
// read from memory as an operand: in plain sight the optimiser rebuilds each one inline, a
// move and a broadcast.
template <typename T>
LNX_VECTOR_INLINE const T& in_memory(const T& constants) {
  const T* p = &constants;
  asm("" : "+r"(p));
  return *p;
}
template <typename T>
LNX_VECTOR_INLINE __m512i load(const Splat<T>& s) {
  return _mm512_load_si512(static_cast<const void*>(s.v));
}
template <typename T>
LNX_VECTOR_INLINE __m256i load256(const Splat<T>& s) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(s.v));
}

// The constants of reading and writing digit bytes (see read and stored_digits).
struct DigitConstants {
  Splat<unsigned char> one, n99, n101;
};
inline constexpr DigitConstants kDigitConstants = {
    splat<unsigned char>(1), splat<unsigned char>(99), splat<unsigned char>(101)};

// An operand read from its stored bytes: its digits in memory order (digit i in byte i, zero
// bytes after the last one), the exponent byte of its magnitude (0xC1 + its exponent), all
// ones in flip for a negative number.
struct Operand {
  __m256i d;
  uint32_t magnitude_exp;
  uint32_t flip;
  bool inf;  // a positive infinity
};

// Reads an input of two bytes or more after the passing convention. Bytes outside their
// sign's range read as their clamped digits, as the unpacking of lnxdigits.h reads them: d + 1
// gives d and 101 - d gives d by saturating subtraction, clamped at 99. A negative number's
// terminator 102 reads as a trailing zero digit, which adds nothing. A leading zero digit is
// left for the caller to find. k: in_memory(kDigitConstants).
LNX_VECTOR_INLINE Operand read(lnx::Bytes b, const DigitConstants& k) {
  const unsigned char* const p = b.p;
  const uint32_t x = p[0];
  const uint32_t flip = (x >> 7) - 1;
  const __mmask32 used = _bzhi_u32(~0u, b.n - 1);
  const __m256i bytes = _mm256_maskz_loadu_epi8(used, p + 1);
  const __m256i positive = _mm256_subs_epu8(bytes, load256(k.one));
  const __m256i digits =
      _mm256_mask_subs_epu8(positive, _cvtu32_mask32(flip), load256(k.n101), bytes);
  uint16_t head;
  std::memcpy(&head, p, 2);
  // A positive exponent byte and 101 after it.
  return {_mm256_maskz_min_epu8(used, digits, load256(k.n99)), (x ^ flip) & 0xFF, flip,
          (head & 0xFF80) == 0x6580};
}

// The stored form of digit bytes: d + 1, or 101 - d for a negative number.
// flip: all ones for a negative number.
LNX_VECTOR_INLINE __m256i stored_digits(__m256i d, uint32_t flip, const DigitConstants& k) {
  return _mm256_mask_sub_epi8(_mm256_add_epi8(d, load256(k.one)), _cvtu32_mask32(flip),
                              load256(k.n101), d);
}

// Writes the first n bytes (1..21) of v as a result in the passing convention.
LNX_VECTOR_INLINE void store(__m256i v, uint32_t n, unsigned char* res, uint32_t* reslen) {
  unsigned char* dst = res;
  if (reslen == nullptr) {
    *dst++ = static_cast<unsigned char>(n);
  } else {
    *reslen = n;
  }
  _mm256_mask_storeu_epi8(dst, _bzhi_u32(~0u, n), v);
}

}  // namespace lnx::vectors

#endif
