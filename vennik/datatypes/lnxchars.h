// The characters a language reads and prints numbers with: the 46-character table, the
// decimal and group characters and the currencies, taken through a work area of the
// national-language run-time.
#ifndef VENNIK_DATATYPES_LNXCHARS_H
#define VENNIK_DATATYPES_LNXCHARS_H

#include <cstddef>

#include "pelin.h"

namespace lnx {

struct LangChars {
  const unsigned char* chars;  // lnxqcom_chars, lnxqasc_chars or lnxqebc_chars
  unsigned char decimal;       // the language's decimal character, '.' without a language
};

// Fills *out for the language handle `lang` (an lxhnd, or null for none). Opens a work area
// for a handle and releases it before returning; false, with *out untouched, when none can
// be opened.
bool lang_chars(const void* lang, LangChars* out);

// A work area held for the length of one call, released by the destructor; its memory is
// a block of its own, so opening one allocates nothing.
class LangArea {
 public:
  // `lang` is the caller's handle or null; with load_default a null handle is replaced by
  // the default language, otherwise it stands for "no language".
  LangArea(const void* lang, bool load_default);
  ~LangArea();
  LangArea(const LangArea&) = delete;
  LangArea& operator=(const LangArea&) = delete;

  bool ok() const { return glo_ != nullptr; }
  // REQUIRES for the rest: ok().
  const lxhnd* hnd() const { return hnd_; }  // null: no language
  lxglo* glo() const { return glo_; }
  const unsigned char* chars() const { return chars_; }
  unsigned char decimal() const;  // '.' without a language
  unsigned char group() const;    // ',' without a language
  // Item LXI_ISOCURR into buf (false when the language has none) or the local currency.
  bool iso_currency(char* buf, std::size_t size) const;
  const char* local_currency() const { return hnd_ != nullptr ? hnd_->lxhndcur : ""; }

 private:
  alignas(lxglo) unsigned char block_[LXGLO_SIZE];
  alignas(8) unsigned char env_[64];
  alignas(lxhnd) unsigned char own_[LXHND_SIZE];
  lxglo* glo_ = nullptr;
  const lxhnd* hnd_ = nullptr;
  const unsigned char* chars_ = nullptr;
};

}  // namespace lnx

#endif
