// The language handle over TOLMIC's built-in lists: parsing LANGUAGE_TERRITORY.CHARSET,
// item texts, numbers and matching, and conversion between character sets through the
// common set.
#include "lnl.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "lcm.h"
#include "lnltab.h"
#include "winsys/env.h"

namespace lnl = tolmic_lnl;

namespace {

// Handles keep pointers into this array, and its order is that of kCsetNames, so a position found
// by name serves as the index here. The last value is 0 for the first set and 1 for the others.
const std::array<lnlcset, lnl::kCsetCount> kCsets = [] {
  std::array<lnlcset, lnl::kCsetCount> sets{};
  for (std::size_t i = 0; i < lnl::kCsetCount; ++i)
    sets[i] = lnlcset{lnl::kCsetNames[i], &lnl::kCsetTables[i], uint16_t(i == 0 ? 0 : 1)};
  return sets;
}();

// Runs parallel to kTerrRows, so a row's position is also the position of its entry here.
const std::array<lnlterr, lnl::kTerrCount> kTerrs = [] {
  std::array<lnlterr, lnl::kTerrCount> t{};
  for (std::size_t i = 0; i < lnl::kTerrCount; ++i) t[i].row = &lnl::kTerrRows[i];
  return t;
}();

// The position (from 0) of the first entry whose name equals `part` without regard to case
// at its exact length, or -1.
template <typename Name>
int find_name(std::string_view part, std::size_t count, Name name_of) {
  // An empty part matches nothing, which sends lnlparse to its defaults.
  if (part.empty()) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = name_of(i);
    // The lengths are compared first because the part need not end in a NUL, and so that US does
    // not match US7ASCII.
    if (std::strlen(name) == part.size() &&
        lcmlcomp(name, part.data(), static_cast<uint32_t>(part.size())) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

// The text of an item and the set in which it is stored, or null.
const char* item_text(const lnlhdl* hdl, int item, const lnlcset** cs) {
  const lnl::LangRow& lang = lnl::lang_of(hdl);
  const lnl::TerrRow& terr = *hdl->terr->row;
  *cs = &kCsets[lang.cset];
  const auto from_terr = [&](const char* text) {
    *cs = &kCsets[terr.cset];
    return text;
  };
  // Territory texts are stored in the territory's set and the rest in the language's, so the set
  // is chosen along with the text. Callers need it for the conversion.
  switch (item) {
    case 38: return from_terr(terr.decimal);
    case 39: return from_terr(terr.group);
    case 42: return from_terr(terr.currency);
    case 47: return from_terr(terr.iso_currency);
    case 43: return lang.format_x;
    case 44: return lang.format_X;
    case 45: return lang.date_format;
    case 46: return lang.time_format;
    case 48: return lang.abbreviation;
    case 60: return lang.name;
    case 61: return hdl->cset->name;
    // This is the default territory of the language, which can differ from the one in the handle.
    case 62: return lnl::kTerrRows[lang.territory].name;
    default: break;
  }
  if (item >= 0 && item <= 37) return lnl::names_of(hdl).texts[item];
  // Items 38 and 39 come from the territory, so the table closes the gap: item 40 is at position
  // 38 and item 41 at 39.
  if (item == 40 || item == 41) return lnl::names_of(hdl).texts[item - 2];
  return nullptr;
}

// The length in bytes of the longest of `count` names from `first` on.
unsigned longest(const lnlhdl* hdl, int first, int count) {
  // Counts bytes as stored, before any conversion to the handle's set and without the NUL.
  std::size_t n = 0;
  for (int i = first; i < first + count; ++i)
    n = std::max(n, std::strlen(lnl::names_of(hdl).texts[i]));
  return static_cast<unsigned>(n);
}

// Lies above 48, the last item that lnlmatch tries, so it cannot be taken for a match.
constexpr int kNoMatch = 59;
constexpr std::size_t kMatchBuffer = 240;  // texts of at most 239 bytes and their NUL

}  // namespace

namespace tolmic_lnl {

const lnlcset* cset_at(std::size_t index) { return &kCsets[index]; }

}  // namespace tolmic_lnl

extern "C" {

// Fills the handle whatever the text is: a part that is missing or unknown takes a default instead
// of failing. An unknown language means the first row, and that row then supplies the territory
// and character set if they are not found either.
lnlhdl* lnlparse(const char* text, lnlhdl* hdl) {
  const std::string_view all = text == nullptr ? std::string_view() : std::string_view(text);
  const std::size_t underscore = all.find('_');
  std::string_view lang_part, terr_part, cset_part;
  bool has_terr = false, has_cset = false;
  // The underscore is looked for first, and a dot counts only behind it. A_B.C splits into A, B
  // and C, while A.B_C gives the language part A.B and the territory C.
  if (underscore != std::string_view::npos) {
    lang_part = all.substr(0, underscore);
    const std::string_view rest = all.substr(underscore + 1);
    const std::size_t dot = rest.find('.');
    terr_part = rest.substr(0, dot);
    has_terr = true;
    if (dot != std::string_view::npos) cset_part = rest.substr(dot + 1), has_cset = true;
  } else {
    const std::size_t dot = all.find('.');
    lang_part = all.substr(0, dot);
    if (dot != std::string_view::npos) cset_part = all.substr(dot + 1), has_cset = true;
  }
  const int lang = find_name(lang_part, lnl::kLangCount,
                             [](std::size_t i) { return lnl::kLangRows[i].name; });
  const lnl::LangRow& row = lnl::kLangRows[lang < 0 ? 0 : lang];
  int terr = has_terr ? find_name(terr_part, lnl::kTerrCount,
                                  [](std::size_t i) { return lnl::kTerrRows[i].name; })
                      : -1;
  // The default comes from the language row found above, so a language name alone settles all
  // three parts.
  if (terr < 0) terr = static_cast<int>(row.territory);
  int cset = has_cset ? find_name(cset_part, lnl::kCsetCount,
                                  [](std::size_t i) { return lnl::kCsetNames[i]; })
                      : -1;
  if (cset < 0) cset = static_cast<int>(row.cset);

  const lnlcset& cs = kCsets[cset];
  *hdl = lnlhdl{};
  hdl->classes = cs.tables->classes;
  hdl->upper = cs.tables->upper;
  hdl->lower = cs.tables->lower;
  hdl->terr = &kTerrs[terr];
  hdl->cset = &cs;
  // Stored counting from 1, so the first row gives 1.
  hdl->lang = static_cast<uint16_t>((lang < 0 ? 0 : lang) + 1);
  hdl->flags = hdl->cset->flags;
  return hdl;
}

// An unset variable is parsed like an empty text and gives the defaults of the first language row.
lnlhdl* lnlenvini(lnlhdl* hdl) {
  const std::optional<std::string> setting = winsys::env_get("LANGUAGE");
  return lnlparse(setting ? setting->c_str() : nullptr, hdl);
}

// Null is returned only for a buffer of size 0; a null handle gives an empty string.
char* lnlname(const lnlhdl* hdl, char* out, size_t size) {
  if (size == 0) return nullptr;
  out[0] = '\0';
  if (hdl == nullptr) return out;
  const std::string name = std::string(lnl::lang_of(hdl).name) + "_" + hdl->terr->row->name + "." +
                           hdl->cset->name;
  // A name that is too long is cut, leaving room for the NUL.
  const std::size_t n = std::min(name.size(), size - 1);
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
  return out;
}

// The name is taken by its length and needs no NUL; case is ignored.
const lnlcset* lnlcsfind(const char* name, size_t len) {
  if (name == nullptr) return nullptr;
  const int i = find_name(std::string_view(name, len), lnl::kCsetCount,
                          [](std::size_t k) { return lnl::kCsetNames[k]; });
  return i < 0 ? nullptr : &kCsets[i];
}

const lnlcset* lnllangcs(const lnlhdl* hdl) {
  return hdl == nullptr ? nullptr : lnl::text_cset(hdl);
}

const char* lnlcsname(const lnlcset* cs) { return cs->name; }

char* lnlitem(const lnlhdl* hdl, int item, char* out, size_t size) {
  if (size == 0) return out;
  // Set first, so that a null handle or an item without text leaves an empty string.
  out[0] = '\0';
  if (hdl == nullptr) return out;
  const lnlcset* cs = nullptr;
  const char* text = item_text(hdl, item, &cs);
  if (text == nullptr) return out;
  // The NUL is copied along if it fits. With size 4 and a text of 4 bytes, the 4 bytes fill the
  // buffer and no NUL is written, so a caller that needs one must set it.
  lnlcsconv(out, text, std::min(std::strlen(text) + 1, size), hdl->cset, cs);
  return out;
}

unsigned lnlitemnum(const lnlhdl* hdl, int item) {
  if (hdl == nullptr) return 59;
  const lnl::TerrRow& terr = *hdl->terr->row;
  switch (item) {
    case 49: return terr.item49;
    case 50: return terr.item50;
    case 51:
    case 52: return 0;
    // Items 53 to 56 give the longest name in a run of items: 14 to 25, 26 to 37, 0 to 6 and 7 to
    // 13.
    case 53: return longest(hdl, 14, 12);
    case 54: return longest(hdl, 26, 12);
    case 55: return longest(hdl, 0, 7);
    case 56: return longest(hdl, 7, 7);
    case 57: return terr.item57;
    case 58: return terr.item58;
    // Marks an item that has no number.
    default: return 65535;
  }
}

// Returns the first item from first to last whose text equals the given one without regard to
// case, or 59. Items above 48 are not tried.
int lnlmatch(const lnlhdl* hdl, const char* text, size_t len, int first, int last) {
  // The length limit leaves room for the NUL set at work[len].
  if (hdl == nullptr || last < first || len >= kMatchBuffer) return kNoMatch;
  for (int item = first; item <= last && item <= 48; ++item) {
    const lnlcset* cs = nullptr;
    const char* candidate = item_text(hdl, item, &cs);
    if (candidate == nullptr) continue;
    char work[kMatchBuffer];
    // Converted anew for each item, because the territory's texts may be stored in another set
    // than the language's.
    lnlcsconv(work, text, len, cs, hdl->cset);
    work[len] = '\0';
    if (lnlcompci(work, candidate, cs) == 0) return item;
  }
  return kNoMatch;
}

void lnlcsconv(void* out, const void* in, size_t n, const lnlcset* target,
               const lnlcset* source) {
  if (n == 0) return;  // callers may pass no buffers with no bytes
  // The buffers may overlap or be the same; the conversion then works on the copy in place.
  std::memmove(out, in, n);
  if (target == source) return;
  const unsigned char* to = source->tables->to_common;
  const unsigned char* from = target->tables->from_common;
  auto* bytes = static_cast<unsigned char*>(out);
  // Each byte goes through the common set and comes back as one byte, so the length stays the
  // same.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = from[to[bytes[i]]];
}

// Writes upper-case characters of the common set, one 16-bit unit per input byte, with no
// terminator. A null set means the first one.
size_t lnlwide(uint16_t* out, size_t size, const void* in, size_t n, const lnlcset* cs) {
  const lnl::CsetTables& t = *(cs == nullptr ? &kCsets[0] : cs)->tables;
  // The size is in bytes and an odd one is rounded down: 5 bytes hold 2 units, and the result is
  // then at most 4.
  const std::size_t units = std::min(n, size / sizeof(uint16_t));
  const auto* bytes = static_cast<const unsigned char*>(in);
  for (std::size_t i = 0; i < units; ++i) out[i] = t.to_common[t.upper[bytes[i]]];
  return units * sizeof(uint16_t);
}

}  // extern "C"
