// The language handle over TOLMIC's built-in lists: parsing LANGUAGE_TERRITORY.CHARSET,
// item texts and numbers, and conversion between character sets through the common set.
#include "lnl.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "lcm.h"
#include "lnltab.h"

namespace lnl = tolmic_lnl;

struct lnlterr {
  const lnl::TerrRow* row;
};

struct lnlcset {
  const char* name;
  const unsigned char* to_common;    // null: the set's tables are not in yet, bytes pass
  const unsigned char* from_common;  // through unchanged
  uint16_t flags;
};

namespace {

using Table = std::array<unsigned char, 256>;

constexpr unsigned char kMark = 0x80;  // in the common set: a character the source lacks

// US7ASCII keeps its 128 codes; from the common set it folds accented letters to their base
// letters and a few signs to look-alikes, everything else becomes "?".
Table ascii_to_common() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = i < 0x80 ? static_cast<unsigned char>(i) : kMark;
  return t;
}

Table ascii_from_common() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = i < 0x80 ? static_cast<unsigned char>(i) : '?';
  const auto fold = [&t](int first, int last, char to) {
    for (int c = first; c <= last; ++c) t[c] = static_cast<unsigned char>(to);
  };
  fold(0xA0, 0xA0, ' ');
  fold(0xC0, 0xC2, 'A'), fold(0xC7, 0xC7, 'C'), fold(0xC8, 0xCA, 'E'), fold(0xCC, 0xCE, 'I');
  fold(0xD2, 0xD4, 'O'), fold(0xD9, 0xDB, 'U'), fold(0xDD, 0xDD, 'Y');
  fold(0xE0, 0xE2, 'a'), fold(0xE7, 0xE7, 'c'), fold(0xE8, 0xEA, 'e'), fold(0xEC, 0xEE, 'i');
  fold(0xF2, 0xF4, 'o'), fold(0xF9, 0xFB, 'u'), fold(0xFD, 0xFD, 'y');
  fold(0xA1, 0xA1, '!'), fold(0xA5, 0xA5, 'Y'), fold(0xA6, 0xA6, '|'), fold(0xAB, 0xAB, '<');
  fold(0xBB, 0xBB, '>'), fold(0xAD, 0xAD, '-'), fold(0xB4, 0xB4, '\''), fold(0x8C, 0x8C, 'f');
  return t;
}

// An ISO 8859 set is its script's common set: bytes 0x00 to 0x7F and 0xA0 to 0xFF stay, its
// control codes 0x80 to 0x9F have no place there; `replacement` stands for what it lacks.
Table iso_to_common() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = (i >= 0x80 && i < 0xA0) ? kMark : static_cast<unsigned char>(i);
  return t;
}

Table iso_from_common(unsigned char replacement) {
  Table t{};
  for (int i = 0; i < 256; ++i)
    t[i] = (i >= 0x80 && i < 0xA0) ? replacement : static_cast<unsigned char>(i);
  return t;
}

const Table kAsciiTo = ascii_to_common();
const Table kAsciiFrom = ascii_from_common();
const Table kIsoTo = iso_to_common();
const Table kLatin1From = iso_from_common(0xBF);
const Table kIsoOtherFrom = iso_from_common(0x3F);

bool is_latin1_family(std::string_view name) {
  return name.size() > 9 && name.substr(name.size() - 9) == "ISO8859P1";
}

std::array<lnlcset, lnl::kCsetCount> make_csets() {
  std::array<lnlcset, lnl::kCsetCount> sets{};
  for (std::size_t i = 0; i < lnl::kCsetCount; ++i) {
    const std::string_view name = lnl::kCsetNames[i];
    lnlcset& cs = sets[i];
    cs.name = lnl::kCsetNames[i];
    cs.flags = i == 0 ? 0 : 1;
    if (i == 0) {
      cs.to_common = kAsciiTo.data();
      cs.from_common = kAsciiFrom.data();
    } else if (name.find("ISO8859P") != std::string_view::npos) {
      cs.to_common = kIsoTo.data();
      cs.from_common = is_latin1_family(name) ? kLatin1From.data() : kIsoOtherFrom.data();
    }
  }
  return sets;
}

const std::array<lnlcset, lnl::kCsetCount> kCsets = make_csets();

const std::array<lnlterr, lnl::kTerrCount> kTerrs = [] {
  std::array<lnlterr, lnl::kTerrCount> t{};
  for (std::size_t i = 0; i < lnl::kTerrCount; ++i) t[i].row = &lnl::kTerrRows[i];
  return t;
}();

// AMERICAN's names; the other languages' names are not in the lists yet (their items give
// the empty text).
constexpr const char* kAmericanNames[42] = {
    "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
    "sun", "mon", "tue", "wed", "thu", "fri", "sat",
    "january", "february", "march", "april", "may", "june", "july", "august", "september",
    "october", "november", "december",
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
    nullptr, nullptr, "yes", "no"};

// The position (from 0) of the first entry whose name equals `part` without regard to case
// at its exact length, or -1.
template <typename Name>
int find_name(std::string_view part, std::size_t count, Name name_of) {
  if (part.empty()) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = name_of(i);
    if (std::strlen(name) == part.size() &&
        lcmlcomp(name, part.data(), static_cast<uint32_t>(part.size())) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

const lnl::LangRow& lang_of(const lnlhdl* hdl) { return lnl::kLangRows[hdl->lang - 1]; }

// The text of an item and the set in which it is stored, or null.
const char* item_text(const lnlhdl* hdl, int item, const lnlcset** cs) {
  const lnl::LangRow& lang = lang_of(hdl);
  const lnl::TerrRow& terr = *hdl->terr->row;
  *cs = &kCsets[lang.cset];
  const auto from_terr = [&](const char* text) {
    *cs = &kCsets[terr.cset];
    return text;
  };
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
    case 62: return lnl::kTerrRows[lang.territory].name;
    default: break;
  }
  if (item >= 0 && item <= 41 && hdl->lang == 1) return kAmericanNames[item];
  return nullptr;
}

}  // namespace

extern "C" {

lnlhdl* lnlparse(const char* text, lnlhdl* hdl) {
  const std::string_view all = text == nullptr ? std::string_view() : std::string_view(text);
  const std::size_t underscore = all.find('_');
  std::string_view lang_part, terr_part, cset_part;
  bool has_terr = false, has_cset = false;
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
  if (terr < 0) terr = static_cast<int>(row.territory);
  int cset = has_cset ? find_name(cset_part, lnl::kCsetCount,
                                  [](std::size_t i) { return lnl::kCsetNames[i]; })
                      : -1;
  if (cset < 0) cset = static_cast<int>(row.cset);

  *hdl = lnlhdl{};
  hdl->terr = &kTerrs[terr];
  hdl->cset = &kCsets[cset];
  hdl->lang = static_cast<uint16_t>((lang < 0 ? 0 : lang) + 1);
  hdl->flags = hdl->cset->flags;
  return hdl;
}

lnlhdl* lnlenvini(lnlhdl* hdl) { return lnlparse(std::getenv("LANGUAGE"), hdl); }

char* lnlname(const lnlhdl* hdl, char* out, size_t size) {
  if (size == 0) return nullptr;
  out[0] = '\0';
  if (hdl == nullptr) return out;
  const std::string name = std::string(lang_of(hdl).name) + "_" + hdl->terr->row->name + "." +
                           hdl->cset->name;
  const std::size_t n = std::min(name.size(), size - 1);
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
  return out;
}

const lnlcset* lnlcsfind(const char* name, size_t len) {
  if (name == nullptr) return nullptr;
  const int i = find_name(std::string_view(name, len), lnl::kCsetCount,
                          [](std::size_t k) { return lnl::kCsetNames[k]; });
  return i < 0 ? nullptr : &kCsets[i];
}

const lnlcset* lnllangcs(const lnlhdl* hdl) {
  return hdl == nullptr ? nullptr : &kCsets[lang_of(hdl).cset];
}

const char* lnlcsname(const lnlcset* cs) { return cs->name; }

char* lnlitem(const lnlhdl* hdl, int item, char* out, size_t size) {
  if (size == 0) return out;
  out[0] = '\0';
  if (hdl == nullptr) return out;
  const lnlcset* cs = nullptr;
  const char* text = item_text(hdl, item, &cs);
  if (text == nullptr) return out;
  lnlcsconv(out, text, std::min(std::strlen(text) + 1, size), hdl->cset, cs);
  return out;
}

unsigned lnlitemnum(const lnlhdl* hdl, int item) {
  if (hdl == nullptr) return 59;
  const lnl::TerrRow& terr = *hdl->terr->row;
  switch (item) {
    case 49: return terr.item49;
    case 50: return terr.item50;
    case 57: return terr.item57;
    case 58: return terr.item58;
    default: return 65535;
  }
}

void lnlcsconv(void* out, const void* in, size_t n, const lnlcset* target,
               const lnlcset* source) {
  std::memmove(out, in, n);
  if (target == source || target->from_common == nullptr || source->to_common == nullptr)
    return;
  auto* bytes = static_cast<unsigned char*>(out);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = target->from_common[source->to_common[bytes[i]]];
}

}  // extern "C"
