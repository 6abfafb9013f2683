// The service context: its block, the default service list, starting and stopping the
// services in phases, and the thread's current context.
#include "lpm.h"

#include <cstdarg>
#include <cstring>

#include "lem.h"
#include "lmm.h"
#include "lfi.h"
#include "lpmprog.h"
#include "slcsvc.h"
#include "sslpage.h"


namespace {

// The record's owner is the slot itself, which is what current_word passes to the record's
// methods.
void take_slot_record(sslosrec** slotword, lpmctx* ctx) {
  ctx->os = *slotword;
  ctx->os->owner = slotword;
}

void empty_method() {}

// While the services start, the message slot holds this record: its recording methods can
// only tell that something failed.
void panic_record(lemctx*, lemfacrec*, int32_t, int32_t, ...) { lempanic(); }
void panic_recordv(lemctx*, lemfacrec*, int32_t, int32_t, va_list) { lempanic(); }

// An interface record of the message service's size, laid out as lpmiface.
struct MessageRecord {
  void* owner;
  uint32_t count;
  lpmmethod methods[LEM_METHODS];
};

// Lives on the stack of lpminit or lpmmai while ctx->msg points into it, so it must outlast the
// start of the services.
struct Provisional {
  lemctx owner;
  MessageRecord record;

  bool replaced(const lpmctx* ctx) const {
    return ctx->msg != reinterpret_cast<const lpmiface*>(&record);
  }

  explicit Provisional(lpmctx* ctx) : owner{}, record{} {
    record.owner = &owner;
    record.count = LEM_METHODS;
    // Every slot gets a harmless function first, so a call to a method other than the two
    // recording ones returns without effect instead of jumping through null.
    for (lpmmethod& m : record.methods) m = empty_method;
    record.methods[18] = reinterpret_cast<lpmmethod>(panic_record);
    record.methods[19] = reinterpret_cast<lpmmethod>(panic_recordv);
    lpmiface* iface = reinterpret_cast<lpmiface*>(&record);
    owner.iface = iface;
    ctx->msg = iface;
  }
};

// Stops at the first service that fails, so those after it do not see the phase.
int run_phase(lpmctx* ctx, const lpmsvclist& list, int phase, bool reverse) {
  for (uint32_t i = 0; i < list.count; ++i) {
    // In reverse, a list of four is run as 3, 2, 1, 0.
    uint32_t k = reverse ? list.count - 1 - i : i;
    if (list.mains[k](ctx, list.arg, phase) != 0) return -1;
  }
  return 0;
}

// Every service is created before one registers: lpmrist registers through the message slot,
// although lemrist comes after it in lpmgif's list.
int start(lpmctx* ctx, const lpmsvclist& list) {
  return run_phase(ctx, list, LPM_CREATE, false) == 0 &&
                 run_phase(ctx, list, LPM_REGISTER, false) == 0
             ? 0
             : -1;
}

lpmctx** current_word(lpmctx* ctx) {
  return reinterpret_cast<sslcurctxfn>(ctx->os->methods[1])(ctx->os->owner);
}

}  // namespace

extern "C" {

// The order matters. lmmrist comes first because lpmrist allocates through ctx->mem when it is
// created; the reversed run at the end likewise leaves memory until last.
void lpmgif(void* arg, lpmsvclist* list) {
  list->arg = arg;
  list->count = 0;
  list->mains[list->count++] = lmmrist;
  list->mains[list->count++] = lpmrist;
  list->mains[list->count++] = lfirist;
  list->mains[list->count++] = lemrist;
}

// One page allocation holds the context, the system record and the slot that points to it, in that
// order. The context's size is rounded up so that the record is aligned: with an alignment of 8,
// 100 bytes become 104. slpmctxdel therefore frees all three at once.
int slpmctxnew(size_t size, lpmctx** ctx, sslosrec*** slotword) {
  size_t rounded = (size + alignof(sslosrec) - 1) / alignof(sslosrec) * alignof(sslosrec);
  size_t bytes = rounded + sizeof(sslosrec) + sizeof(sslosrec*);
  char* block = static_cast<char*>(sslpgalloc(nullptr, &bytes, 0));
  if (block == nullptr) return -1;
  *ctx = reinterpret_cast<lpmctx*>(block);
  (*ctx)->size = static_cast<uint32_t>(size);
  sslosrec* rec = reinterpret_cast<sslosrec*>(block + rounded);
  *slotword = reinterpret_cast<sslosrec**>(rec + 1);
  sslslini(*slotword, rec);
  return 0;
}

void slpmctxdel(lpmctx* ctx) {
  if (ctx != nullptr) sslpgfree(nullptr, ctx, 0);
}

lpmctx* slpmgetcur(void) {
  sslthrblk* block = ssglobal();
  return block ? block->ctx : nullptr;
}

void lpmsetcur(lpmctx* ctx) {
  // The thread's word is reached through a context's system record, so clearing it with null has
  // to go through the context that is still current.
  lpmctx* via = ctx ? ctx : slpmgetcur();
  if (via == nullptr) return;
  if (lpmctx** word = current_word(via)) *word = ctx;
}

// A thread that already has a context gets the same one back. A new one becomes current after all
// services have started, so a failed start leaves the thread without one.
lpmctx* lpminit(void) {
  if (lpmctx* current = slpmgetcur()) return current;
  lpmctx* ctx;
  sslosrec** slotword;
  if (slpmctxnew(sizeof(lpmctx), &ctx, &slotword) != 0) return nullptr;
  ctx->count = LPM_SLOTS;
  lpmsvclist list;
  lpmgif(slotword, &list);
  take_slot_record(slotword, ctx);
  Provisional provisional(ctx);
  if (start(ctx, list) != 0) {
    slpmctxdel(ctx);
    return nullptr;
  }
  lpmsetcur(ctx);
  return ctx;
}

// The services stop while the context is still current and free their memory after it no longer
// is. The word must be cleared before slpmctxdel, since lpmsetcur reads the context to find it. If
// the stop phase fails, the context stays current.
int lpmterm(void) {
  lpmctx* ctx = slpmgetcur();
  if (ctx == nullptr) return 0;
  lpmsvclist list;
  lpmgif(ctx->os->owner, &list);
  if (run_phase(ctx, list, LPM_STOP, true) != 0) return -1;
  lpmsetcur(nullptr);
  if (run_phase(ctx, list, LPM_FREE, true) != 0) return -1;
  slpmctxdel(ctx);
  return 0;
}

// Returns -2 for bad arguments, a failed start or a program that was not found, -1 when the
// services do not shut down, and otherwise the program's result.
int32_t lpmmai(sslosrec** slotword, const lpmsvclist* list, int32_t argc, char** argv) {
  if (slotword == nullptr || *slotword == nullptr || list == nullptr || argc < 1) return -2;
  lpmctx ctx{};
  ctx.size = sizeof(lpmctx);
  ctx.count = LPM_SLOTS;
  take_slot_record(slotword, &ctx);
  Provisional provisional(&ctx);
  if (start(&ctx, *list) != 0) return -2;
  lpmsetcur(&ctx);
  int32_t result;
  bool missing;
  if (ctx.pm != nullptr) {
    auto call = reinterpret_cast<int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**)>(
        ctx.pm->methods[LPM_PCAL]);
    // lpmpcal puts the program name in front of the arguments itself, so argv[0] is left out here;
    // the direct call below passes argv whole.
    result = call(&ctx, argv[0], 0, argc - 1, argv + 1);
    auto find = reinterpret_cast<lemfindfn>(ctx.msg->methods[32]);
    // A program may itself return -1, so a missing one is recognised by the recorded message. The
    // check comes first because the provisional record has no real find method.
    missing = provisional.replaced(&ctx) &&
              find(static_cast<lemctx*>(ctx.msg->owner), "VENNIK", "LPM", LPM_ERR_NOTFOUND, 1) > 0;
  } else {
    lpmprogentry entry = lpm_resolve(argv[0], std::strlen(argv[0]));
    missing = entry == nullptr;
    result = entry ? entry(&ctx, nullptr, 0, argc, argv) : -1;
  }
  if (missing) result = -2;
  // The context lies on this call's stack: it stops being current whatever the services do.
  bool stopped = run_phase(&ctx, *list, LPM_STOP, true) == 0;
  lpmsetcur(nullptr);
  if (!stopped || run_phase(&ctx, *list, LPM_FREE, true) != 0) return -1;
  return result;
}

}  // extern "C"
