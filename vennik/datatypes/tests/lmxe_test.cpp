// DES through the bit-level primitives against the FIPS 46 vectors and an independent
// implementation, and the password verifier recomputed from its definition.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include "lmxe.h"

#include <gtest/gtest.h>
#include <winsys/env.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pelin_fixture.h"

namespace {

// Sixteen hex digits make one 64-bit block, held as two 32-bit words with the leading eight digits
// in w[0].
std::vector<uint32_t> Words(const char* hex) {
  uint32_t w[2];
  EXPECT_EQ(lmxehtl(hex, w), 1) << hex;
  return {w[0], w[1]};
}

// The buffer holds sixteen upper-case digits and the NUL that the conversion to std::string needs.
std::string Hex(const uint32_t w[2]) {
  char text[17];
  lmxelth(w, text);
  return text;
}

// Direction lies in the key schedule alone: lmxegks with 1 prepares encryption and with 0
// decryption, and lmxeecb then runs the same way for both. Each row is encrypted, compared and
// decrypted back to its plain text.
TEST(LmxeDes, Fips46Vectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
      {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
      {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
      {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
      {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
  };
  for (const auto& c : cases) {
    const std::vector<uint32_t> key = Words(c.key), plain = Words(c.plain);
    lmxeksched enc, dec;
    lmxegks(key.data(), &enc, 1);
    lmxegks(key.data(), &dec, 0);
    uint32_t cipher[2], back[2];
    lmxeecb(&enc, plain.data(), cipher);
    EXPECT_EQ(Hex(cipher), c.cipher) << c.key;
    lmxeecb(&dec, cipher, back);
    EXPECT_EQ(Hex(back), c.plain) << c.key;
  }
}

// The most significant byte comes first, as the DES library expects. For i = 5 the word is w[1]
// and the shift 24 - 8 * 1 = 16, which picks its second byte.
void ToBytes(const uint32_t w[2], unsigned char out[8]) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(w[i / 4] >> (24 - 8 * (i % 4)));
}

// The fixed seed repeats the same 10000 pairs on each run, and ASSERT stops at the first mismatch
// with key and plain text in the message.
TEST(LmxeDes, AgreesWithAnIndependentImplementation) {
  std::mt19937 rng(46);
  for (int i = 0; i < 10000; ++i) {
    const uint32_t key[2] = {uint32_t(rng()), uint32_t(rng())};
    const uint32_t plain[2] = {uint32_t(rng()), uint32_t(rng())};
    lmxeksched sched;
    lmxegks(key, &sched, 1);
    uint32_t cipher[2];
    lmxeecb(&sched, plain, cipher);

    DES_cblock k, in, out;
    ToBytes(key, k);
    ToBytes(plain, in);
    DES_key_schedule ks;
    // Random keys rarely have the odd parity that a checked call would demand, so the unchecked
    // one is needed. DES ignores the parity bits, and both sides get the same key.
    DES_set_key_unchecked(&k, &ks);
    DES_ecb_encrypt(&in, &out, &ks, DES_ENCRYPT);
    unsigned char mine[8];
    ToBytes(cipher, mine);
    ASSERT_EQ(std::memcmp(mine, out, 8), 0) << Hex(key) << " " << Hex(plain);
  }
}

// Bits are stored one per byte and numbered from 1, most significant first, which leaves index 0
// unused and makes the arrays one longer than their bit count. 0x80000001 therefore sets bits 1
// and 32, and the 3 in the second word sets bits 63 and 64.
TEST(LmxeBits, PrimitivesKeepTheirBitOrder) {
  const uint32_t w[2] = {0x80000001u, 0x00000003u};
  unsigned char bits[65];
  lmxeltb(w, bits);
  EXPECT_EQ(bits[1], 1);
  EXPECT_EQ(bits[32], 1);
  EXPECT_EQ(bits[63], 1);
  EXPECT_EQ(bits[64], 1);
  EXPECT_EQ(bits[2] + bits[33], 0);
  uint32_t back[2];
  lmxebtl(bits, back);
  EXPECT_EQ(back[0], w[0]);
  EXPECT_EQ(back[1], w[1]);

  // Splitting into halves, swapping and joining must exchange the two words, which is why back[0]
  // is compared with w[1].
  unsigned char l[33], r[33], joined[65];
  lmxedlr(bits, l, r);
  lmxeswp(l, r);
  lmxeulr(l, r, joined);
  lmxebtl(joined, back);
  EXPECT_EQ(back[0], w[1]);
  EXPECT_EQ(back[1], w[0]);

  // A key half has 28 bits. Rotating left by one moves bit 2 to 1 and wraps bit 1 round to 28,
  // leaving bit 2 clear.
  unsigned char half[29] = {};
  half[1] = 1;
  half[2] = 1;
  lmxerot(half);
  EXPECT_EQ(half[1], 1);
  EXPECT_EQ(half[28], 1);
  EXPECT_EQ(half[2], 0);

  // The second permutation must undo the first. The comparison starts at index 1, since slot 0
  // carries no bit.
  unsigned char permuted[65], restored[65];
  lmxedip(bits, permuted);
  lmxeuip(permuted, restored);
  EXPECT_EQ(std::memcmp(bits + 1, restored + 1, 64), 0);

  // S-box 1 with input 011011: row 01, column 1101 gives 5 (0101).
  const unsigned char six[7] = {0, 0, 1, 1, 0, 1, 1};
  unsigned char four[5];
  lmxesbl(1, six, four);
  // The four output bits are put back together as a number: 0 * 8 + 1 * 4 + 0 * 2 + 1 = 5.
  EXPECT_EQ(four[1] * 8 + four[2] * 4 + four[3] * 2 + four[4], 5);
}

// Input may be in either case while output is upper case. One character that is no hex digit, a
// blank included, makes the whole conversion return 0.
TEST(LmxeHex, TextAndWords) {
  uint32_t w[2];
  EXPECT_EQ(lmxehtl("0123456789abcdef", w), 1);
  EXPECT_EQ(Hex(w), "0123456789ABCDEF");
  EXPECT_EQ(lmxehtl("0123456789ABCDEG", w), 0);
  EXPECT_EQ(lmxehtl("01234 6789ABCDEF", w), 0);
}

// The verifier's definition, recomputed with the independent DES: texts widened to 16-bit
// units (second text first), zero-padded, two DES-CBC checksums from a zero value.
std::string ReferenceVerifier(const std::string& first, const std::string& second,
                              const std::string& keyHex, bool unicode) {
  std::vector<unsigned char> bytes;
  for (const std::string* text : {&second, &first})
    for (unsigned char c : *text) {
      // In Unicode mode a byte from 0x80 up becomes the replacement character U+FFFD; otherwise
      // each byte is widened with a zero high byte. Codes below 0x80 come out the same both ways.
      const uint16_t unit = unicode && c >= 0x80 ? 0xFFFD : c;
      bytes.push_back(static_cast<unsigned char>(unit >> 8));
      bytes.push_back(static_cast<unsigned char>(unit));
    }
  while (bytes.size() % 8 != 0) bytes.push_back(0);
  // Each block is XORed into the chain and encrypted in place, and the last chain value is the
  // checksum. With no bytes at all the loop does not run and the result stays zero.
  auto checksum = [&](DES_cblock& key, DES_cblock& out) {
    DES_key_schedule ks;
    DES_set_key_unchecked(&key, &ks);
    DES_cblock chain = {};
    for (size_t i = 0; i < bytes.size(); i += 8) {
      for (int j = 0; j < 8; ++j) chain[j] ^= bytes[i + j];
      DES_ecb_encrypt(&chain, &chain, &ks, DES_ENCRYPT);
    }
    std::memcpy(out, chain, 8);
  };
  DES_cblock key, sum1, sum2;
  for (int i = 0; i < 8; ++i) key[i] = static_cast<unsigned char>(std::stoi(keyHex.substr(2 * i, 2), nullptr, 16));
  // The first checksum becomes the key of the second pass over the same bytes, so the order of
  // these calls matters.
  checksum(key, sum1);
  checksum(sum1, sum2);
  std::string hex;
  char two[3];
  for (unsigned char b : sum2) {
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  return hex;
}

// The verifier takes its key from an environment variable, which belongs to the whole process.
// SetUp saves the old value before setting the test key, and TearDown puts it back, or unsets the
// variable if there was none, so that other tests are not affected.
class VerifierTest : public PelinSession {
 protected:
  void SetUp() override {
    PelinSession::SetUp();
    saved_ = winsys::env_get(LMX_EPW_KEYVAR);
    ASSERT_TRUE(winsys::env_set(LMX_EPW_KEYVAR, kKey));
  }
  void TearDown() override {
    if (saved_) winsys::env_set(LMX_EPW_KEYVAR, *saved_);
    else winsys::env_unset(LMX_EPW_KEYVAR);
    PelinSession::TearDown();
  }
  std::string Verify(const std::string& first, const std::string& second, int mode) {
    lmxepwval out;
    std::memset(out, '#', sizeof out);
    const int n = lmxepw(out, 0, first.data(), first.size(), second.data(), second.size(),
                         hnd_, mode);
    // The '#' filler separates a clean refusal, which leaves the output alone, from one that has
    // already written to it. The text returned in either case cannot be mistaken for sixteen hex
    // digits.
    if (n == 0) return out[0] == '#' ? "refused" : "refused but wrote";
    EXPECT_EQ(n, 16);
    EXPECT_EQ(out[16], '\0');
    return out;
  }

  static constexpr const char* kKey = "4A3B2C1D0E0F1A2B";
  std::optional<std::string> saved_;
};

// The rows include one empty text, texts of unequal length and both texts at the maximum length,
// each in both modes. Mode 1 corresponds to the reference's Unicode widening.
TEST_F(VerifierTest, MatchesItsDefinition) {
  const struct {
    std::string first, second;
  } cases[] = {
      {"PICKER", "APPLES"},
      {"GLEANER", "x"},
      {"ab", "cd"},        // 8 bytes of 2-byte characters: no padding
      {"ORCHARD", "PEAR"},
      {"", "PLUM"},
      {std::string(LMX_EPW_MAXTEXT, 'q'), std::string(LMX_EPW_MAXTEXT, 'r')},
  };
  for (const auto& c : cases)
    for (int mode : {0, 1})
      EXPECT_EQ(Verify(c.first, c.second, mode), ReferenceVerifier(c.first, c.second, kKey, mode == 1))
          << c.first << "/" << c.second << " mode " << mode;
}

// Without bytes there is no block to encrypt, so both checksums keep their zero start value.
TEST_F(VerifierTest, EmptyTextsGiveTheZeroValue) {
  EXPECT_EQ(Verify("", "", 0), "0000000000000000");
}

TEST_F(VerifierTest, DependsOnTheOrderOfItsTexts) {
  EXPECT_NE(Verify("PICKER", "GLEANER", 0), Verify("GLEANER", "PICKER", 0));
}

// Plain letters widen alike in both modes, but 0xe9 becomes 0x00E9 in mode 0 and 0xFFFD in mode 1.
// lmxepwe must agree with mode 1.
TEST_F(VerifierTest, ModesDifferOnlyOutsideTheSetsCommonCodes) {
  EXPECT_EQ(Verify("TREES", "HARVEST", 0), Verify("TREES", "HARVEST", 1));
  EXPECT_NE(Verify("TREES", "caf\xe9", 0), Verify("TREES", "caf\xe9", 1));
  lmxepwval e;
  ASSERT_EQ(lmxepwe(e, 0, "TREES", 5, "caf\xe9", 4, hnd_), 16);
  EXPECT_EQ(e, Verify("TREES", "caf\xe9", 1));
}

// The overlong texts come first, while the good key is still set, so their refusal is due to
// length alone. The bad keys are one digit short, one digit long and one with a Z; each takes
// effect at once because the variable is read again for the next call.
TEST_F(VerifierTest, RefusedWithoutAUsableKeyOrForOverlongTexts) {
  EXPECT_EQ(Verify(std::string(LMX_EPW_MAXTEXT + 1, 'q'), "PEAR", 0), "refused");
  EXPECT_EQ(Verify("PEAR", std::string(LMX_EPW_MAXTEXT + 1, 'q'), 0), "refused");
  for (const char* bad : {"4A3B2C1D0E0F1A2", "4A3B2C1D0E0F1A2BC", "4A3B2C1D0E0F1A2Z"}) {
    ASSERT_TRUE(winsys::env_set(LMX_EPW_KEYVAR, bad));
    EXPECT_EQ(Verify("PICKER", "APPLES", 0), "refused") << bad;
  }
  ASSERT_TRUE(winsys::env_unset(LMX_EPW_KEYVAR));
  EXPECT_EQ(Verify("PICKER", "APPLES", 0), "refused");
}

}  // namespace
