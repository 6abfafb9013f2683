// Set-up of the run-time (callbacks, data-loading handle, context), language handles and
// their items.
#include "pelin.h"
#include "pelin_lang.h"

#include <cstdlib>
#include <cstring>

// Sets up the run-time in memory the caller provides: lxldini fills a callback table, lxlinit
// allocates the data-loading handle through it, lxinitc marks the context and ties it to that
// handle, and lxhcurrlangid, which needs a bound context, fills a language handle. Text, number
// and match queries then read the language record through the handle's lxhndlng pointer and leave
// their outcome in the context's lxglostat. lxlterm frees the data-loading handle with the
// callbacks stored in it and unbinds the context, whose block stays with the caller.
struct lxldhdl {
  lxldcbk callbacks;  // the memory of this handle came from them
};

namespace {

constexpr uint32_t kBoundMark = 0x4c58474cu;  // "LXGL": lxinitc has bound the context

static_assert(sizeof(lxglo) <= LXGLO_SIZE, "context must fit the caller's block");
static_assert(sizeof(lxhnd) <= LXHND_SIZE, "language handle must fit the caller's block");

void* heap_alloc(void*, size_t size) { return std::malloc(size); }
void heap_free(void*, void* block) { std::free(block); }

// A null context is accepted: the status is then dropped, and the return value is the caller's one
// sign of the outcome.
void set_status(lxglo* glo, int32_t status) {
  if (glo != nullptr) glo->lxglostat = status;
}

// Needs both the mark and the loading handle, so a zeroed context, or one that lxlterm has ended,
// does not pass.
bool bound(const lxglo* glo) {
  return glo != nullptr && glo->lxglomark == kBoundMark && glo->lxglodhl != nullptr;
}

const lxlang* language_of(const lxhnd* hnd) { return hnd != nullptr ? hnd->lxhndlng : nullptr; }

// Null stands both for a number beyond the language's items and for an item the language has no
// text for; callers treat the two alike.
const char* item_text(const lxlang* lang, unsigned item) {
  if (lang == nullptr || item >= lang->item_count) return nullptr;
  return lang->items[item];
}

unsigned char lower_of(const lxlang* lang, unsigned char c) { return lang->lower[c]; }

}  // namespace

extern "C" {

int lxldini(lxldcbk* cbk) {
  cbk->lxldalloc = heap_alloc;
  cbk->lxldfree = heap_free;
  cbk->lxldarg = nullptr;
  return 0;
}

lxldhdl* lxlinit(const lxldcbk* cbk, int mode) {
  if (mode != LXLINIT_BUILTIN) return nullptr;
  lxldcbk use{};
  // A table lacking either function is replaced as a whole by malloc and free, so a block is never
  // released by a function of another family than the one that allocated it.
  if (cbk != nullptr && cbk->lxldalloc != nullptr && cbk->lxldfree != nullptr) {
    use = *cbk;
  } else {
    lxldini(&use);
  }
  auto* dhl = static_cast<lxldhdl*>(use.lxldalloc(use.lxldarg, sizeof(lxldhdl)));
  if (dhl == nullptr) return nullptr;
  // The handle keeps its own copy, so the caller may clear its table with lxldfcb before lxlterm
  // runs.
  dhl->callbacks = use;
  return dhl;
}

lxglo* lxinitc(lxglo* glo, lxldhdl* dhl) {
  if (glo == nullptr || dhl == nullptr) return nullptr;
  std::memset(glo, 0, sizeof *glo);
  glo->lxglomark = kBoundMark;
  glo->lxglodhl = dhl;
  return glo;
}

void lxlterm(lxglo* glo) {
  if (!bound(glo)) return;
  lxldhdl* dhl = glo->lxglodhl;
  // Copied out first, because the table lies inside the block that the next call frees.
  const lxldcbk callbacks = dhl->callbacks;
  callbacks.lxldfree(callbacks.lxldarg, dhl);
  // With the handle and mark gone, a second lxlterm returns at once and lxhcurrlangid answers
  // LXS_NOTREADY.
  glo->lxglodhl = nullptr;
  glo->lxglomark = 0;
  glo->lxglostat = LXS_OK;
}

void lxldfcb(lxldcbk* cbk) {
  if (cbk != nullptr) std::memset(cbk, 0, sizeof *cbk);
}

lxhnd* lxhcurrlangid(lxhnd* hnd, lxglo* glo) {
  if (hnd == nullptr || !bound(glo)) {
    set_status(glo, LXS_NOTREADY);
    return nullptr;
  }
  const lxlang* lang = pelin_current_language();
  std::memset(hnd, 0, sizeof *hnd);
  hnd->lxhndflg = lang->handle_flags;
  hnd->lxhndlid = lang->id;
  hnd->lxhndcsi = lang->charset_id;
  hnd->lxhndlng = lang;
  hnd->lxhndcls = lang->classes;
  // The case maps are held in the handle as well as in the language record: the copying routines
  // use the handle's, while lxhlfind and lxhlmatch use the record's.
  hnd->lxhndup = lang->upper;
  hnd->lxhndlo = lang->lower;
  const char* currency = item_text(lang, LXI_LOCALCURR);
  // The block was zeroed above and the last byte is never copied to, so a currency text too long
  // for the field is cut but still ends in NUL.
  std::strncpy(hnd->lxhndcur, currency != nullptr ? currency : "", sizeof hnd->lxhndcur - 1);
  set_status(glo, LXS_OK);
  return hnd;
}

uint16_t lxhcsn(const lxhnd* hnd, lxglo* glo) {
  set_status(glo, LXS_OK);
  return language_of(hnd) != nullptr ? hnd->lxhndcsi : 0;
}

// Returns the length without the NUL. A missing item is reported before a missing buffer, and with
// bufsz 0 nothing is written, so buf may then be null.
size_t lxhlinfo(const lxhnd* hnd, unsigned item, char* buf, size_t bufsz, lxglo* glo) {
  const char* text = item_text(language_of(hnd), item);
  if (bufsz > 0) buf[0] = '\0';
  if (text == nullptr) {
    set_status(glo, LXS_NOITEM);
    return 0;
  }
  if (bufsz == 0) {
    set_status(glo, LXS_BUFFULL);
    return 0;
  }
  // Items are a few characters: one pass up to the NUL or the last byte of the buffer.
  size_t len = 0;
  while (text[len] != '\0' && len < bufsz - 1) {
    buf[len] = text[len];
    ++len;
  }
  buf[len] = '\0';
  // The byte after the copied part tells a full copy from a cut one: with bufsz 4, "ABC" stops at
  // its NUL and gives LXS_OK, while "ABCD" stops at 'D' and gives LXS_BUFFULL with "ABC" stored.
  set_status(glo, text[len] == '\0' ? LXS_OK : LXS_BUFFULL);
  return len;
}

int32_t lxhlnum(const lxhnd* hnd, unsigned item, lxglo* glo) {
  const lxlang* lang = language_of(hnd);
  // The lower bound is tested first because the unsigned subtraction would wrap below it. With a
  // base of 100 and 5 numbers, item 104 reads numbers[4] and 105 is refused.
  if (lang == nullptr || item < lang->number_base ||
      item - lang->number_base >= lang->number_count) {
    set_status(glo, LXS_NOITEM);
    return -1;
  }
  set_status(glo, LXS_OK);
  return lang->numbers[item - lang->number_base];
}

int lxhasci(const lxhnd* hnd, lxglo* glo) {
  set_status(glo, LXS_OK);
  if (hnd == nullptr || hnd->lxhndcls == nullptr) return 0;
  // The ten class bytes of '0' to '9' in two loads: every one must have the digit bit.
  constexpr size_t kZero = '0';
  uint64_t first8;
  uint16_t last2;
  std::memcpy(&first8, hnd->lxhndcls + kZero, sizeof first8);
  std::memcpy(&last2, hnd->lxhndcls + kZero + 8, sizeof last2);
  // The multiplication puts the digit bit in every byte; a bit of 0x04 would give
  // 0x0404040404040404. As the mask's bytes are equal, the machine's byte order does not matter.
  constexpr uint64_t kDigit8 = 0x0101010101010101ull * LXC_DIGIT;
  constexpr uint16_t kDigit2 = 0x0101 * LXC_DIGIT;
  return (first8 & kDigit8) == kDigit8 && (last2 & kDigit2) == kDigit2;
}

char lxhlgrp(const lxhnd* hnd, lxglo* glo) {
  set_status(glo, LXS_OK);
  const lxlang* lang = language_of(hnd);
  return lang != nullptr ? lang->group : ',';
}

// Finds the longest item in first..last that the text begins with, ignoring case, and stores its
// length in *used, which stays 0 when nothing matches.
unsigned lxhlmatch(const lxhnd* hnd, const char* text, size_t len, unsigned first,
                   unsigned last, size_t* used, lxglo* glo) {
  set_status(glo, LXS_OK);
  *used = 0;
  const lxlang* lang = language_of(hnd);
  unsigned best = LXHLFIND_NOMATCH;
  if (lang == nullptr || text == nullptr) return best;
  for (unsigned item = first; item <= last && item < lang->item_count; ++item) {
    const char* candidate = lang->items[item];
    if (candidate == nullptr) continue;
    const size_t n = std::strlen(candidate);
    // An item longer than the text is skipped, which keeps the comparison inside len bytes. A
    // later item must be strictly longer to win: for "monday 5", "MON" sets *used to 3 and
    // "MONDAY" then replaces it with 6, while an equal length keeps the earlier item.
    if (n == 0 || n > len || n <= *used) continue;
    size_t i = 0;
    while (i < n && lower_of(lang, static_cast<unsigned char>(candidate[i])) ==
                        lower_of(lang, static_cast<unsigned char>(text[i]))) {
      ++i;
    }
    if (i == n) {
      best = item;
      *used = n;
    }
  }
  return best;
}

// Unlike lxhlmatch, the whole text must equal the item, and the first equal item is returned. With
// len 0 an empty item matches.
unsigned lxhlfind(const lxhnd* hnd, const char* text, size_t len, unsigned first,
                  unsigned last, lxglo* glo) {
  set_status(glo, LXS_OK);
  const lxlang* lang = language_of(hnd);
  if (lang == nullptr || text == nullptr) return LXHLFIND_NOMATCH;
  // `last` is inclusive and may exceed the language's items, since item_count also ends the loop.
  for (unsigned item = first; item <= last && item < lang->item_count; ++item) {
    const char* candidate = lang->items[item];
    if (candidate == nullptr || std::strlen(candidate) != len) continue;
    size_t i = 0;
    while (i < len && lower_of(lang, static_cast<unsigned char>(candidate[i])) ==
                          lower_of(lang, static_cast<unsigned char>(text[i]))) {
      ++i;
    }
    if (i == len) return item;
  }
  return LXHLFIND_NOMATCH;
}

}  // extern "C"
