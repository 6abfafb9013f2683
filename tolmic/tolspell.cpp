// The English speller: groups of three digits with their power words, the fraction's
// denominator spelled by the same code, and the ordinal forms of the last word.
#include "tolspell.h"

#include <cstring>

#include "lcs.h"

namespace {

constexpr const char* kPowers[] = {"hundred ",    "thousand ",    "million ",
                                   "billion ",    "trillion ",    "quadrillion ",
                                   "quintillion ", "sextillion "};
constexpr const char* kOrdinals[] = {
    "zeroeth ",    "first ",      "second ",      "third ",        "fourth ",
    "fifth ",      "sixth ",      "seventh ",     "eighth ",       "ninth ",
    "tenth ",      "eleventh ",   "twelfth ",     "thirteenth ",   "fourteenth ",
    "fifteenth ",  "sixteenth ",  "seventeenth ", "eighteenth ",   "nineteenth "};
constexpr const char* kCardinals[] = {
    "zero ",    "one ",      "two ",       "three ",    "four ",
    "five ",    "six ",      "seven ",     "eight ",    "nine ",
    "ten ",     "eleven ",   "twelve ",    "thirteen ", "fourteen ",
    "fifteen ", "sixteen ",  "seventeen ", "eighteen ", "nineteen "};
constexpr const char* kTens[] = {"twenty ", "thirty ",  "forty ",  "fifty ",
                                 "sixty ",  "seventy ", "eighty ", "ninety "};
constexpr const char* kSuffixes[] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};

// The kind of the last word written, for the ordinal ending it takes.
enum class LastWord { kNone, kPower, kTens, kUnits };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Append(char** cursor, const char* end, const char* word) {
  if (word != nullptr) lcsap(cursor, end, word, static_cast<const char*>(nullptr));
}

// Removes a final blank written at or after start.
void DropBlank(char** cursor, const char* start) {
  if (*cursor > start && (*cursor)[-1] == ' ') *--*cursor = '\0';
}

// Replaces the final "y " of a tens word by "ieth ".
void TensToOrdinal(char** cursor, const char* start, const char* end) {
  if (*cursor - start >= 2 && (*cursor)[-1] == ' ' && (*cursor)[-2] == 'y') {
    *cursor -= 2;
    **cursor = '\0';
  }
  Append(cursor, end, "ieth ");
}

// Room for the words of any run of digits that is spelled (eight groups of at most 40
// bytes) and its denominator. A run is built here whole, with its hyphens and ordinal
// endings, and then appended: a short output is always the start of the whole spelling.
constexpr std::size_t kRunWords = 512;

}  // namespace

extern "C" {

void tolspellgroup(const char** pos, const char* end, char** cursor, const char* out_end,
                   const char* zero, int ordinal) {
  const char* at = *pos;
  const bool fraction = at < end && *at == '.';
  if (fraction) ++at;
  const char* digits = at;
  while (at < end && IsDigit(*at)) ++at;
  const int count = static_cast<int>(at - digits);
  if (count == 0) {
    *pos = at;
    return;
  }
  // A fraction's denominator has one digit more than the fraction: 24 fraction digits
  // would need a power beyond sextillions, so they count as too many.
  if (count > (fraction ? TOLMIC_SPELL_MAXDIGITS - 1 : TOLMIC_SPELL_MAXDIGITS)) {
    Append(cursor, out_end, fraction ? "underflow " : "overflow ");
    *pos = digits;
    return;
  }
  *pos = at;
  char words[kRunWords];
  char* w = words;
  const char* w_end = words + sizeof words;
  *w = '\0';
  const int groups = (count + 2) / 3;
  const int first_size = count % 3 == 0 ? 3 : count % 3;
  const char* d = digits;
  LastWord last = LastWord::kNone;
  for (int g = 0; g < groups; ++g) {
    int h = 0, t = 0;
    const int size = g == 0 ? first_size : 3;
    if (size == 3) h = *d++ - '0';
    if (size >= 2) t = *d++ - '0';
    const int u = *d++ - '0';
    const bool last_group = g == groups - 1;
    bool wrote = false;
    if (h != 0) {
      Append(&w, w_end, kCardinals[h]);
      Append(&w, w_end, kPowers[0]);
      last = LastWord::kPower;
      wrote = true;
    }
    int units = u;
    if (t == 1) {
      units = 10 + u;
    } else if (t >= 2) {
      Append(&w, w_end, kTens[t - 2]);
      if (u != 0) w[-1] = '-';  // thirty-four
      last = LastWord::kTens;
      wrote = true;
    }
    if (units != 0) {
      Append(&w, w_end, (ordinal && last_group) ? kOrdinals[units] : kCardinals[units]);
      last = LastWord::kUnits;
      wrote = true;
    }
    if (wrote && !last_group) {
      Append(&w, w_end, kPowers[groups - 1 - g]);
      last = LastWord::kPower;
    }
  }
  const bool wrote_any = w != words;
  if (fraction) {
    if (!wrote_any) return;
    // The denominator: "1" and a zero for each fraction digit, spelled, then "ths ".
    char denominator[TOLMIC_SPELL_MAXDIGITS + 1];
    denominator[0] = '1';
    std::memset(denominator + 1, '0', static_cast<std::size_t>(count));
    const char* dpos = denominator;
    tolspellgroup(&dpos, denominator + count + 1, &w, w_end, nullptr, 0);
    DropBlank(&w, words);
    Append(&w, w_end, "ths ");
  } else if (!wrote_any) {
    Append(cursor, out_end, zero != nullptr ? zero : ordinal ? kOrdinals[0] : kCardinals[0]);
    return;
  } else if (ordinal && last == LastWord::kPower) {
    DropBlank(&w, words);
    Append(&w, w_end, "th ");
  } else if (ordinal && last == LastWord::kTens) {
    TensToOrdinal(&w, words, w_end);
  }
  Append(cursor, out_end, words);
}

size_t tolspell(const char* text, size_t len, char* out, size_t size, const char* minus,
                const char* closing, const char* point, const char* zero, int ordinal) {
  if (size == 0) return 0;
  out[0] = '\0';
  const char* at = text;
  const char* end = text + len;
  while (at < end && *at == ' ') ++at;
  if (at == end) return 0;
  char* cursor = out;
  const char* out_end = out + size;
  if (*at == '-') {
    Append(&cursor, out_end, minus);
    ++at;
  }
  if (at < end && *at != '.') tolspellgroup(&at, end, &cursor, out_end, zero, ordinal);
  if (at < end && *at == '.') {
    Append(&cursor, out_end, point);
    tolspellgroup(&at, end, &cursor, out_end, zero, 0);
  }
  if (end - at >= 2 && (*at == 'E' || *at == 'e')) {
    ++at;
    Append(&cursor, out_end, "times ten to the ");
    if (*at == '-') Append(&cursor, out_end, minus);
    if (*at == '-' || *at == '+') ++at;
    tolspellgroup(&at, end, &cursor, out_end, nullptr, 1);
  }
  Append(&cursor, out_end, closing);
  DropBlank(&cursor, out);
  return static_cast<size_t>(cursor - out);
}

char* tolordsuffix(char* text, size_t len, size_t size) {
  if (len == 0 || size < len + 3 || !IsDigit(text[len - 1])) return nullptr;
  const char* suffix = len > 1 && text[len - 2] == '1' ? "th" : kSuffixes[text[len - 1] - '0'];
  char* at = text + len;
  std::memcpy(at, suffix, 3);
  return at;
}

}  // extern "C"
