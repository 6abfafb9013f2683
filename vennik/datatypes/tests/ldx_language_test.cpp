// The date code under variants of AMERICAN built on the run-time's own language record: an
// EBCDIC character set, a week that starts on Monday, no dotted meridians, and a default
// format that changes under a context.
#include <gtest/gtest.h>

#include <memory>

#include "ldx.h"
#include "ldx_fixture.h"
#include "pelin_variant.h"

using namespace ldxtest;

namespace {

class Variants : public LdxTest {
 protected:
  void SetUp() override {
    LdxTest::SetUp();
    variant_ = std::make_unique<PelinLanguageVariant>(hnd_);
  }

  // Switches the context to the variant as it stands.
  void use_variant() { ldxsen(&ctx_, variant_->Handle()); }

  // The classes and case maps of an EBCDIC set: letters at 81-89, 91-99, A2-A9 and C1-E9,
  // digits at F0-F9, the blank at 40.
  void make_ebcdic() {
    std::memset(classes_, 0, sizeof classes_);
    for (unsigned c = 0; c < 256; ++c) upper_[c] = lower_[c] = static_cast<unsigned char>(c);
    const auto letters = [&](unsigned from, unsigned to) {
      for (unsigned c = from; c <= to; ++c) {
        classes_[c] = LXC_LOWER;
        classes_[c + 0x40] = LXC_UPPER;
        upper_[c] = static_cast<unsigned char>(c + 0x40);
        lower_[c + 0x40] = static_cast<unsigned char>(c);
      }
    };
    letters(0x81, 0x89);
    letters(0x91, 0x99);
    letters(0xA2, 0xA9);
    for (unsigned c = 0xF0; c <= 0xF9; ++c) classes_[c] = LXC_DIGIT;
    classes_[0x40] = LXC_SPACE;
    variant_->SetCharacterTables(classes_, upper_, lower_);
  }

  std::unique_ptr<PelinLanguageVariant> variant_;
  unsigned char classes_[256]{}, upper_[256]{}, lower_[256]{};
};

std::vector<unsigned char> compile_with(ldxctx* ctx, const std::vector<unsigned char>& text) {
  unsigned char buf[64];
  const uint32_t n = ldxsto(ctx, text.data(), static_cast<uint8_t>(text.size()), buf, sizeof buf);
  return {buf, buf + n};
}

TEST_F(Variants, FormatsInAnEbcdicSet) {
  make_ebcdic();
  use_variant();
  // DD-MON-YY, then fmDd "of" MM, in EBCDIC.
  const std::vector<unsigned char> ddmonyy = {0xC4, 0xC4, 0x60, 0xD4, 0xD6, 0xD5, 0x60, 0xE8, 0xE8};
  EXPECT_EQ(compile_with(&ctx_, ddmonyy),
            (std::vector<unsigned char>{22, 0x18, 46, 0x60, 31, 0x18, 46, 0x60, 6, 0x18, 0, 0x10}));
  const std::vector<unsigned char> quoted = {0x86, 0x94, 0xC4, 0x84, 0x40, 0x7F, 0x96,
                                             0x86, 0x7F, 0x40, 0xD4, 0xD4};
  const std::vector<unsigned char> fmt = compile_with(&ctx_, quoted);
  EXPECT_EQ(fmt, (std::vector<unsigned char>{22, 0x04, 46, 0x40, 48, 0x96, 0x86, 0x40, 17, 0x08,
                                             0, 0x00}));
  char back[32];
  const uint32_t n = ldxifs(&ctx_, fmt.data(), back, sizeof back);
  // fm Dd, the blank bare, the quoted run, MM: keywords and quotes in EBCDIC.
  EXPECT_EQ(std::vector<unsigned char>(back, back + n),
            (std::vector<unsigned char>{0x86, 0x94, 0xC4, 0x84, 0x40, 0x7F, 0x96, 0x86, 0x40,
                                        0x7F, 0xD4, 0xD4}));
  // ASCII letters are no letters in this set.
  const std::vector<unsigned char> ascii = {'D', 'D'};
  EXPECT_EQ(compile_with(&ctx_, ascii), (std::vector<unsigned char>{47, 'D', 'D', 0, 0x10}))
      << "ASCII letters are literal characters here";
}

TEST_F(Variants, DigitsAndSignsInAnEbcdicSet) {
  make_ebcdic();
  use_variant();
  // DD SYYYY in EBCDIC, written and read back.
  const std::vector<unsigned char> model = {0xC4, 0xC4, 0x40, 0xE2, 0xE8, 0xE8, 0xE8, 0xE8};
  const std::vector<unsigned char> out_fmt = compile_with(&ctx_, model);
  const ldxdate d = date(-47, 3, 5);
  char out[16];
  const uint32_t n = ldxdts(&ctx_, out, sizeof out, &d, out_fmt.data());
  EXPECT_EQ(std::vector<unsigned char>(out, out + n),
            (std::vector<unsigned char>{0xF0, 0xF5, 0x40, 0x60, 0xF0, 0xF0, 0xF4, 0xF7}));
  unsigned char in_fmt[32];
  ldxsti(&ctx_, model.data(), static_cast<uint8_t>(model.size()), in_fmt, sizeof in_fmt);
  ldxdate back{};
  const ldxdate deflt = date(1995, 3, 1);
  ldxstd(&ctx_, &back, &deflt, out, n, in_fmt);
  EXPECT_EQ(show(back), show(d));
}

TEST_F(Variants, WeekStartingOnMonday) {
  variant_->SetNumber(LXI_FIRSTDAY, 1);
  use_variant();
  const ldxdate sunday = date(1995, 3, 5), monday = date(1995, 3, 6);
  EXPECT_EQ(ldxdow(&ctx_, ldxctj(&ctx_, 1995, 3, 6)), 1);
  EXPECT_EQ(ldxdow(&ctx_, ldxctj(&ctx_, 1995, 3, 5)), 7);
  EXPECT_EQ(to_text(monday, "D DAY DY"), "1 MONDAY    MON");
  EXPECT_EQ(to_text(sunday, "D fmDay"), "7 Sunday");
  EXPECT_EQ(ldxdyn(&ctx_, "monday", 6, 0), 1);
  EXPECT_EQ(ldxdyn(&ctx_, "sun", 3, 0), 7);
  ldxdate out{};
  ldxtrn(&ctx_, &out, &sunday, LDX_D);
  EXPECT_EQ(show(out), show(date(1995, 2, 27))) << "back to Monday";
  ldxnxd(&ctx_, &out, &sunday, 1);
  EXPECT_EQ(show(out), show(monday));
  // Names read back into the same count.
  EXPECT_EQ(show(from_text("MONDAY 06-MAR-1995", "DAY DD-MON-YYYY")), show(monday));
  EXPECT_EQ(show(from_text("1 06-MAR-1995", "D DD-MON-YYYY")), show(monday));
  EXPECT_EQ(error_of([&] { from_text("7 06-MAR-1995", "D DD-MON-YYYY"); }), LDXE_WDAYDIFF);
}

TEST_F(Variants, WithoutDottedForms) {
  variant_->SetLanguageFlags(0);
  variant_->Handle()->lxhndflg = 0;
  use_variant();
  const ldxdate d = date(-44, 3, 15, 14, 7, 9);
  EXPECT_EQ(to_text(d, "HH:MI A.M. B.C."), "02:07 PM BC");
  EXPECT_EQ(show(from_text("02:07 PM 0044 BC", "HH:MI A.M. YYYY B.C.")), show(date(-44, 6, 1, 14, 7)));
}

TEST_F(Variants, DefaultFormatThatChanged) {
  variant_->SetItem(LXI_DATEFMT, "YYYY-MM-DD");
  use_variant();
  char out[32];
  const ldxdate d = date(1995, 3, 5);
  EXPECT_EQ(std::string(out, ldxdts(&ctx_, out, sizeof out, &d, nullptr)), "1995-03-05");
  // The language's format changes under the context: the next use recompiles it.
  variant_->SetItem(LXI_DATEFMT, "DD.MM.YYYY");
  variant_->Handle()->lxhndflg |= LXHF_DATEFMT;
  EXPECT_EQ(std::string(out, ldxdts(&ctx_, out, sizeof out, &d, nullptr)), "05.03.1995");
  EXPECT_EQ(variant_->Handle()->lxhndflg & LXHF_DATEFMT, 0u);
  variant_->SetItem(LXI_DATEFMT, "YY");
  variant_->Handle()->lxhndflg |= LXHF_DATEFMT;
  EXPECT_EQ(ldxsdd(&ctx_, nullptr, 0, nullptr), 1);
  EXPECT_EQ(variant_->Handle()->lxhndflg & LXHF_DATEFMT, 0u);
  // A language without a default format is an internal error.
  variant_->SetItem(LXI_DATEFMT, nullptr);
  ldxctx fresh;
  int32_t seen = 0;
  ldxini(&fresh, variant_->Handle(), [](ldxctx* c, int32_t n) { *static_cast<int32_t*>(c->ldxcbarg) = n; },
         &seen);
  EXPECT_EQ(seen, LDXE_INTERNAL);
}

}  // namespace
