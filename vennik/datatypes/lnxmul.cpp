// lnxmul: the byte-vector path where the processor has it, the portable one elsewhere. The
// loader binds the symbol to one of them, so a call costs no test of the processor.
#include "lnx.h"
#include "lnxcpu.h"
#include "lnxmulpaths.h"

extern "C" {

using LnxMultiply = void(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                         unsigned char*, uint32_t*);

LNX_AT_LOAD LnxMultiply* lnxmul_path() {
  return lnx::byte_vectors() ? lnx::multiply_byte_vectors : lnx::multiply_portable;
}

void lnxmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) __attribute__((ifunc("lnxmul_path")));

}  // extern "C"
