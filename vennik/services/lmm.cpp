// The memory service: checks each request, passes it to the heap's kind and records what
// fails under "LMM". Its own records and the top heap come from page allocation, so the
// service stands before any heap exists.
#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "lem.h"
#include "lmm.h"
#include "lmmheaps.h"
#include "sslpage.h"

// Runs the memory interface that a service context holds in its mem field. lmmrist drives its life
// by phase: create builds the records and the top heap, later phases obtain and return the message
// facility, and destroy frees the records. Requests enter through the public functions, which
// dispatch on the heap's kind, and failures go to lmmerr, which forwards them to the message
// service when there is one. lmmnewinst makes further instances that share this record and take
// their memory from the source's top heap, so the source must outlive them.
struct lmmshared {
  lmmheap* top;
  lemfacrec* facility;
};

namespace {

constexpr int kSeverity = 3;

bool too_big(size_t size) { return size > LMM_LIMIT; }

// The records of phase 0, each a zero-filled block of page allocation.
struct Records {
  lpmiface* instance;
  lmmctx* ctx;
  lmmheaprec* rec;
  lmmshared* shared;
  lmmheap* top;
  void* state;
};

void* page_block(size_t size) { return sslpgalloc(nullptr, &size, 0); }

// Also used on a partly filled set, so null blocks are skipped.
void release(Records& r) {
  for (void* block : {static_cast<void*>(r.instance), static_cast<void*>(r.ctx),
                      static_cast<void*>(r.rec), static_cast<void*>(r.shared),
                      static_cast<void*>(r.top), r.state}) {
    if (block != nullptr) sslpgfree(nullptr, block, 0);
  }
}

// Erases the function's type to fit the table; a caller must cast the slot back to the exact type
// before calling.
lpmmethod method(auto fn) { return reinterpret_cast<lpmmethod>(fn); }

int create(lpmctx* svc) {
  Records r{};
  r.instance = static_cast<lpmiface*>(page_block(sizeof(lpmiface) + LMM_METHODS * sizeof(lpmmethod)));
  r.ctx = static_cast<lmmctx*>(page_block(sizeof(lmmctx)));
  r.rec = static_cast<lmmheaprec*>(page_block(sizeof(lmmheaprec)));
  r.shared = static_cast<lmmshared*>(page_block(sizeof(lmmshared)));
  r.top = static_cast<lmmheap*>(page_block(sizeof(lmmheap)));
  r.state = page_block(lmmst::state_size());
  // r starts out as nulls and every block is tried before this one check, so a single release
  // covers a failure at any of them. svc->mem has not been touched yet.
  if (!r.instance || !r.ctx || !r.rec || !r.shared || !r.top || !r.state) {
    release(r);
    return -1;
  }
  // Callers reach methods by slot number, so this order is part of the interface.
  const lpmmethod methods[LMM_METHODS] = {
      method(lmmhpinit), method(lmmhpfree),  method(lmmmalloc),
      method(lmmfree),   method(lmmcalloc),  method(lmmrealloc),
      method(lmmvalloc), method(lmmhpsz),    method(lmmtopheap)};
  r.instance->count = LMM_METHODS;
  std::memcpy(r.instance->methods, methods, sizeof(methods));
  // The top heap has no parent and is marked as provided: its descriptor is a page block, which
  // lmmhpfree must not hand to a parent heap.
  lmmst::state_reset(r.state);
  *r.top = lmmheap{nullptr, r.state, &lmmstmfp, 1};
  r.instance->owner = r.ctx;
  *r.ctx = lmmctx{svc, r.rec};
  *r.rec = lmmheaprec{r.shared, r.top};
  r.shared->top = r.top;
  svc->mem = r.instance;
  return 0;
}

void destroy(lpmctx* svc) {
  lpmiface* instance = svc->mem;
  lmmctx* ctx = static_cast<lmmctx*>(instance->owner);
  // The pointers are gathered first because the records are reached through one another and are
  // about to be freed.
  Records r{instance, ctx, ctx->rec, ctx->rec->shared, ctx->rec->shared->top,
            ctx->rec->shared->top->state};
  // This works on the state block, so it must run before release frees that block.
  lmmst::release_top(r.state);
  svc->mem = nullptr;
  release(r);
}

lemctx* message_context(lmmctx* ctx) {
  lpmiface* msg = ctx->svc ? ctx->svc->msg : nullptr;
  return msg ? static_cast<lemctx*>(msg->owner) : nullptr;
}

// Usable with a null ctx, as the argument checks need: lmmerr then returns without recording.
int lmmerr_name(lmmctx* ctx, int32_t number, uint32_t flags, const char* name) {
  return lmmerr(ctx, number, flags, LSF_TEXT, name, 0);
}

}  // namespace

extern "C" {

// Returns 0 whether or not anything was recorded, so callers choose their own failure result.
// Nothing is recorded under LMM_SILENT, without a context, or while the service context has no
// message interface.
int lmmerr(void* context, int32_t number, uint32_t flags, ...) {
  lmmctx* ctx = static_cast<lmmctx*>(context);
  if ((flags & LMM_SILENT) || ctx == nullptr || ctx->svc == nullptr || !ctx->svc->msg) return 0;
  lpmiface* msg = ctx->svc->msg;
  auto record = reinterpret_cast<lemrecvfn>(msg->methods[19]);
  va_list args;
  va_start(args, flags);
  record(static_cast<lemctx*>(msg->owner), ctx->rec->shared->facility, number, kSeverity, args);
  va_end(args);
  return 0;
}

// A non-null *desc is the caller's own descriptor and is overwritten; a null one is allocated from
// parent and stored in *desc only after success. Without a kind the heap uses lmmstmfp.
int lmmhpinit(lmmctx* ctx, lmmheap** desc, lmmheap* parent, uint32_t flags, uint32_t,
              const char* file, int line, const lmmkind* kind) {
  if (ctx == nullptr || desc == nullptr || parent == nullptr) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmhpinit");
    return -1;
  }
  lmmheap* heap = *desc;
  bool provided = heap != nullptr;
  if (!provided) {
    heap = static_cast<lmmheap*>(lmmmalloc(ctx, parent, sizeof(lmmheap), LMM_INTERNAL, file, line));
    if (heap == nullptr) return -1;
  }
  *heap = lmmheap{parent, nullptr, kind ? kind : &lmmstmfp, provided ? 1u : 0u};
  if (heap->kind->init(ctx, heap, &heap->state) != 0) {
    // Only a descriptor allocated here goes back to the parent; a provided one remains the
    // caller's.
    if (!provided) lmmfree(ctx, parent, heap, LMM_INTERNAL);
    lmmerr(ctx, LMM_ERR_INIT, flags, 0);
    return -1;
  }
  *desc = heap;
  return 0;
}

// The kind's term runs first, and if it fails the descriptor is kept and -1 returned. An allocated
// descriptor goes back to heap->parent, so a heap must be freed before its parent.
int lmmhpfree(lmmctx* ctx, lmmheap* heap, uint32_t flags) {
  if (ctx == nullptr || heap == nullptr) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmhpfree");
    return -1;
  }
  if (heap->kind->term(ctx, heap, flags) != 0) {
    lmmerr(ctx, LMM_ERR_TERM, flags, 0);
    return -1;
  }
  if (heap->provided) return 0;
  int rc = lmmfree(ctx, heap->parent, heap, LMM_INTERNAL);
  if (rc != 0) lmmerr(ctx, LMM_ERR_DESC, flags, 0);
  return rc;
}

// A size of 0 is refused as a bad argument, and a size equal to LMM_LIMIT still passes. The file
// and line arguments are ignored here.
void* lmmmalloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags, const char*, int) {
  if (ctx == nullptr || heap == nullptr || size == 0) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmmalloc");
    return nullptr;
  }
  if (too_big(size)) {
    lmmerr_name(ctx, LMM_ERR_SIZE, flags, "lmmmalloc");
    return nullptr;
  }
  return heap->kind->malloc(ctx, heap, size, flags);
}

// The heap given decides which kind frees the block, so it must be the one the block came from.
// Unlike the C library's free, a null block is an error.
int lmmfree(lmmctx* ctx, lmmheap* heap, void* block, uint32_t flags) {
  if (ctx == nullptr || heap == nullptr || block == nullptr) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmfree");
    return -1;
  }
  int rc = heap->kind->free(ctx, heap, block, flags);
  if (rc != 0) lmmerr(ctx, LMM_ERR_FREE, flags, 0);
  return rc;
}

void* lmmcalloc(lmmctx* ctx, lmmheap* heap, size_t count, size_t size, uint32_t flags) {
  if (ctx == nullptr || heap == nullptr || count == 0 || size == 0) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmcalloc");
    return nullptr;
  }
  // Dividing avoids an overflow in count * size. Were the limit 1000, a size of 300 would allow a
  // count of 3 and refuse 4.
  if (count > LMM_LIMIT / size) {
    lmmerr_name(ctx, LMM_ERR_SIZE, flags, "lmmcalloc");
    return nullptr;
  }
  return heap->kind->calloc(ctx, heap, count, size, flags);
}

// A null block makes this a plain allocation, where a size of 0 is then an error. With a block, a
// size of 0 frees it and returns null, so a null result does not by itself mean failure.
void* lmmrealloc(lmmctx* ctx, lmmheap* heap, void* block, size_t size, size_t copy,
                 uint32_t flags) {
  if (ctx == nullptr || heap == nullptr) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmrealloc");
    return nullptr;
  }
  if (too_big(size) || too_big(copy)) {
    lmmerr_name(ctx, LMM_ERR_SIZE, flags, "lmmrealloc");
    return nullptr;
  }
  if (block == nullptr) return lmmmalloc(ctx, heap, size, flags, nullptr, 0);
  if (size == 0) {
    if (heap->kind->free(ctx, heap, block, flags) != 0) lmmerr(ctx, LMM_ERR_REFREE, flags, 0);
    return nullptr;
  }
  return heap->kind->realloc(ctx, heap, block, size, copy, flags);
}

void* lmmvalloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags) {
  if (ctx == nullptr || heap == nullptr || size == 0) {
    lmmerr_name(ctx, LMM_ERR_ARG, flags, "lmmvalloc");
    return nullptr;
  }
  if (too_big(size)) {
    lmmerr_name(ctx, LMM_ERR_SIZE, flags, "lmmvalloc");
    return nullptr;
  }
  return heap->kind->valloc(ctx, heap, size, flags);
}

// Builds an instance for target with its own heap below the source's top heap. target->mem and
// *out are set after every allocation has succeeded, so a failure leaves both unchanged.
int lmmnewinst(lpmctx* source, lmmctx** out, lpmctx* target) {
  if (source == nullptr || source->mem == nullptr || out == nullptr || target == nullptr) return -1;
  lmmctx* from = static_cast<lmmctx*>(source->mem->owner);
  lmmheap* top = lmmtopheap(from);
  const size_t iface_size = sizeof(lpmiface) + LMM_METHODS * sizeof(lpmmethod);
  auto* instance = static_cast<lpmiface*>(lmmmalloc(from, top, iface_size, LMM_SILENT, __FILE__, __LINE__));
  auto* ctx = static_cast<lmmctx*>(lmmmalloc(from, top, sizeof(lmmctx), LMM_SILENT, __FILE__, __LINE__));
  auto* rec = static_cast<lmmheaprec*>(lmmmalloc(from, top, sizeof(lmmheaprec), LMM_SILENT, __FILE__, __LINE__));
  lmmheap* heap = nullptr;
  // The heap is created last, and only if the three blocks exist, so the failure path has no heap
  // to free.
  if (instance == nullptr || ctx == nullptr || rec == nullptr ||
      lmmhpinit(from, &heap, top, LMM_SILENT, 0, __FILE__, __LINE__, nullptr) != 0) {
    for (void* block : {static_cast<void*>(instance), static_cast<void*>(ctx), static_cast<void*>(rec)}) {
      if (block != nullptr) lmmfree(from, top, block, LMM_SILENT);
    }
    return -1;
  }
  // The copy brings over the method table but also the source's owner, which the next line must
  // replace.
  std::memcpy(instance, source->mem, iface_size);
  instance->owner = ctx;
  *ctx = lmmctx{target, rec};
  *rec = lmmheaprec{from->rec->shared, heap};
  target->mem = instance;
  *out = ctx;
  return 0;
}

// source must be the context the instance was made from, because the blocks return to its top
// heap.
int lmmfreeinst(lpmctx* source, void*, lpmctx* target) {
  if (source == nullptr || source->mem == nullptr || target == nullptr || target->mem == nullptr)
    return -1;
  lmmctx* from = static_cast<lmmctx*>(source->mem->owner);
  lmmheap* top = lmmtopheap(from);
  lpmiface* instance = target->mem;
  lmmctx* ctx = static_cast<lmmctx*>(instance->owner);
  lmmheaprec* rec = ctx->rec;
  // If the heap cannot be freed, target->mem stays set and the records stay in place.
  if (lmmhpfree(from, rec->heap, 0) != 0) return -1;
  target->mem = nullptr;
  for (void* block : {static_cast<void*>(rec), static_cast<void*>(ctx), static_cast<void*>(instance)}) {
    if (lmmfree(from, top, block, 0) != 0) return -1;
  }
  return 0;
}

// Gives the space needed by a caller that provides its own descriptor to lmmhpinit.
size_t lmmhpsz(lmmctx*) { return sizeof(lmmheap); }

lmmheap* lmmtopheap(lmmctx* ctx) { return ctx ? ctx->rec->heap : nullptr; }

// LPM_CREATE must come first, since the other phases read svc->mem. Registering and stopping also
// need svc->msg, and LPM_STOP has to precede LPM_FREE, which frees the record holding the
// facility. An unknown phase gives -1.
int lmmrist(lpmctx* svc, void*, int phase) {
  if (svc == nullptr) return -1;
  switch (phase) {
    case LPM_CREATE:
      return create(svc);
    case LPM_REGISTER: {
      lmmctx* ctx = static_cast<lmmctx*>(svc->mem->owner);
      auto newfac = reinterpret_cast<lemnewfacfn>(svc->msg->methods[5]);
      lemfacrec* fac = newfac(message_context(ctx), nullptr, "VENNIK", "LMM", 3, 4);
      if (fac == nullptr) return -1;
      ctx->rec->shared->facility = fac;
      return 0;
    }
    case LPM_STOP: {
      lmmctx* ctx = static_cast<lmmctx*>(svc->mem->owner);
      auto freefac = reinterpret_cast<lemfreefacfn>(svc->msg->methods[6]);
      freefac(message_context(ctx), ctx->rec->shared->facility);
      ctx->rec->shared->facility = nullptr;
      return 0;
    }
    case LPM_FREE:
      destroy(svc);
      return 0;
    default:
      return -1;
  }
}

}  // extern "C"
