// Case maps, sort keys and linguistic comparison under a language handle's character set.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lcs.h"
#include "lnl.h"
#include "lnltab.h"

namespace lnl = tolmic_lnl;

namespace {

// Copies and maps case, builds sort keys and compares text through the byte tables of a language
// handle or character set. The case routines copy first and then map in place, so a null handle
// gives a plain copy. For ordering, weighted picks the path: it yields the tables of a set with
// linguistic weights, and its null sends the caller to byte order or, in lnlcompci, to lcslcomp.
// Where there are weights, keys and comparisons take the primaries of the whole text before the
// secondaries.
constexpr unsigned char kUpperLetter = 0x01;
constexpr unsigned char kLowerLetter = 0x02;
constexpr unsigned char kDigit = 0x04;

void map_bytes(void* out, const void* in, std::size_t n, const unsigned char* map) {
  if (n == 0) return;  // callers may pass no buffers with no bytes
  std::memmove(out, in, n);
  if (map == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(out);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = map[bytes[i]];
}

char* map_string(char* out, const char* in, const unsigned char* map) {
  // The count takes in the NUL, which goes through the map too, so the map has to keep 0 at 0 for
  // the result to end there.
  map_bytes(out, in, std::strlen(in) + 1, map);
  return out;
}

const lnl::CsetTables* weighted(const lnlcset* cs) {
  return cs != nullptr && (cs->flags & 1) != 0 ? cs->tables : nullptr;
}

// Compares at most n bytes of a and b by the weights of `t`: first by primary, then by
// secondary weights, characters of primary weight 0 skipped and a NUL ending a string.
// `fold` (or null) maps each byte first.
int weighed_compare(const unsigned char* a, const unsigned char* b, std::size_t n,
                    const lnl::CsetTables& t, const unsigned char* fold) {
  const auto ch = [fold](unsigned char c) { return fold == nullptr ? c : fold[c]; };
  for (const unsigned char* weight : {t.primary, t.secondary}) {
    if (weight == nullptr) continue;
    // Each pass starts again from the first byte, so a primary difference late in the strings
    // outweighs an earlier secondary one. The two indices move apart when only one string has
    // bytes to skip.
    std::size_t i = 0, j = 0;
    for (;;) {
      while (i < n && a[i] != 0 && t.primary[ch(a[i])] == 0) ++i;
      while (j < n && b[j] != 0 && t.primary[ch(b[j])] == 0) ++j;
      // The end of a string counts as 0, below the primary weight of a byte that was not skipped,
      // so a string that is the start of the other sorts first.
      const int wa = i < n && a[i] != 0 ? weight[ch(a[i])] : 0;
      const int wb = j < n && b[j] != 0 ? weight[ch(b[j])] : 0;
      if (wa != wb) return wa - wb;
      if (wa == 0) break;
      ++i, ++j;
    }
  }
  return 0;
}

int byte_compare(const unsigned char* a, const unsigned char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i] || a[i] == 0) return a[i] - b[i];
  }
  return 0;
}

const unsigned char* bytes_of(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

extern "C" {

void lnlcmlo(void* out, const void* in, size_t n, const lnlhdl* hdl) {
  map_bytes(out, in, n, hdl == nullptr ? nullptr : hdl->lower);
}

void lnlcmup(void* out, const void* in, size_t n, const lnlhdl* hdl) {
  map_bytes(out, in, n, hdl == nullptr ? nullptr : hdl->upper);
}

void lnlcmcap(void* out, const void* in, size_t n, const lnlhdl* hdl) {
  if (n == 0) return;
  std::memmove(out, in, n);
  if (hdl == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(out);
  // The map in use is the state of the scan: upper until a word's first letter, lower after it. A
  // digit also sets lower and any other byte sets upper again, so with the usual classes "3rd
  // street" becomes "3rd Street".
  const unsigned char* map = hdl->upper;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char cls = hdl->classes[bytes[i]];
    if ((cls & (kUpperLetter | kLowerLetter)) != 0) {
      bytes[i] = map[bytes[i]];
      map = hdl->lower;
    } else {
      map = (cls & kDigit) != 0 ? hdl->lower : hdl->upper;
    }
  }
}

char* lnlcslo(char* out, const char* in, const lnlhdl* hdl) {
  return map_string(out, in, hdl == nullptr ? nullptr : hdl->lower);
}

char* lnlcsup(char* out, const char* in, const lnlhdl* hdl) {
  return map_string(out, in, hdl == nullptr ? nullptr : hdl->upper);
}

// The returned length counts the closing NUL. Room is reckoned by input bytes, so a byte of
// primary weight 0 uses room although it writes nothing, and it is not counted in *unused.
size_t lnlsortkey(void* out, size_t size, const void* in, size_t len, size_t* unused,
                  const lnlhdl* hdl) {
  auto* key = static_cast<unsigned char*>(out);
  const auto* text = static_cast<const unsigned char*>(in);
  if (size == 0) {
    *unused = len;
    return 0;
  }
  const lnl::CsetTables* t = weighted(hdl == nullptr ? nullptr : hdl->cset);
  std::size_t used = 0, k = 0;
  if (t == nullptr) {
    used = std::min(len, size - 1);
    if (used > 0) std::memcpy(key, text, used);
    k = used;
  } else if (t->secondary != nullptr) {
    // Two weights per byte taken and two NULs must fit; a size of 1 holds the NUL alone.
    used = size < 2 ? 0 : std::min(size / 2 - 1, len);
    for (std::size_t i = 0; i < used; ++i)
      if (t->primary[text[i]] != 0) key[k++] = t->primary[text[i]];
    if (size >= 2) {
      // This 0 is below the primary weights written, so the key of a text whose primaries begin
      // another's sorts first bytewise. A size of 10 takes four bytes: 4 + 1 + 4 + 1.
      key[k++] = 0;
      for (std::size_t i = 0; i < used; ++i)
        if (t->primary[text[i]] != 0) key[k++] = t->secondary[text[i]];
    }
  } else {
    used = std::min(len, size - 1);
    for (std::size_t i = 0; i < used; ++i)
      if (t->primary[text[i]] != 0) key[k++] = t->primary[text[i]];
  }
  key[k++] = 0;
  *unused = len - used;
  return k;
}

int lnlcomp(const char* a, const char* b, const lnlhdl* hdl) {
  return lnlncomp(a, b, SIZE_MAX, hdl);
}

int lnlncomp(const char* a, const char* b, size_t n, const lnlhdl* hdl) {
  const lnl::CsetTables* t = weighted(hdl == nullptr ? nullptr : hdl->cset);
  return t == nullptr ? byte_compare(bytes_of(a), bytes_of(b), n)
                      : weighed_compare(bytes_of(a), bytes_of(b), n, *t, nullptr);
}

// Bytes are folded to lower case before either weight is looked up, so letters that differ in case
// alone tie in both passes.
int lnlcompci(const char* a, const char* b, const lnlcset* cs) {
  const lnl::CsetTables* t = weighted(cs);
  return t == nullptr ? lcslcomp(a, b)
                      : weighed_compare(bytes_of(a), bytes_of(b), SIZE_MAX, *t, t->lower);
}

int lnlhcompci(const char* a, const char* b, const lnlhdl* hdl) {
  return lnlcompci(a, b, hdl == nullptr ? nullptr : hdl->cset);
}

}  // extern "C"
