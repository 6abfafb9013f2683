// The processor check of lnxcpu.h: the instruction sets it reports and whether the system
// keeps the vector and mask registers, asked of the processor directly, since the loader may
// run it before anything else in the process is set up.
#include "lnxcpu.h"

#include <cstdint>

namespace lnx {
namespace {

struct Registers {
  uint32_t a, b, c, d;
};

LNX_AT_LOAD inline Registers processor_id(uint32_t leaf, uint32_t subleaf) {
  Registers r;
  asm("cpuid" : "=a"(r.a), "=b"(r.b), "=c"(r.c), "=d"(r.d) : "a"(leaf), "c"(subleaf));
  return r;
}

}  // namespace

LNX_AT_LOAD bool byte_vectors() {
  if (processor_id(0, 0).a < 7) return false;
  constexpr uint32_t kSystemSaves = 1u << 27;  // leaf 1, ecx: the system saves extended state
  if ((processor_id(1, 0).c & kSystemSaves) == 0) return false;
  // The vector registers, upper halves, mask registers and upper sixteen 512-bit registers.
  uint32_t low, high;
  asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  (void)high;
  constexpr uint32_t kVectorState = 0xE6;
  if ((low & kVectorState) != kVectorState) return false;
  // Leaf 7: bmi 3, bmi2 8, avx512f 16, avx512dq 17, avx512ifma 21, avx512bw 30 and avx512vl 31
  // in ebx, avx512vbmi 1 and avx512vnni 11 in ecx.
  constexpr uint32_t kInEbx =
      1u << 3 | 1u << 8 | 1u << 16 | 1u << 17 | 1u << 21 | 1u << 30 | 1u << 31;
  constexpr uint32_t kInEcx = 1u << 1 | 1u << 11;
  const Registers features = processor_id(7, 0);
  return (features.b & kInEbx) == kInEbx && (features.c & kInEcx) == kInEcx;
}

}  // namespace lnx
