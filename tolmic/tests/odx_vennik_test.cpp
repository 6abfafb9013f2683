// The older dates against VENNIK's on a million random dates: equal wherever the two
// generations compute alike, and different exactly where the older one differs (no year
// range in month and interval arithmetic, its century of years before Christ, its reading
// range of four-digit years, its day numbers below 1).
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ldx.h"
#include "odx_fixture.h"
#include "pelin_fixture.h"

using namespace odxtest;

namespace {

// Both ends belong to the range. The month test uses this to show that where VENNIK raises a year
// error, the older result really lies outside these years and does not merely differ.
bool in_range(const ldxdate& d) { return d.ldxyear >= -4712 && d.ldxyear <= 9999; }

// Round and truncate units both generations have, as {older code, VENNIK's code}.
constexpr int kUnits[][2] = {
    {ODX_CC, LDX_CC},   {ODX_SCC, LDX_SCC},   {ODX_Y, LDX_Y},         {ODX_YY, LDX_YY},
    {ODX_YYY, LDX_YYY}, {ODX_YYYY, LDX_YYYY}, {ODX_SYYYY, LDX_SYYYY}, {ODX_YEAR, LDX_YEAR},
    {ODX_Q, LDX_Q},     {ODX_MM, LDX_MM},     {ODX_WW, LDX_WW},       {ODX_W, LDX_W},
    {ODX_D, LDX_D},     {ODX_DD, LDX_DD},     {ODX_DDD, LDX_DDD},     {ODX_HH24, LDX_HH24},
    {ODX_HH, LDX_HH},   {ODX_MI, LDX_MI},     {ODX_J, LDX_J},         {ODX_MONTH, LDX_MONTH},
    {ODX_MON, LDX_MON}, {ODX_DAY, LDX_DAY},   {ODX_DY, LDX_DY}};

// Holds one context for each generation, so a test can put the same date through both and compare
// the results. Compiled formats come back as byte vectors, and each is later passed only to the
// generation that built it.
class OlderAgainstVennik : public PelinSession {
 protected:
  // The order matters: the base class is set up before ldxini takes hnd_, and hdl_ is filled by
  // lnlparse before odxini gets its address. Each generation is given its own error callback.
  void SetUp() override {
    PelinSession::SetUp();
    // The locale belongs to the whole process, so it is set again here whatever earlier code in
    // the same process chose.
    std::setlocale(LC_ALL, "C");
    ldxini(&vctx_, hnd_, ldxtest::throw_error, nullptr);
    lnlparse("AMERICAN", &hdl_);
    odxini(&octx_, &hdl_, throw_error, nullptr);
  }

  // Compiles a model for reading (ldxsti) or for writing (ldxsto). The length is cast to eight
  // bits, so a model must stay within 255 characters; one of 260 would be passed as 4. The vector
  // takes just the n bytes reported, because buf ends with the call.
  std::vector<unsigned char> vennik_format(const char* model, bool input) {
    unsigned char buf[255];
    const auto* t = reinterpret_cast<const unsigned char*>(model);
    const auto len = static_cast<uint8_t>(std::strlen(model));
    const uint32_t n =
        input ? ldxsti(&vctx_, t, len, buf, sizeof buf) : ldxsto(&vctx_, t, len, buf, sizeof buf);
    return {buf, buf + n};
  }
  // The same for the older generation, except that the model length goes through as 32 bits.
  std::vector<unsigned char> older_format(const char* model, bool input) {
    unsigned char buf[255];
    const auto* t = reinterpret_cast<const unsigned char*>(model);
    const auto len = static_cast<uint32_t>(std::strlen(model));
    const uint32_t n =
        input ? odxsti(&octx_, t, len, buf, sizeof buf) : odxsto(&octx_, t, len, buf, sizeof buf);
    return {buf, buf + n};
  }

  ldxctx vctx_{};
  lnlhdl hdl_{};
  odxctx octx_{};
};

// Draws a date in each round and carries it through every date computation, with VENNIK's answer
// as the expected one. The ASSERT macros stop at the first mismatch, and show(d) names the date
// that caused it.
TEST_F(OlderAgainstVennik, AMillionDatesComputeAlike) {
  // The fixed seed makes a failure repeatable. The engine's sequence is set by the standard but
  // that of the distributions is not, so another standard library may draw other dates.
  std::mt19937_64 rng(28);
  // The spans are wide enough to leave the calendar on both sides: 120000 months are 10000 years,
  // and 4000000 days are nearly 11000. 200000 seconds are over two days, so the time part also
  // carries into the date. The unit bounds are inclusive, hence the minus one.
  std::uniform_int_distribution<int32_t> months(-120000, 120000), days(-4000000, 4000000),
      seconds(-200000, 200000), weekday(1, 7), unit(0, static_cast<int>(std::size(kUnits)) - 1);
  int year_range_months = 0, year_range_days = 0, before_day_one = 0;
  for (int i = 0; i < 1000000; ++i) {
    const ldxdate d = random_date(rng);

    const int32_t j = ldxctj(&vctx_, d.ldxyear, d.ldxmonth, d.ldxday);
    ASSERT_EQ(odxctj(&octx_, d.ldxyear, d.ldxmonth, d.ldxday), j) << show(d);
    // Both decoders get the same j, so a mismatch here lies in the decoding alone. The braces zero
    // the time fields, which neither call is given, and the comparison then rests on year, month
    // and day.
    ldxdate vj{}, oj{};
    ldxjtc(&vctx_, j, &vj.ldxyear, &vj.ldxmonth, &vj.ldxday);
    odxjtc(&octx_, j, &oj.ldxyear, &oj.ldxmonth, &oj.ldxday);
    ASSERT_EQ(ldxcmp(&vj, &oj), 0) << show(d);
    ASSERT_EQ(odxdow(&octx_, j), ldxdow(&vctx_, j)) << show(d);
    ASSERT_EQ(odxisw(&octx_, &d), ldxisw(&vctx_, &d)) << show(d);

    ldxextdate ve{}, oe{};
    ldxite(&vctx_, &d, &ve);
    odxite(&octx_, &d, &oe);
    ASSERT_EQ(std::memcmp(ve.ldxext, oe.ldxext, 7), 0) << show(d);
    // The seven bytes have just been found equal, so reading back the older one's bytes also
    // covers those VENNIK wrote.
    ldxdate back{};
    odxeti(&octx_, &oe, &back);
    ASSERT_EQ(ldxcmp(&back, &d), 0) << show(d);

    ldxdate v{}, o{};
    ldxldd(&vctx_, &v, &d);
    odxldd(&octx_, &o, &d);
    ASSERT_EQ(ldxcmp(&v, &o), 0) << show(d);
    // The weekday is drawn before the branch, so the random sequence moves on equally whether or
    // not VENNIK raises an error.
    const int32_t w = weekday(rng);
    if (error_of([&] { ldxnxd(&vctx_, &v, &d, w); }) == 0) {
      odxnxd(&octx_, &o, &d, w);
      ASSERT_EQ(ldxcmp(&v, &o), 0) << show(d);
    }

    // Months: the same date, or, where VENNIK leaves its years, the older one goes on.
    const int32_t n = months(rng);
    // Runs first because both branches below look at o. It stands outside error_of, as the older
    // arithmetic is expected to raise nothing: year 9500 plus 12000 months gives 10500, where
    // VENNIK reports LDXE_YEAR.
    odxadm(&octx_, &o, &d, n);
    if (error_of([&] { ldxadm(&vctx_, &v, &d, n); }) == LDXE_YEAR) {
      ASSERT_FALSE(in_range(o)) << n << show(d);
      ++year_range_months;
    } else {
      ASSERT_EQ(ldxcmp(&v, &o), 0) << n << show(d);
    }

    // Intervals: VENNIK's 1841 is the older 1854 below day 1 and a later year above.
    const ldxjulian interval = {days(rng), seconds(rng)};
    // Either generation may refuse an interval, so both errors are caught before the results are
    // compared. When VENNIK succeeds the older one must succeed with the same date; when it fails,
    // the older one must either report LDXE_JDAY or arrive at a year above 9999.
    const int32_t verror = error_of([&] { ldxads(&vctx_, &v, &d, &interval); });
    const int32_t oerror = error_of([&] { odxads(&octx_, &o, &d, &interval); });
    if (verror == 0) {
      ASSERT_EQ(oerror, 0) << show(d);
      ASSERT_EQ(ldxcmp(&v, &o), 0) << show(d);
    } else {
      ASSERT_EQ(verror, LDXE_YEAR) << show(d);
      if (oerror == LDXE_JDAY) {
        ++before_day_one;
      } else {
        ASSERT_EQ(oerror, 0) << show(d);
        ASSERT_GT(o.ldxyear, 9999) << show(d);
        ++year_range_days;
      }
    }

    const auto& u = kUnits[unit(rng)];
    // Odd rounds round and even ones truncate. With 23 unit pairs drawn at random, each pair is
    // met about 21700 times in each direction.
    const bool round = (i & 1) != 0;
    const int32_t vunit_error =
        error_of([&] { (round ? ldxrnd : ldxtrn)(&vctx_, &v, &d, u[1]); });
    // A date on which VENNIK raises an error is passed over, whichever error it is, and the older
    // function is not called for it.
    if (vunit_error == 0) {
      (round ? odxrnd : odxtrn)(&octx_, &o, &d, u[0]);
      ASSERT_EQ(ldxcmp(&v, &o), 0) << "unit " << u[0] << (round ? " round" : " trunc") << show(d);
    }
  }
  // Every difference was met often enough to count.
  EXPECT_GT(year_range_months, 1000);
  EXPECT_GT(year_range_days, 1000);
  EXPECT_GT(before_day_one, 1000);
}

// Compiles the formats once and uses them for every date. The century has a format of its own,
// since inside the shared model its known difference would make the whole text unequal.
TEST_F(OlderAgainstVennik, AMillionDatesWriteAndReadAlike) {
  // Elements the two write alike (the American names are the same in both language tables).
  const char* kShared =
      "DD-MM-YYYY HH24:MI:SS HH AM J DDD Q W WW D SSSSS Y YY YYY Y,YYY "
      "Day Month DY MON fmDay Ddth DDSP";
  const auto vshared = vennik_format(kShared, false);
  const auto oshared = older_format(kShared, false);
  const auto vcentury = vennik_format("SCC", false);
  const auto ocentury = older_format("SCC", false);
  const char* kInput = "SYYYY-MM-DD HH24:MI:SS";
  // The same model is compiled both for reading and for writing, since the two directions have
  // separate compile calls.
  const auto vinput = vennik_format(kInput, true), oinput = older_format(kInput, true);
  const auto vwrite = vennik_format(kInput, false), owrite = older_format(kInput, false);

  std::mt19937_64 rng(28);
  // The model names every field from year to second, so nothing of this default may show in the
  // dates read back.
  const ldxdate deflt = date(1995, 6, 15);
  int centuries = 0, long_years = 0;
  for (int i = 0; i < 1000000; ++i) {
    const ldxdate d = random_date(rng);
    ldxdate v{}, o{};
    char vtext[256], otext[256];
    uint32_t vn = ldxdts(&vctx_, vtext, sizeof vtext, &d, vshared.data());
    uint32_t on = odxdts(&octx_, otext, sizeof otext, &d, oshared.data());
    ASSERT_EQ(std::string(otext, on), std::string(vtext, vn)) << show(d);

    // The century: one more than VENNIK's for the years -99, -100, -199, -200, ...
    vn = ldxdts(&vctx_, vtext, sizeof vtext, &d, vcentury.data());
    on = odxdts(&octx_, otext, sizeof otext, &d, ocentury.data());
    // The centuries are compared as numbers, and std::stoi skips leading blanks and takes a minus
    // sign, so padding does not matter.
    const int vcc = std::stoi(std::string(vtext, vn)), occ = std::stoi(std::string(otext, on));
    const int bc = -d.ldxyear;
    // The test for bc above 0 is needed because a year such as 2000 gives bc -2000, whose
    // remainder is also 0. Year -100 gives 100 and -99 gives 99, so both enter; -101 leaves 1 and
    // must agree with VENNIK.
    if (bc > 0 && (bc % 100 == 0 || bc % 100 == 99)) {
      ASSERT_EQ(occ, vcc + 1) << show(d);
      ++centuries;
    } else {
      ASSERT_EQ(occ, vcc) << show(d);
    }

    // Back from text: the same date, but the older years end at 4712.
    vn = ldxdts(&vctx_, vtext, sizeof vtext, &d, vwrite.data());
    on = odxdts(&octx_, otext, sizeof otext, &d, owrite.data());
    ASSERT_EQ(std::string(otext, on), std::string(vtext, vn)) << show(d);
    ldxstd(&vctx_, &v, &deflt, vtext, vn, vinput.data());
    ASSERT_EQ(ldxcmp(&v, &d), 0) << show(d);
    const int32_t read_error =
        error_of([&] { odxstd(&octx_, &o, &deflt, otext, on, oinput.data()); });
    // The two texts were found equal above, so a difference here comes from reading alone. Year
    // 4712 still reads back, while 4713 is written by odxdts but refused by odxstd.
    if (d.ldxyear > 4712) {
      ASSERT_EQ(read_error, LDXE_YEAR) << show(d);
      ++long_years;
    } else {
      ASSERT_EQ(read_error, 0) << show(d);
      ASSERT_EQ(ldxcmp(&o, &d), 0) << show(d);
    }
  }
  EXPECT_GT(centuries, 1000);
  EXPECT_GT(long_years, 1000);
}

}  // namespace
