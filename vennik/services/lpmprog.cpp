// The program manager: its registry of entries and instances, the component table lookup
// (entries linked into the host, or loaded from a library on first use), program calls with
// their call records and lpmexit, components found by name, and saved values.
#include <dlfcn.h>
#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

#include "lem.h"
#include "lfi.h"
#include "lmm.h"
#include "lpm.h"
#include "lpmprog.h"

namespace {

constexpr uint32_t kMadeFlag = 2;
constexpr uint32_t kKnownFlag = 4;      // the entry function is resolved
constexpr uint32_t kLoadedFlag = 8;     // the component's first load is done
constexpr uint32_t kReleaseFlag = 16;   // send command 2 at the last release
constexpr uint32_t kRunning = 0x400;
constexpr uint32_t kComponent = 0x800;
constexpr uint32_t kFinished = 0x1000;
constexpr uint32_t kOwnInstance = 128;
constexpr int32_t kLoad = 1;
constexpr int32_t kRelease = 2;
constexpr uint16_t kProgramCall = 6;  // a call record of a program call with a recovery point
constexpr size_t kCallRecords = 64;
constexpr size_t kSavedName = 16;

struct Registry;
struct Instance;

// Thrown by lpmexit and caught at the program call of `instance`.
struct ProgramExit {
  Instance* instance;
};

// Shared by the instances of one name and allocated in one piece with it. uses counts calls and
// finds; drop removes the entry when they are gone.
struct Entry {
  Entry* next;
  uint32_t flags;
  lpmprogentry entry;
  lpmiface* iface;
  uint32_t uses;
  void* module;  // the library loaded for the entry, null when none
  uint32_t namelen;
  char name[];
};

// One per program call, or one per component, whose uses counts the finds not yet released. priv
// is made by lpmpmkp and released with the instance.
struct Instance {
  Instance* next;
  lmmheap* heap;
  uint32_t flags;
  Entry* entry;
  Instance* caller;
  lpmctx* ctx;  // the instance's own copy of the context, or the registry's for its own
  void* priv;
  Registry* registry;
  uint32_t uses;
  int32_t exit_result;  // the result passed by lpmexit
};

struct CallRecord {
  Instance* caller;
  uint16_t kind;
};

struct Saved {
  Saved* next;
  uintptr_t value;
  uint32_t namelen;
  char name[kSavedName + 1];
};

// New instances go in front, so the registry's own one, which has no entry, stays last; destroy
// relies on that. current is the instance whose function is running, and calls holds the first
// depth records of nested program calls.
struct Registry {
  Entry* entries;
  Instance* instances;
  lpmctx* ctx;
  lemfacrec* facility;
  Instance* current;
  uint32_t made;
  Saved* saved;
  size_t depth;
  CallRecord calls[kCallRecords];
};

lmmctx* memory(lpmctx* ctx) { return static_cast<lmmctx*>(ctx->mem->owner); }

// The memory comes zeroed, and callers rely on it for null pointers, zero counts and the end of
// copied names.
void* allocate(lpmctx* ctx, size_t size, int line) {
  auto fn = reinterpret_cast<lmmmallocfn>(ctx->mem->methods[2]);
  auto top = reinterpret_cast<lmmtopheapfn>(ctx->mem->methods[8]);
  void* p = fn(memory(ctx), top(memory(ctx)), size, LMM_SILENT, __FILE__, line);
  if (p != nullptr) std::memset(p, 0, size);
  return p;
}

// Null is accepted, so failure paths can pass pointers that may not have been allocated.
void release(lpmctx* ctx, void* p) {
  if (p == nullptr) return;
  auto fn = reinterpret_cast<lmmfreefn>(ctx->mem->methods[3]);
  auto top = reinterpret_cast<lmmtopheapfn>(ctx->mem->methods[8]);
  fn(memory(ctx), top(memory(ctx)), p, LMM_SILENT);
}

// The owner of a program manager record is an instance, both in the registry's context and in an
// instance's copy, so one lookup serves both.
Registry* registry_of(lpmctx* ctx) {
  return static_cast<Instance*>(ctx->pm->owner)->registry;
}

// The arguments are pairs of a type and a value, ended by 0. Without a message service the report
// is dropped.
void report(Registry* reg, int32_t number, ...) {
  lpmiface* msg = reg->ctx->msg;
  if (msg == nullptr) return;
  va_list args;
  va_start(args, number);
  reinterpret_cast<lemrecvfn>(msg->methods[19])(static_cast<lemctx*>(msg->owner),
                                                reg->facility, number, 3, args);
  va_end(args);
}

// Compares case exactly, while lpm_descriptor ignores it: "ABC" and "abc" get two entries from the
// same descriptor.
Entry* find_entry(Registry* reg, const char* name, size_t len) {
  for (Entry* e = reg->entries; e != nullptr; e = e->next) {
    if (e->namelen == len && std::memcmp(e->name, name, len) == 0) return e;
  }
  return nullptr;
}

// The entry starts with uses at 0; the caller counts its use later. The extra byte stays 0 and
// ends the name.
Entry* make_entry(Registry* reg, const char* name, size_t len) {
  Entry* e = static_cast<Entry*>(allocate(reg->ctx, sizeof(Entry) + len + 1, __LINE__));
  if (e == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    return nullptr;
  }
  e->flags = kMadeFlag;
  e->namelen = static_cast<uint32_t>(len);
  std::memcpy(e->name, name, len);
  e->next = reg->entries;
  reg->entries = e;
  return e;
}

void unlink_entry(Registry* reg, Entry* e) {
  for (Entry** p = &reg->entries; *p != nullptr; p = &(*p)->next) {
    if (*p == e) {
      *p = e->next;
      return;
    }
  }
}

void unlink_instance(Registry* reg, Instance* inst) {
  for (Instance** p = &reg->instances; *p != nullptr; p = &(*p)->next) {
    if (*p == inst) {
      *p = inst->next;
      return;
    }
  }
}

// The instance's own context: a copy of the registry's whose program-manager slot names
// the instance, with memory, file and message instances of its own (a context without a file
// or message service gives none of that service).
bool make_context(Registry* reg, Instance* inst) {
  lpmctx* source = reg->ctx;
  const size_t iface_size = sizeof(lpmiface) + source->pm->count * sizeof(lpmmethod);
  auto* ctx = static_cast<lpmctx*>(allocate(source, sizeof(lpmctx), __LINE__));
  auto* iface = static_cast<lpmiface*>(allocate(source, iface_size, __LINE__));
  if (ctx == nullptr || iface == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    release(source, ctx);
    release(source, iface);
    return false;
  }
  *ctx = *source;
  std::memcpy(iface, source->pm, iface_size);
  // From here on registry_of works on the copy too, because make_instance has already set the
  // instance's registry.
  iface->owner = inst;
  ctx->pm = ctx->prog = iface;
  lmmctx* mem = nullptr;
  lfictx* file = nullptr;
  lemctx* msg = nullptr;
  int32_t failed = 0;
  // The instances are made in the order memory, file, message, and a failure frees those made
  // before it, last one first.
  if (lmmnewinst(source, &mem, ctx) != 0) {
    failed = LPM_ERR_MEMINST;
  } else if (source->file != nullptr && lfinewinst(source, &file, ctx) != 0) {
    lmmfreeinst(source, nullptr, ctx);
    failed = LPM_ERR_FILEINST;
  } else if (source->msg != nullptr && lemnewinst(source, &msg, ctx) != 0) {
    if (ctx->file != nullptr) lfifreeinst(source, nullptr, ctx);
    lmmfreeinst(source, nullptr, ctx);
    failed = LPM_ERR_MSGINST;
  }
  if (failed != 0) {
    report(reg, failed, 0);
    release(source, iface);
    release(source, ctx);
    return false;
  }
  inst->ctx = ctx;
  return true;
}

// Undoes make_context. The last two releases go through the registry's context, because the
// instance's own memory service is gone by then. The registry's own instance shares that context
// and is left alone.
void free_context(Registry* reg, Instance* inst) {
  lpmctx* ctx = inst->ctx;
  if (ctx == reg->ctx) return;
  if (ctx->msg != reg->ctx->msg) lemfreeinst(reg->ctx, nullptr, ctx);
  if (ctx->file != nullptr) lfifreeinst(reg->ctx, nullptr, ctx);
  lmmfreeinst(reg->ctx, nullptr, ctx);
  release(reg->ctx, ctx->pm);
  release(reg->ctx, ctx);
}

// An instance for `name`, with its entry found or made and a context of its own; null after
// reporting.
Instance* make_instance(Registry* reg, const char* name, size_t len) {
  Instance* inst = static_cast<Instance*>(allocate(reg->ctx, sizeof(Instance), __LINE__));
  if (inst == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    return nullptr;
  }
  Entry* e = find_entry(reg, name, len);
  if (e == nullptr && (e = make_entry(reg, name, len)) == nullptr) {
    release(reg->ctx, inst);
    return nullptr;
  }
  inst->entry = e;
  inst->registry = reg;
  if (!make_context(reg, inst)) {
    // An entry with no uses was made for this instance and must not stay behind; one that others
    // use is kept.
    if (e->uses == 0) {
      unlink_entry(reg, e);
      release(reg->ctx, e);
    }
    release(reg->ctx, inst);
    return nullptr;
  }
  inst->heap = reinterpret_cast<lmmtopheapfn>(inst->ctx->mem->methods[8])(memory(inst->ctx));
  ++reg->made;
  inst->next = reg->instances;
  reg->instances = inst;
  return inst;
}

// Drops one use of an entry; at the last, a loaded component hears command 2 and the entry
// goes.
void drop(Registry* reg, Instance* inst) {
  // With uses at 2 the count falls to 1 and the entry stays. At 1, or at 0 when a call failed
  // before it was counted, the entry goes.
  Entry* e = inst->entry;
  if (e->uses > 0 && --e->uses > 0) return;
  if ((e->flags & kKnownFlag) && (e->flags & kReleaseFlag)) {
    // Has to run before dlclose, which may unmap the function, and before free_instance releases
    // the private memory and the context it is given.
    e->entry(inst->ctx, inst->priv, kRelease, 0, nullptr);
  }
  unlink_entry(reg, e);
  if (e->module != nullptr) dlclose(e->module);
  release(reg->ctx, e->iface);
  release(reg->ctx, e);
}

// Each call gives up one use of the entry. A component's instance stays until its own count
// reaches 0 as well; a program's instance goes at once.
void free_instance(Registry* reg, Instance* inst) {
  drop(reg, inst);
  if ((inst->flags & kComponent) && inst->uses > 0 && --inst->uses > 0) return;
  unlink_instance(reg, inst);
  release(reg->ctx, inst->priv);
  free_context(reg, inst);
  release(reg->ctx, inst);
}

// The directory of the library that holds the program manager, with a "/".
std::string library_directory() {
  // dladdr names the library that contains lpm_resolve. An empty result means the directory is
  // unknown, and load_library then refuses bare names.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&lpm_resolve), &info) == 0 || info.dli_fname == nullptr)
    return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A descriptor's library: an absolute path as given, a bare file name in the program's own
// library directory; anything else (a relative path) is not loaded.
void* load_library(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  std::string path = name;
  // dlopen would look for a name without a slash along the system's search path, so the directory
  // is put in front: a bare "b" becomes the directory plus "b", while "a/b" gives null.
  if (name[0] != '/') {
    if (std::strchr(name, '/') != nullptr) return nullptr;
    std::string dir = library_directory();
    if (dir.empty()) return nullptr;
    path = dir + name;
  }
  // RTLD_NOW makes unresolved symbols fail here rather than in a later call, and RTLD_LOCAL keeps
  // the library's symbols from satisfying those of others.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Resolves the entry function of `e` from the component table; reports only failures of a
// library (270, 271).
bool resolve(Registry* reg, Entry* e) {
  // The result is kept in the entry, so the table is searched and a library opened once for as
  // long as the entry lives. A name that is not in the table gives false without a report, and the
  // caller reports it under its own number.
  if (e->flags & kKnownFlag) return true;
  const lpmcompdesc* d = lpm_descriptor(e->name, e->namelen);
  if (d == nullptr) return false;
  if (d->flags & LPM_DESC_STATIC) {
    e->entry = d->entry;
  } else if (d->flags & LPM_DESC_LIBRARY) {
    std::string program(e->name, e->namelen);
    e->module = load_library(d->library);
    if (e->module == nullptr) {
      report(reg, LPM_ERR_LOAD, LSF_TEXT, program.c_str(), 0);
      return false;
    }
    std::string symbol = d->symbol != nullptr ? d->symbol : "";
    // dlsym distinguishes case, so the exported function must have a lower-case name. The cast
    // keeps negative char values away from tolower.
    for (char& c : symbol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    e->entry = reinterpret_cast<lpmprogentry>(dlsym(e->module, symbol.c_str()));
    if (e->entry == nullptr) {
      report(reg, LPM_ERR_SYMBOL, LSF_TEXT, program.c_str(), LSF_TEXT, symbol.c_str(), 0);
      dlclose(e->module);
      // Cleared so that drop does not close the library a second time.
      e->module = nullptr;
      return false;
    }
  }
  if (e->entry == nullptr) return false;
  e->flags |= kKnownFlag;
  return true;
}

// Skips instances of the same name that belong to a program call, since those lack the component
// flag.
Instance* find_component(Registry* reg, const char* name, size_t len) {
  for (Instance* inst = reg->instances; inst != nullptr; inst = inst->next) {
    Entry* e = inst->entry;
    if ((inst->flags & kComponent) && e->namelen == len && std::memcmp(e->name, name, len) == 0)
      return inst;
  }
  return nullptr;
}

// ---- The methods ----

void* lpmpmkp(lpmctx* ctx, size_t size) {
  // The memory belongs to the instance that is running, whichever context is passed. An instance
  // gets one such block, so a second request returns null.
  Registry* reg = registry_of(ctx);
  Instance* inst = reg->current;
  if (inst->priv != nullptr) return nullptr;
  inst->priv = allocate(reg->ctx, size, __LINE__);
  if (inst->priv == nullptr) report(reg, LPM_ERR_NOMEM, 0);
  return inst->priv;
}

lpmiface* lpmparr(lpmctx* ctx, void* owner, uint32_t count, const lpmmethod* methods) {
  Registry* reg = registry_of(ctx);
  Instance* inst = reg->current;
  // The registry's own instance has no entry to hold an interface, so a call from outside a
  // program or component gives null.
  if (inst->entry == nullptr) return nullptr;
  auto* iface = static_cast<lpmiface*>(
      allocate(reg->ctx, sizeof(lpmiface) + count * sizeof(lpmmethod), __LINE__));
  if (iface == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    return nullptr;
  }
  iface->owner = owner;
  iface->count = count;
  std::memcpy(iface->methods, methods, count * sizeof(lpmmethod));
  // The previous interface is released after the new one is complete, so a failed allocation
  // leaves it in place.
  release(reg->ctx, inst->entry->iface);
  inst->entry->iface = iface;
  return iface;
}

// Makes an instance, resolves the entry, runs it as the current instance and removes it again.
// Failures before the run report, free what was made and return -1, a value the program itself may
// also return.
int32_t lpmpcal(lpmctx* ctx, const char* name, int32_t command, int32_t argc, char** argv) {
  Registry* reg = registry_of(ctx);
  size_t len = std::strlen(name);
  Instance* inst = make_instance(reg, name, len);
  if (inst == nullptr) {
    report(reg, 10, 0);
    return -1;
  }
  Entry* e = inst->entry;
  if (!resolve(reg, e)) {
    report(reg, LPM_ERR_NOTFOUND, LSF_TEXT, name, 0);
    free_instance(reg, inst);
    return -1;
  }
  ++e->uses;
  inst->caller = reg->current;
  // For argc = 2 the vector has three slots, the name and both arguments, and the program is told
  // 3. The strings are not copied, so they must stay valid during the call.
  char** vector = static_cast<char**>(
      allocate(reg->ctx, sizeof(char*) * (static_cast<size_t>(argc) + 1), __LINE__));
  if (vector == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    free_instance(reg, inst);
    return -1;
  }
  vector[0] = e->name;
  for (int32_t i = 0; i < argc; ++i) vector[i + 1] = argv[i];
  // Checked before the record is written: 64 calls may be nested, and the next one is refused.
  if (reg->depth == kCallRecords) {
    report(reg, LPM_ERR_DEPTH, 0);
    release(reg->ctx, vector);
    free_instance(reg, inst);
    return -1;
  }
  // lpmexit compares this caller with that of the running instance to be sure that the top record
  // belongs to it.
  reg->calls[reg->depth++] = CallRecord{inst->caller, kProgramCall};
  reg->current = inst;
  inst->flags |= kRunning;
  int32_t result;
  try {
    result = e->entry(inst->ctx, inst->priv, command, argc + 1, vector);
    // Pops the record on a normal return only, because lpmexit has already popped it before it
    // throws.
    --reg->depth;
  } catch (const ProgramExit& exit) {
    // An exit for another instance travels on to the program call that runs it.
    if (exit.instance != inst) throw;
    result = inst->exit_result;  // lpmexit popped the record
  }
  inst->flags = (inst->flags & ~kRunning) | kFinished;
  // The caller becomes current again before the instance is freed, so current does not point to
  // released memory. The vector goes first for the same reason: its first element is the entry's
  // name.
  reg->current = inst->caller;
  release(reg->ctx, vector);
  free_instance(reg, inst);
  return result;
}

// Takes back one lpmpfind. The component hears command 2 and goes once every use has been
// released.
int lpmprel(lpmctx* ctx, const char* name) {
  Registry* reg = registry_of(ctx);
  Instance* inst = find_component(reg, name, std::strlen(name));
  if (inst == nullptr) {
    report(reg, LPM_ERR_NOTLOADED, LSF_TEXT, name, 0);
    return -1;
  }
  free_instance(reg, inst);
  return 0;
}

// The first find makes the instance, resolves the entry and sends command 1; later ones raise the
// counts and return the same interface. Each successful find needs one lpmprel.
lpmiface* lpmpfind(lpmctx* ctx, const char* name) {
  Registry* reg = registry_of(ctx);
  size_t len = std::strlen(name);
  Instance* inst = find_component(reg, name, len);
  if (inst == nullptr && (inst = make_instance(reg, name, len)) == nullptr) {
    report(reg, LPM_ERR_COMPINST, 0);
    return nullptr;
  }
  Entry* e = inst->entry;
  // Counted before anything can fail, so every failure below can undo it with a single
  // free_instance.
  ++inst->uses;
  ++e->uses;
  if (!(e->flags & kKnownFlag)) {
    if (!resolve(reg, e)) {
      report(reg, LPM_ERR_COMPNOTFOUND, LSF_TEXT, name, 0);
      free_instance(reg, inst);
      return nullptr;
    }
    // Until the load has succeeded, drop must not send command 2 to a component that has nothing
    // to clean up.
    e->flags &= ~kReleaseFlag;
  }
  inst->flags |= kComponent;
  if (!(e->flags & kLoadedFlag)) {
    Instance* caller = reg->current;
    // lpmpmkp and lpmparr work on the current instance, so the component has to be current while
    // it makes its memory and its interface.
    reg->current = inst;
    int32_t rc = e->entry(inst->ctx, inst->priv, kLoad, 0, nullptr);
    reg->current = caller;
    if (rc != 0) {
      // A failed first load leaves nothing behind; the next find loads afresh.
      free_instance(reg, inst);
      return nullptr;
    }
    if (inst->priv == nullptr) {
      report(reg, LPM_ERR_NOPRIV, LSF_TEXT, name, 0);
      free_instance(reg, inst);
      return nullptr;
    }
    // Set before the interface is checked: a component that made private memory but no interface
    // still hears command 2 and can clean up.
    e->flags |= kReleaseFlag;
    if (e->iface == nullptr) {
      report(reg, LPM_ERR_NOIFACE, LSF_TEXT, name, 0);
      free_instance(reg, inst);
      return nullptr;
    }
    e->flags |= kLoadedFlag;
  }
  return e->iface;
}

// Leaves the program that is running, even when called deep inside its functions: it stores the
// result, pops the record and throws to lpmpcal. It returns, with -1, only when it refuses.
int32_t lpmexit(lpmctx* ctx, int32_t result) {
  Registry* reg = registry_of(ctx);
  if (reg->depth == 0) {
    report(reg, LPM_ERR_NOCALL, 0);
    return -1;
  }
  const CallRecord& top = reg->calls[reg->depth - 1];
  Instance* running = reg->current;
  // A component being loaded is current but has no record and no running flag, so it cannot end
  // the program call beneath it.
  if (top.kind != kProgramCall || !(running->flags & kRunning) || running->caller != top.caller) {
    report(reg, LPM_ERR_NOTOURS, 0);
    return -1;
  }
  --reg->depth;
  running->exit_result = result;
  throw ProgramExit{running};
}

Saved* find_saved(Registry* reg, const char* name, size_t len) {
  for (Saved* v = reg->saved; v != nullptr; v = v->next)
    if (v->namelen == len && std::memcmp(v->name, name, len) == 0) return v;
  return nullptr;
}

// Returns 0 for a name that is too long or not saved. lpmpsav does not store 0, so a result of 0
// means there is no value.
uintptr_t lpmpget(lpmctx* ctx, const char* name) {
  Registry* reg = registry_of(ctx);
  size_t len = std::strlen(name);
  if (len > kSavedName) {
    report(reg, LPM_ERR_GETLONG, LSF_TEXT, name, LSF_INT, static_cast<int>(kSavedName), 0);
    return 0;
  }
  Saved* v = find_saved(reg, name, len);
  if (v == nullptr) {
    report(reg, LPM_ERR_NOVALUE, LSF_TEXT, name, 0);
    return 0;
  }
  return v->value;
}

// A value of 0 removes the name, and does nothing if the name is unknown. A name that already has
// a value needs replace, even to store the same value again; without it the old value stays and
// the result is -1.
int lpmpsav(lpmctx* ctx, const char* name, uintptr_t value, int replace) {
  Registry* reg = registry_of(ctx);
  size_t len = std::strlen(name);
  if (len > kSavedName) {
    report(reg, LPM_ERR_SAVELONG, LSF_TEXT, name, LSF_INT, static_cast<int>(kSavedName), 0);
    return -1;
  }
  Saved* v = find_saved(reg, name, len);
  if (v != nullptr) {
    if (value == 0) {
      for (Saved** p = &reg->saved; *p != nullptr; p = &(*p)->next) {
        if (*p == v) {
          *p = v->next;
          break;
        }
      }
      release(reg->ctx, v);
      return 0;
    }
    if (v->value != 0 && !replace) {
      report(reg, LPM_ERR_SAVED, LSF_TEXT, name, 0);
      return -1;
    }
    v->value = value;
    return 0;
  }
  if (value == 0) return 0;
  v = static_cast<Saved*>(allocate(reg->ctx, sizeof(Saved), __LINE__));
  if (v == nullptr) {
    report(reg, LPM_ERR_NOMEM, 0);
    return -1;
  }
  v->value = value;
  v->namelen = static_cast<uint32_t>(len);
  std::memcpy(v->name, name, len);
  v->next = reg->saved;
  reg->saved = v;
  return 0;
}

void empty_method() {}

lpmmethod method(auto fn) { return reinterpret_cast<lpmmethod>(fn); }

// Needs a working memory service in ctx. The context gets its program manager after everything has
// been allocated, so a failure leaves ctx unchanged.
int create(lpmctx* ctx) {
  Registry* reg = static_cast<Registry*>(allocate(ctx, sizeof(Registry), __LINE__));
  auto* iface = static_cast<lpmiface*>(
      allocate(ctx, sizeof(lpmiface) + LPM_METHODS * sizeof(lpmmethod), __LINE__));
  Instance* own = static_cast<Instance*>(allocate(ctx, sizeof(Instance), __LINE__));
  if (reg == nullptr || iface == nullptr || own == nullptr) {
    release(ctx, reg);
    release(ctx, iface);
    release(ctx, own);
    return -1;
  }
  reg->ctx = ctx;
  reg->instances = own;
  reg->current = own;
  own->heap = reinterpret_cast<lmmtopheapfn>(ctx->mem->methods[8])(memory(ctx));
  own->flags = kOwnInstance;
  own->ctx = ctx;
  own->registry = reg;
  iface->owner = own;
  iface->count = LPM_METHODS;
  // Callers pick methods by position, as lpmmai does with LPM_PCAL, so the order is fixed.
  const lpmmethod methods[LPM_METHODS] = {
      method(lpmpmkp),  method(lpmparr), method(lpmpcal), method(lpmprel), method(lpmpget),
      method(lpmpfind), method(lpmexit), method(lpmpsav), empty_method,    empty_method};
  std::memcpy(iface->methods, methods, sizeof(methods));
  ctx->prog = iface;
  ctx->pm = iface;
  return 0;
}

// Frees the instances from the newest down to the registry's own, which has no entry and ends the
// loop. The context keeps its program manager until then, since components may still run for
// command 2.
void destroy(lpmctx* ctx) {
  Registry* reg = registry_of(ctx);
  lpmiface* iface = ctx->pm;
  while (reg->instances != nullptr && reg->instances->entry != nullptr) {
    Instance* inst = reg->instances;
    // Counts of 1 make a single free_instance remove the instance, however many finds were not
    // released.
    inst->uses = 1;
    inst->entry->uses = 1;
    free_instance(reg, inst);
  }
  release(ctx, reg->instances);
  while (reg->saved != nullptr) {
    Saved* next = reg->saved->next;
    release(ctx, reg->saved);
    reg->saved = next;
  }
  ctx->prog = ctx->pm = nullptr;
  release(ctx, iface);
  release(ctx, reg);
}

}  // namespace

// Ignores case and compares lengths first. The table ends at the descriptor with LPM_DESC_END, and
// a host without a table has no programs.
const lpmcompdesc* lpm_descriptor(const char* name, size_t len) {
  auto* table = static_cast<const lpmcompdesc*>(sslhosta());
  for (const lpmcompdesc* d = table; d != nullptr && !(d->flags & LPM_DESC_END); ++d) {
    if (d->namelen == len && strncasecmp(d->name, name, len) == 0) return d;
  }
  return nullptr;
}

// Finds functions linked into the host and loads nothing, so it works without a registry; lpmmai
// uses it when there is no program manager.
lpmprogentry lpm_resolve(const char* name, size_t len) {
  const lpmcompdesc* d = lpm_descriptor(name, len);
  return d != nullptr && (d->flags & LPM_DESC_STATIC) ? d->entry : nullptr;
}

// Creation must come before the other phases, as they find the registry through the context's
// program manager. An unknown phase counts as a failure.
extern "C" int lpmrist(lpmctx* ctx, void*, int phase) {
  if (ctx == nullptr) return -1;
  switch (phase) {
    case LPM_CREATE:
      return create(ctx);
    case LPM_REGISTER: {
      Registry* reg = registry_of(ctx);
      auto newfac = reinterpret_cast<lemnewfacfn>(ctx->msg->methods[5]);
      reg->facility = newfac(static_cast<lemctx*>(ctx->msg->owner), nullptr, "VENNIK", "LPM", 3, 4);
      return reg->facility != nullptr ? 0 : -1;
    }
    case LPM_STOP: {
      Registry* reg = registry_of(ctx);
      reinterpret_cast<lemfreefacfn>(ctx->msg->methods[6])(static_cast<lemctx*>(ctx->msg->owner),
                                                            reg->facility);
      reg->facility = nullptr;
      return 0;
    }
    case LPM_FREE:
      destroy(ctx);
      return 0;
    default:
      return -1;
  }
}
