// A program and a component in a library of their own, loaded by the program manager from
// the component table. The program checks that each call has a fresh instance, and leaves
// through lpmexit from a nested call or calls a host program that does.
#include <cstring>

#include "lpm.h"

namespace {

using pmkpfn = void* (*)(lpmctx*, size_t);
using pcalfn = int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**);
using exitfn = int32_t (*)(lpmctx*, int32_t);
using parrfn = lpmiface* (*)(lpmctx*, void*, uint32_t, const lpmmethod*);

void leave_from_below(lpmctx* ctx, int depth, int32_t result) {
  if (depth > 0) leave_from_below(ctx, depth - 1, result);
  reinterpret_cast<exitfn>(ctx->pm->methods[LPM_EXIT])(ctx, result);
}

int32_t picked = 0;
int32_t pick(void* owner) { return ++*static_cast<int32_t*>(owner); }

}  // namespace

// argv[1]: "count" returns the number it was given after storing it in a private block;
// "exit" leaves with 7 from three calls down; "nest" calls the host's program GLEANER, which
// leaves with lpmexit, and adds 1000 to what that call gave.
extern "C" __attribute__((visibility("default"))) int32_t orchard_program(
    lpmctx* ctx, void* priv, int32_t command, int32_t argc, char** argv) {
  if (command != 0 || argc < 2) return -3;
  if (priv != nullptr) return -99;  // an instance of an earlier call
  auto* block = static_cast<int32_t*>(reinterpret_cast<pmkpfn>(ctx->pm->methods[LPM_PMKP])(ctx, sizeof(int32_t)));
  if (block == nullptr) return -4;
  if (std::strcmp(argv[1], "exit") == 0) leave_from_below(ctx, 3, 7);
  if (std::strcmp(argv[1], "nest") == 0)
    return 1000 + reinterpret_cast<pcalfn>(ctx->pm->methods[LPM_PCAL])(ctx, "GLEANER", 0, 0, nullptr);
  *block = argc;
  return *block;
}

// A component: at its first load it makes a private block and installs one method that
// counts the calls made through it.
extern "C" __attribute__((visibility("default"))) int32_t orchard_component(
    lpmctx* ctx, void*, int32_t command, int32_t, char**) {
  if (command == 2) {
    picked = -1;
    return 0;
  }
  auto* block = static_cast<int32_t*>(reinterpret_cast<pmkpfn>(ctx->pm->methods[LPM_PMKP])(ctx, sizeof(int32_t)));
  if (block == nullptr) return -1;
  *block = 0;
  const lpmmethod methods[1] = {reinterpret_cast<lpmmethod>(pick)};
  return reinterpret_cast<parrfn>(ctx->pm->methods[LPM_PARR])(ctx, block, 1, methods) ? 0 : -1;
}

// The component's state after its release: -1 once command 2 was sent.
extern "C" __attribute__((visibility("default"))) int32_t orchard_released() { return picked; }
