// The formatter: renders a format text with a typed argument list into a bounded buffer,
// checking each conversion against the argument's declared type. The character sets of the
// national-language run-time are single-byte and ASCII-based, so the special characters
// need no conversion and a call allocates nothing and signals nothing.
#include <cctype>
#include <cstdarg>
#include <cstring>

#include "lnx.h"
#include "lsfint.h"

namespace {

// Walks a format text once, copying plain characters and turning each % sequence into flags,
// width, precision and a letter, which convert checks against the class of the argument's declared
// type before a field is written. Output goes through one bounded writer that drops what does not
// fit and raises a mark, which engine turns into LSF_FULL. Arguments come from a list built
// beforehand; lsfpf and lsfpfv build a temporary one and free it afterwards. A failure part of the
// way leaves the bytes already written in the buffer and returns a code in place of the byte
// count.
constexpr uint16_t kLeft = 1;
constexpr uint16_t kPlus = 2;
constexpr uint16_t kBlank = 4;
constexpr uint16_t kZero = 8;
constexpr uint16_t kAlternate = 16;
constexpr uint16_t kUpper = 32;
// Larger widths and precisions are cut to this without an error, so %300d pads to 254.
constexpr int kMaxField = 254;

enum class Class { Signed, Unsigned, Float, Char, Address, AddressValue, Text, Bytes,
                   TextBytes, TextChars, Refused };

// Types not listed, such as 24, 26 and 28, can be held in a list, but a conversion that takes one
// as its value gets LSF_REFUSED.
Class class_of(uint32_t type) {
  switch (type) {
    case 1: case 6: case 7: case 8: case 13: case 36: return Class::Signed;
    case 3: case 4: case 5: case 9: case 10: case 11: case 12: case 14: case 15: case 37:
      return Class::Unsigned;
    case 2: case 16: case 17: case 19: case 20: return Class::Float;
    case 22: return Class::Char;
    case 23: return Class::Address;
    case 35: return Class::AddressValue;
    case 25: return Class::Text;
    case 27: return Class::Bytes;
    case 30: return Class::TextBytes;
    case 31: return Class::TextChars;
    default: return Class::Refused;
  }
}

struct Conversion {
  uint16_t flags = 0;
  int width = -1;      // -1: none
  int precision = -1;
};

// The output: bytes past the limit are dropped and remembered.
struct Output {
  char* buf;
  size_t limit;
  size_t used = 0;
  // Once set it stays set, so a caller can write a whole field and test it once at the end.
  bool full = false;

  void put(char c) {
    if (used < limit) {
      buf[used++] = c;
    } else {
      full = true;
    }
  }
  void put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) put(s[i]);
  }
  void pad(char c, size_t n) {
    // Cannot wrap, because used never passes limit.
    size_t room = limit - used;
    if (n > room) {
      full = true;
      n = room;
    }
    std::memset(buf + used, c, n);
    used += n;
  }
};

// Writes sign or base prefix, zeros up to the precision, then the digits. For -42 with width 8 the
// total is 3 and the padding 5, giving "-0000042" with the zero flag; with precision 5 instead of
// that flag it gives two blanks and "-00042".
void put_int(Output& out, uint64_t magnitude, bool negative, const Conversion& cv, int base) {
  const char* digits = (cv.flags & kUpper) && base == 16 ? "0123456789ABCDEF" : "0123456789abcdef";
  // Room enough for 64 bits in octal, which need 22 digits. They are produced lowest first and
  // written out backwards.
  char text[24];
  size_t n = 0;
  do {
    text[n++] = digits[magnitude % static_cast<uint64_t>(base)];
    magnitude /= static_cast<uint64_t>(base);
  } while (magnitude != 0);
  char prefix[4];
  size_t plen = 0;
  if (negative) {
    prefix[plen++] = '-';
  } else if (cv.flags & kPlus) {
    prefix[plen++] = '+';
  } else if (cv.flags & kBlank) {
    prefix[plen++] = ' ';
  }
  // The prefix is added to the digits whatever their value, so zero prints as "00" in octal and
  // "0x0" in hexadecimal.
  if ((cv.flags & kAlternate) && base == 8) prefix[plen++] = '0';
  if ((cv.flags & kAlternate) && base == 16) {
    prefix[plen++] = '0';
    prefix[plen++] = (cv.flags & kUpper) ? 'X' : 'x';
  }
  size_t body = cv.precision > static_cast<int>(n) ? static_cast<size_t>(cv.precision) : n;
  size_t total = plen + body;
  size_t padding = cv.width > static_cast<int>(total) ? static_cast<size_t>(cv.width) - total : 0;
  // Relies on kLeft and kZero not both being set, or the padding would be written twice; engine
  // clears kLeft when kZero is given.
  if (!(cv.flags & (kLeft | kZero))) out.pad(' ', padding);
  out.put(prefix, plen);
  if (cv.flags & kZero) out.pad('0', padding);
  out.pad('0', body - n);
  while (n > 0) out.put(text[--n]);
  if (cv.flags & kLeft) out.pad(' ', padding);
}

void put_text(Output& out, const char* text, size_t len, const Conversion& cv) {
  // The precision is an upper bound here, not a minimum as for integers: "abcdef" with precision 3
  // and width 5 gives two blanks and "abc".
  if (cv.precision >= 0 && static_cast<size_t>(cv.precision) < len) len = static_cast<size_t>(cv.precision);
  size_t padding = cv.width > static_cast<int>(len) ? static_cast<size_t>(cv.width) - len : 0;
  if (!(cv.flags & kLeft)) out.pad(' ', padding);
  out.put(text, len);
  if (cv.flags & kLeft) out.pad(' ', padding);
}

// Width, precision and flags apply to each byte and not to the whole run. The bytes 0A and FF
// print as "0a ff" with precision 2, and as "a ff" without it.
int put_bytes(Output& out, const lsfarg& arg, const Conversion& cv) {
  if (out.used >= out.limit) return LSF_FULL;
  if (arg.value.s == nullptr || arg.len == 0) return LSF_NOBYTES;
  const auto* bytes = reinterpret_cast<const unsigned char*>(arg.value.s);
  for (uint32_t i = 0; i < arg.len; ++i) {
    if (i > 0) out.put(' ');
    put_int(out, bytes[i], false, cv, 16);
  }
  return 0;
}

// Takes the conversion by value, so forcing the 0x prefix does not alter the caller's flags.
void put_address(Output& out, const void* p, Conversion cv) {
  cv.flags |= kAlternate;
  put_int(out, reinterpret_cast<uintptr_t>(p), false, cv, 16);
}

// The decimal exponent of the leading digit (0 for zero) and the fraction digits held.
void exponent_and_places(const unsigned char* num, int* exponent, int* places) {
  unsigned char digits[20];
  int count = 0, workexp = 0;
  lnxqgnm(num, 0, digits, &count, &workexp);
  *exponent = 0;
  *places = 0;
  // Zero has no leading digit to measure, so both results stay 0.
  if (count == 0 || workexp == 127) return;
  // The digits are in base 100, so each holds two decimal places. For 123.45 they are 1, 23, 45
  // with e100 = 1: the exponent is 2, and lowest is 2 * (1 - 2) = -2, which gives two places. A
  // last digit such as 50 ends in a zero that is not counted.
  int last = digits[count - 1] % 10 == 0 ? 1 : 0;  // a trailing zero decimal digit
  const int e100 = workexp - 65;
  *exponent = 2 * e100 + (digits[0] >= 10 ? 1 : 0);
  const int lowest = 2 * (e100 - (count - 1)) + last;  // power of ten of the last digit
  *places = lowest < 0 ? -lowest : 0;
}

// Floating point through the decimal numbers: a model filled for the form and the field,
// printed by lnxnft.
int put_num(Output& out, double value, char letter, const Conversion& cv) {
  unsigned char num[LNX_BUFLEN];
  lnxren(&value, 8, num, nullptr);
  int e = 0, f = 0;
  exponent_and_places(num, &e, &f);
  // A precision of 0, which can arrive through '*', gives the default of 6 just as none does.
  int p = cv.precision > 0 ? cv.precision : 6;
  // With g, a whole number drops its fraction even if a precision was given; the alternate flag
  // then brings back one place.
  if (letter == 'g' && f < 1) p = 0;
  if ((cv.flags & kAlternate) && p == 0) p = 1;
  bool exponent_form = letter == 'e';
  if (letter == 'g') {
    // With p = 6 and e = -5, t is 8: a number holding 8 fraction digits takes the exponent form
    // since 10 > 8, while one holding 5 stays fixed.
    const int t = (e > 0 ? e : 0) + p + 2;
    exponent_form = !(e < t && (f + 2 <= t || e > -5));
  }
  // The exponent of the number as printed: a carry of the rounding may add a digit.
  unsigned char rounded[LNX_BUFLEN];
  // Serves only to measure the exponent; the unrounded number is what gets printed. 9.9996 at
  // three places rounds to 10.000, so e goes from 0 to 1 and a second integer position is
  // reserved.
  if (exponent_form)
    lnxfpr(num, 0, rounded, nullptr, p + 1);
  else
    lnxrou(num, 0, rounded, nullptr, p);
  int printed_places = 0;
  exponent_and_places(rounded, &e, &printed_places);
  const bool negative = lnxsgn(num, 0) < 0;
  const int sign = negative || (cv.flags & (kPlus | kBlank)) ? 1 : 0;
  const int exponent = exponent_form ? (e > -100 && e < 100 ? 4 : 5) : 0;
  const int fraction = p > 0 ? p + 1 : 0;
  const int integer = exponent_form ? 1 : (e + 1 > 1 ? e + 1 : 1);
  // The least width that holds the number. A smaller field width is ignored, so digits are not
  // lost to it.
  int width = sign + exponent + fraction + integer;
  if (cv.width > width) width = cv.width;
  lnxfmt fmt{};
  fmt.lnxfmflg = LNXF_COMPILED | (exponent_form ? LNXF_EEEE : 0) | (p == 0 ? LNXF_NODEC : 0);
  // What remains for integer digits. For 3.14159 under %08.2f the fraction takes 3 of 8 positions,
  // so room and lnxfmlzd are both 5 and the zeros fill the field.
  const int room = width - sign - exponent - fraction;
  fmt.lnxfmint = static_cast<uint8_t>(exponent_form ? 1 : room);
  fmt.lnxfmfrc = fmt.lnxfmffd = static_cast<uint8_t>(p);
  fmt.lnxfmwid = static_cast<uint8_t>(width);
  fmt.lnxfmlzd = static_cast<uint8_t>((cv.flags & kZero) && cv.width > 0 ? room : 1);
  if (exponent_form && fmt.lnxfmlzd > 1) fmt.lnxfmlzd = 1;
  unsigned char text[256];
  uint32_t n = lnxnft(num, 0, &fmt, text, nullptr);
  if (!(cv.flags & kUpper))
    for (uint32_t i = 0; i < n; ++i)
      text[i] = static_cast<unsigned char>(std::tolower(text[i]));
  char prefix = 0;
  // A plus or blank is not part of the model handed to lnxnft, so it is added here; its position
  // was already counted in width through sign.
  if (!negative) prefix = (cv.flags & kPlus) ? '+' : (cv.flags & kBlank) ? ' ' : 0;
  const size_t len = n + (prefix != 0 ? 1 : 0);
  const size_t padding = static_cast<size_t>(width) > len ? width - len : 0;
  if (!(cv.flags & kLeft)) out.pad(' ', padding);
  if (prefix != 0) out.put(prefix);
  out.put(reinterpret_cast<const char*>(text), n);
  if (cv.flags & kLeft) out.pad(' ', padding);
  return 0;
}

// The value of a floating-point argument, or of the double an address argument points at.
double float_value(const lsfarg& arg) {
  if (arg.type == LSF_FLOAT) return arg.value.f;
  if (class_of(arg.type) == Class::Address)
    return arg.value.p != nullptr ? *static_cast<const double*>(arg.value.p) : 0.0;
  return arg.value.d;
}

// Text and length of a text argument.
size_t text_length(const lsfarg& arg) {
  if (arg.value.s == nullptr) return 0;
  // The stored length of LSF_TEXT includes the NUL, which must not be printed.
  return arg.type == LSF_TEXT ? arg.len - 1 : arg.len;
}

bool integer_class(Class c) { return c == Class::Signed || c == Class::Unsigned || c == Class::Char; }

int convert(Output& out, char letter, const lsfarg& arg, int32_t value, const Conversion& cv) {
  Class cls = class_of(arg.type);
  if (cls == Class::Refused) return LSF_REFUSED;
  uint32_t pattern = static_cast<uint32_t>(value);
  switch (letter) {
    case 'd':
    case 'i':
      if (cls == Class::Signed) {
        bool negative = value < 0;
        // Negated in 64 bits, so the lowest 32-bit value gives 2147483648 without overflow.
        put_int(out, negative ? 0ull - static_cast<int64_t>(value) : static_cast<uint64_t>(value),
                negative, cv, 10);
      } else if (cls == Class::Unsigned || cls == Class::Char) {
        put_int(out, pattern, false, cv, 10);
      } else {
        return LSF_MISMATCH;
      }
      return 0;
    case 'u':
    case 'o':
    case 'x':
      if (!integer_class(cls)) return LSF_MISMATCH;
      // A negative signed argument shows its 32-bit pattern, so -1 under x gives ffffffff.
      put_int(out, pattern, false, cv, letter == 'u' ? 10 : letter == 'o' ? 8 : 16);
      return 0;
    case 'c': {
      if (!integer_class(cls) || arg.type == LSF_UNSIGNED37) return LSF_MISMATCH;
      char c = static_cast<char>(pattern & 0xFF);
      if (cv.flags & kUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      put_text(out, &c, 1, cv);
      return 0;
    }
    case 's':
      // Accepts each class that is not refused and picks the form that suits it, so the caller
      // need not know the argument's type.
      switch (cls) {
        case Class::Signed:
          return convert(out, 'd', arg, value, cv);
        case Class::Unsigned:
          put_int(out, pattern, false, cv, 10);
          return 0;
        case Class::Char: {
          char c = static_cast<char>(arg.value.b);
          put_text(out, &c, 1, cv);
          return 0;
        }
        case Class::Address:
        case Class::AddressValue:
          put_address(out, arg.value.p, cv);
          return 0;
        case Class::Text:
        case Class::TextBytes:
        case Class::TextChars:
          put_text(out, arg.value.s, text_length(arg), cv);
          return 0;
        case Class::Bytes:
          return put_bytes(out, arg, cv);
        case Class::Float:
          return put_num(out, float_value(arg), 'g', cv);
        default:
          return LSF_REFUSED;
      }
    case 'm':
      if (cls != Class::Bytes) return LSF_MISMATCH;
      return put_bytes(out, arg, cv);
    case 'f':
    case 'e':
    case 'g':
      if (cls != Class::Float && cls != Class::Address) return LSF_MISMATCH;
      return put_num(out, float_value(arg), letter, cv);
    case 'p':
      // Type 30 text is turned away here, although types 25, 27 and 31 are accepted.
      if (cls != Class::Address && cls != Class::AddressValue && cls != Class::Text &&
          cls != Class::TextChars && cls != Class::Bytes)
        return LSF_MISMATCH;
      put_address(out, arg.value.p, cv);
      return 0;
    default:
      return LSF_BADCONV;
  }
}

int parse_number(const char*& p) {
  int n = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    // Stops growing once it reaches 1000 but still consumes the digits, so a long run cannot
    // overflow: 123456 yields 1234. No digits at all yield 0, which callers treat as an error.
    if (n < 1000) n = n * 10 + (*p - '0');
    ++p;
  }
  return n;
}

int engine(char* buf, int size, const char* format, const lsfarglist* list) {
  // A negative size means no limit, and the buffer is then not cleared either.
  Output out{buf, size >= 0 ? static_cast<size_t>(size) : SIZE_MAX};
  // This clearing is the only source of a closing NUL: a result shorter than size ends in one, a
  // result of exactly size bytes does not.
  if (size > 0) std::memset(buf, 0, static_cast<size_t>(size));
  const lsfarg* args = list ? list->args : nullptr;
  int count = list ? lsfcount(nullptr, list) : 0;
  int next = 1;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out.put(*p);
      if (out.full) return LSF_FULL;
      continue;
    }
    ++p;
    if (*p == '\0') return LSF_BADCONV;
    if (*p == '%') {
      out.put('%');
      if (out.full) return LSF_FULL;
      continue;
    }
    int position = 0;
    if (*p == '(') {
      ++p;
      position = parse_number(p);
      if (position < 1) return LSF_BADPOS;
      if (*p != ')') return LSF_NOPAREN;
      ++p;
    }
    // Each use takes the conversion's argument number and then the next, or the next in turn.
    auto take = [&]() -> int {
      // In "%(2)*d" the width comes from argument 2 and the value from argument 3, and the running
      // count is untouched, so a plain %d after it still takes argument 1.
      int k = position ? position++ : next++;
      return k <= count ? k : 0;
    };
    Conversion cv;
    // The test for the end is needed because strchr also finds the terminating NUL, which would
    // carry the loop past the end of the format.
    for (const char* flag; *p != '\0' && (flag = std::strchr("-+ 0#", *p)) != nullptr; ++p) {
      // The place in the string gives the bit, so its order must match the constants: '0' stands
      // at index 3 and yields 8, which is kZero.
      uint16_t bit = static_cast<uint16_t>(1u << (flag - "-+ 0#"));
      if (cv.flags & bit) return LSF_TWICE;
      cv.flags |= bit;
    }
    if (*p == '*') {
      int k = take();
      if (k == 0) return LSF_NOARG;
      int v = lsf3dval(args, k);
      if (v < 0) {
        cv.flags |= kLeft;
        v = -v;
      }
      cv.width = v > kMaxField ? kMaxField : v;
      ++p;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      int v = parse_number(p);
      if (v == 0) return LSF_NOWIDTH;
      cv.width = v > kMaxField ? kMaxField : v;
    }
    if (cv.flags & kPlus) cv.flags &= static_cast<uint16_t>(~kBlank);
    // Has to follow the width, since a negative '*' width sets kLeft.
    if (cv.flags & kZero) cv.flags &= static_cast<uint16_t>(~kLeft);
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int k = take();
        if (k == 0) return LSF_NOARG;
        int v = lsf3dval(args, k);
        // A negative value from the list means no precision, whereas a literal one must be at
        // least 1.
        cv.precision = v < 0 ? -1 : (v > kMaxField ? kMaxField : v);
        ++p;
      } else {
        int v = parse_number(p);
        if (v == 0) return LSF_NOPREC;
        cv.precision = v > kMaxField ? kMaxField : v;
      }
    }
    // One size letter is skipped without effect, as the list already knows each type. In "%lld"
    // the second l would be taken as the conversion letter.
    if (*p == 'h' || *p == 'l') ++p;
    if (*p == '\0') return LSF_BADCONV;
    char letter = *p;
    if (std::isupper(static_cast<unsigned char>(letter))) {
      cv.flags |= kUpper;
      letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    // Taken last, after any width and precision, so "%*.*d" uses its arguments in that order.
    int k = take();
    if (k == 0) return LSF_NOARG;
    int rc = convert(out, letter, args[k - 1], lsf3dval(args, k), cv);
    if (rc != 0) return rc;
    if (out.full) return LSF_FULL;
  }
  return static_cast<int>(out.used);
}

}  // namespace

extern "C" {

int lsffmt(lsfinst* inst, char* buf, int size, const char* format, const lsfarglist* list) {
  if (inst == nullptr || buf == nullptr || format == nullptr) return LSF_NOLIST;
  return engine(buf, size, format, list);
}

// Differs from lsffmt in insisting on a list; lsffmt accepts null and fails with LSF_NOARG only
// when a conversion needs an argument.
int lsffmtl(lsfinst* inst, char* buf, int size, const char* format, const lsfarglist* list) {
  if (list == nullptr) return LSF_NOLIST;
  return lsffmt(inst, buf, size, format, list);
}

int lsfpfv(lsfinst* inst, char* buf, int size, const char* format, va_list items) {
  lsfarglist* list = lsfmklstv(inst, items);
  if (list == nullptr) return LSF_NOLIST;
  int rc = lsffmt(inst, buf, size, format, list);
  // Runs whether or not formatting succeeded, so the temporary list and its copies do not outlive
  // the call.
  lsffreelst(inst, list);
  return rc;
}

int lsfpf(lsfinst* inst, char* buf, int size, const char* format, ...) {
  va_list items;
  va_start(items, format);
  int rc = lsfpfv(inst, buf, size, format, items);
  va_end(items);
  return rc;
}

}  // extern "C"
