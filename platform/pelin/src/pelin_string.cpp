// String copies and comparisons in the handle's single-byte character set.
#include "pelin.h"

#include <cstring>

namespace {

// Widens each byte to a 16-bit unit, high byte first, through `unit_of`.
template <typename UnitOf>
size_t widen(const char* src, size_t n, unsigned char* dst, size_t dstsz, lxglo* glo,
             UnitOf unit_of) {
  // Dividing the buffer size avoids the overflow that 2 * n could have. A 7-byte buffer takes 3
  // characters; a fourth makes the call return 0 with nothing written.
  if (n > dstsz / 2) {
    if (glo != nullptr) glo->lxglostat = LXS_BUFFULL;
    return 0;
  }
  for (size_t i = 0; i < n; ++i) {
    const uint16_t unit = unit_of(static_cast<unsigned char>(src[i]));
    // Shifting fixes the order whatever the machine's own: 0x41 is stored as 00 41, and 0xFFFD as
    // FF FD.
    dst[2 * i] = static_cast<unsigned char>(unit >> 8);
    dst[2 * i + 1] = static_cast<unsigned char>(unit & 0xFF);
  }
  if (glo != nullptr) glo->lxglostat = LXS_OK;
  return 2 * n;
}

// Copies up to the NUL or the last free byte, passing each byte through `map` unless it is null,
// and returns the length stored without the NUL. With dstsz 0 nothing is written and the status is
// LXS_BUFFULL, even for an empty source.
size_t bounded_copy(char* dst, size_t dstsz, const char* src, const unsigned char* map,
                    lxglo* glo) {
  int32_t status = LXS_OK;
  size_t len = 0;
  if (dstsz == 0) {
    status = LXS_BUFFULL;
  } else {
    while (src[len] != '\0' && len < dstsz - 1) {
      const auto c = static_cast<unsigned char>(src[len]);
      dst[len] = static_cast<char>(map != nullptr ? map[c] : c);
      ++len;
    }
    // Tested before the NUL is written, so it sees the source byte even if dst and src are the
    // same block. With dstsz 4, "abc" fits and "abcd" is reported as cut.
    if (src[len] != '\0') status = LXS_BUFFULL;
    dst[len] = '\0';
  }
  if (glo != nullptr) glo->lxglostat = status;
  return len;
}

// Initial capitals: a letter that starts the text or follows a blank is raised, every other
// letter lowered.
size_t initial_copy(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo) {
  // The plain copy settles length and status; the case change then works in place, one byte for
  // one, and alters neither.
  const size_t len = bounded_copy(dst, dstsz, src, nullptr, glo);
  if (hnd == nullptr || hnd->lxhndcls == nullptr) return len;
  bool word_start = true;
  for (size_t i = 0; i < len; ++i) {
    const auto c = static_cast<unsigned char>(dst[i]);
    const unsigned char cls = hnd->lxhndcls[c];
    if ((cls & (LXC_UPPER | LXC_LOWER)) != 0) {
      dst[i] = static_cast<char>(word_start ? hnd->lxhndup[c] : hnd->lxhndlo[c]);
      word_start = false;
    } else {
      // A digit or mark that is not a blank ends the word start: "o'NEIL 2ND" becomes "O'neil
      // 2nd", with the N after the apostrophe and the one after the 2 both lowered.
      word_start = (cls & LXC_SPACE) != 0;
    }
  }
  return len;
}

// Orders by unsigned byte value, not by language, so bytes from 0x80 sort after ASCII. A string
// that is a prefix of the other comes first, and n = 0 gives equal.
int compare(const char* a, const char* b, size_t n, lxglo* glo) {
  if (glo != nullptr) glo->lxglostat = LXS_OK;
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both bytes are equal here, so one test finds the shared NUL and stops reading past the
    // strings.
    if (ca == '\0') break;
  }
  return 0;
}

}  // namespace

extern "C" {

size_t lxncop(char* dst, size_t dstsz, const char* src, const lxhnd*, lxglo* glo) {
  return bounded_copy(dst, dstsz, src, nullptr, glo);
}

size_t lxncpu(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo) {
  // Without a handle there is no map, and the text is copied with its case unchanged.
  return bounded_copy(dst, dstsz, src, hnd != nullptr ? hnd->lxhndup : nullptr, glo);
}

size_t lxncpi(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo) {
  return initial_copy(dst, dstsz, src, hnd, glo);
}

size_t lxncpl(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo) {
  return bounded_copy(dst, dstsz, src, hnd != nullptr ? hnd->lxhndlo : nullptr, glo);
}

int lxscmp(const char* a, const char* b, const lxhnd*, lxglo* glo) {
  // The cast gives the largest size_t, so in practice a difference or the shared NUL ends the
  // comparison.
  return compare(a, b, static_cast<size_t>(-1), glo);
}

int lxhsncmp(const char* a, const char* b, size_t n, const lxhnd*, lxglo* glo) {
  return compare(a, b, n, glo);
}

size_t lxhw2b(const lxhnd*, const char* src, size_t n, unsigned char* dst, size_t dstsz,
              lxglo* glo) {
  return widen(src, n, dst, dstsz, glo, [](unsigned char c) { return uint16_t{c}; });
}

// US7ASCII, the one set of the run-time's languages, is Unicode's first 128 codes.
size_t lxhu2b(const lxhnd*, const char* src, size_t n, unsigned char* dst, size_t dstsz,
              lxglo* glo) {
  // A byte from 0x80 up has no US7ASCII meaning and becomes U+FFFD, the Unicode replacement
  // character.
  return widen(src, n, dst, dstsz, glo,
               [](unsigned char c) { return c < 0x80 ? uint16_t{c} : uint16_t{0xFFFD}; });
}

}  // extern "C"
