// Private to the number routines: the two ways of adding and subtracting numbers in the
// passing convention of lnx.h, which give the same bytes for every input. lnxadd and lnxsub
// take the byte-vector way where the processor has it (lnxcpu.h).
#ifndef VENNIK_LNXSUM_H
#define VENNIK_LNXSUM_H

#include <cstdint>

namespace lnx {

// a + b and a - b for any inputs; the result may overwrite an operand.
void add_portable(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
                  unsigned char* res, uint32_t* reslen);
void subtract_portable(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen);

// The same on 256-bit byte vectors. REQUIRES: byte_vectors().
void add_byte_vectors(const unsigned char* a, uint32_t alen, const unsigned char* b,
                      uint32_t blen, unsigned char* res, uint32_t* reslen);
void subtract_byte_vectors(const unsigned char* a, uint32_t alen, const unsigned char* b,
                           uint32_t blen, unsigned char* res, uint32_t* reslen);

}  // namespace lnx

#endif
