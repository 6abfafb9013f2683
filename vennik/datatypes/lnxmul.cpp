// lnxmul: the portable path of lnxmulpaths.h.
#include "lnx.h"
#include "lnxmulpaths.h"

extern "C" void lnxmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
                       unsigned char* res, uint32_t* reslen) {
  lnx::multiply_portable(a, alen, b, blen, res, reslen);
}
