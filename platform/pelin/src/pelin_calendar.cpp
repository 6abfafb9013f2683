// The calendar of the languages: every built-in language counts in the caller's civil
// calendar and names its two eras with items 42 and 43 (abbreviated) or the language's full
// names.
#include "pelin.h"
#include "pelin_lang.h"

#include <cstring>
#include <initializer_list>

namespace {

// Converts dates between the caller's calendar and the language's, and writes or recognizes era
// names. In the caller's calendar the sign of the year carries the era, so lxhcalto derives the
// era from it and lxhcalfrom restores the sign. lxhera and lxhrera both get their names from
// era_name, so what is written and what is recognized stay in step. A null glo is allowed
// throughout, and the status is then dropped.
void set_status(lxglo* glo, int32_t status) {
  if (glo != nullptr) glo->lxglostat = status;
}

const char* era_name(const lxlang* lang, int32_t era, bool full) {
  const unsigned index = era == LXERA_BC ? 1 : 0;
  if (full) return lang->era_full[index];
  // The BC item must directly follow the AD item. Any era other than LXERA_BC is named as AD.
  const unsigned item = LXI_AD + index;
  return item < lang->item_count ? lang->items[item] : nullptr;
}

}  // namespace

extern "C" {

// Only the era is set; a negative year stays negative in out. Without a language, out is left
// untouched.
int lxhcalto(const lxhnd* hnd, const lxcaldt* in, lxcaldt* out, lxglo* glo) {
  if (hnd == nullptr || hnd->lxhndlng == nullptr) {
    set_status(glo, LXS_NOITEM);
    return -1;
  }
  *out = *in;
  out->era = in->year < 0 ? LXERA_BC : LXERA_AD;
  set_status(glo, LXS_OK);
  return 0;
}

int lxhcalfrom(const lxhnd* hnd, const lxcaldt* in, lxcaldt* out, lxglo* glo) {
  if (hnd == nullptr || hnd->lxhndlng == nullptr) {
    set_status(glo, LXS_NOITEM);
    return -1;
  }
  *out = *in;
  // A year 44 with era BC becomes -44, while one that is already negative, as lxhcalto leaves it,
  // is kept. The era is then taken from the resulting sign, so year 0 comes out as AD.
  if (in->era == LXERA_BC && in->year > 0) out->year = -in->year;
  out->era = out->year < 0 ? LXERA_BC : LXERA_AD;
  set_status(glo, LXS_OK);
  return 0;
}

size_t lxhera(const lxhnd* hnd, const lxcaldt* date, int full, char* buf, size_t bufsz,
              lxglo* glo) {
  const char* name = hnd != nullptr && hnd->lxhndlng != nullptr
                         ? era_name(hnd->lxhndlng, date->era, full != 0)
                         : nullptr;
  // The buffer is emptied first, so a missing name leaves an empty string rather than old
  // contents.
  if (bufsz > 0) buf[0] = '\0';
  if (name == nullptr) {
    set_status(glo, LXS_NOITEM);
    return 0;
  }
  return lxncop(buf, bufsz, name, hnd, glo);
}

// Returns how many characters at the start of text form an era name, or 0 for none. No match is
// not an error: the status stays LXS_OK and era is not written.
size_t lxhrera(const lxhnd* hnd, const char* text, size_t len, int full, int32_t* era,
               lxglo* glo) {
  set_status(glo, LXS_OK);
  if (hnd == nullptr || hnd->lxhndlng == nullptr) return 0;
  size_t best = 0;
  for (int32_t e : {LXERA_AD, LXERA_BC}) {
    const char* name = era_name(hnd->lxhndlng, e, full != 0);
    if (name == nullptr) continue;
    const size_t n = std::strlen(name);
    // Skipping names longer than the text keeps the comparison within len. Of two matching names
    // the longer one wins.
    if (n == 0 || n > len || n <= best) continue;
    size_t i = 0;
    while (i < n && hnd->lxhndlo[static_cast<unsigned char>(text[i])] ==
                        hnd->lxhndlo[static_cast<unsigned char>(name[i])]) {
      ++i;
    }
    if (i == n) {
      best = n;
      *era = e;
    }
  }
  return best;
}

}  // extern "C"
