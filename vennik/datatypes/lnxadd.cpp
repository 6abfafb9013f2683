// lnxadd and lnxsub: the byte-vector way where the processor has it, else the portable one.
#include "lnx.h"
#include "lnxcpu.h"
#include "lnxsum.h"

extern "C" {

void lnxadd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  if (lnx::byte_vectors()) return lnx::add_byte_vectors(a, alen, b, blen, res, reslen);
  lnx::add_portable(a, alen, b, blen, res, reslen);
}

void lnxsub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  if (lnx::byte_vectors()) return lnx::subtract_byte_vectors(a, alen, b, blen, res, reslen);
  lnx::subtract_portable(a, alen, b, blen, res, reslen);
}

}  // extern "C"
