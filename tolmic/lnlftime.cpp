// lnlftime: a date and time written after a format with percent codes, in the names and
// formats of the handle's language.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lnl.h"
#include "lnltab.h"

namespace lnl = tolmic_lnl;

namespace {

// Appends pieces to the caller's buffer; once a piece does not fit, nothing more is written.
class Output {
 public:
  Output(char* out, std::size_t size) : out_(out), size_(size) {}

  void put(const char* text, std::size_t n) {
    if (!fits_ || n > size_ - length_) {
      fits_ = false;
      return;
    }
    std::memcpy(out_ + length_, text, n);
    length_ += n;
  }
  void put(const std::string& text) { put(text.data(), text.size()); }

  // Ends the text with its NUL; the length written, 0 when the text and NUL did not fit.
  std::size_t finish() {
    if (!fits_ || length_ >= size_) return 0;
    out_[length_] = '\0';
    return length_;
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
  bool fits_ = true;
};

// `value` in decimal with leading zeros to `width` digits, a "-" first when negative.
std::string number(int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Name `index` of a range of `count` names starting at item `first`; "?" outside the range.
const char* name(const lnlhdl* hdl, int first, int count, int32_t index) {
  if (index < 0 || index >= count) return "?";
  return lnl::names_of(hdl).texts[first + index];
}

void expand(Output& out, const char* format, const lnltime& tm, const lnlhdl* hdl) {
  const lnl::LangRow& lang = lnl::lang_of(hdl);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out.put(p, 1);
      continue;
    }
    const char code = *++p;
    switch (code) {
      case '%': out.put("%", 1); break;
      case 'a': out.put(name(hdl, 7, 7, tm.wday)); break;
      case 'A': out.put(name(hdl, 0, 7, tm.wday)); break;
      case 'b': out.put(name(hdl, 26, 12, tm.month)); break;
      case 'B': out.put(name(hdl, 14, 12, tm.month)); break;
      case 'c': expand(out, lang.format_c, tm, hdl); break;
      case 'x': expand(out, lang.format_x, tm, hdl); break;
      case 'X': expand(out, lang.format_X, tm, hdl); break;
      case 'd': out.put(number(tm.mday, 2)); break;
      case 'D': {
        std::string day = number(tm.mday, 2);
        if (day[0] == '0') day[0] = ' ';
        out.put(day);
        break;
      }
      case 'H': out.put(number(tm.hour, 2)); break;
      case 'I': out.put(number(tm.hour % 12, 2)); break;
      case 'j': out.put(number(int64_t{tm.yday} + 1, 3)); break;
      case 'm': out.put(number(int64_t{tm.month} + 1, 2)); break;
      case 'M': out.put(number(tm.minute, 2)); break;
      case 'p': out.put(tm.hour < 12 ? "AM" : "PM", 2); break;
      case 'S': out.put(number(tm.second, 2)); break;
      case 'U': out.put(number(tm.yday / 7 + (tm.yday % 7 >= tm.wday ? 1 : 0), 2)); break;
      case 'w': out.put(number(tm.wday, 1)); break;
      case 'W': {
        const int64_t since_monday = tm.wday == 0 ? 6 : int64_t{tm.wday} - 1;
        out.put(number(tm.yday / 7 + (tm.yday % 7 >= since_monday ? 1 : 0), 2));
        break;
      }
      case 'y': out.put(number((int64_t{tm.year} + 1900) % 100, 2)); break;
      case 'Y': out.put(number(int64_t{tm.year} + 1900, 4)); break;
      default:
        out.put("?", 1);
        if (code == '\0') return;  // a "%" that ends the format
        break;
    }
  }
}

}  // namespace

extern "C" size_t lnlftime(char* out, size_t size, const char* format, const lnltime* tm,
                           const lnlhdl* hdl) {
  lnlhdl american;
  if (hdl == nullptr) hdl = lnlparse(nullptr, &american);
  Output text(out, size);
  expand(text, format, *tm, hdl);
  const std::size_t length = text.finish();
  lnlcsconv(out, out, length, hdl->cset, lnl::text_cset(hdl));
  return length;
}
