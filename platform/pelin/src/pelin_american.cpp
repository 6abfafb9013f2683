// AMERICAN in US7ASCII: the one language of the built-in tables. Names are held in capitals;
// callers that want another case convert them.
#include "pelin.h"
#include "pelin_lang.h"

#include <array>

namespace {

// Builds the AMERICAN language record at compile time: text items, numeric items, and class and
// case tables for 256 byte values, tied together by kAmerican. The record holds only pointers into
// these constants, so they need static storage, and pelin_current_language can hand out the same
// record on each call without any setup. The item table is sized by LXI_DATEFMT, which therefore
// has to stay the highest item number used here.
constexpr unsigned kItemCount = LXI_DATEFMT + 1;

constexpr std::array<const char*, kItemCount> make_items() {
  // Value initialization leaves null in every slot not filled below, which readers of the table
  // take as an item without text. Since this runs at compile time, an item number beyond the array
  // stops the build.
  std::array<const char*, kItemCount> t{};
  const char* days[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                        "THURSDAY", "FRIDAY", "SATURDAY"};
  const char* sdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  const char* months[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  const char* smonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (unsigned i = 0; i < 7; ++i) {
    // The loops rely on consecutive item numbers for each list, starting with Sunday and January.
    t[LXI_DAY0 + i] = days[i];
    t[LXI_SDAY0 + i] = sdays[i];
  }
  for (unsigned i = 0; i < 12; ++i) {
    t[LXI_MONTH0 + i] = months[i];
    t[LXI_SMONTH0 + i] = smonths[i];
  }
  t[LXI_YES] = "YES";
  t[LXI_NO] = "NO";
  t[LXI_AM] = "AM";
  t[LXI_PM] = "PM";
  t[LXI_AD] = "AD";
  t[LXI_BC] = "BC";
  t[LXI_ISOCURR] = "USD";
  t[LXI_LANGCODE] = "US";
  t[LXI_DECIMAL] = ".";
  t[LXI_LOCALCURR] = "$";
  t[LXI_DATEFMT] = "DD-MON-YY";
  return t;
}

constexpr std::array<const char*, kItemCount> kItems = make_items();

// Items LXI_LONGMONTH .. LXI_FIRSTDAY.
constexpr int32_t kNumbers[] = {9, 3, 9, 3, 0};

struct Tables {
  unsigned char classes[256];
  unsigned char upper[256];
  unsigned char lower[256];
};

// Each byte gets at most one class; punctuation, control characters outside tab to CR, and bytes
// from 128 up keep class 0.
constexpr Tables make_tables() {
  Tables t{};
  for (unsigned c = 0; c < 256; ++c) {
    // Both maps start as the identity, so only letters need a change: 'Q' becomes 'q' in lower and
    // stays 'Q' in upper.
    t.upper[c] = static_cast<unsigned char>(c);
    t.lower[c] = static_cast<unsigned char>(c);
    unsigned char cls = 0;
    if (c >= 'A' && c <= 'Z') {
      cls = LXC_UPPER;
      t.lower[c] = static_cast<unsigned char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z') {
      cls = LXC_LOWER;
      t.upper[c] = static_cast<unsigned char>(c - 'a' + 'A');
    } else if (c >= '0' && c <= '9') {
      cls = LXC_DIGIT;
    } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
      cls = LXC_SPACE;
    }
    t.classes[c] = cls;
  }
  return t;
}

constexpr Tables kTables = make_tables();

// The count 5 must match the length of kNumbers, as the record carries only a pointer to it.
constexpr lxlang kAmerican = {
    "AMERICAN",     1,        LX_US7ASCII_ID,  kItems.data(),   kItemCount,   kNumbers,
    LXI_LONGMONTH,  5,        kTables.classes, kTables.upper,   kTables.lower,
    LXHF_DOTTED,    ',',      {"ANNO DOMINI", "BEFORE CHRIST"}};

}  // namespace

const lxlang* pelin_current_language(void) { return &kAmerican; }
