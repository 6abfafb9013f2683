// Private to the number routines: whether this processor runs their byte-vector paths (byte
// permutes, masked byte loads and stores, mask registers; multiplication also takes dot
// products of 16-bit lanes and 52-bit multiplications). The portable paths stay for every
// other x86-64 processor and give the same bytes.
#ifndef VENNIK_LNXCPU_H
#define VENNIK_LNXCPU_H

// The instruction sets a byte-vector path is compiled for (its function's target attribute).
#define LNX_BYTE_VECTOR_TARGET \
  "avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vnni,avx512ifma,bmi,bmi2"

namespace lnx {

// Found once when the library loads; false until then, so that numbers computed by earlier
// static initialisers take the portable paths.
extern const bool kByteVectors;
inline bool byte_vectors() { return kByteVectors; }

}  // namespace lnx

#endif
