// Numbers in the language's digits and words: digit writer and reader, ordinal suffixes,
// spelled cardinals, ordinals and years, Roman numerals. Words are English and lower case.
#include "pelin.h"
#include "pelin_lang.h"

#include <cstring>

namespace {

// Converts numbers to text and back for date formatting: digits with grouping and fill, ordinal
// suffixes, English words and Roman numerals. The word, suffix and Roman writers build their text
// through Out, which turns a text that does not fit into an empty one with LXS_BUFFULL. lxhnumw
// computes its length beforehand and writes straight into the buffer. Digits follow the handle's
// character set through digit_zero and is_digit, so the writer and the reader agree on ASCII or
// EBCDIC. The readers report no match by returning 0 with status LXS_OK, leaving the caller's
// value unchanged.
void set_status(lxglo* glo, int32_t status) {
  if (glo != nullptr) glo->lxglostat = status;
}

// A bounded text under construction; once something does not fit it stays failed.
class Out {
 public:
  Out(char* buf, size_t size) : buf_(buf), size_(size) {}
  void put(const char* s) { put(s, std::strlen(s)); }
  void put(const char* s, size_t n) {
    // The extra 1 reserves room for the NUL. Failure has to stick, or a short piece could still
    // fit after a longer one was dropped: with 8 bytes, "twenty-" fits and "one" does not, and the
    // result is empty, not "twenty-".
    if (failed_ || len_ + n + 1 > size_) {
      failed_ = true;
      return;
    }
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
  }
  void put(char c) { put(&c, 1); }
  // Ends the text: on failure only the NUL (when there is room), status LXS_BUFFULL.
  size_t finish(lxglo* glo) {
    if (failed_) len_ = 0;
    // A buffer of size 0 is never touched, so it may be used where no text can be stored.
    if (size_ > 0) buf_[len_] = '\0';
    set_status(glo, failed_ ? LXS_BUFFULL : LXS_OK);
    return len_;
  }

 private:
  char* buf_;
  size_t size_;
  size_t len_ = 0;
  bool failed_ = false;
};

// A value the writer has no words for: an empty text, status LXS_NOITEM.
size_t no_text(char* buf, size_t bufsz, lxglo* glo) {
  if (bufsz > 0) buf[0] = '\0';
  set_status(glo, LXS_NOITEM);
  return 0;
}

constexpr const char* kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                 "five",    "six",     "seven",     "eight",    "nine",
                                 "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                 "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                 "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr const char* kOrdinalOnes[] = {
    "zeroth",     "first",      "second",       "third",      "fourth",
    "fifth",      "sixth",      "seventh",      "eighth",     "ninth",
    "tenth",      "eleventh",   "twelfth",      "thirteenth", "fourteenth",
    "fifteenth",  "sixteenth",  "seventeenth",  "eighteenth", "nineteenth"};
constexpr const char* kOrdinalTens[] = {"",         "",          "twentieth", "thirtieth",
                                        "fortieth", "fiftieth",  "sixtieth",  "seventieth",
                                        "eightieth", "ninetieth"};

// 0..99; with `ordinal` the last word is the ordinal.
void spell_below_hundred(Out& out, int n, bool ordinal) {
  // Numbers under 20 have words of their own, so kTens is only read from index 2 up. For 21 as an
  // ordinal only the last word changes: "twenty-first".
  if (n < 20) {
    out.put(ordinal ? kOrdinalOnes[n] : kOnes[n]);
  } else if (n % 10 == 0) {
    out.put(ordinal ? kOrdinalTens[n / 10] : kTens[n / 10]);
  } else {
    out.put(kTens[n / 10]);
    out.put('-');
    out.put(ordinal ? kOrdinalOnes[n % 10] : kOnes[n % 10]);
  }
}

// Takes 1 to 999; a larger n would read past kOnes, and 0 would be spelled "zero".
void spell_below_thousand(Out& out, int n, bool ordinal) {
  if (n >= 100) {
    out.put(kOnes[n / 100]);
    if (n % 100 == 0) {
      out.put(ordinal ? " hundredth" : " hundred");
      return;
    }
    out.put(" hundred ");
  }
  spell_below_hundred(out, n % 100, ordinal);
}

// Cuts the value into groups of three digits from the billions down. The caller must keep it
// within 0 and 999999999999, so that each group is below 1000.
void spell(Out& out, int64_t value, bool ordinal) {
  struct Scale {
    int64_t size;
    const char* name;
    const char* ordinal;
  };
  static constexpr Scale kScales[] = {{1000000000, " billion", " billionth"},
                                      {1000000, " million", " millionth"},
                                      {1000, " thousand", " thousandth"}};
  if (value == 0) {
    out.put(ordinal ? kOrdinalOnes[0] : kOnes[0]);
    return;
  }
  bool first = true;
  for (const Scale& s : kScales) {
    const int64_t part = value / s.size;
    // An empty group is passed over without a word: 1000003 becomes "one million three".
    if (part == 0) continue;
    value %= s.size;
    if (!first) out.put(' ');
    spell_below_thousand(out, static_cast<int>(part), false);
    // The scale takes the ordinal form only when nothing follows it: 2000 gives "two thousandth",
    // but 2001 gives "two thousand first".
    out.put(ordinal && value == 0 ? s.ordinal : s.name);
    first = false;
  }
  if (value == 0) return;
  if (!first) out.put(' ');
  spell_below_thousand(out, static_cast<int>(value), ordinal);
}

// A handle without a language falls back to the comma.
char group_of(const lxhnd* hnd) {
  return hnd != nullptr && hnd->lxhndlng != nullptr ? hnd->lxhndlng->group : ',';
}

// The character of the digit 0 in the handle's set: ASCII's, or EBCDIC's where the ASCII
// digits are no digits (the minus sign follows the same set).
char digit_zero(const lxhnd* hnd) {
  constexpr auto kAsciiZero = static_cast<unsigned char>('0');
  if (hnd == nullptr || hnd->lxhndcls == nullptr || (hnd->lxhndcls[kAsciiZero] & LXC_DIGIT) != 0)
    return '0';
  // The EBCDIC digits 0xF0 to 0xF9 are consecutive like the ASCII ones, so adding a digit's value
  // to this character works in both sets.
  return static_cast<char>(0xF0);
}

bool is_digit(const lxhnd* hnd, unsigned char c) {
  if (hnd != nullptr && hnd->lxhndcls != nullptr) return (hnd->lxhndcls[c] & LXC_DIGIT) != 0;
  return c >= '0' && c <= '9';
}

}  // namespace

extern "C" {

size_t lxhnumw(const lxhnd* hnd, int64_t value, unsigned minwidth, int group, char* buf,
               size_t bufsz, lxglo* glo) {
  // Most numbers of a date are one or two digits.
  const char zero = digit_zero(hnd);
  // The bound of 3 covers two digits and the NUL; smaller buffers take the general path, which
  // checks the exact length. Grouping can be ignored, as it has no effect below 1000.
  if (value >= 0 && value < 100 && minwidth <= 2 && bufsz >= 3) {
    const auto v = static_cast<unsigned>(value);
    size_t len = 0;
    // A leading zero appears only for width 2: 7 gives "07" with minwidth 2 and "7" with 0 or 1.
    if (v >= 10 || minwidth == 2) buf[len++] = static_cast<char>(zero + v / 10);
    buf[len++] = static_cast<char>(zero + v % 10);
    buf[len] = '\0';
    set_status(glo, LXS_OK);
    return len;
  }
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The length first (digits, zero fill to the width, which counts the group characters,
  // and the sign), then the text from the right, in place.
  unsigned digits = 1;
  if (magnitude <= UINT32_MAX) {
    for (auto m = static_cast<uint32_t>(magnitude); m >= 10; m /= 10) ++digits;
  } else {
    for (uint64_t m = magnitude / 10; m != 0; m /= 10) ++digits;
  }
  // Gives the width of n digits with their separators: 7 digits take 9 characters when grouped.
  // Zero fill can overshoot the width by one: 123 grouped to width 4 becomes "0,123", as three
  // digits are too few and the fourth brings a separator. The sign is not part of this width.
  const auto width_of = [group](unsigned n) { return n + (group ? (n - 1) / 3 : 0); };
  while (digits < 20 && width_of(digits) < minwidth) ++digits;
  const size_t len = width_of(digits) + (value < 0 ? 1 : 0);
  // Checked before anything is written, because the text is filled in backwards from its end and
  // could not be cut short.
  if (len + 1 > bufsz) {
    if (bufsz > 0) buf[0] = '\0';
    set_status(glo, LXS_BUFFULL);
    return 0;
  }
  char* p = buf + len;
  *p = '\0';
  if (!group && magnitude <= UINT32_MAX) {
    // Dates print many short numbers: two digits at a time, in 32-bit arithmetic.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto v = static_cast<uint32_t>(magnitude);
    // The count left, not the value, ends the loop, so zero fill comes out by itself once v
    // reaches 0. For 12345 the pairs are 45 and 23, and the single 1 remains.
    unsigned left = digits;
    while (left >= 2) {
      const uint32_t pair = v % 100;
      v /= 100;
      *--p = static_cast<char>(kPairs[2 * pair + 1] - '0' + zero);
      *--p = static_cast<char>(kPairs[2 * pair] - '0' + zero);
      left -= 2;
    }
    if (left == 1) *--p = static_cast<char>(zero + v % 10);
  } else {
    const char separator = group ? group_of(hnd) : 0;
    for (unsigned i = 0; i < digits; ++i) {
      // Counting digits from the right puts a separator before every third one, but never at the
      // very end: 1234567 gives "1,234,567".
      if (group && i > 0 && i % 3 == 0) *--p = separator;
      *--p = static_cast<char>(zero + magnitude % 10);
      magnitude /= 10;
    }
  }
  if (value < 0) *--p = zero == '0' ? '-' : static_cast<char>(0x60);
  set_status(glo, LXS_OK);
  return len;
}

size_t lxhnumr(const lxhnd* hnd, const char* text, size_t len, unsigned maxchars, int group,
               int sign, int64_t* value, lxglo* glo) {
  set_status(glo, LXS_OK);
  size_t i = 0;
  bool negative = false;
  const char minus = digit_zero(hnd) == '0' ? '-' : static_cast<char>(0x60);
  // A minus counts only when a digit follows directly, so a dash used as a separator in a date is
  // left for the caller. The sign is not counted against maxchars.
  if (sign && len > 1 && text[0] == minus && is_digit(hnd, static_cast<unsigned char>(text[1]))) {
    negative = true;
    i = 1;
  }
  const size_t start = i;
  int64_t v = 0;
  bool any = false;
  while (i < len && i - start < maxchars) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_digit(hnd, c)) {
      // Below this bound v * 10 + 9 stays within int64_t. Once v has reached it, further digits
      // are consumed but no longer change the value. The low four bits are the digit's value in
      // ASCII (0x37) and EBCDIC (0xF7) alike.
      if (v < 100000000000000000) v = v * 10 + (c & 0x0F);
      // A group separator is accepted only after a digit, so text starting with one does not
      // match. Separators do count against maxchars.
      any = true;
    } else if (!(group && any && c == static_cast<unsigned char>(group_of(hnd)))) {
      break;
    }
    ++i;
  }
  if (!any) return 0;
  *value = negative ? -v : v;
  return i;
}

size_t lxhordsf(const lxhnd*, int64_t value, char* buf, size_t bufsz, lxglo* glo) {
  Out out(buf, bufsz);
  const int64_t tens = value % 100;
  const char* suffix = "th";
  // The teens keep "th" whatever their last digit, in every hundred: 11 and 112 give "th", while
  // 21 gives "st" and 102 "nd".
  if (tens < 11 || tens > 13) {
    switch (value % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  out.put(suffix);
  return out.finish(glo);
}

size_t lxhspell(const lxhnd*, int64_t value, int ordinal, char* buf, size_t bufsz,
                lxglo* glo) {
  // The upper limit keeps the billions at 999 or less, which spell needs; there is no word for a
  // larger scale.
  if (value < 0 || value >= 1000000000000) return no_text(buf, bufsz, glo);
  Out out(buf, bufsz);
  spell(out, value, ordinal != 0);
  return out.finish(glo);
}

size_t lxhspyr(const lxhnd*, int32_t year, char* buf, size_t bufsz, lxglo* glo) {
  if (year < 0 || year > 9999) return no_text(buf, bufsz, glo);
  Out out(buf, bufsz);
  const int high = year / 100, low = year % 100;
  // Years are said in two halves ("nineteen ninety-five"), except where the halves would
  // read oddly: below 1000, within the first decade of a millennium, and whole thousands.
  if (year < 1000 || year % 1000 < 10 || (low == 0 && high % 10 == 0)) {
    // These years are read as plain numbers: 987 is "nine hundred eighty-seven" and 2005 is "two
    // thousand five". 2010 no longer falls here and becomes "twenty ten".
    spell(out, year, false);
  } else {
    spell_below_hundred(out, high, false);
    if (low == 0) {
      out.put(" hundred");
    } else {
      out.put(' ');
      // The "oh" keeps the tens place audible: 1905 is "nineteen oh-five", while 1900 took the
      // branch above as "nineteen hundred".
      if (low < 10) out.put("oh-");
      spell_below_hundred(out, low, false);
    }
  }
  return out.finish(glo);
}

size_t lxhromw(const lxhnd*, int32_t value, char* buf, size_t bufsz, lxglo* glo) {
  if (value < 1 || value > 3999) return no_text(buf, bufsz, glo);
  Out out(buf, bufsz);
  static constexpr struct {
    int value;
    const char* text;
  } kNumerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                   {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                   {5, "v"},    {4, "iv"},   {1, "i"}};
  // Taking the largest value that still fits gives the usual form because the subtractive pairs
  // have entries of their own: 1994 goes through m, cm, xc and iv to "mcmxciv". The table must
  // stay in falling order.
  for (const auto& n : kNumerals) {
    while (value >= n.value) {
      out.put(n.text);
      value -= n.value;
    }
  }
  return out.finish(glo);
}

// Recognizes only the month numerals i to xii at the start of text, in either letter case, and
// returns the length matched.
size_t lxhromr(const lxhnd* hnd, const char* text, size_t len, int32_t* value, lxglo* glo) {
  set_status(glo, LXS_OK);
  size_t best = 0;
  for (int32_t month = 1; month <= 12; ++month) {
    char numeral[8];
    // The longest numeral here, "viii", fits easily with its NUL. Passing no glo keeps the status
    // set above.
    const size_t n = lxhromw(hnd, month, numeral, sizeof numeral, nullptr);
    // All months are tried and only a longer match replaces an earlier one: for "viii" the matches
    // run through 5, 6 and 7 before 8 wins.
    if (n <= best || n > len) continue;
    size_t i = 0;
    while (i < n && (text[i] | 0x20) == numeral[i]) ++i;
    if (i == n) {
      best = n;
      *value = month;
    }
  }
  return best;
}

}  // extern "C"
