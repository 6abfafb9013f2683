// The characters a language reads numbers with: the 46-character table and the decimal
// character, taken through a work area of the national-language run-time.
#ifndef VENNIK_DATATYPES_LNXCHARS_H
#define VENNIK_DATATYPES_LNXCHARS_H

namespace lnx {

struct LangChars {
  const unsigned char* chars;  // lnxqcom_chars, lnxqasc_chars or lnxqebc_chars
  unsigned char decimal;       // the language's decimal character, '.' without a language
};

// Fills *out for the language handle `lang` (an lxhnd, or null for none). Opens a work area
// for a handle and releases it before returning; false, with *out untouched, when none can
// be opened.
bool lang_chars(const void* lang, LangChars* out);

}  // namespace lnx

#endif
