// Typed argument lists and the formatting service as a component: its instances, list
// building, extending, reading and freeing.
#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "lem.h"
#include "lmm.h"
#include "lsfint.h"

namespace {

// Turns a variadic run of type codes and values into an owned, zero-terminated array of typed
// descriptors, and publishes this and the formatter as one component's method table. lsfmai sets
// the component up, lsfnewinst makes an instance from its interface, and the list calls then reach
// the heap through that instance's state. Making a list and adding to it both read items with
// take, which copies text and bytes and keeps just the value or pointer for the rest; array_of
// then builds the final array. A list has to be freed with lsffreelst while its instance still
// exists, since the release goes through it.
constexpr size_t kDescriptors = LSF_MAXARGS + 1;

lpmctx* context_of(lsfinst* inst) { return inst->state->priv->ctx; }

// The heap is whichever one method 8 names at the time of the call, and release finds its heap the
// same way, so a block must go back through the context it came from.
void* allocate(lpmctx* ctx, size_t size) {
  lmmctx* mem = static_cast<lmmctx*>(ctx->mem->owner);
  auto top = reinterpret_cast<lmmtopheapfn>(ctx->mem->methods[8]);
  return reinterpret_cast<lmmmallocfn>(ctx->mem->methods[2])(mem, top(mem), size, LMM_SILENT,
                                                             __FILE__, __LINE__);
}

void release(lpmctx* ctx, void* block) {
  if (block == nullptr) return;
  lmmctx* mem = static_cast<lmmctx*>(ctx->mem->owner);
  auto top = reinterpret_cast<lmmtopheapfn>(ctx->mem->methods[8]);
  reinterpret_cast<lmmfreefn>(ctx->mem->methods[3])(mem, top(mem), block, LMM_SILENT);
}

// Must agree with the types for which take calls copy_bytes. A type missing here would leak its
// copy; one too many, such as 23, would release a pointer that belongs to the caller.
bool owns_copy(uint32_t type) { return type >= 25 && type <= 34; }

void free_copy(lsfinst* inst, lsfarg& arg) {
  if (owns_copy(arg.type)) release(context_of(inst), arg.value.s);
  arg.value.s = nullptr;
}

// A copy of `len` bytes of `src` (cut at its first NUL when `cut`), with a NUL unless not
// `terminate`; its length, without the NUL, goes to *kept.
char* copy_bytes(lsfinst* inst, const void* src, size_t len, bool cut, bool terminate,
                 uint32_t* kept) {
  // Measured before the allocation, so a cut text takes only the room it needs: five bytes with a
  // NUL in third place give a length of 2.
  if (cut) len = strnlen(static_cast<const char*>(src), len);
  // The last added byte keeps the request above zero even for an empty value without a NUL; three
  // bytes with a NUL ask for 5.
  char* copy = static_cast<char*>(allocate(context_of(inst), len + (terminate ? 1 : 0) + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, src, len);
  if (terminate) copy[len] = '\0';
  *kept = static_cast<uint32_t>(len);
  return copy;
}

// Takes one argument from the items; its type, 0 at the end, LSF_BAD when a copy fails or
// a count is negative.
uint32_t take(lsfinst* inst, va_list* items, lsfarg* arg) {
  *arg = lsfarg{};
  uint32_t type = va_arg(*items, uint32_t);
  // Codes from LSF_BAD up end the list just as 0 does, so an unknown code cuts the list short
  // instead of failing it.
  if (type >= LSF_BAD) type = LSF_END;
  arg->type = type;
  switch (type) {
    case LSF_END:
      return LSF_END;
    case LSF_INT:
      arg->value.i = va_arg(*items, int32_t);
      break;
    case LSF_DOUBLE:
      arg->value.d = va_arg(*items, double);
      break;
    case LSF_UB1: case LSF_SB1: case LSF_SXB1: case LSF_CHAR:
      arg->value.b = *va_arg(*items, const uint8_t*);
      break;
    case LSF_UB2: case LSF_SB2: case LSF_SXB2:
      arg->value.h = *va_arg(*items, const uint16_t*);
      break;
    case 5: case 8: case 11: case 12: case 13: case 14: case 15: case 36: case 37:
      arg->value.u = *va_arg(*items, const uint32_t*);
      break;
    case 16: case 17: case 18:
      // Codes 16 to 18 are stored as one, and so are 19 to 21 below, so that float_value need not
      // tell the variants apart.
      arg->type = LSF_FLOAT;
      arg->value.f = *va_arg(*items, const float*);
      break;
    case 19: case 20: case 21:
      arg->type = LSF_DBLPTR;
      arg->value.d = *va_arg(*items, const double*);
      break;
    case 23: case 24: case LSF_ADDRVAL:
      // Only the pointer is kept. What it points at must stay valid while the list is in use,
      // because an f, e or g conversion of type 23 reads a double through it.
      arg->value.p = va_arg(*items, void*);
      break;
    case 25: case 26: {
      const char* text = va_arg(*items, const char*);
      arg->value.s = copy_bytes(inst, text, std::strlen(text), false, true, &arg->len);
      if (arg->value.s == nullptr) return LSF_BAD;
      // Here the length counts the NUL, so "abc" is stored with 4; the counted types below would
      // store 3.
      ++arg->len;
      break;
    }
    default: {  // 27 to 34: a pointer and a pointer to a 32-bit count
      const char* bytes = va_arg(*items, const char*);
      int32_t count = *va_arg(*items, const int32_t*);
      if (count < 0) return LSF_BAD;
      size_t n = static_cast<size_t>(count);
      // An empty value of type 27 or 29 is a valid argument with a null pointer and length 0. The
      // other counted types get a real allocation even for no bytes.
      if ((type == 27 || type == 29) && n == 0) break;
      bool text = type >= 30;
      bool terminate = type <= 31 || type == 34;
      // Single-byte character sets: a character is one byte.
      arg->value.s = copy_bytes(inst, bytes, n, text, terminate, &arg->len);
      if (arg->value.s == nullptr) return LSF_BAD;
      break;
    }
  }
  return arg->type;
}

// The copy is shallow: text pointers pass to the new array, so on success the caller must drop its
// own descriptors without freeing them. The zero descriptor added at the end is the mark count_of
// looks for.
lsfarg* array_of(lsfinst* inst, const lsfarg* args, size_t count) {
  auto* array = static_cast<lsfarg*>(allocate(context_of(inst), sizeof(lsfarg) * (count + 1)));
  if (array == nullptr) return nullptr;
  std::memcpy(array, args, sizeof(lsfarg) * count);
  array[count] = lsfarg{};
  return array;
}

// The scan is bounded, so a result equal to kDescriptors means that no end mark was found.
int count_of(const lsfarg* args) {
  int n = 0;
  while (n < static_cast<int>(kDescriptors) && args[n].type != LSF_END) ++n;
  return n;
}

lpmmethod method(auto fn) { return reinterpret_cast<lpmmethod>(fn); }

// The order is part of the interface, since component methods are reached by index, as this file
// does with the memory manager's methods 2, 3 and 8. Each entry must be cast back to its real type
// before it is called.
const lpmmethod kMethods[LSF_METHODS] = {
    method(lsfnewinst), method(lsfsetnls), method(lsffreeinst), method(lsfmklst),
    method(lsfmklstv),  method(lsfaddlst), method(lsfaddlstv),  method(lsffreelst),
    method(lsfpf),      method(lsfpfv),    method(lsffmt),      method(lsfcount),
    method(lsfpf),      method(lsfpfv),    method(lsffmtl)};

}  // namespace

extern "C" {

// Command 1 sets the component up, reusing the block passed in or asking the program manager for
// one; command 2 succeeds without doing anything, and other commands fail.
int32_t lsfmai(lpmctx* ctx, void* priv, int32_t command, int32_t, char**) {
  if (command == 2) return 0;
  if (command != 1 || ctx == nullptr || ctx->pm == nullptr) return -1;
  auto* block = static_cast<lsfpriv*>(priv);
  if (block == nullptr) {
    block = static_cast<lsfpriv*>(reinterpret_cast<void* (*)(lpmctx*, size_t)>(
        ctx->pm->methods[LPM_PMKP])(ctx, sizeof(lsfpriv)));
    if (block == nullptr) return -1;
  }
  auto arrange = reinterpret_cast<lpmiface* (*)(lpmctx*, void*, uint32_t, const lpmmethod*)>(
      ctx->pm->methods[LPM_PARR]);
  lpmiface* iface = arrange(ctx, block, LSF_METHODS, kMethods);
  if (iface == nullptr) return -1;
  block->ctx = ctx;
  block->iface = iface;
  return 0;
}

lsfinst* lsfnewinst(lpmiface* iface, const void* block) {
  if (iface == nullptr || iface->owner == nullptr) return nullptr;
  auto* priv = static_cast<lsfpriv*>(iface->owner);
  lpmctx* ctx = priv->ctx;
  auto* inst = static_cast<lsfinst*>(allocate(ctx, sizeof(lsfinst)));
  auto* st = static_cast<lsfstate*>(allocate(ctx, sizeof(lsfstate)));
  // Runs only when both blocks were had, so a null here covers all three failures and the cleanup
  // has just the two blocks to release, either of which may be null.
  lxldhdl* data = inst && st ? lxlinit(nullptr, LXLINIT_BUILTIN) : nullptr;
  if (data == nullptr) {
    release(ctx, inst);
    release(ctx, st);
    return nullptr;
  }
  // Clearing has to come before lxinitc, which fills the glo area inside this same block.
  std::memset(st, 0, sizeof(*st));
  lxinitc(reinterpret_cast<lxglo*>(st->glo), data);
  std::memset(inst, 0, sizeof(*inst));
  inst->iface = iface;
  inst->state = st;
  st->priv = priv;
  // Needs inst->state and the glo area in place, as a null block makes it look up the current
  // language there.
  lsfsetnls(inst, block);
  lpmiface* msg = ctx->msg;
  st->facility = reinterpret_cast<lemnewfacfn>(msg->methods[5])(
      static_cast<lemctx*>(msg->owner), nullptr, "QUARN3", "LSF", 500, 501);
  return inst;
}

void lsfsetnls(lsfinst* inst, const void* block) {
  if (inst == nullptr) return;
  lsfstate* st = inst->state;
  if (block != nullptr) {
    std::memcpy(st->block, block, LXHND_SIZE);
  } else {
    lxhcurrlangid(reinterpret_cast<lxhnd*>(st->block), reinterpret_cast<lxglo*>(st->glo));
  }
}

// Works from the inside out: the facility and the language area both live in or hang from the
// state, so they go before it, and ctx is read first because it is reached through the state.
void lsffreeinst(lsfinst* inst) {
  if (inst == nullptr) return;
  lsfstate* st = inst->state;
  lpmctx* ctx = st->priv->ctx;
  if (st->facility != nullptr && ctx->msg != nullptr) {
    reinterpret_cast<lemfreefacfn>(ctx->msg->methods[6])(static_cast<lemctx*>(ctx->msg->owner),
                                                         st->facility);
  }
  lxlterm(reinterpret_cast<lxglo*>(st->glo));
  release(ctx, st);
  release(ctx, inst);
}

lsfarglist* lsfmklstv(lsfinst* inst, va_list items) {
  if (inst == nullptr) return nullptr;
  lsfarg local[kDescriptors + 1];
  size_t count = 0;
  va_list ap;
  // Reading from a copy leaves the caller's va_list where it was.
  va_copy(ap, items);
  bool ok = true;
  for (;;) {
    lsfarg arg;
    uint32_t type = take(inst, &ap, &arg);
    if (type == LSF_END) break;
    // The item over the limit has already been read and may own a copy, yet it is not in local, so
    // the cleanup loop below would miss it.
    if (type == LSF_BAD || count == LSF_MAXARGS) {
      free_copy(inst, arg);
      ok = false;
      break;
    }
    local[count++] = arg;
  }
  va_end(ap);
  lsfarglist* list = nullptr;
  if (ok) {
    list = static_cast<lsfarglist*>(allocate(context_of(inst), sizeof(lsfarglist)));
    if (list != nullptr) {
      *list = lsfarglist{0, 0, array_of(inst, local, count)};
      if (list->args == nullptr) {
        release(context_of(inst), list);
        list = nullptr;
      }
    }
  }
  if (list == nullptr) {
    for (size_t i = 0; i < count; ++i) free_copy(inst, local[i]);
  }
  return list;
}

lsfarglist* lsfmklst(lsfinst* inst, ...) {
  va_list items;
  va_start(items, inst);
  lsfarglist* list = lsfmklstv(inst, items);
  va_end(items);
  return list;
}

// Builds a whole new array and swaps it in last, so on failure the list is unchanged and still
// belongs to the caller.
lsfarglist* lsfaddlstv(lsfinst* inst, lsfarglist* list, int position, va_list item) {
  if (inst == nullptr || list == nullptr || position < -1) return nullptr;
  lsfarg arg;
  va_list ap;
  va_copy(ap, item);
  uint32_t type = take(inst, &ap, &arg);
  va_end(ap);
  if (type == LSF_END || type == LSF_BAD) {
    free_copy(inst, arg);
    return nullptr;
  }
  size_t count = static_cast<size_t>(count_of(list->args));
  if (count + 1 > LSF_MAXARGS) {
    free_copy(inst, arg);
    return nullptr;
  }
  // Positions count from 1, with 0 also meaning the front and -1 the end. With three arguments,
  // position 2 gives index 1 and pushes the old second one back, while position 9 is held to index
  // 3 and appends.
  size_t at = position == -1 ? count
              : position == 0 ? 0
                              : std::min(static_cast<size_t>(position) - 1, count);
  lsfarg local[kDescriptors];
  std::memcpy(local, list->args, sizeof(lsfarg) * at);
  local[at] = arg;
  std::memcpy(local + at + 1, list->args + at, sizeof(lsfarg) * (count - at));
  lsfarg* array = array_of(inst, local, count + 1);
  if (array == nullptr) {
    free_copy(inst, arg);
    return nullptr;
  }
  // Only the old array goes; the copies its descriptors pointed at now belong to the new one.
  release(context_of(inst), list->args);
  list->args = array;
  return list;
}

lsfarglist* lsfaddlst(lsfinst* inst, lsfarglist* list, int position, ...) {
  va_list item;
  va_start(item, position);
  lsfarglist* result = lsfaddlstv(inst, list, position, item);
  va_end(item);
  return result;
}

int lsffreelst(lsfinst* inst, lsfarglist* list) {
  if (inst == nullptr || list == nullptr || list->args == nullptr) return LSF_NOLIST;
  int n = count_of(list->args);
  // Without an end mark the descriptors cannot be trusted, so nothing is freed.
  if (n == static_cast<int>(kDescriptors)) return LSF_NOLIST;
  for (int i = 0; i < n; ++i) free_copy(inst, list->args[i]);
  release(context_of(inst), list->args);
  release(context_of(inst), list);
  return 0;
}

int lsfcount(lsfinst*, const lsfarglist* list) {
  return list && list->args ? count_of(list->args) : 0;
}

// Here n counts from 0, unlike in lsf3dval. The pointers handed out lead into the list's own array
// and go stale when lsfaddlstv replaces it.
uint32_t lsfrge(lsfinst*, const lsfarglist* list, int n, void** value, uint32_t** len) {
  if (list == nullptr || list->args == nullptr || n < 0 || n >= count_of(list->args)) {
    if (value) *value = nullptr;
    if (len) *len = nullptr;
    return LSF_BAD;
  }
  lsfarg* arg = &list->args[n];
  if (value) *value = &arg->value;
  if (len) *len = &arg->len;
  return arg->type;
}

// Counts n from 1 and gives 0 for a bad position or a type that is not an integer. The byte 0xFF
// reads as 255 under LSF_UB1 but as -1 under LSF_SB1. Large unsigned values come out negative, and
// convert casts them back to the same 32 bits.
int32_t lsf3dval(const lsfarg* args, int n) {
  if (args == nullptr || n < 1 || n > count_of(args)) return 0;
  const lsfarg& a = args[n - 1];
  switch (a.type) {
    case LSF_INT: return a.value.i;
    case LSF_UB1: case LSF_CHAR: return a.value.b;
    case LSF_UB2: return a.value.h;
    case LSF_SB1: case LSF_SXB1: return static_cast<int8_t>(a.value.b);
    case LSF_SB2: case LSF_SXB2: return static_cast<int16_t>(a.value.h);
    case 5: case 8: case 11: case 12: case 13: case 14: case 15: case 36: case 37:
      return static_cast<int32_t>(a.value.u);
    default: return 0;
  }
}

}  // extern "C"
