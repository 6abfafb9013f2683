// The error stack of a message context: recording, levels, marks, frames, signalling and
// unwinding, facility records, and the service's main.
#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "lemframe.h"
#include "lemint.h"
#include "slcsvc.h"

namespace {

constexpr int32_t kUnwindSeverity = 1;
// Severity of what the service reports about itself, such as a signal without a frame; lemdisp
// also uses it for kind 2.
constexpr int32_t kOwnSeverity = 2;
// Severity of operating-system entries and of the wrapping entries made by lemfatal and by lemdisp
// kind 3.
constexpr int32_t kFatalSeverity = 3;
// Room for 32 entries at the start; the 33rd makes push_entry move the stack to a block of 32 + 8
// = 40.
constexpr uint32_t kInitialCapacity = 32;
constexpr uint32_t kGrowth = 8;
constexpr const char* kDefaultLanguage = "AMERICAN_AMERICA.US7ASCII";

lemstate* state_of(lemctx* ctx) { return ctx ? ctx->state : nullptr; }

bool usable(lemctx* ctx) { return state_of(ctx) != nullptr && lemready(ctx) == 0; }

// The length reported counts the closing NUL, so "LEM" gives 4. It is set even when memory fails
// and the result is null, so readers must test the pointer and not the length.
char* copy_text(lpmctx* svc, const char* text, uint32_t* length) {
  size_t len = std::strlen(text) + 1;
  *length = static_cast<uint32_t>(len);
  char* copy = static_cast<char*>(lem_alloc(svc, len));
  if (copy != nullptr) std::memcpy(copy, text, len);
  return copy;
}

// Number of entries that lie under the innermost mark and are hidden from lem_level; 0 without a
// mark.
int bound(lemctx* ctx) { return ctx->mark ? ctx->mark->count : 0; }

// Frees what the entry owns but leaves its slot in the array; the caller must lower the count or
// close the gap, or the pointers would be freed a second time. The argument list belongs to the
// formatter instance, so that instance must still exist here.
void release_entry(lemctx* ctx, lementry* e) {
  lemstate* st = ctx->state;
  if (e->kind == LEM_KIND_MSG && e->u.msg.args != nullptr) {
    if (lpmiface* fmt = lem_formatter(ctx)) {
      reinterpret_cast<lsffreelstfn>(fmt->methods[7])(st->format, e->u.msg.args);
    }
  }
  lem_free(st->svc, e->facility);
  lem_free(st->svc, e->product);
}

// The argument list of a recording: the caller's items, and the wrapped number at the end.
lsfarglist* build_list(lemctx* ctx, int32_t wrapped, va_list items) {
  lpmiface* fmt = lem_formatter(ctx);
  lsfinst* inst = lem_format_instance(ctx);
  if (fmt == nullptr || inst == nullptr) return nullptr;
  lsfarglist* list = reinterpret_cast<lsfmklstvfn>(fmt->methods[4])(inst, items);
  // A wrapped number of 0 means that nothing is wrapped, so the caller's items stand alone.
  if (list == nullptr || wrapped == 0) return list;
  if (reinterpret_cast<lsfaddlstfn>(fmt->methods[5])(inst, list, -1, LSF_SB4, &wrapped) == nullptr) {
    reinterpret_cast<lsffreelstfn>(fmt->methods[7])(inst, list);
    return nullptr;
  }
  return list;
}

// A facility's first number is reserved for wrapping: "LEM" 900 is refused by itself but accepted
// when it wraps 4. Number 0 passes only for a facility whose first number is 0, and lemnewfac
// makes none of those.
bool recordable(const lemfacrec* fac, int32_t number, int32_t wrapped, int32_t severity) {
  if (severity <= 0) return false;
  if (number == fac->first && wrapped == 0) return false;
  if (number == 0 && number != fac->first) return false;
  return true;
}

// A new zero-filled entry at the top of the stack, or null when it cannot be had.
lementry* push_entry(lemctx* ctx, lemfacrec* fac) {
  lemstate* st = ctx->state;
  // A full stack drops the new entry and keeps the old ones, so the earliest causes survive.
  if (st->count >= LEM_MAXENTRIES) return nullptr;
  if (st->count == st->capacity) {
    auto* grown = static_cast<lementry*>(
        lem_alloc(st->svc, sizeof(lementry) * (st->capacity + kGrowth)));
    if (grown == nullptr) return nullptr;
    // The byte copy hands the names and argument lists over to the new block, so the old array is
    // freed without releasing its entries. Pointers into the old array, such as those from
    // lemosrec, end here.
    std::memcpy(grown, st->entries, sizeof(lementry) * st->count);
    lem_free(st->svc, st->entries);
    st->entries = grown;
    st->capacity += kGrowth;
  }
  lementry* e = &st->entries[st->count++];
  std::memset(e, 0, sizeof(*e));
  // The entry has its own copies of both names and so outlives the facility record. If memory
  // fails for a name it stays null and the entry is kept; the readers and release_entry cope with
  // that.
  e->facility = copy_text(st->svc, fac->facility, &e->faclen);
  e->product = copy_text(st->svc, fac->product, &e->prodlen);
  return e;
}

void record(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t wrapped, int32_t severity,
            va_list items) {
  // Refusals are silent because this returns nothing; the callers that signal go on to do so even
  // if no entry was made.
  if (fac == nullptr || !usable(ctx) || !recordable(fac, number, wrapped, severity)) return;
  va_list copy;
  // Works on a copy so that the caller's va_list is not used up here.
  va_copy(copy, items);
  // The list is built before a slot is taken, so a formatter failure leaves the stack as it was.
  // From here until the entry takes it over, the list must be freed by hand.
  lsfarglist* list = build_list(ctx, wrapped, copy);
  va_end(copy);
  if (list == nullptr) return;
  lementry* e = push_entry(ctx, fac);
  if (e == nullptr) {
    reinterpret_cast<lsffreelstfn>(lem_formatter(ctx)->methods[7])(ctx->state->format, list);
    return;
  }
  e->kind = LEM_KIND_MSG;
  e->severity = severity;
  e->u.msg.number = number;
  e->u.msg.args = list;
}

// Lets the service record its own entries through a variable argument list; its callers here pass
// a single 0 as the items.
void record_items(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t wrapped,
                  int32_t severity, ...) {
  va_list items;
  va_start(items, severity);
  record(ctx, fac, number, wrapped, severity, items);
  va_end(items);
}

// Null until the LPM_REGISTER phase has made the record, so callers must expect null.
lemfacrec* lem_facility(lemctx* ctx) { return ctx->cache ? ctx->cache->lem : nullptr; }

// Hands control to the innermost frame, or records "LEM" 900 wrapping 4 and returns.
void signal(lemctx* ctx, lemfacrec* fac, int32_t value) {
  lemframe* frame = ctx->frame;
  // Without a frame there is nowhere to go, and control returns to whoever signalled. Code after a
  // signalling call must therefore be ready to run.
  if (frame == nullptr) {
    record_items(ctx, lem_facility(ctx), lem_facility(ctx) ? lem_facility(ctx)->first : 0,
                 LEM_NOFRAME, kOwnSeverity, 0);
    return;
  }
  // The hook runs while the frame is still linked, so the depth it is given includes the frame
  // about to receive control.
  if (fac != nullptr && fac->hooks != nullptr && fac->hooks->onsignal != nullptr) {
    fac->hooks->onsignal(ctx->state->user, ctx->state->frames);
  }
  // The frame is taken off before the throw, so a signal raised while this one is being handled
  // goes to the next outer frame and not back to the same one.
  lempopfr(ctx, frame);
  throw lem::Signal{frame, value};
}

// Returns the bytes copied. The stored length includes the NUL, so "LEM" into a buffer of 8 gives
// 4 with the NUL, while into a buffer of 3 it gives 3 and the text is not ended. A null text gives
// 0.
int copy_name(const char* text, uint32_t len, char* buf, int size) {
  if (text == nullptr) return 0;
  if (static_cast<int64_t>(len) <= size) {
    std::memcpy(buf, text, len);
    return static_cast<int>(len);
  }
  std::memcpy(buf, text, static_cast<size_t>(size));
  return size;
}

lemctx* init_context(lemctx* ctx, lpmctx* svc, lemhooks* hooks, uint32_t user,
                     const char* language, uint32_t capacity, lemcache* cache) {
  std::memset(ctx, 0, sizeof(*ctx));
  // The state comes first because lemterm, which cleans up after a later failure, does nothing
  // without it. If this allocation fails there is nothing to release yet.
  auto* st = static_cast<lemstate*>(lem_alloc(svc, sizeof(lemstate)));
  if (st == nullptr) return nullptr;
  std::memset(st, 0, sizeof(*st));
  st->svc = svc;
  st->user = user;
  ctx->state = st;
  bool ok = true;
  if (hooks != nullptr) {
    // Hooks that are passed in stay the caller's; kOwnHooks is set only for the record made below,
    // and lemterm frees by that flag.
    ctx->hooks = hooks;
  } else if ((ctx->hooks = static_cast<lemhooks*>(lem_alloc(svc, sizeof(lemhooks))))) {
    std::memset(ctx->hooks, 0, sizeof(lemhooks));
    st->flags |= kOwnHooks;
  } else {
    ok = false;
  }
  if (ok && cache == nullptr) {
    // Without a cache from the caller, the one of the context's present message service is shared,
    // along with its formatter. A new one is made, and marked as owned, only when there is none to
    // share.
    lemctx* owner = svc->msg ? static_cast<lemctx*>(svc->msg->owner) : nullptr;
    cache = owner ? owner->cache : nullptr;
    if (cache == nullptr) {
      cache = static_cast<lemcache*>(lem_alloc(svc, sizeof(lemcache)));
      if (cache != nullptr) {
        lemcacheinit(cache, svc);
        st->flags |= kOwnCache;
      }
    }
  }
  ctx->cache = cache;
  ctx->iface = svc->msg;
  if (ok && cache == nullptr) ok = false;
  if (ok && language != nullptr) {
    uint32_t len;
    ok = (st->language = copy_text(svc, language, &len)) != nullptr;
  }
  if (ok) {
    // A capacity of 0 fails here, since lem_alloc returns null for a size of 0.
    st->entries = static_cast<lementry*>(lem_alloc(svc, sizeof(lementry) * capacity));
    st->capacity = capacity;
    ok = st->entries != nullptr;
  }
  if (!ok) {
    // Undoes a partly built context through the flags and null pointers set so far. The lemctx
    // itself stays with the caller.
    lemterm(ctx);
    return nullptr;
  }
  return ctx;
}

// Brings functions of different types into one table; a caller must cast the entry back to the
// function's own type before calling it.
lpmmethod method(auto fn) { return reinterpret_cast<lpmmethod>(fn); }

// A method's position is the number by which it is reached through the interface, so changing the
// order changes what callers get.
const lpmmethod kMethods[LEM_METHODS] = {
    method(lemgetstk),   method(lemoserr),    method(lemoserrsig), method(lempop),
    method(lemdepth),    method(lemnewfac),   method(lemfreefac),  method(lemunwind),
    method(lemfatal),    method(lemterm),     method(lemerrno),    method(lemfacname),
    method(lemmsgtxt),   method(lemarglist),  method(lemkind),     method(lemosrec),
    method(lemseverity), method(lemctxinit),  method(lemrec),      method(lemrecv),
    method(lemrecwrap),  method(lemrecwrapv), method(lemrecos),    method(lemrecsig),
    method(lemrecsigv),  method(lemwrapsig),  method(lemwrapsigv), method(lemsetnls),
    method(lemsetcache), method(lemdisp),     method(lemclrall),   method(lementargs),
    method(lemfind),     method(lemprodname), method(lemclrmark),  method(lemsigtop),
    method(lempushfr),   method(lempopfr),    method(lemmark),     method(lemunmark)};

// Builds the three blocks of the service and publishes them in svc->msg last, so a failure leaves
// the service context without a half-made instance. The cache is passed in rather than owned by
// the context, which is why it is freed here on failure and in destroy at the end.
int create(lpmctx* svc) {
  auto* cache = static_cast<lemcache*>(lem_alloc(svc, sizeof(lemcache)));
  auto* ctx = static_cast<lemctx*>(lem_alloc(svc, sizeof(lemctx)));
  auto* inst = static_cast<lpmiface*>(
      lem_alloc(svc, sizeof(lpmiface) + LEM_METHODS * sizeof(lpmmethod)));
  if (cache == nullptr || ctx == nullptr || inst == nullptr ||
      init_context(ctx, svc, nullptr, 0, kDefaultLanguage, kInitialCapacity,
                   lemcacheinit(cache, svc)) == nullptr) {
    lem_free(svc, cache);
    lem_free(svc, ctx);
    lem_free(svc, inst);
    return -1;
  }
  // The count also tells lemnewinst how many bytes of the table to copy.
  inst->count = LEM_METHODS;
  std::memcpy(inst->methods, kMethods, sizeof(kMethods));
  cache->instance = inst;
  ctx->iface = inst;
  inst->owner = ctx;
  svc->msg = inst;
  return 0;
}

void destroy(lpmctx* svc) {
  lpmiface* inst = svc->msg;
  lemctx* ctx = static_cast<lemctx*>(inst->owner);
  lemcache* cache = ctx->cache;
  // Components still loaded are released after this service: their message contexts end
  // now, while the formatter and this record are there, and do nothing from here on.
  for (lemsub* sub = cache->subs; sub != nullptr; sub = sub->next) {
    // This clears the component's state and cache pointers. A later lemfreeinst then skips the
    // list, because listed is false, and its own lemterm does nothing.
    lemterm(&sub->ctx);
    sub->listed = false;
  }
  cache->subs = nullptr;
  // Must come before lemterm, because lemfreefac needs the context's state to find the heap.
  lemfreefac(ctx, cache->lem);
  cache->lem = nullptr;
  lem_close_files(cache);
  lpmiface* fmt = cache->format;
  // Needs the formatter to free the argument lists and the format instance, so the formatter is
  // given back only after this.
  lemterm(ctx);
  if (fmt != nullptr && svc->pm != nullptr) {
    // Gives back the "lsf" component that lem_formatter looked up.
    reinterpret_cast<int (*)(lpmctx*, const char*)>(svc->pm->methods[LPM_PREL])(svc, "lsf");
  }
  svc->msg = nullptr;
  // lem_free works through svc->mem, so the memory service must outlive this one.
  lem_free(svc, ctx);
  lem_free(svc, cache);
  lem_free(svc, inst);
}

}  // namespace

// ---- Shared with the message texts ----

void* lem_alloc(lpmctx* svc, size_t size) {
  // A size of 0 or a context without a memory service counts as failure and gives null.
  if (svc == nullptr || svc->mem == nullptr || size == 0) return nullptr;
  lmmctx* mem = static_cast<lmmctx*>(svc->mem->owner);
  // Blocks come from the top heap, and lem_free names the same heap; a block must go back through
  // a context with the same memory service.
  auto top = reinterpret_cast<lmmtopheapfn>(svc->mem->methods[8]);
  return reinterpret_cast<lmmmallocfn>(svc->mem->methods[2])(mem, top(mem), size, LMM_SILENT,
                                                             nullptr, 0);
}

void lem_free(lpmctx* svc, void* block) {
  // Null is accepted before svc is looked at, which lets the cleanup paths pass whatever they
  // have.
  if (block == nullptr) return;
  lmmctx* mem = static_cast<lmmctx*>(svc->mem->owner);
  auto top = reinterpret_cast<lmmtopheapfn>(svc->mem->methods[8]);
  reinterpret_cast<lmmfreefn>(svc->mem->methods[3])(mem, top(mem), block, LMM_SILENT);
}

lpmiface* lem_formatter(lemctx* ctx) {
  lemcache* cache = ctx->cache;
  if (cache->format == nullptr && !cache->finding) {
    lpmctx* svc = ctx->state->svc;
    if (svc->pm == nullptr) return nullptr;
    auto find = reinterpret_cast<lpmiface* (*)(lpmctx*, const char*)>(svc->pm->methods[LPM_PFIND]);
    // The lookup may itself try to record a message. The flag makes that inner call return null,
    // so its message is dropped, instead of starting the lookup again without end.
    cache->finding = true;
    cache->format = find(svc, "lsf");
    cache->finding = false;
  }
  return cache->format;
}

lsfinst* lem_format_instance(lemctx* ctx) {
  lemstate* st = ctx->state;
  if (st->format == nullptr) {
    lpmiface* fmt = lem_formatter(ctx);
    if (fmt == nullptr || lemready(ctx) != 0) return nullptr;
    // Made on first need and kept in the state; the argument lists of this context are made and
    // freed with this same instance.
    st->format = reinterpret_cast<lsfnewinstfn>(fmt->methods[0])(fmt, st->block);
  }
  return st->format;
}

lementry* lem_level(lemctx* ctx, int level) {
  lemstate* st = state_of(ctx);
  // Level 1 is the newest entry. With 5 entries and a mark at 2, levels 1 to 3 are entries[4] down
  // to entries[2], and level 4 gives null because it lies under the mark.
  if (st == nullptr || level < 1 || level > st->count - bound(ctx)) return nullptr;
  return &st->entries[st->count - level];
}

extern "C" {

// Lets a caller set aside memory for lemctxinit, which fills a context that the caller provides.
size_t lemctxsz(void) { return sizeof(lemctx); }

int lempanic(void) {
  return slemdsp(nullptr, "lempanic: Function lempanic has not yet been implemented.\n");
}

// The context stays the caller's and is ended with lemterm. Null hooks give it a zero-filled
// record of its own, and capacity must be at least 1.
lemctx* lemctxinit(lemctx* ctx, lpmctx* svc, lemhooks* hooks, uint32_t user,
                   const char* language, uint32_t capacity) {
  if (ctx == nullptr || svc == nullptr) return nullptr;
  return init_context(ctx, svc, hooks, user, language, capacity, nullptr);
}

// May be called again on the same context: the state pointer is null after the first call, so the
// second returns at once. It does not free the lemctx itself.
void lemterm(lemctx* ctx) {
  lemstate* st = state_of(ctx);
  if (st == nullptr) return;
  lpmctx* svc = st->svc;
  while (st->count > 0) release_entry(ctx, &st->entries[--st->count]);
  // The instance goes after the entries, whose argument lists are freed through it, and before the
  // cache that leads to the formatter.
  if (st->format != nullptr) {
    reinterpret_cast<lsffreeinstfn>(lem_formatter(ctx)->methods[2])(st->format);
    st->format = nullptr;
  }
  ctx->mark = nullptr;
  lem_free(svc, st->entries);
  if (st->flags & kOwnHooks) lem_free(svc, ctx->hooks);
  if (st->flags & kOwnCache) {
    lem_close_files(ctx->cache);
    lem_free(svc, ctx->cache);
  }
  lem_free(svc, st->language);
  lem_release_language(ctx);
  lem_free(svc, st);
  ctx->state = nullptr;
  ctx->hooks = nullptr;
  ctx->cache = nullptr;
}

// Gives the target context a message context of its own, with the hooks, user value and language
// of the source but an empty stack. It replaces target->msg by a copy of the interface that has
// the new owner, so calls through the target reach the new context.
int lemnewinst(lpmctx* source, lemctx** out, lpmctx* target) {
  if (source == nullptr || source->msg == nullptr || out == nullptr || target == nullptr ||
      target->msg == nullptr || target->mem == nullptr)
    return -1;
  auto* from = static_cast<lemctx*>(source->msg->owner);
  lemstate* st = state_of(from);
  if (st == nullptr) {
    // The start-up placeholder: nothing to copy yet; the program reports through it.
    *out = nullptr;
    return 0;
  }
  const size_t iface_size = sizeof(lpmiface) + target->msg->count * sizeof(lpmmethod);
  auto* instance = static_cast<lpmiface*>(lem_alloc(target, iface_size));
  auto* sub = static_cast<lemsub*>(lem_alloc(target, sizeof(lemsub)));
  if (instance == nullptr || sub == nullptr ||
      init_context(&sub->ctx, target, from->hooks, st->user, st->language, kInitialCapacity,
                   nullptr) == nullptr) {
    lem_free(target, instance);
    lem_free(target, sub);
    return -1;
  }
  std::memcpy(instance, target->msg, iface_size);
  instance->owner = &sub->ctx;
  sub->ctx.iface = instance;
  // Listed in the shared cache so that destroy can end this context if the component is still
  // loaded then.
  sub->next = sub->ctx.cache->subs;
  sub->listed = true;
  sub->ctx.cache->subs = sub;
  target->msg = instance;
  *out = &sub->ctx;
  return 0;
}

int lemfreeinst(lpmctx* source, void*, lpmctx* target) {
  // A target that uses the source's own interface has no instance of its own, and freeing it would
  // take away the source's.
  if (source == nullptr || target == nullptr || target->msg == nullptr ||
      target->msg == source->msg)
    return -1;
  lpmiface* instance = target->msg;
  // The owner is the ctx field of a lemsub; the cast holds only while ctx is the first member of
  // that type.
  auto* sub = reinterpret_cast<lemsub*>(static_cast<lemctx*>(instance->owner));
  if (sub->listed) {
    // Walks the links rather than the nodes, so the head of the list needs no case of its own.
    for (lemsub** p = &sub->ctx.cache->subs; *p != nullptr; p = &(*p)->next) {
      if (*p == sub) {
        *p = sub->next;
        break;
      }
    }
  }
  lemterm(&sub->ctx);
  // The target falls back to the source's interface before the memory of its own is freed.
  target->msg = source->msg;
  lem_free(target, sub);
  lem_free(target, instance);
  return 0;
}

// ---- Recording ----

void lemrecv(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity, va_list args) {
  record(ctx, fac, number, 0, severity, args);
}

void lemrec(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity, ...) {
  va_list args;
  va_start(args, severity);
  record(ctx, fac, number, 0, severity, args);
  va_end(args);
}

void lemrecwrapv(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity, va_list args) {
  // The entry carries the facility's first number, and the wrapped number becomes the last item of
  // its argument list. A wrapped number of 0 is refused by recordable.
  if (fac != nullptr) record(ctx, fac, fac->first, wrapped, severity, args);
}

void lemrecwrap(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity, ...) {
  va_list args;
  va_start(args, severity);
  lemrecwrapv(ctx, fac, wrapped, severity, args);
  va_end(args);
}

// Signals even when the entry was refused or memory failed. It returns without a signal for a null
// facility or an unusable context, and also when no frame is set.
void lemrecsigv(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity, va_list args) {
  if (fac == nullptr || !usable(ctx)) return;
  record(ctx, fac, number, 0, severity, args);
  signal(ctx, fac, number);
}

void lemrecsig(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity, ...) {
  va_list args;
  va_start(args, severity);
  lemrecsigv(ctx, fac, number, severity, args);
  va_end(args);
}

void lemwrapsigv(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity, va_list args) {
  if (fac == nullptr || !usable(ctx)) return;
  record(ctx, fac, fac->first, wrapped, severity, args);
  // The frame receives the wrapped number, not the first number under which the entry is recorded.
  signal(ctx, fac, wrapped);
}

void lemwrapsig(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity, ...) {
  va_list args;
  va_start(args, severity);
  lemwrapsigv(ctx, fac, wrapped, severity, args);
  va_end(args);
}

int lemoserr(lemctx* ctx, lemfacrec* fac, const sloserr* err) {
  // A record with code 0 means success and is not an error to store.
  if (fac == nullptr || err == nullptr || !usable(ctx) || err->code == 0) return -1;
  lementry* e = push_entry(ctx, fac);
  if (e == nullptr) return -1;
  e->kind = LEM_KIND_OS;
  e->severity = kFatalSeverity;
  // Copied by value, so the caller may reuse its record at once.
  e->u.os = *err;
  return 0;
}

void lemoserrsig(lemctx* ctx, lemfacrec* fac, const sloserr* err) {
  // Unlike lemrecsigv, this signals only when the entry was really made.
  if (lemoserr(ctx, fac, err) == 0) signal(ctx, fac, static_cast<int32_t>(err->code));
}

// An operating-system record carries no message number; it is recorded as lemoserr does.
int lemrecos(lemctx* ctx, lemfacrec* fac, const sloserr* err) { return lemoserr(ctx, fac, err); }

// Kind 1 unwinds to the outermost frame, 2 records and signals the innermost, 3 records and
// returns, 4 and 5 do nothing. Another kind is itself a fatal error of the "LEM" facility. The
// extra arguments are used by kinds 2 and 3 alone.
void lemdisp(lemctx* ctx, lemfacrec* fac, int32_t number, int kind, ...) {
  if (number == 0 || fac == nullptr || state_of(ctx) == nullptr) return;
  va_list args;
  va_start(args, kind);
  switch (kind) {
    case 1:
      lemfatal(ctx, fac, number);
      break;
    case 2:
      lemwrapsigv(ctx, fac, number, kOwnSeverity, args);
      break;
    case 3:
      lemrecwrapv(ctx, fac, number, kFatalSeverity, args);
      break;
    case 4:
    case 5:
      break;
    default:
      lemfatal(ctx, lem_facility(ctx), LEM_BADKIND);
  }
  va_end(args);
}

// ---- Unwinding ----

void lemunwind(lemctx* ctx, lemfacrec* fac, int32_t number) {
  if (fac == nullptr || state_of(ctx) == nullptr) return;
  if (number != 0) record_items(ctx, fac, number, 0, kUnwindSeverity, 0);
  // The facility's second number marks on the stack that an unwinding took place.
  record_items(ctx, fac, fac->second, 0, kUnwindSeverity, 0);
  while (ctx->frame != nullptr && ctx->frame->prev != nullptr) lempopfr(ctx, ctx->frame);
  // With frames A, B and C, C innermost, the loop has removed C and B, and the signal goes to A.
  // The onsignal hook therefore runs once, for A, and not for the frames skipped.
  signal(ctx, fac, fac->second);
}

void lemfatal(lemctx* ctx, lemfacrec* fac, int32_t number) {
  if (fac == nullptr || state_of(ctx) == nullptr) return;
  if (number != 0) record_items(ctx, fac, fac->first, number, kFatalSeverity, 0);
  // Passes 0 because the number is already on the stack, wrapped in the entry above.
  lemunwind(ctx, fac, 0);
}

// Signals again for the newest entry without recording it a second time. It looks at the whole
// stack, marks included, and passes no facility, so no onsignal hook runs. An empty stack is
// reported as an error of "LEM".
void lemsigtop(lemctx* ctx) {
  lemstate* st = state_of(ctx);
  if (st == nullptr) return;
  if (st->count == 0) {
    lemwrapsig(ctx, lem_facility(ctx), LEM_WRAP, kOwnSeverity, 0);
    return;
  }
  lementry* top = &st->entries[st->count - 1];
  signal(ctx, nullptr,
         top->kind == LEM_KIND_OS ? static_cast<int32_t>(top->u.os.code) : top->u.msg.number);
}

// Links the caller's frame without copying it, so the frame must stay in place until it is popped.
// At the depth limit it returns -1 and the frame is not set.
int lempushfr(lemctx* ctx, lemframe* frame) {
  lemstate* st = state_of(ctx);
  if (st == nullptr || frame == nullptr || st->frames >= LEM_MAXFRAMES) return -1;
  frame->prev = ctx->frame;
  frame->active = 1;
  ctx->frame = frame;
  ++st->frames;
  return 0;
}

void lempopfr(lemctx* ctx, lemframe* frame) {
  lemstate* st = state_of(ctx);
  // The active flag makes a second pop harmless, as when a frame's own cleanup follows a signal
  // that already removed it. Frames must go innermost first, because the head moves to this
  // frame's prev and the count falls by just one.
  if (st == nullptr || frame == nullptr || !frame->active) return;
  ctx->frame = frame->prev;
  frame->active = 0;
  --st->frames;
}

// ---- Levels and marks ----

void lemmark(lemctx* ctx, lemmarkrec* mark) {
  lemstate* st = state_of(ctx);
  if (st == nullptr || mark == nullptr) return;
  mark->count = st->count;
  mark->prev = ctx->mark;
  ctx->mark = mark;
}

void lemunmark(lemctx* ctx, lemmarkrec* mark) {
  if (state_of(ctx) == nullptr || mark == nullptr) return;
  // Removes no entries: those recorded since the mark stay, and the older ones become visible
  // again.
  ctx->mark = mark->prev;
}

int lemdepth(lemctx* ctx) {
  lemstate* st = state_of(ctx);
  if (st == nullptr) return 0;
  if (ctx->mark != nullptr && st->count > ctx->mark->count) return ctx->mark->count;
  return st->count;
}

void lempop(lemctx* ctx, int level) {
  if (!usable(ctx)) return;
  lementry* e = lem_level(ctx, level);
  if (e == nullptr) return;
  lemstate* st = ctx->state;
  release_entry(ctx, e);
  lementry* end = st->entries + st->count;
  // Closes the gap, so older entries move up one level. With 5 entries, level 2 is entries[3], and
  // one entry is moved down onto it.
  std::memmove(e, e + 1, sizeof(lementry) * static_cast<size_t>(end - e - 1));
  --st->count;
}

void lemclrall(lemctx* ctx) {
  if (!usable(ctx)) return;
  lemstate* st = ctx->state;
  while (st->count > 0) release_entry(ctx, &st->entries[--st->count]);
  // Marks are dropped too, since their counts would point past the end of the empty stack.
  ctx->mark = nullptr;
}

// Removes what was recorded since the innermost mark and leaves the mark set; without a mark it
// empties the stack.
void lemclrmark(lemctx* ctx) {
  lemstate* st = state_of(ctx);
  if (st == nullptr) return;
  int keep = ctx->mark ? ctx->mark->count : 0;
  while (st->count > keep) {
    release_entry(ctx, &st->entries[st->count - 1]);
    --st->count;
  }
}

int32_t lemerrno(lemctx* ctx, int level) {
  lementry* e = lem_level(ctx, level);
  if (e == nullptr) return -1;
  // For an operating-system entry this is the layer's code; the system's own error number is in
  // the record that lemosrec gives.
  return e->kind == LEM_KIND_OS ? static_cast<int32_t>(e->u.os.code) : e->u.msg.number;
}

int lemkind(lemctx* ctx, int level) {
  lementry* e = lem_level(ctx, level);
  return e ? static_cast<int>(e->kind) : LEM_KIND_NONE;
}

int32_t lemseverity(lemctx* ctx, int level) {
  lementry* e = lem_level(ctx, level);
  // 0 clearly means no such level, as entries of severity 0 or less are not recorded.
  return e ? e->severity : 0;
}

// The list still belongs to the entry and ends with it; the caller must not free it.
lsfarglist* lemarglist(lemctx* ctx, int level) {
  lementry* e = lem_level(ctx, level);
  return e && e->kind == LEM_KIND_MSG ? e->u.msg.args : nullptr;
}

lsfarglist* lementargs(lemctx*, const lementry* entry) {
  return entry && entry->kind == LEM_KIND_MSG ? entry->u.msg.args : nullptr;
}

// Points into the stack itself, so the result holds only until entries are added or removed.
sloserr* lemosrec(lemctx* ctx, int level) {
  lementry* e = lem_level(ctx, level);
  return e && e->kind == LEM_KIND_OS ? &e->u.os : nullptr;
}

int lemfacname(lemctx* ctx, int level, char* buf, int size) {
  lementry* e = lem_level(ctx, level);
  if (e == nullptr || buf == nullptr || size < 1) return 0;
  return copy_name(e->facility, e->faclen, buf, size);
}

int lemprodname(lemctx* ctx, int level, char* buf, int size) {
  lementry* e = lem_level(ctx, level);
  if (e == nullptr || buf == nullptr || size < 1) return 0;
  return copy_name(e->product, e->prodlen, buf, size);
}

// Searches from level `first` towards older entries, stopping at the mark, and returns the level
// of the nearest match or -1. Entries whose names could not be stored do not match.
int lemfind(lemctx* ctx, const char* product, const char* facility, int32_t number,
            int first) {
  if (product == nullptr || facility == nullptr || number == 0 || first == 0) return -1;
  if (lem_level(ctx, first) == nullptr) return -1;
  for (int level = first; lementry* e = lem_level(ctx, level); ++level) {
    if (lemerrno(ctx, level) == number && e->facility && e->product &&
        std::strcmp(e->facility, facility) == 0 && std::strcmp(e->product, product) == 0) {
      return level;
    }
  }
  return -1;
}

// ---- Facilities ----

lemfacrec* lemnewfac(lemctx* ctx, lemhooks* hooks, const char* product, const char* facility,
                     int32_t first, int32_t second) {
  lemstate* st = state_of(ctx);
  if (st == nullptr || product == nullptr || facility == nullptr || first == 0 || second == 0)
    return nullptr;
  size_t flen = std::strlen(facility) + 1;
  size_t plen = std::strlen(product) + 1;
  // One block holds the record and both texts: for "LEM" and "VENNIK" the texts take 4 + 7 bytes,
  // with the product at offset 4. A single free therefore releases everything.
  auto* fac = static_cast<lemfacrec*>(lem_alloc(st->svc, sizeof(lemfacrec) + flen + plen));
  if (fac == nullptr) return nullptr;
  // Kept as a pointer, so the hooks must live as long as the facility record.
  fac->hooks = hooks;
  fac->first = first;
  fac->second = second;
  fac->facility = fac->text;
  fac->product = fac->text + flen;
  std::memcpy(fac->facility, facility, flen);
  std::memcpy(fac->product, product, plen);
  return fac;
}

void lemfreefac(lemctx* ctx, lemfacrec* fac) {
  // Does nothing once the context has ended, so facilities must be freed before lemterm.
  if (state_of(ctx) != nullptr) lem_free(ctx->state->svc, fac);
}

int lemrist(lpmctx* svc, void*, int phase) {
  if (svc == nullptr) return -1;
  switch (phase) {
    case LPM_CREATE:
      return create(svc);
    case LPM_REGISTER: {
      lemctx* ctx = static_cast<lemctx*>(svc->msg->owner);
      // Relies on the create phase having set svc->msg and its cache.
      ctx->cache->lem = lemnewfac(ctx, nullptr, "VENNIK", "LEM", LEM_WRAP, LEM_UNWIND);
      return ctx->cache->lem != nullptr ? 0 : -1;
    }
    case LPM_STOP:
      return 0;
    case LPM_FREE:
      destroy(svc);
      return 0;
    default:
      return -1;
  }
}

}  // extern "C"
