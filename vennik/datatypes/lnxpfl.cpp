// Number format models: the compiler of model texts into lnxfmt and the model's width.
#include <cstring>

#include "lnx.h"
#include "lnxchars.h"

namespace {

char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c); }

// The lowered text from i to the end equals `tail`.
bool rest_is(const unsigned char* t, uint32_t len, uint32_t i, const char* tail) {
  const uint32_t n = static_cast<uint32_t>(std::strlen(tail));
  if (len - i != n) return false;
  for (uint32_t k = 0; k < n; ++k)
    if (lower(t[i + k]) != tail[k]) return false;
  return true;
}

// What may follow a 5 or a trailing currency element: nothing, or exactly one sign element.
bool sign_tail(const unsigned char* t, uint32_t len, uint32_t i) {
  return i == len || rest_is(t, len, i, "s") || rest_is(t, len, i, "pr") ||
         rest_is(t, len, i, "pt") || rest_is(t, len, i, "mi");
}

// Compiles in one pass from left to right. Digits are counted in digits_; a decimal element moves
// the count to the integer part and restarts it, and finish assigns what remains. The state is
// never reset, so an object serves for one run.
class Compiler {
 public:
  Compiler(const unsigned char* t, uint32_t len, lnxfmt* f) : t_(t), len_(len), f_(f) {}

  int run() {
    // Clearing first also ends the separator list, which readers walk until a zero byte.
    std::memset(f_, 0, sizeof *f_);
    if (whole("date")) return date(LNXF_DATE);
    if (whole("edate")) return date(LNXF_DATE | LNXF_EDATE);
    f_->lnxfmflg = LNXF_FILL;
    for (uint32_t i = 0; i < len_;) {
      const int used = element(i);
      if (used < 0) return fail();
      if (used == 0) return 0;  // RN: done
      i += static_cast<uint32_t>(used);
    }
    return finish();
  }

 private:
  bool whole(const char* name) const {
    return len_ == std::strlen(name) && rest_is(t_, len_, 0, name);
  }
  int date(uint32_t flags) {
    f_->lnxfmflg = flags | LNXF_FILL | LNXF_COMPILED;
    f_->lnxfmwid = 8;
    return 0;
  }
  // LNXF_COMPILED is still off on this path, which is how lnxnft recognises a refused model.
  int fail() {
    f_->lnxfmwid = LNX_FMTERR;
    return 1;
  }
  bool has(uint32_t flag) const { return (f_->lnxfmflg & flag) != 0; }
  bool any_s() const { return has(LNXF_SFIRST | LNXF_SLAST); }
  bool last(uint32_t i, uint32_t n) const { return i + n == len_; }

  int digit(bool zero) {
    if (eeee_) return -1;
    // Remembers how many digits precede the first integer 0, as each digit after it is shown even
    // when zero. In 9099 that is 1, so the count becomes 4 - 1 = 3.
    if (zero && !decimal_ && lz_start_ < 0) lz_start_ = digits_;
    ++digits_;
    // Ends up at the last 0 of the fraction: .909 gives 2.
    if (zero && decimal_) fixed_mark_ = digits_;
    return 1;
  }

  // "," may not mix with G or D, G not with "," or "."; a G after a G is the point of G.
  int separator(bool g) {
    // A separator needs a digit before it, because position 0 would end the list.
    if (eeee_ || decimal_ || seps_ == LNX_MAXSEP || digits_ == 0) return -1;
    if (g ? dot_style_ : gd_style_) return -1;
    f_->lnxfmsep[seps_++] = static_cast<uint8_t>(digits_ | (g ? LNX_SEPG : 0));
    (g ? gd_style_ : dot_style_) = true;
    return 1;
  }

  // V, the points and an inner currency all come here, so a model can have just one of them. Later
  // digits count as fraction.
  int decimal_element(uint32_t flag) {
    if (decimal_ || eeee_) return -1;
    decimal_ = true;
    f_->lnxfmflg |= flag;
    f_->lnxfmint = static_cast<uint8_t>(digits_);
    f_->lnxfmlzd = static_cast<uint8_t>(lz_start_ >= 0 ? digits_ - lz_start_ : 0);
    digits_ = 0;
    return 1;
  }

  // The place decides the role: at the start it leads the number, before the end or a closing sign
  // it follows it, and elsewhere it stands for the decimal point, as in 99C99.
  int currency(uint32_t i, bool iso) {
    if (has(LNXF_DOLLAR) || eeee_ || currency_) return -1;
    currency_ = true;
    width_ += iso ? 3 : 10;
    if (iso) f_->lnxfmflg |= LNXF_ISO;
    if (start_) {
      f_->lnxfmflg |= LNXF_CURFIRST;
    } else if (sign_tail(t_, len_, i + 1)) {
      f_->lnxfmflg |= LNXF_CURLAST;
    } else {
      if (five_ || dot_style_) return -1;
      return decimal_element(LNXF_CURDEC);
    }
    return 1;
  }

  // One element at i: its length, 0 for a finished RN model, -1 for a breach.
  int element(uint32_t i) {
    const char c = lower(t_[i]);
    const char next = i + 1 < len_ ? lower(t_[i + 1]) : '\0';
    const bool was_start = start_;
    // Each element ends the start of the model unless it sets start_ again. FM and a leading S do
    // so, which lets a currency after them still count as leading.
    start_ = false;
    switch (c) {
      case '$':
        if (has(LNXF_DOLLAR) || eeee_ || currency_) return -1;
        f_->lnxfmflg |= LNXF_DOLLAR;
        ++width_;
        return 1;
      case ',': return separator(false);
      case 'g': return separator(true);
      case '0': return digit(true);
      case '9': return digit(false);
      case '5':
        if (eeee_ || five_) return -1;
        // A 5 must be the last digit, so only a sign or a final currency may follow it.
        if (!sign_tail(t_, len_, i + 1) && !rest_is(t_, len_, i + 1, "c") &&
            !rest_is(t_, len_, i + 1, "l"))
          return -1;
        five_ = true;
        f_->lnxfmflg |= LNXF_FIVE;
        return digit(false);
      case 'b':
        if (has(LNXF_B) || eeee_) return -1;
        f_->lnxfmflg |= LNXF_B;
        return 1;
      case 'e':
        // The length is checked before the next three bytes are read. They are compared unlowered,
        // so EEEE and eeee are accepted but EEee is not.
        if (i + 4 > len_ || eeee_ || five_) return -1;
        for (uint32_t k = 1; k < 4; ++k)
          if (t_[i + k] != t_[i]) return -1;
        eeee_ = true;
        f_->lnxfmflg |= LNXF_EEEE;
        width_ += 5;
        return 4;
      case 'c':
      case 'l':
        // currency needs to know whether the model was still at its start, so the flag is put back
        // for the call and cleared after it.
        start_ = was_start;
        {
          const int r = currency(i, c == 'c');
          start_ = false;
          return r;
        }
      case 'd':
        if (dot_style_) return -1;
        gd_style_ = true;
        ++width_;
        return decimal_element(0);
      case '.':
        if (gd_style_) return -1;
        dot_style_ = true;
        ++width_;
        return decimal_element(LNXF_DOT);
      case 'v': return decimal_element(LNXF_NODEC);
      case 'f':
        if (next != 'm' || !was_start || fm_) return -1;
        fm_ = true;
        f_->lnxfmflg &= ~LNXF_FILL;
        start_ = true;
        return 2;
      case 'm':
        if (next != 'i' || any_s() || !last(i, 2)) return -1;
        // Adds no width: the sign column counted from the outset simply moves behind the number.
        // PR and PT below need one more, for a character on each side.
        f_->lnxfmflg |= LNXF_MI;
        return 2;
      case 'p':
        if ((next != 'r' && next != 't') || any_s() || !last(i, 2)) return -1;
        f_->lnxfmflg |= next == 'r' ? LNXF_PR : LNXF_PT;
        ++width_;
        return 2;
      case 's':
        // An S at the start leaves start_ set; any other must be the last character, and a model
        // takes only one.
        if (was_start && !any_s()) {
          f_->lnxfmflg |= LNXF_SFIRST;
          start_ = true;
          return 1;
        }
        if (!last(i, 1) || any_s() || has(LNXF_MI | LNXF_PR | LNXF_PT)) return -1;
        f_->lnxfmflg |= LNXF_SLAST;
        return 1;
      case 'r':
        if (next != 'n' || !was_start || !last(i, 2)) return -1;
        // The case of the R alone selects the case of the numeral. The model is marked compiled
        // here because 0 makes run return without calling finish.
        f_->lnxfmflg |= LNXF_RN | (t_[i] == 'r' ? LNXF_RNLOWER : 0) | LNXF_COMPILED;
        f_->lnxfmwid = 15;
        return 0;
      default: return -1;
    }
  }

  int finish() {
    if (decimal_) {
      f_->lnxfmfrc = static_cast<uint8_t>(digits_);
      // Without fill mode trailing zeros are shown only up to the last 0 element, so 1.5 under
      // FM9.909 prints as 1.50.
      f_->lnxfmffd = static_cast<uint8_t>(
          has(LNXF_FILL) || has(LNXF_NODEC) ? digits_ : fixed_mark_);
    } else {
      f_->lnxfmint = static_cast<uint8_t>(digits_);
      f_->lnxfmlzd = static_cast<uint8_t>(lz_start_ >= 0 ? digits_ - lz_start_ : 0);
      f_->lnxfmflg |= LNXF_NODEC;
    }
    if (eeee_) {
      if (f_->lnxfmint == 0) return fail();
      // Scientific notation shows one integer digit however many the model has: 999.99EEEE keeps 1
      // and 2 digits and is 10 wide.
      f_->lnxfmint = 1;
      if (f_->lnxfmlzd > 1) f_->lnxfmlzd = 1;
    }
    // For $9,999.99 width_ is 3 (sign, dollar, point), and 4 + 2 digits and 1 separator make 10.
    const int width = width_ + f_->lnxfmint + f_->lnxfmfrc + seps_;
    if (width > 64) return fail();
    f_->lnxfmwid = static_cast<uint8_t>(width);
    f_->lnxfmflg |= LNXF_COMPILED;
    return 0;
  }

  const unsigned char* t_;
  uint32_t len_;
  lnxfmt* f_;
  int width_ = 1;  // the sign position
  int digits_ = 0;
  int lz_start_ = -1;
  int fixed_mark_ = 0;
  int seps_ = 0;
  bool start_ = true;
  bool decimal_ = false, eeee_ = false, five_ = false, currency_ = false, fm_ = false;
  bool dot_style_ = false, gd_style_ = false;
};

}  // namespace

// Returns 0 for a valid model and 1 otherwise. If the default language cannot be loaded, fmt is
// left as it was; a refused model has already overwritten it.
extern "C" int lnxpfl(const unsigned char* model, uint32_t len, lnxfmt* fmt, const void* lang) {
  if (lang == nullptr) {
    // Loading the default language is the compiler's only use of a language.
    lnx::LangArea area(nullptr, true);
    if (!area.ok() || area.hnd() == nullptr) return 1;
  }
  return Compiler(model, len, fmt).run();
}

// Gives the widest field the model needs, or LNX_FMTERR both for a bad model and for a default
// language that fails to load.
extern "C" uint32_t lnxgfs(const char* model, const void* lang) {
  lnxfmt fmt{};
  return lnxpfl(reinterpret_cast<const unsigned char*>(model),
                static_cast<uint32_t>(std::strlen(model)), &fmt, lang) == 0
             ? fmt.lnxfmwid
             : LNX_FMTERR;
}
