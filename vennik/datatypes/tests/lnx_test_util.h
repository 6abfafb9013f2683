// Small helpers for the number tests: numbers written as decimal text (encoded by the
// reference, not by the library) and calls that return the result bytes.
#ifndef VENNIK_TESTS_LNX_TEST_UTIL_H
#define VENNIK_TESTS_LNX_TEST_UTIL_H

#include <string>

#include "decimal_ref.h"
#include "lnx.h"

namespace lnxtest {

using ref::Bytes;

inline Bytes num(const std::string& text) { return ref::encode(ref::parse(text)); }
inline std::string dec(const Bytes& b) { return ref::str(ref::decode(b)); }
inline std::string hex(const Bytes& b) { return ref::hex(b); }

inline Bytes from(const unsigned char* res, uint32_t n) { return Bytes(res, res + n); }
// A length-prefixed constant as bytes.
inline Bytes constant(const unsigned char* c) { return Bytes(c + 1, c + 1 + c[0]); }

using Binary = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                        unsigned char*, uint32_t*);
using Unary = void (*)(const unsigned char*, uint32_t, unsigned char*, uint32_t*);

inline Bytes call(Binary f, const Bytes& a, const Bytes& b) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  f(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()), res,
    &n);
  return from(res, n);
}

inline Bytes call(Unary f, const Bytes& a) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  f(a.data(), static_cast<uint32_t>(a.size()), res, &n);
  return from(res, n);
}

template <typename F, typename... Args>
Bytes call_with(F f, const Bytes& a, Args... args) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  f(a.data(), static_cast<uint32_t>(a.size()), res, &n, args...);
  return from(res, n);
}

// Twenty base-100 digits of 99 at exponent e, positive.
inline Bytes nines(int e) {
  Bytes b(21, 100);
  b[0] = static_cast<unsigned char>(0xC1 + e);
  return b;
}

}  // namespace lnxtest

#endif
