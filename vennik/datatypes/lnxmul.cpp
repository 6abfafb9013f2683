// lnxmul: the byte-vector path where the processor has it, the portable one elsewhere.
#include "lnx.h"
#include "lnxcpu.h"
#include "lnxmulpaths.h"

extern "C" void lnxmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
                       unsigned char* res, uint32_t* reslen) {
  if (lnx::byte_vectors()) return lnx::multiply_byte_vectors(a, alen, b, blen, res, reslen);
  lnx::multiply_portable(a, alen, b, blen, res, reslen);
}
