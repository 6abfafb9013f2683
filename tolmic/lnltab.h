// The rows of TOLMIC's language, territory and character-set lists, and the records that
// lnl.h hands out.
#ifndef TOLMIC_LNLTAB_H
#define TOLMIC_LNLTAB_H

#include <cstddef>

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

extern const char* const kCsetNames[kCsetCount];
extern const TerrRow kTerrRows[kTerrCount];
extern const LangRow kLangRows[kLangCount];

}  // namespace tolmic_lnl

#endif
