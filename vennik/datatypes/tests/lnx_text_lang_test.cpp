// Text to number with a language handle: AMERICAN reads what the null handle reads, and the
// decimal character and character table come from the handle's language.
#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <vector>

#include "lcm.h"
#include "lnx_test_util.h"
#include "pelin.h"
#include "pelin_variant.h"

using namespace lnxtest;

namespace {

// Reads text into numbers through lnxcpn, with and without a language handle, and compares both
// the number and the count of characters used, since a reader may get the value right and still
// stop in the wrong place. The fixture builds a PELIN context and takes AMERICAN's handle from it;
// variant() derives handles with another decimal character or digit set from that one. The last
// test needs no context and compares the character tables directly.
struct Read {
  Bytes number;
  uint32_t used;
};

Read read(const std::string& text, const void* lang, int prec = -1, int scale = -1) {
  unsigned char res[LNX_BUFLEN];
  // No text here has 99 characters, so a count left unwritten doesn't pass for a real one. A
  // negative prec or scale clears its flag in the call, which means it wasn't given.
  uint32_t n = 0, used = 99;
  lnxcpn(reinterpret_cast<const unsigned char*>(text.data()),
         static_cast<uint32_t>(text.size()), res, &n, prec >= 0, prec, scale >= 0, scale, &used,
         lang);
  return {from(res, n), used};
}

// A bound PELIN context and the current language's handle, AMERICAN.
class LnxTextLang : public ::testing::Test {
 protected:
  // The order matters: lxldini prepares the callback block that lxlinit takes, lxinitc builds the
  // global area from the result, and the language handle comes from that area. A failed assertion
  // here keeps the test body from running with a null handle.
  void SetUp() override {
    lxldini(&cbk_);
    glo_ = lxinitc(reinterpret_cast<lxglo*>(glo_block_), lxlinit(&cbk_, LXLINIT_BUILTIN));
    ASSERT_NE(glo_, nullptr);
    hnd_ = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block_), glo_);
    ASSERT_NE(hnd_, nullptr);
  }
  void TearDown() override {
    lxlterm(glo_);
    lxldfcb(&cbk_);
  }

  // A handle for a variant of AMERICAN with another decimal item and, optionally, the
  // classes of an EBCDIC set (digits at F0-F9).
  const lxhnd* variant(const char* decimal, bool ebcdic) {
    // The fixture owns one variant at a time. A second call replaces it, so a handle from an
    // earlier call must not be used afterwards.
    variant_ = std::make_unique<PelinLanguageVariant>(hnd_);
    variant_->SetItem(LXI_DECIMAL, decimal);
    // Edits go to a copy, which leaves the classes of AMERICAN's own handle as they were.
    std::memcpy(classes_, hnd_->lxhndcls, sizeof classes_);
    if (ebcdic) {
      // The ASCII digits lose their class before F0 to F9 gain it; otherwise "12.5" in ASCII would
      // still read as a number under this set. Other entries keep their values.
      for (int c = '0'; c <= '9'; ++c) classes_[c] = 0;
      for (int c = 0xF0; c <= 0xF9; ++c) classes_[c] = LXC_DIGIT;
    }
    variant_->SetCharacterTables(classes_, nullptr, nullptr);
    return variant_->Handle();
  }

  lxldcbk cbk_{};
  // Raw storage that is cast to the PELIN types, hence the alignment of those types.
  alignas(lxglo) unsigned char glo_block_[LXGLO_SIZE];
  alignas(lxhnd) unsigned char hnd_block_[LXHND_SIZE];
  lxglo* glo_ = nullptr;
  const lxhnd* hnd_ = nullptr;
  unsigned char classes_[256];
  std::unique_ptr<PelinLanguageVariant> variant_;
};

TEST_F(LnxTextLang, AmericanReadsAsWithoutLanguage) {
  // The list mixes broken exponents, blanks, stray characters and range ends: 1E126 and 1E-131 lie
  // just past base-100 exponents 62 and -65. The 42-digit integer has 21 pairs, the last of them
  // 50, right on the rounding edge.
  const char* texts[] = {"  -12.5E+3  ", "abc", "1E", "1E+x", "1E+", "0.000", ".5", "1E126",
                         "-1E126", "1E-131", "   ", "", "+007.250", "12 34", "1,5", "1\t", "\t1",
                         "e5", "1e-5", "-0", "1.2.3",
                         "123456789012345678901234567890123456789050",
                         "-1.00000000000000000000000000000000000000500"};
  for (const char* t : texts) {
    const Read plain = read(t, nullptr);
    const Read american = read(t, hnd_);
    EXPECT_EQ(hex(american.number), hex(plain.number)) << '"' << t << '"';
    EXPECT_EQ(american.used, plain.used) << '"' << t << '"';
  }
  // Precision 3 with scale 1 leaves two integer digits. 123.456 has too many from the start, while
  // -99.95 outgrows them by rounding to -100.0.
  struct Fit {
    const char* text;
    int prec, scale;
  } fits[] = {{"123.456", 4, 1}, {"123.456", 3, 1}, {"123.456", -1, 2}, {"-99.95", 3, 1}};
  for (const auto& f : fits) {
    const Read plain = read(f.text, nullptr, f.prec, f.scale);
    const Read american = read(f.text, hnd_, f.prec, f.scale);
    EXPECT_EQ(hex(american.number), hex(plain.number)) << f.text << ' ' << f.prec;
    EXPECT_EQ(american.used, plain.used) << f.text << ' ' << f.prec;
  }
  // Spot values, so that both paths being wrong alike would still show.
  EXPECT_EQ(dec(read("  -12.5E+3  ", hnd_).number), "-12500");
  EXPECT_EQ(read("1,5", hnd_).used, 1u);  // "," is not AMERICAN's decimal character
}

TEST_F(LnxTextLang, DecimalCharacterOfTheLanguage) {
  const lxhnd* comma = variant(",", false);
  // Surrounding blanks count as used, which makes 12 for the second row. In "1.5" reading stops at
  // the point, leaving 1 from one character.
  const struct {
    const char* text;
    const char* want;
    uint32_t used;
  } cases[] = {
      {"1,5", "1.5", 3},
      {"  -12,5E+3  ", "-12500", 12},
      {",05", "0.05", 3},
      {"1.5", "1", 1},  // "." is then no decimal character
      {"0,000", "0", 5},
  };
  for (const auto& c : cases) {
    const Read r = read(c.text, comma);
    EXPECT_EQ(dec(r.number), c.want) << '"' << c.text << '"';
    EXPECT_EQ(r.used, c.used) << '"' << c.text << '"';
  }
  // Precision 4 with scale 1 leaves room for the three integer digits, so the number is rounded
  // and all seven characters count as used.
  const Read fit = read("123,456", comma, 4, 1);
  EXPECT_EQ(dec(fit.number), "123.5");
  EXPECT_EQ(fit.used, 7u);
}

TEST_F(LnxTextLang, EbcdicSetReadsEbcdicCharacters) {
  const lxhnd* ebcdic = variant("\x4B", true);  // "." in EBCDIC
  auto to_ebcdic = [](const std::string& s) {
    std::string out(s.size(), '\0');
    lcma2e(reinterpret_cast<unsigned char*>(out.data()),
           reinterpret_cast<const unsigned char*>(s.data()), static_cast<uint32_t>(s.size()));
    return out;
  };
  // Blanks, signs and the exponent letter are translated too. The translation is byte for byte, so
  // the count is still 12.
  const Read r = read(to_ebcdic("  -12.5e+3  "), ebcdic);
  EXPECT_EQ(dec(r.number), "-12500");
  EXPECT_EQ(r.used, 12u);
  EXPECT_EQ(dec(read(to_ebcdic("+7.25E-2"), ebcdic).number), "0.0725");
  // ASCII digits are no digits in an EBCDIC set.
  const Read ascii = read("12.5", ebcdic);
  // The first character has no digit class, so nothing is consumed and the number is zero.
  EXPECT_EQ(dec(ascii.number), "0");
  EXPECT_EQ(ascii.used, 0u);
}

TEST(LnxChars, TablesHoldTheSameCharacters) {
  const char* text = "0123456789+- .,$<>()#~bcdefgilmprstvBCEILMPRST";
  // This must hold before going on: the array and the comparisons below take their size from
  // LNX_NCHARS, and a shorter text would be read past its end.
  ASSERT_EQ(std::strlen(text), static_cast<size_t>(LNX_NCHARS));
  unsigned char ebcdic[LNX_NCHARS];
  lcma2e(ebcdic, reinterpret_cast<const unsigned char*>(text), LNX_NCHARS);
  // The comparison is by position, so the order of the characters counts as well as their
  // presence.
  EXPECT_EQ(std::memcmp(lnxqasc_chars, text, LNX_NCHARS), 0);
  EXPECT_EQ(std::memcmp(lnxqcom_chars, text, LNX_NCHARS), 0);
  EXPECT_EQ(std::memcmp(lnxqebc_chars, ebcdic, LNX_NCHARS), 0);
}

}  // namespace
