// DES (FIPS 46) in its bit-per-byte form and the password verifier built on it.
#include "lmxe.h"

#include <cstring>
#include <string.h>

#include "slctb.h"

namespace {

// Tables of FIPS 46; every entry is a 1-based bit position of the input.
constexpr unsigned char kInverseInitial[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Each group of six takes four bits of the half plus the neighbouring bit on either side, wrapping
// at the ends: the first group is 32, 1 to 5.
const unsigned char kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

const unsigned char kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                        26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                        3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

// Together with kChoice1D this selects 56 of the 64 key bits. Positions 8, 16 and so on to 64
// appear in neither table, so those bits have no effect on the schedule.
const unsigned char kChoice1C[28] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50,
                                     42, 34, 26, 18, 10, 2,  59, 51, 43, 35,
                                     27, 19, 11, 3,  60, 52, 44, 36};
const unsigned char kChoice1D[28] = {63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                     46, 38, 30, 22, 14, 6,  61, 53, 45, 37,
                                     29, 21, 13, 5,  28, 20, 12, 4};

// Permuted choice 2: the first 24 bits come from C, the last 24 from D (positions of D).
const unsigned char kChoice2C[24] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                     23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2};
// Positions count within D itself, from 1 to 28, because lmxec2d is handed D alone and not C and D
// joined.
const unsigned char kChoice2D[24] = {13, 24, 3,  9,  19, 27, 2,  12, 23, 17, 5,  20,
                                     16, 21, 11, 28, 6,  25, 18, 14, 22, 8,  1,  4};

// The shifts add up to 28, the length of a half, so C and D are back at their starting position
// after round 16.
const unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Indexed by box, row and column, all from 0; lmxesbl derives row and column from the six input
// bits.
const unsigned char kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// out[i + 1] = in[table[i]] for each entry of the table.
template <size_t N>
void Permute(const unsigned char (&table)[N], const unsigned char* in, unsigned char* out) {
  // Element 0 of out is not written, so callers that need it cleared do so themselves. The areas
  // must not overlap, since a later entry may read a position already overwritten.
  for (size_t i = 0; i < N; ++i) out[i + 1] = in[table[i]];
}

// The initial permutation is the inverse of the inverse one.
struct InitialTable {
  unsigned char entries[64];
  constexpr InitialTable() : entries() {
    // Entry i of the inverse table sends bit kInverseInitial[i] to position i + 1, so the opposite
    // table stores i + 1 at that index. For i = 0 the entry is 40, hence entries[39] = 1.
    for (int i = 0; i < 64; ++i) entries[kInverseInitial[i] - 1] = static_cast<unsigned char>(i + 1);
  }
};
constexpr InitialTable kInitial;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// 8 hexadecimal digits into one word; false on another character.
bool HexToWord(const char* text, uint32_t* word) {
  // The word is stored only after all eight digits have been accepted, the first digit ending in
  // the highest four bits.
  uint32_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  *word = value;
  return true;
}

// explicit_bzero is used because a plain memset of an area that is not read again may be optimized
// away.
void Wipe(void* area, size_t n) { explicit_bzero(area, n); }

// The PELIN environment that lmxepw opens for the length of a call.
class PelinEnvironment {
 public:
  // handle_ doubles as the success flag: it stays null, or is set back to null, when any step
  // fails, and open() reports it.
  PelinEnvironment() {
    if (lxldini(&callbacks_) != 0) return;
    handle_ = lxlinit(&callbacks_, LXLINIT_BUILTIN);
    // The context is terminated here on failure, and clearing handle_ keeps the destructor from
    // terminating it a second time.
    if (handle_ != nullptr && lxinitc(&context_, handle_) == nullptr) {
      lxlterm(&context_);
      handle_ = nullptr;
    }
  }
  ~PelinEnvironment() {
    if (handle_ != nullptr) lxlterm(&context_);
    // Runs whether or not the environment opened, so the callbacks are released on the failure
    // paths too.
    lxldfcb(&callbacks_);
  }
  PelinEnvironment(const PelinEnvironment&) = delete;
  PelinEnvironment& operator=(const PelinEnvironment&) = delete;

  bool open() const { return handle_ != nullptr; }
  lxglo* context() { return &context_; }

 private:
  lxldcbk callbacks_{};
  lxldhdl* handle_ = nullptr;
  // Both members start at the same address, so &context_ points to at least LXGLO_SIZE bytes even
  // if the declared lxglo is smaller.
  union {  // the run-time asks for a block of its documented size
    lxglo context_;
    unsigned char block_[LXGLO_SIZE];
  };
};

// Reads the verifier key from its configuration variable; false when it is missing or is
// not 16 hexadecimal digits.
bool ReadVerifierKey(uint32_t key[2]) {
  char text[SLCTB_MAXVALUE];
  sloserr err{};
  const int32_t n = slctbev(&err, LMX_EPW_KEYVAR, sizeof(LMX_EPW_KEYVAR) - 1, text,
                            sizeof text, 0);
  // The length is tested first because lmxehtl reads 16 characters without looking for a
  // terminator. The text is wiped on success and failure alike.
  const bool ok = n == 16 && lmxehtl(text, key) == 1;
  Wipe(text, sizeof text);
  return ok;
}

// Chains the two texts through DES twice, the second time under a key taken from the first pass,
// and writes the last block as 16 hexadecimal digits. On success out receives 17 bytes with the
// terminator and 16 is returned; on failure the result is 0 and out is untouched.
int Verifier(char* out, const char* first, size_t firstlen, const char* second,
             size_t secondlen, const lxhnd* lang, bool unicode) {
  // This limit keeps both conversions and the padding inside bytes, whose size is computed from
  // it.
  if (firstlen > LMX_EPW_MAXTEXT || secondlen > LMX_EPW_MAXTEXT) return 0;
  // Both texts as 2-byte characters with room for each conversion's two spare bytes, and
  // the zero padding to a whole block.
  constexpr size_t kRoom = 2 * (2 * LMX_EPW_MAXTEXT + 2) + 8;
  unsigned char bytes[kRoom] = {};
  size_t length = 0;
  {
    // The inner scope closes the run-time environment as soon as the conversions are done, before
    // the key is read.
    PelinEnvironment pelin;
    if (!pelin.open()) return 0;
    auto convert = unicode ? lxhu2b : lxhw2b;
    // The second text goes first, and the first text follows at the length returned, overwriting
    // the spare bytes behind it. Swapping the two calls would change every verifier.
    length = convert(lang, second, secondlen, bytes, 2 * secondlen + 2, pelin.context());
    length += convert(lang, first, firstlen, bytes + length, 2 * firstlen + 2, pelin.context());
  }
  // Rounds up to whole 8-byte blocks: 26 bytes become 32. The added bytes are zero from the
  // initialization of the array, provided the conversions wrote nothing there.
  length = (length + 7) / 8 * 8;

  uint32_t words[kRoom / 4];
  const size_t count = length / 4;
  // Packs the bytes high byte first whatever the machine's byte order, so 00 41 00 42 becomes
  // 0x00410042 and the verifier is the same on each platform.
  for (size_t i = 0; i < count; ++i)
    words[i] = uint32_t{bytes[4 * i]} << 24 | uint32_t{bytes[4 * i + 1]} << 16 |
               uint32_t{bytes[4 * i + 2]} << 8 | uint32_t{bytes[4 * i + 3]};
  Wipe(bytes, sizeof bytes);

  uint32_t key[2];
  if (!ReadVerifierKey(key)) {
    Wipe(words, sizeof words);
    // The key may be half filled here, because lmxehtl stores the first word before it checks the
    // second eight digits.
    Wipe(key, sizeof key);
    return 0;
  }
  const uint32_t zero[2] = {0, 0};
  lmxeksched sched;
  uint32_t first_sum[2], second_sum[2];
  lmxegks(key, &sched, 1);
  lmxechk(&sched, words, count, zero, first_sum);
  // The final block of the first pass becomes the key for a second pass over the same words, so
  // sched is rebuilt before it is used again.
  lmxegks(first_sum, &sched, 1);
  lmxechk(&sched, words, count, zero, second_sum);
  lmxelth(second_sum, out);

  Wipe(words, sizeof words);
  Wipe(key, sizeof key);
  Wipe(&sched, sizeof sched);
  Wipe(first_sum, sizeof first_sum);
  Wipe(second_sum, sizeof second_sum);
  return 16;
}

}  // namespace

extern "C" {

// The unnamed number takes no part in the result. Only a mode of exactly 1 selects the lxhu2b
// conversion; other values use lxhw2b.
int lmxepw(char* out, uint32_t, const char* first, size_t firstlen, const char* second,
           size_t secondlen, const lxhnd* lang, int mode) {
  return Verifier(out, first, firstlen, second, secondlen, lang, mode == 1);
}

int lmxepwe(char* out, uint32_t, const char* first, size_t firstlen, const char* second,
            size_t secondlen, const lxhnd* lang) {
  return Verifier(out, first, firstlen, second, secondlen, lang, true);
}

// Derives sixteen 48-bit round keys by rotating C and D cumulatively and picking 24 bits from
// each. lmxeecb walks the slots from 0 to 15 in both directions, so the direction is fixed here.
void lmxegks(const uint32_t key[2], lmxeksched* sched, int encrypt) {
  unsigned char bits[65], c[29], d[29], k[49];
  lmxeltb(key, bits);
  lmxec1c(bits, c);
  lmxec1d(bits, d);
  for (int round = 1; round <= 16; ++round) {
    for (int s = 0; s < kShifts[round - 1]; ++s) {
      lmxerot(c);
      lmxerot(d);
    }
    lmxec2c(c, k);
    lmxec2d(d, k);
    // Bits 1 to 32 fill the first word from its top bit down and bits 33 to 48 the upper half of
    // the second; lmxeecb unpacks them with the same arithmetic.
    uint32_t packed[2] = {0, 0};
    for (int i = 1; i <= 48; ++i)
      if (k[i]) packed[(i - 1) / 32] |= 0x80000000u >> ((i - 1) % 32);
    // Decryption is the same cipher with the round keys reversed: with encrypt 0, round 1 goes to
    // slot 15 and round 16 to slot 0.
    const int slot = encrypt ? round - 1 : 16 - round;
    sched->round[slot][0] = packed[0];
    sched->round[slot][1] = packed[1];
  }
  Wipe(bits, sizeof bits);
  Wipe(c, sizeof c);
  Wipe(d, sizeof d);
  Wipe(k, sizeof k);
}

// The input is spread into a local block before out is written, so in and out may be the same
// array, as lmxechk relies on.
void lmxeecb(const lmxeksched* sched, const uint32_t in[2], uint32_t out[2]) {
  unsigned char block[65], permuted[65], l[33], r[33], e[49], k[49], s[33], p[33];
  lmxeltb(in, block);
  lmxedip(block, permuted);
  lmxedlr(permuted, l, r);
  for (int round = 0; round < 16; ++round) {
    lmxede(r, e);
    for (int i = 1; i <= 48; ++i)
      k[i] = (sched->round[round][(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1u;
    // Each round computes l ^= f(r), where f is expansion, key, S-boxes and permutation, and then
    // swaps the halves. The S-box output and its permutation need separate buffers because Permute
    // cannot work in place.
    lmxexor(48, e, k, e);
    lmxedsb(e, s);
    lmxedp(s, p);
    lmxexor(32, l, p, l);
    lmxeswp(l, r);
  }
  // The halves are joined as r, l to undo the swap of the last round; without this, reversed round
  // keys would not decrypt.
  lmxeulr(r, l, block);
  lmxeuip(block, permuted);
  lmxebtl(permuted, out);
  Wipe(k, sizeof k);
}

// Cipher block chaining that keeps only the last block: each pair of words is XORed into the chain
// and encrypted. A trailing odd word is ignored, and with fewer than two words the result is iv.
void lmxechk(const lmxeksched* sched, const uint32_t* words, size_t count, const uint32_t iv[2],
             uint32_t out[2]) {
  uint32_t chain[2] = {iv[0], iv[1]};
  for (size_t i = 0; i + 1 < count; i += 2) {
    chain[0] ^= words[i];
    chain[1] ^= words[i + 1];
    lmxeecb(sched, chain, chain);
  }
  out[0] = chain[0];
  out[1] = chain[1];
}

// Needs 16 readable characters. If only the second half is invalid, out[0] has already been
// changed when 0 is returned.
int lmxehtl(const char text[16], uint32_t out[2]) {
  return HexToWord(text, &out[0]) && HexToWord(text + 8, &out[1]) ? 1 : 0;
}

void lmxelth(const uint32_t words[2], char out[17]) {
  static const char kHex[] = "0123456789ABCDEF";
  // Takes four bits at a time from the top: i = 9 reads the second word shifted right by 24.
  for (int i = 0; i < 16; ++i) out[i] = kHex[(words[i / 8] >> (28 - 4 * (i % 8))) & 0xF];
  out[16] = '\0';
}

void lmxeltb(const uint32_t words[2], unsigned char bits[65]) {
  bits[0] = 0;
  // Bit 1 is the top bit of the first word and bit 33 the top bit of the second. Index 0 is
  // unused, so the FIPS positions can serve as indexes directly.
  for (int i = 1; i <= 64; ++i)
    bits[i] = static_cast<unsigned char>((words[(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1u);
}

void lmxebtl(const unsigned char bits[65], uint32_t words[2]) {
  words[0] = words[1] = 0;
  for (int i = 1; i <= 64; ++i)
    if (bits[i] & 1u) words[(i - 1) / 32] |= 0x80000000u >> ((i - 1) % 32);
}

void lmxedlr(const unsigned char bits[65], unsigned char l[33], unsigned char r[33]) {
  l[0] = r[0] = 0;
  std::memcpy(l + 1, bits + 1, 32);
  std::memcpy(r + 1, bits + 33, 32);
}

void lmxeulr(const unsigned char l[33], const unsigned char r[33], unsigned char bits[65]) {
  bits[0] = 0;
  std::memcpy(bits + 1, l + 1, 32);
  std::memcpy(bits + 33, r + 1, 32);
}

void lmxeswp(unsigned char a[33], unsigned char b[33]) {
  for (int i = 1; i <= 32; ++i) {
    const unsigned char t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

void lmxexor(int n, const unsigned char* a, const unsigned char* b, unsigned char* out) {
  for (int i = 1; i <= n; ++i) out[i] = a[i] ^ b[i];
}

void lmxerot(unsigned char half[29]) {
  const unsigned char first = half[1];
  // The source and target overlap, so this has to be memmove, and the first bit is saved
  // beforehand because it is overwritten.
  std::memmove(half + 1, half + 2, 27);
  half[28] = first;
}

void lmxedip(const unsigned char in[65], unsigned char out[65]) {
  out[0] = 0;
  Permute(kInitial.entries, in, out);
}

void lmxeuip(const unsigned char in[65], unsigned char out[65]) {
  out[0] = 0;
  Permute(kInverseInitial, in, out);
}

void lmxede(const unsigned char r[33], unsigned char out[49]) {
  out[0] = 0;
  Permute(kExpansion, r, out);
}

// The outer two bits choose the row and the middle four the column. For box 1, 011011 gives row 1,
// column 13, value 5 and output 0101. The mask on the box number keeps the index within the eight
// tables.
void lmxesbl(int box, const unsigned char six[7], unsigned char four[5]) {
  const int row = (six[1] & 1) << 1 | (six[6] & 1);
  const int column = (six[2] & 1) << 3 | (six[3] & 1) << 2 | (six[4] & 1) << 1 | (six[5] & 1);
  const unsigned value = kSBoxes[(box - 1) & 7][row][column];
  four[0] = 0;
  for (int i = 1; i <= 4; ++i) four[i] = static_cast<unsigned char>((value >> (4 - i)) & 1u);
}

void lmxedsb(const unsigned char in[49], unsigned char out[33]) {
  out[0] = 0;
  for (int box = 1; box <= 8; ++box) {
    unsigned char four[5];
    // The offset keeps the slice 1-based: box 2 sees in[7] to in[12] as six[1] to six[6], and its
    // result goes to out[5] to out[8].
    lmxesbl(box, in + 6 * (box - 1), four);
    std::memcpy(out + 1 + 4 * (box - 1), four + 1, 4);
  }
}

void lmxedp(const unsigned char in[33], unsigned char out[33]) {
  out[0] = 0;
  Permute(kPermutation, in, out);
}

void lmxec1c(const unsigned char key[65], unsigned char c[29]) {
  c[0] = 0;
  Permute(kChoice1C, key, c);
}

void lmxec1d(const unsigned char key[65], unsigned char d[29]) {
  d[0] = 0;
  Permute(kChoice1D, key, d);
}

void lmxec2c(const unsigned char c[29], unsigned char k[49]) {
  k[0] = 0;
  Permute(kChoice2C, c, k);
}

// Shifting the output by 24 fills k[25] to k[48]. Element 0 is not cleared as elsewhere, since
// here it would be k[24], the last bit that lmxec2c wrote.
void lmxec2d(const unsigned char d[29], unsigned char k[49]) { Permute(kChoice2D, d, k + 24); }

}  // extern "C"
