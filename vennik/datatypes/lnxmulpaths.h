// Private to the number routines: the two paths of lnxmul, which takes the byte-vector one
// where the processor has it (lnxcpu.h). The tests call each of them directly, so that the
// portable path stays tested on processors that never take it.
//
// Both form the same product, byte for byte: digit products are summed into 23 positions (a
// carry position and 22 after it); products that would land further right are not part of
// the sum, and the 21st digit rounds up only from 51, so a product is not always the
// correctly rounded one: that is the routine's contract, which stored results depend on.
#ifndef VENNIK_LNXMULPATHS_H
#define VENNIK_LNXMULPATHS_H

#include <cstdint>

namespace lnx {

// lnxmul's passing convention (lnx.h), int-ok operands included.
void multiply_portable(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen);
// REQUIRES: byte_vectors().
void multiply_byte_vectors(const unsigned char* a, uint32_t alen, const unsigned char* b,
                           uint32_t blen, unsigned char* res, uint32_t* reslen);

}  // namespace lnx

#endif
