// Private to the number routines: what their byte-vector paths share, constants kept in
// memory and operands read from their stored bytes into digit bytes with masked loads that
// touch no byte outside a number. Everything here is inline and compiled for the
// instructions of lnxcpu.h; only a function compiled for them may call it.
#ifndef VENNIK_LNXVECTORS_H
#define VENNIK_LNXVECTORS_H

#include <immintrin.h>

#include <cstdint>

#include "lnxcpu.h"
#include "lnxdigits.h"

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

// A mask in memory, read by the mask register itself (the compiler would load it into a
// general register first).
LNX_VECTOR_INLINE __mmask8 mask_at(const __mmask8& m) {
  __mmask8 k;
  asm("kmovb %1, %0" : "=Yk"(k) : "m"(m));
  return k;
}
LNX_VECTOR_INLINE __mmask16 mask_at(const __mmask16& m) {
  __mmask16 k;
  asm("kmovw %1, %0" : "=Yk"(k) : "m"(m));
  return k;
}
LNX_VECTOR_INLINE __mmask32 mask_at(const __mmask32& m) {
  __mmask32 k;
  asm("kmovd %1, %0" : "=Yk"(k) : "m"(m));
  return k;
}
LNX_VECTOR_INLINE __mmask64 mask_at(const __mmask64& m) {
  __mmask64 k;
  asm("kmovq %1, %0" : "=Yk"(k) : "m"(m));
  return k;
}

// By the sign bit of the exponent byte, [1] for a positive number: the rows that turn stored
// bytes into digits, (byte ^ flip) - base saturated: d + 1 gives d, and the complement of
// 101 - d, less 154, gives d; a negative number's terminator 102 gives 0. 128 bytes each, so
// that the sign bit in place is the offset of a number's rows.
struct DigitRows {
  Splat<unsigned char> flip, base;
};
static_assert(sizeof(DigitRows) == 0x80, "indexed by the sign bit in place");

// The constants of reading digit bytes (see read_pair).
struct DigitConstants {
  DigitRows rows[2];
  Splat<unsigned char> two, n98, n99;
};
inline constexpr DigitConstants kDigitConstants = {
    {{splat<unsigned char>(0xFF), splat<unsigned char>(154)},
     {splat<unsigned char>(0), splat<unsigned char>(1)}},
    splat<unsigned char>(2),
    splat<unsigned char>(98),
    splat<unsigned char>(99)};

// Two operands read from their stored bytes: their digits in memory order (digit i in byte i,
// zero bytes after the last one) and their exponent bytes.
struct Operands {
  __m256i a, b;
  uint32_t a_head, b_head;
};

// All ones for the exponent byte of a negative number, else 0.
LNX_VECTOR_INLINE uint32_t sign_flip(uint32_t head) { return (head >> 7) - 1; }
// The exponent byte of a number's magnitude: 0xC1 + its exponent.
LNX_VECTOR_INLINE uint32_t magnitude_head(uint32_t head) { return (head ^ sign_flip(head)) & 0xFF; }

// Where an input's digit bytes lie after the passing convention (lnx::input): their start,
// which of them the number has (bit i for digit byte i, twenty at most) and its exponent byte
// (0 for a number of no bytes). False for an explicit length beyond 255, which the masks do
// not hold.
struct Input {
  const unsigned char* digits;
  uint32_t present;
  uint32_t head;
};
LNX_VECTOR_INLINE bool locate(const unsigned char* num, uint32_t len, Input& in) {
  constexpr uint32_t kBytes = (1u << lnx::kMaxLen) - 1;  // bzhi keeps 21 of them at most
  if (len == 0) {
    const uint32_t n = num[0];
    in = {num + 2, _bzhi_u32(kBytes, n) >> 1, num[n != 0]};
    return true;
  }
  in = {num + 1, _bzhi_u32(kBytes, len) >> 1, num[0]};
  return len <= 0xFF;
}

// Reads two inputs in the passing convention with one masked load each, which reads no byte
// beyond a number, or returns false where either needs the general reading: fewer than two
// bytes, and a first digit byte outside 2..100 (a zero first digit of either sign, the
// positive infinity, a malformed byte). Later bytes outside their sign's range read as their
// clamped digits, as the unpacking of lnxdigits.h reads them; a negative number's terminator
// 102 reads as a trailing zero digit, which adds nothing. k: in_memory(kDigitConstants).
LNX_VECTOR_INLINE bool read_pair(const unsigned char* a_num, uint32_t alen,
                                 const unsigned char* b_num, uint32_t blen, const DigitConstants& k,
                                 Operands& o) {
  Input a, b;
  if (!locate(a_num, alen, a) || !locate(b_num, blen, b)) [[unlikely]]
    return false;
  const __m256i a_bytes = _mm256_maskz_loadu_epi8(_cvtu32_mask32(a.present), a.digits);
  const __m256i b_bytes = _mm256_maskz_loadu_epi8(_cvtu32_mask32(b.present), b.digits);
  const __m256i firsts = _mm256_unpacklo_epi8(a_bytes, b_bytes);
  if (_mm256_mask_cmpgt_epu8_mask(3, _mm256_sub_epi8(firsts, load256(k.two)), load256(k.n98)))
      [[unlikely]]
    return false;
  const uint32_t a_positive = a.head >> 7, b_positive = b.head >> 7;
  const __m256i a_digits =
      _mm256_subs_epu8(_mm256_xor_si256(a_bytes, load256(k.rows[a_positive].flip)),
                       load256(k.rows[a_positive].base));
  const __m256i b_digits =
      _mm256_subs_epu8(_mm256_xor_si256(b_bytes, load256(k.rows[b_positive].flip)),
                       load256(k.rows[b_positive].base));
  o = {_mm256_maskz_min_epu8(_cvtu32_mask32(a.present), a_digits, load256(k.n99)),
       _mm256_maskz_min_epu8(_cvtu32_mask32(b.present), b_digits, load256(k.n99)), a.head, b.head};
  return true;
}

}  // namespace lnx::vectors

#endif
