// NUL-ended string helpers. Each exported form that writes without a size is the bounded
// form given the size its contract implies.
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "lcs.h"

namespace {

using uchar = unsigned char;

// Copies in through a byte mapping into at most size bytes, NUL included.
template <typename Map>
char* copy_mapped(char* out, size_t size, const char* in, Map map) {
  // The size counts the NUL, so at most size - 1 bytes are copied; with size 0 not even the NUL
  // fits and out stays untouched.
  if (size == 0) return out;
  size_t i = 0;
  for (; in[i] != '\0' && i + 1 < size; ++i) out[i] = map(i, static_cast<uchar>(in[i]));
  out[i] = '\0';
  return out;
}

// Reads strings up to the null pointer that must end the argument list, and returns the address of
// the closing NUL so that a caller can go on appending there. Once out is full, further strings
// add nothing.
char* concatenate(char* out, size_t size, va_list args) {
  if (size == 0) return out;
  size_t n = 0;
  while (const char* s = va_arg(args, const char*))
    for (; *s != '\0' && n + 1 < size; ++s) out[n++] = *s;
  out[n] = '\0';
  return out + n;
}

}  // namespace

extern "C" {

// Appends at *cursor and leaves *cursor on the closing NUL, so calls can be chained. In a 4-byte
// buffer "ab" and "cd" give "abc": the d lands in the last byte, the NUL replaces it, and the
// cursor steps back onto that NUL.
char* lcsap(char** cursor, const char* end, ...) {
  char* at = *cursor;
  if (at < end) *at = '\0';
  bool wrote = false;
  va_list args;
  va_start(args, end);
  while (const char* s = va_arg(args, const char*)) {
    for (;;) {
      if (at >= end) {
        // The byte before end is overwritten only if this call wrote it; a cursor that starts at
        // end changes nothing.
        if (wrote) at[-1] = '\0';
        break;
      }
      *at = *s;
      wrote = true;
      if (*s == '\0') break;  // the cursor stays on the NUL for the next string
      ++at;
      ++s;
    }
    if (at >= end) {
      if (wrote) --at;  // on the NUL that replaced the last byte written
      break;
    }
  }
  va_end(args);
  *cursor = at;
  return at;
}

char* lcscpn(char* out, ...) {
  va_list args;
  va_start(args, out);
  char* end = concatenate(out, SIZE_MAX, args);
  va_end(args);
  return end;
}

char* lcscpn_n(char* out, size_t size, ...) {
  va_list args;
  va_start(args, size);
  char* end = concatenate(out, size, args);
  va_end(args);
  return end;
}

char* lcscp_n(char* out, size_t size, const char* in) {
  // Carries state from one mapped byte to the next, which relies on copy_mapped going left to
  // right. A non-letter ends a word and other letters keep their case: "mc2x" becomes "Mc2X".
  bool in_word = false;
  return copy_mapped(out, size, in, [&](size_t, uchar c) {
    const bool letter = std::isalpha(c) != 0;
    const uchar r = (letter && !in_word) ? static_cast<uchar>(std::toupper(c)) : c;
    in_word = letter;
    return static_cast<char>(r);
  });
}
char* lcscp(char* out, const char* in) { return lcscp_n(out, std::strlen(in) + 1, in); }

char* lcslo_n(char* out, size_t size, const char* in) {
  return copy_mapped(out, size, in, [](size_t, uchar c) {
    return static_cast<char>(std::isupper(c) ? c + 32 : c);
  });
}
char* lcslo(char* out, const char* in) { return lcslo_n(out, std::strlen(in) + 1, in); }

char* lcsup_n(char* out, size_t size, const char* in) {
  return copy_mapped(out, size, in, [](size_t, uchar c) {
    return static_cast<char>(std::islower(c) ? c - 32 : c);
  });
}
char* lcsup(char* out, const char* in) { return lcsup_n(out, std::strlen(in) + 1, in); }

// The binary search of lctbval steers by this sign, so a table searched without regard to case
// must be sorted in this lower-case order.
int lcslcomp(const char* a, const char* b) {
  for (size_t i = 0;; ++i) {
    const uchar x = static_cast<uchar>(a[i]), y = static_cast<uchar>(b[i]);
    const int d = (std::isupper(x) ? x + 32 : x) - (std::isupper(y) ? y + 32 : y);
    if (d != 0 || x == '\0') return d;
  }
}

// Pads on the right up to width. A longer text is cut only by size, not by width, unlike in
// lcsrj_n.
char* lcspd_n(char* out, size_t size, const char* in, uint32_t width, char fill) {
  if (size == 0) return out;
  const size_t len = std::strlen(in);
  size_t n = len < size - 1 ? len : size - 1;
  std::memmove(out, in, n);
  for (; n < width && n < size - 1; ++n) out[n] = fill;
  out[n] = '\0';
  return out;
}
char* lcspd(char* out, const char* in, uint32_t width, char fill) {
  const size_t len = std::strlen(in);
  return lcspd_n(out, (len > width ? len : width) + 1, in, width, fill);
}

char* lcsrj_n(char* out, size_t size, const char* in, uint32_t width, char fill) {
  if (size == 0) return out;
  const size_t len = std::strlen(in);
  const size_t w = width < size - 1 ? width : size - 1;
  const size_t keep = len < w ? len : w;
  // The text moves before the fill is written, so in may be out. A text longer than the width
  // keeps its first bytes: "abcdef" in width 4 gives "abcd".
  std::memmove(out + (w - keep), in, keep);
  std::memset(out, fill, w - keep);
  out[w] = '\0';
  return out;
}
char* lcsrj(char* out, const char* in, uint32_t width, char fill) {
  return lcsrj_n(out, static_cast<size_t>(width) + 1, in, width, fill);
}

}  // extern "C"
