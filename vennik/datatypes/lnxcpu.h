// Private to the number routines: whether this processor runs their byte-vector paths (byte
// permutes, masked byte loads and stores, mask registers; multiplication also takes dot
// products of 16-bit lanes and 52-bit multiplications). The portable paths stay for every
// other x86-64 processor and give the same bytes.
#ifndef VENNIK_LNXCPU_H
#define VENNIK_LNXCPU_H

// The instruction sets a byte-vector path is compiled for (its function's target attribute).
#define LNX_BYTE_VECTOR_TARGET \
  "avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vnni,avx512ifma,bmi,bmi2"

// Marks what runs while the loader binds the routines: built without the sanitizers' checks,
// which are not set up by then.
#if defined(__clang__)
#define LNX_AT_LOAD __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define LNX_AT_LOAD __attribute__((no_sanitize("address", "undefined")))
#endif

namespace lnx {

// Asks the processor each time, with no state of its own, so that the loader may call it while
// it binds the routines to their paths, before any initialiser has run.
LNX_AT_LOAD bool byte_vectors();

}  // namespace lnx

#endif
