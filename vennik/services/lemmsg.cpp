// Message texts of the error stack: the language of a message context, the cache of open
// message files of a service context, and the texts of levels and of the whole stack.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "lemint.h"
#include "slcer.h"

namespace {

// The national-language run-time holds one language; a language text must name it.
constexpr const char* kLanguage = "AMERICAN";

// Only the part before the first "_" or "." is compared, ignoring case, so "american_x.y" passes.
// The length test is needed because strncasecmp over a shorter part such as "AMER" would match
// too.
bool known_language(const char* text) {
  size_t len = std::strcspn(text, "_.");
  return len == std::strlen(kLanguage) && strncasecmp(text, kLanguage, len) == 0;
}

// Needs both the handle and the block. The bytes are cleared first because message_file compares
// all four of them, including those behind a shorter code.
void read_code(lemstate* st) {
  std::memset(st->code, 0, sizeof(st->code));
  lxhlinfo(st->block, LXI_LANGCODE, st->code, sizeof(st->code), lem_glo(st));
}

// The file is closed while its handle and message cache still exist. Resetting the entry leaves
// null buffers and zero sizes, which keep_text takes as "allocate anew" when the slot is used
// again.
void free_file(lpmctx* svc, lemfile& f) {
  if (f.handle != nullptr) lmsacls(f.handle, nullptr);
  lem_free(svc, f.msgcache);
  lem_free(svc, f.handle);
  lem_free(svc, f.facility);
  lem_free(svc, f.product);
  f = lemfile{};
}

// Copies `text` into a buffer of at least `len` bytes, replacing one that is shorter.
bool keep_text(lpmctx* svc, char*& buf, uint32_t& size, const char* text, uint32_t len) {
  // `len` counts the terminating zero and must be at least 1. `size` is the capacity of the
  // buffer, not the length of the text, so a shorter text later reuses it; on failure the buffer
  // is null and the size 0.
  if (buf == nullptr || size < len) {
    lem_free(svc, buf);
    buf = static_cast<char*>(lem_alloc(svc, len));
    size = buf ? len : 0;
    if (buf == nullptr) return false;
  }
  std::memcpy(buf, text, len - 1);
  buf[len - 1] = '\0';
  return true;
}

// The cache entry of the message file of `facility` in the context's language (the product
// is not part of the key), opened now when needed; null when the file cannot be opened.
lemfile* message_file(lemctx* ctx, const char* facility, uint32_t faclen, const char* product,
                      uint32_t prodlen) {
  lemstate* st = ctx->state;
  lemcache* cache = ctx->cache;
  if (st->handle == nullptr || facility == nullptr || product == nullptr) return nullptr;
  // The key is the facility plus the four bytes of the language code, so one facility can have an
  // entry for each language used.
  for (uint8_t i = 0; i < cache->count && cache->files[i].handle; ++i) {
    lemfile& f = cache->files[i];
    if (std::strcmp(f.facility, facility) == 0 && std::memcmp(f.code, st->code, 4) == 0)
      return &f;
  }
  lemfile* f;
  lpmctx* svc = st->svc;
  if (cache->count < kCacheEntries) {
    f = &cache->files[cache->count];
    *f = lemfile{};
    f->handle = static_cast<lmshdl*>(lem_alloc(svc, LMSHDL_SIZE));
    if (f->handle == nullptr) return nullptr;
    // Counted as soon as the handle exists, so that the failure path below can take the entry off
    // again in the same way for a new and a reused slot.
    ++cache->count;
  } else {
    // With 24 entries in use the last one, index 23, is given to the new file and the first 23
    // stay. Its handle memory and text buffers are reused; the old file must be closed before its
    // message cache is freed.
    f = &cache->files[kCacheEntries - 1];
    lmsacls(f->handle, lem_glo(st));
    lem_free(svc, f->msgcache);
    f->msgcache = nullptr;
  }
  std::memcpy(f->code, st->code, 4);
  // The order matters: the file is opened with the entry's own copies of the names, so both must
  // be in place first.
  if (!keep_text(svc, f->facility, f->facsize, facility, faclen) ||
      !keep_text(svc, f->product, f->prodsize, product, prodlen) ||
      lmsaip(f->handle, f->product, f->facility, 0, st->block, lem_glo(st), nullptr) == nullptr) {
    free_file(svc, *f);
    // The failed entry is the last one in either case (index count - 1), so lowering the count
    // drops exactly this one and leaves no gap.
    --cache->count;
    return nullptr;
  }
  // The message cache is optional: if it cannot be allocated or initialised, the file is still
  // returned and used without one.
  if (st->cachesize > 0) {
    f->msgcache = lem_alloc(svc, st->cachesize);
    if (f->msgcache != nullptr && lmsacin(f->msgcache, st->cachesize, 1) == 0) {
      lmsacbn(f->handle, f->msgcache, (st->flags & kCacheFlag) ? 4 : 0);
    }
  }
  return f;
}

// `text` must already be terminated within `size`. What does not fit is cut: with size 10, seven
// characters present and five more to add, n is min(5, 2) = 2 and the result is 9.
size_t append(char* text, size_t size, const char* more) {
  size_t len = std::strlen(text);
  size_t n = std::min(std::strlen(more), size - 1 - len);
  std::memcpy(text + len, more, n);
  text[len + n] = '\0';
  return len + n;
}

lsfpffn print_method(lemctx* ctx) {
  lpmiface* fmt = lem_formatter(ctx);
  return fmt ? reinterpret_cast<lsfpffn>(fmt->methods[8]) : nullptr;
}

}  // namespace

// The handle must exist; lemready makes it.
lxglo* lem_glo(lemstate* st) { return reinterpret_cast<lxglo*>(st->handle->glo); }

lemcache* lemcacheinit(lemcache* cache, lpmctx* svc) {
  std::memset(cache, 0, sizeof(*cache));
  cache->svc = svc;
  // Without a memory service the heap stays null from the clearing above.
  if (svc->mem != nullptr) {
    lmmctx* mem = static_cast<lmmctx*>(svc->mem->owner);
    cache->heap = reinterpret_cast<lmmtopheapfn>(svc->mem->methods[8])(mem);
  }
  return cache;
}

void lem_close_files(lemcache* cache) {
  while (cache->count > 0) free_file(cache->svc, cache->files[--cache->count]);
}

// lxlterm works on the area inside the handle, so it has to run before the handle is freed. Both
// pointers end up null, which makes the next lemready build them again.
void lem_release_language(lemctx* ctx) {
  lemstate* st = ctx->state;
  lem_free(st->svc, st->block);
  st->block = nullptr;
  if (st->handle != nullptr) {
    lxlterm(lem_glo(st));
    lem_free(st->svc, st->handle);
    st->handle = nullptr;
  }
}

extern "C" {

// Builds the handle first and the language block second, as the block needs the handle. A part
// that exists is kept, so repeated calls are cheap; 0 means both are ready.
int lemready(lemctx* ctx) {
  lemstate* st = ctx ? ctx->state : nullptr;
  if (st == nullptr) return -1;
  if (st->handle == nullptr) {
    auto* handle = static_cast<lemlang*>(lem_alloc(st->svc, sizeof(lemlang)));
    if (handle == nullptr) return -1;
    lxldhdl* data = lxlinit(nullptr, LXLINIT_BUILTIN);
    if (data == nullptr || lxinitc(reinterpret_cast<lxglo*>(handle->glo), data) == nullptr) {
      lem_free(st->svc, handle);
      return -1;
    }
    // Stored only once initialised, because other methods take a non-null handle as usable.
    st->handle = handle;
  }
  if (st->block == nullptr) {
    // The language text is checked only while there is no block. A refusal leaves the handle in
    // place, whereas a failure below releases both.
    if (st->language != nullptr && !known_language(st->language)) return -1;
    st->block = static_cast<lxhnd*>(lem_alloc(st->svc, LXHND_SIZE));
    if (st->block == nullptr || lxhcurrlangid(st->block, lem_glo(st)) == nullptr) {
      lem_release_language(ctx);
      return -1;
    }
    read_code(st);
  }
  return 0;
}

void lemsetnls(lemctx* ctx, const void* block) {
  if (lemready(ctx) != 0) return;
  lemstate* st = ctx->state;
  if (block != nullptr) {
    std::memcpy(st->block, block, LXHND_SIZE);
  } else {
    lxhcurrlangid(st->block, lem_glo(st));
  }
  // The code is part of the file cache's key; left stale, lookups would keep finding files of the
  // previous language.
  read_code(st);
  if (st->format != nullptr) {
    reinterpret_cast<lsfsetnlsfn>(lem_formatter(ctx)->methods[1])(st->format, st->block);
  }
}

// The values are read when a message file is opened, so files already in the cache keep what they
// have. Size 0 means no message cache.
void lemsetcache(lemctx* ctx, uint32_t size, int flag) {
  lemstate* st = ctx ? ctx->state : nullptr;
  if (st == nullptr) return;
  st->cachesize = size;
  st->flags = static_cast<uint8_t>(flag ? st->flags | kCacheFlag : st->flags & ~kCacheFlag);
}

// A result of 0 does not mean `out` is empty: after the prefix is printed it can hold "file not
// found" or the text fetched for a missing message, which lemmsgtxt still uses. The early returns
// before the prefix leave `out` untouched.
int lemfmtmsg(lemctx* ctx, const char* facility, uint32_t faclen, const char* product,
              uint32_t prodlen, int32_t number, char* out, int size) {
  lemstate* st = ctx ? ctx->state : nullptr;
  if (st == nullptr || size <= 0 || number == 0 || facility == nullptr || product == nullptr ||
      st->handle == nullptr)
    return 0;
  lsfpffn print = print_method(ctx);
  lsfinst* inst = lem_format_instance(ctx);
  if (print == nullptr || inst == nullptr) return 0;
  // Facility "LFI" and number 5 give "LFI-00005: ", eleven characters; the message text is then
  // placed behind them.
  if (print(inst, out, size, "%s-%05d: ", LSF_TEXT, facility, LSF_SB4, &number, 0) < 0) return 0;
  lemfile* f = message_file(ctx, facility, faclen, product, prodlen);
  size_t prefix = std::strlen(out);
  if (f == nullptr) {
    append(out, static_cast<size_t>(size), "file not found");
    return 0;
  }
  size_t room = static_cast<size_t>(size) - prefix;
  lmsagbf(f->handle, static_cast<uint32_t>(number), out + prefix, room, lem_glo(st));
  if (f->handle->lmsstat != LMS_MISSING) return static_cast<int>(std::strlen(out));
  if (ctx->hooks != nullptr && ctx->hooks->translate != nullptr) {
    // The hook may map the number to another one, 0 meaning none. The prefix keeps the original
    // number.
    int32_t other = ctx->hooks->translate(st->user, number);
    if (other != 0) {
      lmsagbf(f->handle, static_cast<uint32_t>(other), out + prefix, room, lem_glo(st));
      if (f->handle->lmsstat != LMS_MISSING) return static_cast<int>(std::strlen(out));
    }
  }
  // The second lookup may have overwritten the text behind the prefix, so the original number is
  // fetched again before reporting it as missing.
  lmsagbf(f->handle, static_cast<uint32_t>(number), out + prefix, room, lem_glo(st));
  return 0;
}

// Returns the length without the terminator. When it returns 0 for want of an entry, a formatter
// or a text, `buf` may be unchanged, so callers must go by the result.
int lemmsgtxt(lemctx* ctx, int level, char* buf, int size) {
  if (buf == nullptr || size < 1 || lemready(ctx) != 0) return 0;
  lementry* e = lem_level(ctx, level);
  if (e == nullptr) return 0;
  if (e->kind == LEM_KIND_OS) return static_cast<int>(slcgems(&e->u.os, buf, static_cast<size_t>(size)));
  if (e->kind != LEM_KIND_MSG) return 0;
  lpmiface* fmt = lem_formatter(ctx);
  lsfinst* inst = lem_format_instance(ctx);
  if (fmt == nullptr || inst == nullptr) return 0;
  int args = reinterpret_cast<lsfcountfn>(fmt->methods[11])(inst, e->u.msg.args);
  char work[kWorkText] = {};
  int length = lemfmtmsg(ctx, e->facility, e->faclen, e->product, e->prodlen, e->u.msg.number,
                         work, sizeof(work));
  // No message was found, but the arguments should not be lost: a placeholder is added for each
  // and filled in below. Two arguments give "...; arguments: [%s] [%s]".
  if (length == 0) {
    length = static_cast<int>(std::strlen(work));
    if (args > 0) {
      if (length > 0 && work[length - 1] == '\n') work[--length] = '\0';
      append(work, sizeof(work), "; arguments:");
      for (int i = 0; i < args; ++i) append(work, sizeof(work), " [%s]");
      length = static_cast<int>(std::strlen(work));
    }
  } else if (length >= static_cast<int>(kWorkText)) {
    length = kWorkText - 1;
    work[length] = '\0';
  }
  const char* text = work;
  char formatted[kWorkText] = {};
  // A text without arguments skips the formatter and is copied as it stands, so a percent sign in
  // it stays literal.
  if (length > 0 && args > 0) {
    int n = reinterpret_cast<lsffmtfn>(fmt->methods[10])(inst, formatted, sizeof(formatted), work,
                                                          e->u.msg.args);
    text = formatted;
    // On a negative result, whatever reached the zero-filled buffer is used.
    length = n >= 0 ? n : static_cast<int>(strnlen(formatted, sizeof(formatted)));
    if (length >= static_cast<int>(kWorkText)) length = kWorkText - 1;
  }
  if (length <= 0) return 0;
  length = std::min(length, size - 1);
  std::memcpy(buf, text, static_cast<size_t>(length));
  buf[length] = '\0';
  return length;
}

int lemgetstk(lemctx* ctx, int all, char* out, int size) {
  if (size < 1) return size;
  if (ctx == nullptr || out == nullptr) return -1;
  if (!all) return lemmsgtxt(ctx, 1, out, size);
  lemstate* st = ctx->state;
  if (st == nullptr) return -1;
  int room = size - 1;
  char* at = out;
  for (int level = 1; level <= st->count && room > 0; ++level) {
    char work[kWorkText];
    int n = lemmsgtxt(ctx, level, work, sizeof(work));
    // A level without text ends the walk. Levels already copied stay in `out`, terminated, but the
    // result is this level's n and not their length.
    if (n <= 0) {
      *at = '\0';
      return n;
    }
    int copied = std::min(n, room);
    std::memcpy(at, work, static_cast<size_t>(copied));
    at += copied;
    room -= copied;
    // at[-1] is valid because at least one character was copied. The newline is added only if the
    // text lacks one and there is room.
    if (room > 0 && at[-1] != '\n') {
      *at++ = '\n';
      --room;
    }
  }
  *at = '\0';
  // Room excludes the terminator: with size 10 and one level "abc", "abc\n" leaves room 5 and the
  // result is 10 - 1 - 5 = 4.
  return size - 1 - room;
}

}  // extern "C"
