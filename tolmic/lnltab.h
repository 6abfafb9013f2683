// The rows of TOLMIC's language, territory and character-set lists, and the records that
// lnl.h hands out, shared by the modules of the lnl family.
#ifndef TOLMIC_LNLTAB_H
#define TOLMIC_LNLTAB_H

#include <cstddef>
#include <cstdint>

#include "lnl.h"

namespace tolmic_lnl {

inline constexpr std::size_t kLangCount = 23;
inline constexpr std::size_t kTerrCount = 23;
inline constexpr std::size_t kCsetCount = 45;

struct LangRow {
  const char* name;
  const char* abbreviation;
  std::size_t territory;  // index into kTerrRows
  std::size_t cset;       // index into kCsetNames: the default set and the set of the texts
  const char* format_c;
  const char* format_x;
  const char* format_X;
  const char* date_format;
  const char* time_format;
};

struct TerrRow {
  const char* name;
  const char* decimal;
  const char* group;
  const char* currency;
  unsigned item49, item50;
  const char* iso_currency;
  std::size_t cset;
  unsigned item57, item58;
};

// The 256-byte tables of a character set, indexed by byte. `primary` is null for a set
// without linguistic weights, `secondary` for a set that sorts by primary weights alone.
struct CsetTables {
  const unsigned char* to_common;
  const unsigned char* from_common;
  const unsigned char* classes;
  const unsigned char* upper;
  const unsigned char* lower;
  const unsigned char* primary;
  const unsigned char* secondary;
};

// A language's names in lower case, in the set of its texts: items 0 to 37 (day names,
// abbreviated day names, month names, abbreviated month names), then yes and no.
struct LangNames {
  const char* texts[40];
};

extern const char* const kCsetNames[kCsetCount];
extern const TerrRow kTerrRows[kTerrCount];
extern const LangRow kLangRows[kLangCount];
extern const CsetTables kCsetTables[kCsetCount];  // lnlcset_rows.cpp
extern const LangNames kLangNames[kLangCount];    // lnlname_rows.cpp

// The set record at a position of the set list.
const lnlcset* cset_at(std::size_t index);

}  // namespace tolmic_lnl

// The records that lnl.h hands out.
struct lnlcset {
  const char* name;
  const tolmic_lnl::CsetTables* tables;
  uint16_t flags;  // bit 0: the set has linguistic weights
};

struct lnlterr {
  const tolmic_lnl::TerrRow* row;
};

namespace tolmic_lnl {

inline const LangRow& lang_of(const lnlhdl* hdl) { return kLangRows[hdl->lang - 1]; }
inline const LangNames& names_of(const lnlhdl* hdl) { return kLangNames[hdl->lang - 1]; }
// The set in which the handle's language texts are stored.
inline const lnlcset* text_cset(const lnlhdl* hdl) { return cset_at(lang_of(hdl).cset); }

}  // namespace tolmic_lnl

#endif
