// The number routines' addition, subtraction, multiplication and division as they were
// before the fast paths: one digit per cell, operands unpacked and results packed. The tests
// keep them as the reference that every result of the library must match byte for byte.
#ifndef VENNIK_TESTS_LNX_REFERENCE_H
#define VENNIK_TESTS_LNX_REFERENCE_H

#include <cstdint>

namespace lnxref {

// The passing convention of lnx.h; mul and div take a null operand as a 32-bit integer.
void add(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen);
void sub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen);
void mul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen);
void div(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen);

}  // namespace lnxref

#endif
