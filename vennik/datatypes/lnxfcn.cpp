// Text to number: the length of a numeric literal, and reading a text printed under a
// number format model.
#include <cstring>

#include "lnx.h"
#include "lnxchars.h"

// Measures the numeric literal at the start of a text, and reads a text back into a number under a
// compiled format model. The scanner returns the length it passed over, blanks included, or 0
// without a digit. The model reader walks the text once, checking currency, sign, groups and digit
// counts against the model while it copies the digits into a plain work text, which lnxcpn then
// converts. lnxfcn hands the value on only when the whole text matched, and otherwise gives an
// empty result and 0.
extern "C" uint32_t lnxscn(const unsigned char* text, uint32_t len, const void* lang) {
  const lnx::LangArea area(lang, false);
  if (!area.ok()) return 0;
  const unsigned char* ch = area.chars();
  const unsigned char decimal = area.decimal();
  // Relies on the ten digit characters of the language area forming one ascending run.
  const auto digit = [ch](unsigned char c) { return c >= ch[0] && c <= ch[9]; };
  uint32_t i = 0;
  while (i < len && text[i] == ch[LNX_CH_BLANK]) ++i;
  if (i < len && (text[i] == ch[LNX_CH_MINUS] || text[i] == ch[LNX_CH_PLUS])) ++i;
  uint32_t digits = 0;
  for (; i < len && digit(text[i]); ++i) ++digits;
  if (i < len && text[i] == decimal)
    for (++i; i < len && digit(text[i]); ++i) ++digits;
  // One digit on either side of the decimal character is enough: "5." and ".5" pass, a lone sign
  // or point does not.
  if (digits == 0) return 0;
  if (i < len && (text[i] == ch[LNX_CH_LOWER_E] || text[i] == ch[LNX_CH_UPPER_E])) {
    ++i;
    if (i < len && (text[i] == ch[LNX_CH_MINUS] || text[i] == ch[LNX_CH_PLUS])) ++i;
    while (i < len && digit(text[i])) ++i;
  }
  while (i < len && text[i] == ch[LNX_CH_BLANK]) ++i;
  // Blanks behind the literal count too, so " 12 x" gives 4.
  return i;
}

namespace {

// Reads one text under one model; every method that checks the text returns false on a
// mismatch.
class ModelReader {
 public:
  // Keeps references and pointers, so the area, model and text must outlive the reader. The
  // position and work text are not reset, so one reader serves one read.
  ModelReader(const lnx::LangArea& area, const lnxfmt& f, const unsigned char* t, uint32_t len)
      : a_(area), f_(f), ch_(area.chars()), t_(t), len_(len) {}

  // The characters used, 0 on a mismatch.
  uint32_t read(unsigned char* res, uint32_t* reslen);

 private:
  // With several flags combined, one of them set is enough.
  bool has(uint32_t flag) const { return (f_.lnxfmflg & flag) != 0; }
  bool more() const { return i_ < len_; }
  bool take(unsigned char c) {
    if (!more() || t_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool digit() const { return more() && t_[i_] >= ch_[0] && t_[i_] <= ch_[9]; }
  bool take_currency() {
    // i_ never passes len_, so the unsigned difference cannot wrap.
    if (len_ - i_ < cur_len_ || std::memcmp(t_ + i_, cur_, cur_len_) != 0) return false;
    i_ += cur_len_;
    return true;
  }
  // The work text is bounded; a text that would run past it (an exponent of many digits)
  // is refused rather than read cut.
  void work(unsigned char c) {
    if (w_ < sizeof work_)
      work_[w_++] = c;
    else
      cut_ = true;
  }
  // The group separators read must be the model's that fall within the integer digits.
  bool groups_match(int int_read) const;

  const lnx::LangArea& a_;
  const lnxfmt& f_;
  const unsigned char* ch_;
  const unsigned char* t_;
  uint32_t len_;
  uint32_t i_ = 0;
  char cur_[11] = {};
  uint32_t cur_len_ = 0;
  int groups_[LNX_MAXSEP + 1];  // digits read before each group character
  int ngroups_ = 0;
  unsigned char work_[200];
  uint32_t w_ = 0;
  bool cut_ = false;
};

bool ModelReader::groups_match(int int_read) const {
  // Both run left to right; a model separator counts when it falls within the digits read.
  int k = 0;
  for (const uint8_t* s = f_.lnxfmsep; *s != 0; ++s) {
    // The digits to the right of the separator. With 7 integer places and separators after 1 and
    // 4, the distances are 6 and 3; for "1,234" the 6 lies outside its 4 digits, and the 3 matches
    // 4 - 1. "1234" is refused, as its separator is missing.
    const int distance = f_.lnxfmint - (*s & ~LNX_SEPG);
    if (distance < 0 || distance >= int_read) continue;
    if (k >= ngroups_ || int_read - groups_[k] != distance) return false;
    ++k;
  }
  return k == ngroups_;
}

uint32_t ModelReader::read(unsigned char* res, uint32_t* reslen) {
  if (has(LNXF_CURFIRST | LNXF_CURLAST | LNXF_CURDEC)) {
    uint32_t reserved;
    if (has(LNXF_ISO)) {
      if (!a_.iso_currency(cur_, 4)) return 0;
      reserved = 3;
    } else {
      const char* local = a_.local_currency();
      // At most 10 bytes go into the 11 zeroed ones, so cur_ stays terminated for strlen.
      std::memcpy(cur_, local, strnlen(local, sizeof cur_ - 1));
      reserved = 10;
    }
    cur_len_ = static_cast<uint32_t>(std::strlen(cur_));
    // The unused reserved positions; never past a short text.
    if (has(LNXF_FILL) && reserved > cur_len_)
      i_ = reserved - cur_len_ < len_ ? reserved - cur_len_ : len_;
  }
  const unsigned char blank = ch_[LNX_CH_BLANK];
  uint32_t blanks = 0;
  while (more() && t_[i_] == blank) {
    ++i_;
    ++blanks;
  }
  // A text of blanks alone, exactly as wide as the model, stands for zero, so a single zero digit
  // is converted.
  if (has(LNXF_B) && f_.lnxfmwid == blanks && blanks == len_) {
    lnxcpn(&ch_[0], 1, res, reslen, 0, 0, 0, 0, nullptr, a_.hnd());
    return len_;
  }
  bool neg = false;
  const bool sign_behind = has(LNXF_MI | LNXF_SLAST);
  if (has(LNXF_SFIRST)) {
    if (take(ch_[LNX_CH_MINUS]))
      neg = true;
    else if (!take(ch_[LNX_CH_PLUS]))
      return 0;
  } else if (has(LNXF_PR)) {
    // The opening character makes the number negative, and its partner is then required behind the
    // digits.
    neg = take(ch_[16]);
  } else if (has(LNXF_PT)) {
    neg = take(ch_[18]);
  } else if (!sign_behind) {
    neg = take(ch_[LNX_CH_MINUS]);
  }
  if (has(LNXF_DOLLAR) && !take(ch_[15])) return 0;
  if (has(LNXF_CURFIRST) && !take_currency()) return 0;

  const unsigned char decimal = a_.decimal();
  const unsigned char group = has(LNXF_DOT) ? ch_[14] : a_.group();
  const unsigned char point = has(LNXF_DOT) ? ch_[13] : decimal;
  int int_read = 0;
  int frac_read = 0;
  bool at_decimal = false;
  bool any = false;
  unsigned char last_digit = 0;
  int last_place = 0;  // 1 integer, 2 fraction
  // With a comma as group and a point as decimal, "1,234.5" leaves groups_ = {1}, int_read 4,
  // frac_read 1 and the work text "1234.5".
  for (;;) {
    if (digit()) {
      last_digit = t_[i_];
      work(t_[i_++]);
      any = true;
      if (at_decimal) {
        ++frac_read;
        last_place = 2;
      } else {
        ++int_read;
        last_place = 1;
      }
    } else if (!at_decimal && more() && t_[i_] == group && int_read > 0 &&
               ngroups_ < LNX_MAXSEP) {
      groups_[ngroups_++] = int_read;
      ++i_;
    } else if (!at_decimal &&
               (has(LNXF_CURDEC) ? cur_len_ > 0 && take_currency() : take(point))) {
      // The integer part is complete only here; a text without a decimal gets the same checks
      // after the loop.
      if (int_read > f_.lnxfmint || int_read < f_.lnxfmlzd || !groups_match(int_read)) return 0;
      at_decimal = true;
      // The work text takes the language's decimal character even where the text had a currency
      // symbol or another point.
      work(decimal);
    } else {
      break;
    }
  }
  if (has(LNXF_EEEE) && more() &&
      (t_[i_] == ch_[LNX_CH_UPPER_E] || t_[i_] == ch_[LNX_CH_LOWER_E]) && (any || at_decimal)) {
    work(t_[i_++]);
    if (more() && (t_[i_] == ch_[LNX_CH_PLUS] || t_[i_] == ch_[LNX_CH_MINUS])) work(t_[i_++]);
    while (digit()) work(t_[i_++]);
  }
  if (has(LNXF_CURLAST) && !take_currency()) return 0;
  if (has(LNXF_SLAST)) {
    if (take(ch_[LNX_CH_MINUS]))
      neg = true;
    else if (!take(ch_[LNX_CH_PLUS]))
      return 0;
  } else if (has(LNXF_MI)) {
    if (more()) neg = t_[i_++] == ch_[LNX_CH_MINUS];
  } else if (has(LNXF_PR | LNXF_PT) && neg) {
    if (!take(ch_[has(LNXF_PR) ? 17 : 19])) return 0;
  } else if (has(LNXF_PR | LNXF_PT) && has(LNXF_FILL)) {
    take(blank);  // the sign position of a positive number
  }
  // Refuses leftover characters, a text without digits and a work text that overflowed.
  if (i_ != len_ || !any || cut_) return 0;
  if (!at_decimal) {
    if (int_read > f_.lnxfmint || int_read < f_.lnxfmlzd || !groups_match(int_read)) return 0;
  } else if (frac_read > f_.lnxfmfrc || (!has(LNXF_FILL) && frac_read < f_.lnxfmffd)) {
    return 0;
  }
  // The last digit must be 0 or 5, but only if the text reaches the model's last place: with two
  // fraction places "1.23" fails, "1.25" passes and "1.2" is not tested.
  if (has(LNXF_FIVE)) {
    const bool on_last = f_.lnxfmfrc > 0 ? (last_place == 2 && frac_read == f_.lnxfmfrc)
                                         : last_place == 1;
    if (on_last && last_digit != ch_[0] && last_digit != ch_[5]) return 0;
  }
  // One byte more than the work text, for the minus sign.
  unsigned char text[sizeof work_ + 1];
  uint32_t n = 0;
  if (neg) text[n++] = ch_[LNX_CH_MINUS];
  std::memcpy(text + n, work_, w_);
  n += w_;
  uint32_t used = 0;
  lnxcpn(text, n, res, reslen, 0, 0, 0, 0, &used, a_.hnd());
  // Success needs the whole work text converted, and reports the length of the original text,
  // which may differ by groups, blanks and currency.
  return used == n ? len_ : 0;
}

}  // namespace

extern "C" uint32_t lnxfcn(const unsigned char* text, uint32_t len, const lnxfmt* fmt,
                           unsigned char* res, uint32_t* reslen, const void* lang) {
  uint32_t used = 0;
  // Without a language area, or with an uncompiled, LNXF_DATE or LNXF_RN model, control falls
  // through to the empty result.
  if (lang != nullptr && (fmt->lnxfmflg & LNXF_COMPILED) &&
      !(fmt->lnxfmflg & (LNXF_DATE | LNXF_RN))) {
    const lnx::LangArea area(lang, false);
    if (area.ok()) {
      unsigned char value[LNX_BUFLEN];
      uint32_t value_len = 0;
      // Reads into a local buffer, so res and reslen are written only once the outcome is known.
      used = ModelReader(area, *fmt, text, len).read(value, &value_len);
      if (used != 0) {
        lnxqcop(value, value_len, res, reslen);
        return used;
      }
    }
  }
  // The empty result has length 0, in *reslen or in the length byte.
  if (reslen != nullptr)
    *reslen = 0;
  else
    res[0] = 0;
  return 0;
}
