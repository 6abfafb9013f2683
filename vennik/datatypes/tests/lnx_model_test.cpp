// Number format models: compilation, printing under a model and without one, and reading
// back under a model, with AMERICAN and with variants of it.
#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <vector>

#include "ldx.h"
#include "lnx_test_util.h"
#include "pelin.h"
#include "pelin_fixture.h"
#include "pelin_variant.h"

using namespace lnxtest;

namespace {

// The record starts zeroed, and the model goes in with an explicit length. Callers that expect a
// valid model can leave rc out; the tables that test refusal ask for it.
lnxfmt compile(const std::string& model, const void* lang, int* rc = nullptr) {
  lnxfmt f{};
  const int r = lnxpfl(reinterpret_cast<const unsigned char*>(model.data()),
                       static_cast<uint32_t>(model.size()), &f, lang);
  if (rc != nullptr) *rc = r;
  return f;
}

// lnxnfn takes the model as terminated text and is told no size for out, so the buffer must be
// wider than any model that compiles. The width test below accepts 63 and refuses 64 nines, which
// leaves 200 bytes ample.
std::string print(const Bytes& n, const std::string& model, const void* lang) {
  unsigned char out[200];
  const uint32_t w = lnxnfn(n.data(), static_cast<uint32_t>(n.size()), model.c_str(), out, lang);
  return std::string(reinterpret_cast<char*>(out), w);
}

// The sign of width selects the notation: a positive width asks for plain digits where they fit, a
// negative one for exponent notation in -width characters. The string is filled with '?' first so
// that a position lnxnuc leaves unwritten shows up in the comparison.
std::string nuc(const Bytes& n, int32_t width, const void* lang = nullptr) {
  std::string out(width < 0 ? -width : width, '?');
  lnxnuc(n.data(), static_cast<uint32_t>(n.size()), reinterpret_cast<unsigned char*>(out.data()),
         width, lang);
  return out;
}

// A number written with an exponent, read by the library's literal reader.
Bytes lit(const std::string& text) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  // The count of characters read is not asked for, so a mistyped literal that is read only in part
  // goes unnoticed here.
  lnxcpn(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()),
         res, &n, 0, 0, 0, 0, nullptr, nullptr);
  return from(res, n);
}

// A refused text shows as used 0 together with an empty number.
struct Read {
  uint32_t used;
  Bytes number;
};

Read read_under(const std::string& text, const std::string& model, const void* lang) {
  const lnxfmt f = compile(model, lang);
  unsigned char res[LNX_BUFLEN];
  // Starts at a length no number has, so a refusal must store 0 itself to come out as an empty
  // number.
  uint32_t n = 99;
  const uint32_t used = lnxfcn(reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<uint32_t>(text.size()), &f, res, &n, lang);
  return {used, from(res, n)};
}

class LnxModel : public PelinSession {
 protected:
  // A variant of AMERICAN with other decimal and group characters.
  const lxhnd* variant(const char* decimal, char group) {
    // The fixture owns the variant, so its handle stays usable until the test ends. A second call
    // destroys the first variant, and a handle obtained earlier must not be used after that.
    variant_ = std::make_unique<PelinLanguageVariant>(hnd_);
    variant_->SetItem(LXI_DECIMAL, decimal);
    variant_->SetGroup(group);
    return variant_->Handle();
  }
  std::unique_ptr<PelinLanguageVariant> variant_;
};

// Fields left out of a row are expected to be 0 or empty, not ignored: a row without flags claims
// that no flag is set.
struct CompileCase {
  const char* model;
  int width;     // kRefused: the model is refused (error 10)
  int ints = 0, fracs = 0, lzd = 0, ffd = 0;
  uint32_t flags = 0;  // every flag bit of the record
  std::vector<uint8_t> seps = {};
};

// F belongs to every accepted row whose model has no FM; FM takes the fill flag away.
constexpr uint32_t C = LNXF_COMPILED, F = LNXF_FILL;
constexpr int kRefused = -1;

TEST_F(LnxModel, CompilesEveryElementAndRefusesEveryBreach) {
  // Widths include a sign position unless the model spells its own: "9,999.99" is 8 + 1, "S999"
  // just 4, "999PR" 3 + 2. L takes ten positions and C three, so "L999" is 10 + 3 + 1. lzd counts
  // integer positions from the first 0 on. ffd counts the decimals that are always shown: "FM0.09"
  // gives 1, "FM0.90" 2, and without FM it is all of them. A separator entry is the number of
  // integer digits before it, with LNX_SEPG added for G.
  const std::vector<CompileCase> cases = {
      {"9,999.99", 9, 4, 2, 0, 2, C | F | LNXF_DOT, {1}},
      {"$99.99", 7, 2, 2, 0, 2, C | F | LNXF_DOT | LNXF_DOLLAR, {}},
      {"99.99EEEE", 10, 1, 2, 0, 2, C | F | LNXF_DOT | LNXF_EEEE, {}},
      {"FM0.09", 5, 1, 2, 1, 1, C | LNXF_DOT, {}},
      {"FM0.90", 5, 1, 2, 1, 2, C | LNXF_DOT, {}},
      {"0.09", 5, 1, 2, 1, 2, C | F | LNXF_DOT, {}},
      {"9G999D99", 9, 4, 2, 0, 2, C | F, {1 | LNX_SEPG}},
      {"S999", 4, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_SFIRST, {}},
      {"999S", 4, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_SLAST, {}},
      {"999MI", 4, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_MI, {}},
      {"999PR", 5, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_PR, {}},
      {"999PT", 5, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_PT, {}},
      {"L999", 14, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_CURFIRST, {}},
      {"999L", 14, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_CURLAST, {}},
      {"9L99", 14, 1, 2, 0, 2, C | F | LNXF_CURDEC, {}},
      {"C999", 7, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_CURFIRST | LNXF_ISO, {}},
      {"9995", 5, 4, 0, 0, 0, C | F | LNXF_NODEC | LNXF_FIVE, {}},
      {"995S", 4, 3, 0, 0, 0, C | F | LNXF_NODEC | LNXF_FIVE | LNXF_SLAST, {}},
      {"99V99", 5, 2, 2, 0, 2, C | F | LNXF_NODEC, {}},
      {"FM99V90", 5, 2, 2, 0, 2, C | LNXF_NODEC, {}},
      {"099", 4, 3, 0, 3, 0, C | F | LNXF_NODEC, {}},
      {"9,990.99", 9, 4, 2, 1, 2, C | F | LNXF_DOT, {1}},
      {"9.99B", 5, 1, 2, 0, 2, C | F | LNXF_DOT | LNXF_B, {}},
      {"SFM9", 2, 1, 0, 0, 0, C | LNXF_NODEC | LNXF_SFIRST, {}},
      {"RN", 15, 0, 0, 0, 0, C | F | LNXF_RN, {}},
      {"FMrn", 15, 0, 0, 0, 0, C | LNXF_RN | LNXF_RNLOWER, {}},
      {"DATE", 8, 0, 0, 0, 0, C | F | LNXF_DATE, {}},
      {"Edate", 8, 0, 0, 0, 0, C | F | LNXF_DATE | LNXF_EDATE, {}},
      {"9G9G9", 6, 3, 0, 0, 0, C | F | LNXF_NODEC, {1 | LNX_SEPG, 2 | LNX_SEPG}},
      {".99EEEE", kRefused}, {"9,999D99", kRefused}, {"9G999.99", kRefused},
      {"9.9,9", kRefused},   {",999", kRefused},     {"9,9G9", kRefused},
      {"S999S", kRefused},   {"9S99", kRefused},     {"MI999", kRefused},
      {"999PRX", kRefused},  {"S999MI", kRefused},   {"959", kRefused},
      {"9955", kRefused},    {"rnX", kRefused},      {"RX", kRefused},
      {"9.9.9", kRefused},   {"$$9", kRefused},      {"L9C", kRefused},
      {"9EEEE9", kRefused},  {"9EEee", kRefused},    {"9EEE", kRefused},
      {"9BB", kRefused},     {"9FM", kRefused},      {"FMFM9", kRefused},
      {"95L9", kRefused},    {"9,9L99", kRefused},   {"9 9", kRefused},
      {"9X", kRefused},      {"99PT9", kRefused},    {"date9", kRefused},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.model);
    int rc = -1;
    const lnxfmt f = compile(c.model, hnd_, &rc);
    const int width = c.width == kRefused ? LNX_FMTERR : c.width;
    EXPECT_EQ(f.lnxfmwid, width);
    // lnxgfs works from the model text and must agree with the compiled width, because callers
    // size their output by it.
    EXPECT_EQ(lnxgfs(c.model, hnd_), static_cast<uint32_t>(width));
    // For a refused model only the width, the return code and the missing compiled flag are
    // checked; the other fields are not relied on.
    if (c.width == kRefused) {
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(f.lnxfmflg & LNXF_COMPILED, 0u);
      continue;
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(f.lnxfmint, c.ints);
    EXPECT_EQ(f.lnxfmfrc, c.fracs);
    EXPECT_EQ(f.lnxfmlzd, c.lzd);
    EXPECT_EQ(f.lnxfmffd, c.ffd);
    EXPECT_EQ(f.lnxfmflg, c.flags) << std::hex << f.lnxfmflg;
    // The separator list ends at a zero byte, so strlen measures it. No entry can itself be 0, as
    // a separator before the first digit is refused (",999").
    EXPECT_EQ(std::vector<uint8_t>(f.lnxfmsep, f.lnxfmsep + std::strlen(reinterpret_cast<const char*>(f.lnxfmsep))), c.seps);
  }
}

TEST_F(LnxModel, WidthLimitAndSeparatorList) {
  // 62 nines and the sign position make 63, while 64 nines are over the limit.
  EXPECT_EQ(lnxgfs(std::string(62, '9').c_str(), hnd_), 63u);
  EXPECT_EQ(lnxgfs(std::string(64, '9').c_str(), hnd_), static_cast<uint32_t>(LNX_FMTERR));
  std::string many = "9";
  // One digit, 39 separators and the sign position make 41. The width is still far from its limit,
  // so it is the separator list that refuses the 40th.
  for (int k = 0; k < 39; ++k) many += ",";
  EXPECT_EQ(lnxgfs(many.c_str(), hnd_), 41u);
  EXPECT_EQ(lnxgfs((many + ",").c_str(), hnd_), static_cast<uint32_t>(LNX_FMTERR));
  // Without a handle the default language is loaded and the model compiles all the same.
  EXPECT_EQ(lnxgfs("9,999.99", nullptr), 9u);
  EXPECT_EQ(lnxgfs("99X", nullptr), static_cast<uint32_t>(LNX_FMTERR));
}

struct PrintCase {
  const char* number;
  const char* model;
  const char* text;
};

TEST_F(LnxModel, PrintsUnderModelsByteForByte) {
  // Output without FM fills the model's full width. A separator left of the first digit turns
  // blank, so 12.5 under "9,999.99" has no comma. A negative number that rounds to zero keeps its
  // minus ("-0.00"). A final 5 rounds to a multiple of five in the last place: 122 gives 120, 123
  // gives 125, and 9998 would become 10000, which no longer fits four digits and prints as hashes.
  // RN fills with hashes at 0 and at 4000.
  const std::vector<PrintCase> cases = {
      {"1234.5", "9,999.99", " 1,234.50"},   {"1234.5", "FM9,999.99", "1,234.5"},
      {"-1234.5", "9999.99PR", "<1234.50>"}, {"1234.5", "9999.99PR", " 1234.50 "},
      {"-1234.5", "9999.99PT", "(1234.50)"}, {"-12", "FM99PR", "<12>"},
      {"0.5", "9.99", "  .50"},              {"0.5", "0.99", " 0.50"},
      {"1", "FM9.99", "1."},                 {"0", "FM9.99", "0."},
      {"-0.001", "9.99", "-0.00"},           {"0", "9.99", " 0.00"},
      {"0", "9.99B", "     "},               {"0", "FM9.99B", ""},
      {"12345", "999", "####"},              {"12.5", "9,999.99", "    12.50"},
      {"123", "9.99EEEE", "  1.23E+02"},     {"1.5E120", "9.99EEEE", " 1.50E+120"},
      {"-0.000123", "9.9EEEE", " -1.2E-04"},  {"0", "9.99EEEE", "  0.00E+00"},
      {"-5", "999MI", "  5-"},               {"5", "999MI", "  5 "},
      {"5", "FM999MI", "5"},                 {"-5", "S999", "  -5"},
      {"5", "S999", "  +5"},                 {"5", "FMS999", "+5"},
      {"5", "999S", "  5+"},                 {"-5", "999S", "  5-"},
      {"122", "9995", "  120"},              {"123", "9995", "  125"},
      {"128", "9995", "  130"},              {"120", "9995", "  120"},
      {"9998", "9995", "#####"},             {"1.28", "9.95", " 1.30"},
      {"1996", "RN", "        MCMXCVI"},     {"1996", "FMrn", "mcmxcvi"},
      {"0", "RN", "###############"},        {"4000", "RN", "###############"},
      {"12.34", "99V99", " 1234"},           {"7", "099", " 007"},
      {"1234.5", "$9,999.99", " $1,234.50"}, {"1234.5", "9G999D99", " 1,234.50"},
      {"12", "FML99", "$12"},                {"12", "FMC99", "USD12"},
      {"12", "FM99L", "12$"},                {"1.25", "FM9L99", "1$25"},
      {"12", "L99", "          $12"},       {"1234567", "9,9,9,9", "########"},
      {"123", "9,9,9", " 1,2,3"},            {"23", "9,9,9", "   2,3"},
      {"-1.4", "FM9", "-1"},                 {"0.4", "9", " 0"},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " under " + c.model);
    EXPECT_EQ(print(lit(c.number), c.model, hnd_), c.text);
  }
}

TEST_F(LnxModel, InfinityAndUncompiledModelsFillWithHashes) {
  const Bytes pinf{0xFF, 0x65}, ninf{0x00};
  // The hashes cover the whole compiled width even under FM, which otherwise trims the output.
  for (const char* model : {"9,999.99", "9.99EEEE", "FM999", "S9"}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(print(pinf, model, hnd_), std::string(lnxgfs(model, hnd_), '#'));
    EXPECT_EQ(print(ninf, model, hnd_), std::string(lnxgfs(model, hnd_), '#'));
  }
  lnxfmt f = compile("999", hnd_);
  // Clearing the flag by hand leaves a record whose width is still 4, so the printer has to test
  // the flag itself and then fill those four positions.
  f.lnxfmflg &= ~LNXF_COMPILED;
  unsigned char out[8];
  const Bytes one = num("1");
  EXPECT_EQ(lnxnft(one.data(), 2, &f, out, hnd_), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "####");
}

TEST_F(LnxModel, PrintsWithTheLanguagesDecimalAndGroupCharacters) {
  // G and D take their characters from the language, so the same model has to print and read
  // "1.234,50" here. The count of 9 includes the leading blank of the sign position.
  const lxhnd* european = variant(",", '.');
  EXPECT_EQ(print(num("1234.5"), "9G999D99", european), " 1.234,50");
  EXPECT_EQ(print(num("1234.5"), "9,999.99", european), " 1,234.50");  // "," and "." are fixed
  EXPECT_EQ(read_under(" 1.234,50", "9G999D99", european).used, 9u);
  EXPECT_EQ(dec(read_under(" 1.234,50", "9G999D99", european).number), "1234.5");
  EXPECT_EQ(print(num("1234.5"), "9G999D99", nullptr), " 1,234.50");  // the default language
}

TEST_F(LnxModel, DateModelsPrintTheDayNumberAsADate) {
  ldxctx ctx;
  ldxini(&ctx, hnd_, lnxnfterf, nullptr);
  const int32_t day = ldxctj(&ctx, 1996, 3, 14);
  const Bytes half = num("0.5");
  unsigned char res[LNX_BUFLEN];
  uint32_t len = 0;
  // Adds half a day to the day number of 14 March 1996. The fraction has to be cut, since rounding
  // it up would print the 15th.
  lnxqIAdd(half.data(), static_cast<uint32_t>(half.size()), day, res, &len);
  const Bytes n = from(res, len);
  // Both models are 8 wide and differ in order only: date puts the month first, EDATE the day.
  EXPECT_EQ(print(n, "date", hnd_), "03/14/96");
  EXPECT_EQ(print(n, "EDATE", hnd_), "14/03/96");
  EXPECT_EQ(print(num("-5"), "date", hnd_), "########");  // not a day of the calendar
}

struct NucCase {
  const char* number;
  int width;
  std::string text;
};

TEST_F(LnxModel, FixedWidthWithoutAModel) {
  // A plain number gets as many decimals as fit: 123.456 in 5 is "123.5", and with a minus no room
  // is left for the point. A value too small for plain digits changes to exponent notation if the
  // width allows, so 0.00001234 needs 7 and gives hashes in 6. Rounding can move the exponent:
  // 9.996 becomes 1.00E+01, and 9.9999E99 reaches E+100, whose third exponent digit costs the
  // mantissa a decimal.
  const std::vector<NucCase> cases = {
      {"123.456", 5, "123.5"},       {"123.456", -10, "1.2346E+02"}, {"-123.456", 5, " -123"},
      {"0.00001234", 7, "1.2E-05"},  {"0.00001234", 6, "######"},    {"0", 3, "  0"},
      {"0", -6, " 0E+00"},           {"12345.6", 5, "12350"},        {"99999.6", 5, "#####"},
      {"-1", 1, "#"},                {"-1", 2, "-1"},                {"0.5", 3, " .5"},
      {"0.0004", 2, " 0"},           {"9.996", -8, "1.00E+01"},       {"1E125", -10, "1.000E+125"},
      {"-1E-125", -11, "-1.000E-125"}, {"123", 40, std::string(37, ' ') + "123"}, {"9.99", -8, "9.99E+00"},
      {"9.9999E99", -9, "1.00E+100"},
  };
  for (const NucCase& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " in " + std::to_string(c.width));
    EXPECT_EQ(nuc(lit(c.number), c.width), c.text);
  }
  // Infinity is a right-aligned "~", with a minus in front when negative. That form needs two
  // positions, so a width of 1 gives a hash.
  EXPECT_EQ(nuc(Bytes{0xFF, 0x65}, 3), "  ~");
  EXPECT_EQ(nuc(Bytes{0x00}, 3), " -~");
  EXPECT_EQ(nuc(Bytes{0x00}, 1), "#");
  // The largest number rounds beyond the range in either notation.
  EXPECT_EQ(nuc(nines(62), -10), "##########");
  EXPECT_EQ(nuc(nines(62), 5), "#####");
  // The decimal character comes from the language handle; with a null handle the cases above print
  // a point.
  EXPECT_EQ(nuc(num("2.5"), 3, variant(",", '.')), "2,5");
  // Width 0 must write nothing, not even a hash, because there is no position to write to.
  unsigned char untouched = '?';
  lnxnuc(num("1").data(), 2, &untouched, 0, nullptr);
  EXPECT_EQ(untouched, '?');
}

TEST_F(LnxModel, LiteralLength) {
  // The length covers blanks on both sides of the literal: 2 blanks, the 8 characters of
  // "-12.5E+3" and 2 more blanks make 12. Without a digit in the mantissa the answer is 0, but an
  // exponent that breaks off is still counted, so "12E" is 3 and "1e-" is 3.
  const std::vector<std::pair<const char*, uint32_t>> cases = {
      {"  -12.5E+3  xyz", 12}, {"E5", 0}, {"12E", 3}, {"", 0}, {"+.5", 3},
      {"-", 0}, {".", 0}, {"7 ", 2}, {"1e-", 3},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    EXPECT_EQ(lnxscn(t, static_cast<uint32_t>(std::strlen(text)), nullptr), expected);
    EXPECT_EQ(lnxscn(t, static_cast<uint32_t>(std::strlen(text)), hnd_), expected);
  }
  // With a decimal comma the scan runs through "1,5" as one literal.
  EXPECT_EQ(lnxscn(reinterpret_cast<const unsigned char*>("1,5"), 3, variant(",", '.')), 3u);
}

struct ReadCase {
  const char* text;
  const char* model;
  const char* value;  // null: refused
};

TEST_F(LnxModel, ReadsUnderAModel) {
  // Separators must stand where the model has them: "12,34.50" and "1234.50" are both refused
  // under "9,999.99". Elements the model names are required, such as the sign of S, the "$", or
  // three digits for "099". Missing decimals are accepted under "$99.99" but not under "FM9.90",
  // whose 0 demands the second one. More decimals than the model has are refused, not rounded. A
  // minus is accepted without any sign element, and blanks under B read as 0.
  const std::vector<ReadCase> cases = {
      {"1,234.50", "9,999.99", "1234.5"},  {"12,34.50", "9,999.99", nullptr},
      {"<12.00>", "99.99PR", "-12"},       {" 12.00 ", "99.99PR", "12"},
      {"(12)", "99PT", "-12"},             {"1234.50", "9,999.99", nullptr},
      {"12345.00", "9,999.99", nullptr},   {"1.234", "9.99", nullptr},
      {"12-", "99MI", "-12"},              {"12 ", "99MI", "12"},
      {"-12", "S99", "-12"},               {"12", "S99", nullptr},
      {"12+", "99S", "12"},                {"$12.5", "$99.99", "12.5"},
      {"12.5", "$99.99", nullptr},         {"1.2E+03", "9.9EEEE", "1200"},
      {"1.2E+03", "9.99", nullptr},        {"125", "9995", "125"},
      {"123", "9995", nullptr},            {"     ", "9.99B", "0"},
      {"USD12", "FMC99", "12"},            {"$12", "FML99", "12"},
      {"1$25", "FM9L99", "1.25"},          {"12$", "FM99L", "12"},
      {"007", "099", "7"},                 {"7", "099", nullptr},
      {"12x", "999", nullptr},             {"", "999", nullptr},
      {"-5", "999", "-5"},                 {"1.20", "FM9.90", "1.2"},
      {"1.2", "FM9.90", nullptr},          {"1,2,3", "9,9,9", "123"},
      {"12,3", "9,9,9", nullptr},          {"12.5", "99V9", "12.5"},
      {"1996", "RN", nullptr},             {"03/14/96", "date", nullptr},
      {"1", "9X", nullptr},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " under " + c.model);
    const Read r = read_under(c.text, c.model, hnd_);
    // A refusal has to report both 0 characters used and an empty number, so callers can test
    // either.
    if (c.value == nullptr) {
      EXPECT_EQ(r.used, 0u);
      EXPECT_TRUE(r.number.empty());
    } else {
      // Reading takes the whole text or nothing, blanks included; "12x" is refused, not read as
      // 12.
      ASSERT_EQ(r.used, std::strlen(c.text));
      EXPECT_EQ(dec(r.number), c.value);
    }
  }
}

TEST_F(LnxModel, ReadingNeedsALanguageAndStaysInsideAShortText) {
  const lnxfmt f = compile("9,999.99", hnd_);
  // The 7 makes sure the refusal really writes the length byte. The null length pointer below
  // selects the form in which res[0] holds the length.
  unsigned char res[LNX_BUFLEN] = {7};
  // Printing falls back on the default language when the handle is null; reading refuses instead.
  EXPECT_EQ(lnxfcn(reinterpret_cast<const unsigned char*>("1,234.50"), 8, &f, res, nullptr,
                   nullptr),
            0u);
  EXPECT_EQ(res[0], 0);  // a leading length byte of 0
  // Fill mode skips the unused currency positions, but never past the text.
  const lnxfmt l = compile("L99", hnd_);
  uint32_t n = 9;
  // L reserves ten positions in fill mode, and this text has only two characters, so skipping the
  // reserved positions unchecked would run past its end.
  EXPECT_EQ(lnxfcn(reinterpret_cast<const unsigned char*>("$1"), 2, &l, res, &n, hnd_), 0u);
  EXPECT_EQ(n, 0u);
  // Nine blanks and the "$" fill the ten currency positions and the two digits follow, 12
  // characters in all.
  EXPECT_EQ(lnxfcn(reinterpret_cast<const unsigned char*>("         $12"), 12, &l, res, &n,
                   hnd_),
            12u);
  EXPECT_EQ(dec(from(res, n)), "12");
  // An exponent of many digits is refused, never read cut.
  const std::string long_exponent = "1.2E+" + std::string(300, '0') + "3";
  EXPECT_EQ(read_under(long_exponent, "9.9EEEE", hnd_).used, 0u);
  // Leading zeros in a short exponent are harmless: 0003 counts as 3.
  EXPECT_EQ(dec(read_under("1.2E+0003", "9.9EEEE", hnd_).number), "1200");
}

}  // namespace
