// lnxadd and lnxsub: the byte-vector way where the processor has it, else the portable one. The
// loader binds each symbol to one of them, so a call costs no test of the processor.
#include "lnx.h"
#include "lnxcpu.h"
#include "lnxsum.h"

extern "C" {

using LnxSum = void(const unsigned char*, uint32_t, const unsigned char*, uint32_t, unsigned char*,
                    uint32_t*);

LNX_AT_LOAD LnxSum* lnxadd_way() {
  return lnx::byte_vectors() ? lnx::add_byte_vectors : lnx::add_portable;
}
LNX_AT_LOAD LnxSum* lnxsub_way() {
  return lnx::byte_vectors() ? lnx::subtract_byte_vectors : lnx::subtract_portable;
}

void lnxadd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) __attribute__((ifunc("lnxadd_way")));
void lnxsub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) __attribute__((ifunc("lnxsub_way")));

}  // extern "C"
