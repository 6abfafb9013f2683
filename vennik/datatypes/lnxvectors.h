// Private to the number routines: what their byte-vector paths share, constants kept in
// memory and operands read from their stored bytes into digit bytes with masked loads that
// touch no byte outside a number. Everything here is inline and compiled for the
// instructions of lnxcpu.h; only a function compiled for them may call it.
#ifndef VENNIK_LNXVECTORS_H
#define VENNIK_LNXVECTORS_H

#include <immintrin.h>

#include <cstdint>

#include "lnxcpu.h"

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

// Of each exponent byte: its sign bit (0x80 for a positive number) alone in the low byte, the
// offset of its DigitRows, and the magnitude's exponent byte (0xC1 + exponent) from bit 16 on.
// The sum of two entries holds in its low byte whether their signs differ (0x80), above it the
// sum of the magnitudes.
struct Heads {
  uint32_t of[256];
};
constexpr Heads heads() {
  Heads m{};
  for (uint32_t h = 0; h < 256; ++h) m.of[h] = (h & 0x80) | (h >= 0x80 ? h : 0xFF - h) << 16;
  return m;
}

// The constants of reading digit bytes (read_digits). A routine keeps a copy among its own,
// so that one register holds the address of all its constants.
struct DigitConstants {
  DigitRows rows[2];
  Splat<unsigned char> n99;
  // The first digit bytes of two operands interleaved, bytes 0 and 1, must lie in 2..100; no
  // other byte is out of its range.
  unsigned char first_low[16], first_span[16];
  uint32_t digit_bytes;  // bytes 0..19 of a load
  Heads head;
};
constexpr DigitConstants digit_constants() {
  DigitConstants k{};
  k.rows[0] = {splat<unsigned char>(0xFF), splat<unsigned char>(154)};
  k.rows[1] = {splat<unsigned char>(0), splat<unsigned char>(1)};
  k.n99 = splat<unsigned char>(99);
  for (unsigned char& b : k.first_span) b = 0xFF;
  k.first_low[0] = k.first_low[1] = 2;
  k.first_span[0] = k.first_span[1] = 98;
  k.digit_bytes = 0xFFFFF;
  k.head = heads();
  return k;
}

// The entry of a two-entry table at a byte offset (0 or a sign bit in place), with no
// arithmetic on the index.
template <typename T>
LNX_VECTOR_INLINE const T& at_offset(const T (&table)[2], uint32_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(table) + offset);
}

// The low `count` bits of a word in memory (all of them from 32 on), the word read by the
// instruction itself.
LNX_VECTOR_INLINE uint32_t low_bits_of(const uint32_t& bits, uint32_t count) {
  uint32_t r;
  asm("bzhi %2, %1, %0" : "=r"(r) : "m"(bits), "r"(count));
  return r;
}

// The length-byte form read as the explicit one (the number's bytes after their count); false
// for a length beyond 255 or none.
LNX_VECTOR_INLINE bool explicit_form(const unsigned char*& num, uint32_t& len) {
  if (len == 0) len = *num++;
  return len - 1 < 0xFF;
}

// A number in the explicit-length form (exponent byte first, `len` bytes, 1 at least) read
// with one masked load, which reads no byte beyond it: its digit bytes 1..20 at most, in
// bytes 0..19, their digits and its Heads entry. Later bytes outside their sign's range read
// as their clamped digits, as the unpacking of lnxdigits.h reads them; a negative number's
// terminator 102 reads as a trailing zero digit, which adds nothing.
struct DigitBytes {
  __m256i bytes, digits;
  uint32_t head;
};
LNX_VECTOR_INLINE DigitBytes read_digits(const DigitConstants& k, const unsigned char* num,
                                         uint32_t len) {
  const uint32_t head = k.head.of[num[0]];
  const __mmask32 present = _cvtu32_mask32(low_bits_of(k.digit_bytes, len - 1));
  const __m256i bytes = _mm256_maskz_loadu_epi8(present, num + 1);
  const DigitRows& rows = at_offset(k.rows, head & 0xFF);
  const __m256i digits = _mm256_maskz_min_epu8(
      present, _mm256_subs_epu8(_mm256_xor_si256(bytes, load256(rows.flip)), load256(rows.base)),
      load256(k.n99));
  return {bytes, digits, head};
}

// The first digit bytes of two operands (bytes 0 of their vectors) outside 2..100: no digit,
// a zero digit, an infinity, a bad byte. These need the general reading.
LNX_VECTOR_INLINE __mmask16 first_bytes_outside(const DigitConstants& k, __m256i a_bytes,
                                                __m256i b_bytes) {
  return _mm_cmpgt_epu8_mask(
      _mm_sub_epi8(
          _mm_unpacklo_epi8(_mm256_castsi256_si128(a_bytes), _mm256_castsi256_si128(b_bytes)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.first_low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.first_span)));
}

}  // namespace lnx::vectors

#endif
