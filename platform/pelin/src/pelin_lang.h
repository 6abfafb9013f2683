/* The built-in language records behind a PELIN language handle. */
#ifndef PELIN_LANG_H
#define PELIN_LANG_H

#include <stdint.h>

/* One language with its character set: text items by number, numeric items, and the
 * character set's class and case tables. */
struct lxlang {
  const char* name;               /* "AMERICAN" */
  uint16_t id;                    /* language id of lxhnd.lxhndlid */
  uint16_t charset_id;            /* character-set id of lxhnd.lxhndcsi */
  const char* const* items;       /* text items 0 .. item_count - 1; null: no text */
  unsigned item_count;
  const int32_t* numbers;         /* numeric items from number_base on */
  unsigned number_base;
  unsigned number_count;
  const unsigned char* classes;   /* 256 class bytes, LXC_... */
  const unsigned char* upper;     /* 256-byte case maps */
  const unsigned char* lower;
  uint32_t handle_flags;          /* LXHF_DOTTED when the language writes a.m. and b.c. */
  char group;                     /* the thousands separator of digits */
  const char* era_full[2];        /* full era names, LXERA_AD first */
};

/* The language that lxhcurrlangid gives. */
const struct lxlang* pelin_current_language(void);

#endif
