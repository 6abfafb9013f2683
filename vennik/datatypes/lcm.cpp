// Counted-string helpers: case changes, comparisons, search and replacement, TAB
// compression and expansion.
#include <cctype>
#include <cstring>

#include "lcm.h"

namespace {

using uchar = unsigned char;

// Folding to lower case sets the order of lcmlcomp: '_' (95) sorts before a letter of either case,
// while folding to upper case would put it after them.
int fold(uchar c) { return std::isupper(c) ? c + 32 : c; }

// The next offset from 'from' where the pattern's first byte stands with room for the whole
// pattern in the source, or srclen when there is none.
uint32_t next_candidate(const uchar* src, uint32_t srclen, uint32_t from, const uchar* pat,
                        uint32_t plen) {
  if (plen == 0 || plen > srclen) return srclen;
  for (uint32_t i = from; i + plen <= srclen; ++i)
    if (src[i] == pat[0]) return i;
  return srclen;
}

}  // namespace

extern "C" {

unsigned char* lcmlo(unsigned char* out, const unsigned char* in, uint32_t n) {
  if (n == 0) return out;
  if (out != in) std::memmove(out, in, n);
  for (uint32_t i = 0; i < n; ++i)
    if (std::isupper(out[i])) out[i] = static_cast<uchar>(std::tolower(out[i]));
  return out;
}

unsigned char* lcmup(unsigned char* out, const unsigned char* in, uint32_t n) {
  if (n == 0) return out;
  if (out != in) std::memmove(out, in, n);
  for (uint32_t i = 0; i < n; ++i)
    if (std::islower(out[i])) out[i] = static_cast<uchar>(std::toupper(out[i]));
  return out;
}

int lcmlcomp(const void* a, const void* b, uint32_t n) {
  const uchar* x = static_cast<const uchar*>(a);
  const uchar* y = static_cast<const uchar*>(b);
  for (uint32_t i = 0; i < n; ++i) {
    const int d = fold(x[i]) - fold(y[i]);
    if (d != 0) return d;
  }
  return 0;
}

// The size of the result is the 1-based position of the first difference and its sign the order:
// "ab" against "ac" gives -2. Zero means equal apart from trailing blanks.
int lcmcpp(const void* a, uint32_t alen, const void* b, uint32_t blen) {
  const uchar* x = static_cast<const uchar*>(a);
  const uchar* y = static_cast<const uchar*>(b);
  const uint32_t common = alen < blen ? alen : blen;
  for (uint32_t i = 0; i < common; ++i)
    if (x[i] != y[i]) return y[i] > x[i] ? -static_cast<int>(i + 1) : static_cast<int>(i + 1);
  if (alen == blen) return 0;
  // The shorter string counts as padded with blanks.
  const bool a_longer = alen > blen;
  const uchar* rest = a_longer ? x : y;
  const uint32_t len = a_longer ? alen : blen;
  // The first non-blank byte of the longer string decides. "ab" against "ab" plus a TAB gives 3,
  // because the TAB sorts below the blank that pads a.
  for (uint32_t i = common; i < len; ++i) {
    if (rest[i] == ' ') continue;
    const int p = static_cast<int>(i + 1);
    const bool after_blank = rest[i] > ' ';
    return (after_blank == a_longer) ? p : -p;
  }
  return 0;
}

uint32_t lcmsub(const void* hay, uint32_t hlen, const void* pat, uint32_t plen) {
  if (plen == 0) return 0;
  if (plen > hlen) return hlen;
  const uchar* h = static_cast<const uchar*>(hay);
  for (uint32_t i = 0; i + plen <= hlen; ++i)
    if (std::memcmp(h + i, pat, plen) == 0) return i;
  return hlen;
}

// Copies src with matches of pat replaced, alternating between a run up to the next candidate byte
// and a full compare there. It stops when out is full; left receives the count of source bytes not
// consumed, which tells the caller where to resume.
uint32_t lcmcpr(void* out, uint32_t outsize, const void* src, uint32_t srclen, const void* pat,
                uint32_t plen, const void* rep, uint32_t rlen, uint32_t* left) {
  uchar* o = static_cast<uchar*>(out);
  const uchar* s = static_cast<const uchar*>(src);
  const uchar* p = static_cast<const uchar*>(pat);
  uint32_t in = 0, written = 0;
  while (in < srclen && written < outsize) {
    const uint32_t cand = next_candidate(s, srclen, in, p, plen);
    uint32_t run = cand - in;
    if (run > outsize - written) run = outsize - written;
    std::memcpy(o + written, s + in, run);
    written += run;
    in += run;
    if (in < cand || in >= srclen || written >= outsize) break;
    if (std::memcmp(s + in, p, plen) == 0) {
      // A replacement goes in whole or not at all; when it does not fit, its match stays counted
      // in left.
      if (outsize - written < rlen) break;
      std::memcpy(o + written, rep, rlen);
      written += rlen;
      in += plen;
    } else {
      o[written++] = s[in++];
    }
  }
  *left = srclen - in;
  return written;
}

uint32_t lcmrep(void* buf, uint32_t len, uint32_t size, const void* pat, uint32_t plen,
                const void* rep, uint32_t rlen, unsigned char** stop) {
  uchar* b = static_cast<uchar*>(buf);
  const uchar* p = static_cast<const uchar*>(pat);
  *stop = nullptr;
  if (plen == 0) return len;
  uint32_t at = 0;
  for (;;) {
    at = next_candidate(b, len, at, p, plen);
    if (at >= len) return len;
    if (std::memcmp(b + at, p, plen) != 0) {
      ++at;
      continue;
    }
    // The 64-bit sum cannot wrap. With len and size both 10, swapping 1 byte for 2 needs 11, so
    // stop points at that match and the earlier replacements stay in place.
    if (static_cast<uint64_t>(len) - plen + rlen > size) {
      *stop = b + at;
      return len;
    }
    std::memmove(b + at + rlen, b + at + plen, len - at - plen);
    std::memcpy(b + at, rep, rlen);
    len = len - plen + rlen;
    // Stepping over the new text keeps a replacement that contains the pattern from being replaced
    // again without end.
    at += rlen;
  }
}

// Blanks are held back in spaces until 8 columns are complete: "ab", 6 blanks and "c" become "ab",
// a TAB and "c". Writing never overtakes the byte being read, so out may equal in.
uint32_t lcmcps(void* out, const void* in, uint32_t len) {
  uchar* o = static_cast<uchar*>(out);
  const uchar* s = static_cast<const uchar*>(in);
  while (len > 0 && s[len - 1] == ' ') --len;
  uint32_t n = 0, spaces = 0, col = 0;
  for (uint32_t i = 0; i < len; ++i) {
    const uchar c = s[i];
    if (c == ' ') {
      ++spaces;
    } else {
      for (; spaces > 0; --spaces) o[n++] = ' ';
      o[n++] = c;
    }
    if (c == '\n' || c == '\t' || c == '\r') {
      col = 0;
      continue;
    }
    if (++col == 8) {
      // A lone blank before the stop stays a blank, as a TAB would save nothing.
      if (spaces >= 2) o[n++] = '\t';
      else if (spaces == 1) o[n++] = ' ';
      spaces = 0;
      col = 0;
    }
  }
  for (; spaces > 0; --spaces) o[n++] = ' ';
  return n;
}

uint32_t lcmrtb(void* out, const void* in, uint32_t len) {
  uchar work[LCM_EXPAND_MAX];
  const uchar* s = static_cast<const uchar*>(in);
  uint32_t n = 0;
  for (uint32_t i = 0; i < len && n < LCM_EXPAND_MAX; ++i) {
    if (s[i] != '\t') {
      work[n++] = s[i];
      continue;
    }
    // At least one blank is written, so a TAB that already stands on a stop fills the next 8
    // columns.
    do work[n++] = ' ';
    while (n % 8 != 0 && n < LCM_EXPAND_MAX);
  }
  // Building the result in work first lets out overlap in even though the text grows; what exceeds
  // LCM_EXPAND_MAX is cut off.
  std::memcpy(out, work, n);
  return n;
}

}  // extern "C"
