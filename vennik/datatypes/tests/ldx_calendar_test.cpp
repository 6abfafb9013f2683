// The date forms and the calendar: day numbers at the seams, their inverse, validation
// masks, the external bytes, the number form of a julian date, and the context.
#include <gtest/gtest.h>

#include "ldx.h"
#include "ldx_fixture.h"
#include "lnx.h"

using namespace ldxtest;

namespace {

using Calendar = LdxTest;

// Returns just the n bytes that lnxcpn wrote, so that vectors compare by content and length. The
// expected numbers below thus come from the library's own text conversion.
std::vector<unsigned char> number(const char* text) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0, used = 0;
  lnxcpn(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(std::strlen(text)),
         res, &n, 0, 0, 0, 0, &used, nullptr);
  return {res, res + n};
}

// Day 1 is 1 January -4712 and the count has no breaks: 4 October 1582 is 2299160 and 15 October
// is 2299161. Year -4712 has 365 days, while year 0 is counted with 366, from 1721058 to 1721423.
// Each row is checked in both directions.
TEST_F(Calendar, DayNumbersAtTheSeams) {
  const struct {
    int y, m, d;
    int32_t j;
  } cases[] = {
      {-4712, 1, 1, 1},          {-4712, 12, 31, 365},      {-4711, 1, 1, 366},
      {-1, 12, 31, 1721057},     {0, 1, 1, 1721058},        {0, 12, 31, 1721423},
      {1, 1, 1, 1721424},        {1582, 10, 4, 2299160},    {1582, 10, 15, 2299161},
      {1582, 12, 31, 2299238},   {1583, 1, 1, 2299239},     {1600, 2, 29, 2305507},
      {1900, 3, 1, 2415080},     {1995, 10, 9, 2450000},    {2000, 2, 29, 2451604},
      {9999, 12, 31, 5373484},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ldxctj(&ctx_, c.y, c.m, c.d), c.j) << c.y << "-" << c.m << "-" << c.d;
    int16_t y = 0;
    int8_t m = 0, d = 0;
    // ldxjtc hands back the year twice, as its return value and through the pointer; the next line
    // checks the pointer.
    EXPECT_EQ(ldxjtc(&ctx_, c.j, &y, &m, &d), c.y);
    EXPECT_EQ(show(date(y, m, d)), show(date(c.y, c.m, c.d))) << "day " << c.j;
  }
}

// The conversion raises no error for a day that the calendar skipped, so a caller has to ask
// ldxchk. 10 October gets the number of 20 October because the ten-day shift is not applied to it.
TEST_F(Calendar, DaysOfTheGapShareTheNumbersAfterIt) {
  EXPECT_EQ(ldxctj(&ctx_, 1582, 10, 10), ldxctj(&ctx_, 1582, 10, 20));
  const ldxdate gap = date(1582, 10, 10);
  EXPECT_EQ(ldxchk(&ctx_, &gap, LDX_FORM_DATE), uint32_t{LDXC_GAP});
}

// A day of the year needs its year to be judged: 366 is an error in 1995 and 31 December in 1996.
TEST_F(Calendar, ErrorsOfTheConversions) {
  int16_t y;
  int8_t m, d;
  EXPECT_EQ(error_of([&] { ldxjtc(&ctx_, 0, &y, &m, &d); }), LDXE_JDAY);
  EXPECT_EQ(error_of([&] { ldxdyc(&ctx_, 1995, 366, &m, &d); }), LDXE_YDAY);
  EXPECT_EQ(error_of([&] { ldxdyc(&ctx_, 1996, 366, &m, &d); }), 0);
  EXPECT_EQ(show(date(1996, m, d)), show(date(1996, 12, 31)));
  // A month outside 1..12 would index the month table out of bounds.
  for (int month : {0, 13, -1, 127})
    EXPECT_EQ(error_of([&] { ldxctj(&ctx_, 1995, month, 1); }), LDXE_MONTH) << month;
}

// The mask collects one bit per bad field, so 24:60:60 gives 0x400 + 0x100 + 0x40 = 0x540. A
// second bit joins for month 0, day 0 or a year below -4712: day 0 gives 0x03, 29 February 1995
// just 0x01. With month 13 the day 40 goes unreported, as there is no month length to hold it
// against.
TEST_F(Calendar, CheckMasksOfTheThreeForms) {
  const struct {
    ldxdate d;
    uint32_t mask;
  } dates[] = {
      {date(1995, 3, 5, 14, 7, 9), 0},         {date(-4713, 1, 1), 0x30},
      {date(10000, 1, 1), 0x10},               {date(1995, 0, 5), 0x0C},
      {date(1995, 13, 40), 0x04},              {date(1995, -3, 1), 0x04},
      {date(1995, 2, 0), 0x03},                {date(1995, 2, 29), 0x01},
      {date(1996, 2, 29), 0},                  {date(1900, 2, 29), 0x01},
      {date(1500, 2, 29), 0},                  {date(1995, 1, 1, 24, 60, 60), 0x540},
      {date(0, 6, 1), 0x2000},                 {date(1582, 10, 14), 0x1000},
  };
  for (const auto& c : dates)
    EXPECT_EQ(ldxchk(&ctx_, &c.d, LDX_FORM_DATE), c.mask) << show(c.d);

  const struct {
    ldxjulian j;
    uint32_t mask;
  } julians[] = {{{1, 0}, 0}, {{5373484, 86399}, 0}, {{5373485, 0}, 0x01}, {{0, 0}, 0x03},
                 {{1, 86400}, 0x400}};
  for (const auto& c : julians)
    EXPECT_EQ(ldxchk(&ctx_, &c.j, LDX_FORM_JULIAN), c.mask) << c.j.ldxjday;

  // These bytes hold century and year plus 100 and the time fields plus 1, so 25, 61, 61 means
  // 24:60:60 and 100, 100 means year 0. Month 0 with day 5 gives 0x0D here but 0x0C in the date
  // form.
  const struct {
    ldxextdate e;
    uint32_t mask;
  } externals[] = {
      {{{0, 0, 0, 0, 0, 0, 0}}, 0xFFF},
      {{{119, 195, 1, 1, 1, 1, 1}}, 0},
      {{{119, 195, 13, 31, 1, 1, 1}}, 0x04},
      {{{119, 195, 0, 5, 1, 1, 1}}, 0x0D},
      {{{119, 196, 2, 29, 25, 61, 61}}, 0x540},
      {{{119, 195, 2, 29, 1, 1, 1}}, 0x01},
      {{{100, 100, 1, 1, 1, 1, 1}}, 0x2000},
  };
  for (const auto& c : externals)
    EXPECT_EQ(ldxchk(&ctx_, &c.e, LDX_FORM_EXT), c.mask) << int(c.e.ldxext[0]);
  EXPECT_EQ(ldxchk(&ctx_, &dates[0].d, 3), uint32_t{LDXC_FORM});
}

// Century and year of the century are split towards zero and both keep the sign: -4712 becomes 100
// - 47 = 53 and 100 - 12 = 88, and -1 becomes 100 and 99.
TEST_F(Calendar, ExternalBytes) {
  const struct {
    ldxdate d;
    std::vector<int> bytes;
  } cases[] = {
      {date(-4712, 3, 5, 10, 20, 30), {53, 88, 3, 5, 11, 21, 31}},
      {date(1995, 1, 1), {119, 195, 1, 1, 1, 1, 1}},
      {date(-1, 12, 31, 23, 59, 59), {100, 99, 12, 31, 24, 60, 60}},
      {date(-4700, 1, 1), {53, 100, 1, 1, 1, 1, 1}},
      {date(9999, 12, 31), {199, 199, 12, 31, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    ldxextdate e{};
    ldxite(&ctx_, &c.d, &e);
    EXPECT_EQ(std::vector<int>(e.ldxext, e.ldxext + 7), c.bytes) << show(c.d);
  }
}

// ldxdtd fills the julian form and also returns the seconds since midnight: 14 * 3600 + 7 * 60 + 9
// = 50829.
TEST_F(Calendar, JulianFormAndSeconds) {
  ldxjulian j{};
  const ldxdate d = date(1995, 10, 9, 14, 7, 9);
  EXPECT_EQ(ldxdtd(&ctx_, &d, &j), 50829);
  EXPECT_EQ(j.ldxjday, 2450000);
  ldxdate back = date(1, 1, 1);
  back.ldxspare = 77;
  ldxdfd(&ctx_, &j, &back);
  EXPECT_EQ(show(back), show(d));
  EXPECT_EQ(back.ldxspare, 77) << "the spare byte is not written";
}

// The fraction of a day becomes seconds, 0.25 * 86400 = 21600, and is rounded: 0.00001 of a day is
// 0.864 seconds and gives 1. For a negative number both parts are negative, so -1.5 is -1 day and
// -43200 seconds.
TEST_F(Calendar, DaysAsNumbers) {
  const struct {
    const char* text;
    ldxjulian j;
  } from_number[] = {{"2450000.25", {2450000, 21600}}, {"1.5", {1, 43200}},
                     {"-1.5", {-1, -43200}},           {"3.00001", {3, 1}},
                     {"7", {7, 0}}};
  for (const auto& c : from_number) {
    const std::vector<unsigned char> n = number(c.text);
    ldxjulian j{};
    ldxftd(&ctx_, n.data(), static_cast<uint32_t>(n.size()), &j);
    EXPECT_EQ(j.ldxjday, c.j.ldxjday) << c.text;
    EXPECT_EQ(j.ldxjsec, c.j.ldxjsec) << c.text;
    // The same number behind a length byte.
    std::vector<unsigned char> led{static_cast<unsigned char>(n.size())};
    led.insert(led.end(), n.begin(), n.end());
    // Length 0 tells ldxftd to take the length from the first byte.
    ldxftd(&ctx_, led.data(), 0, &j);
    EXPECT_EQ(j.ldxjsec, c.j.ldxjsec) << c.text;
  }
  unsigned char out[LNX_BUFLEN];
  const ldxjulian half{2450000, 43200};
  const uint32_t n = ldxdyf(&ctx_, &half, out);
  EXPECT_EQ(std::vector<unsigned char>(out, out + n), number("2450000.5"));
  const std::vector<unsigned char> sid = number("86400");
  // ldxsid is stored behind its own length byte, so the digits start at index 1.
  EXPECT_EQ(std::vector<unsigned char>(ldxsid + 1, ldxsid + 1 + ldxsid[0]), sid);
}

// Each later date differs first in a less significant field than the one before it, which checks
// the order of comparison. The year is compared as signed, so -5 sorts before 1995.
TEST_F(Calendar, ComparisonIgnoresTheSpareByte) {
  ldxdate a = date(1995, 3, 5, 14, 7, 9), b = a;
  b.ldxspare = 1;
  EXPECT_EQ(ldxcmp(&a, &b), 0);
  const ldxdate later[] = {date(1996, 1, 1), date(1995, 4, 1), date(1995, 3, 6),
                           date(1995, 3, 5, 15), date(1995, 3, 5, 14, 8), date(1995, 3, 5, 14, 7, 10)};
  for (const ldxdate& l : later) {
    EXPECT_EQ(ldxcmp(&a, &l), -1) << show(l);
    EXPECT_EQ(ldxcmp(&l, &a), 1) << show(l);
  }
  const ldxdate bc = date(-5, 12, 31);
  EXPECT_EQ(ldxcmp(&bc, &a), -1);
}

TEST_F(Calendar, ContextCompilesTheDefaultFormatOfItsHandle) {
  const std::vector<unsigned char> ddmonyy = compile("DD-MON-YY", true);
  EXPECT_EQ(std::vector<unsigned char>(ctx_.ldxdfmt, ctx_.ldxdfmt + ddmonyy.size()), ddmonyy);

  ldxctx bare;
  ldxini(&bare, nullptr, throw_error, nullptr);
  EXPECT_EQ(bare.ldxdfmt[0], 0);
  EXPECT_EQ(bare.ldxdfmt[1], 0) << "no handle: the default format stays empty";
  ldxsen(&bare, hnd_);
  EXPECT_EQ(std::vector<unsigned char>(bare.ldxdfmt, bare.ldxdfmt + ddmonyy.size()), ddmonyy);
  EXPECT_EQ(bare.ldxenv, nullptr);

  // A handle whose format changed is recompiled and its flag cleared.
  std::memset(bare.ldxdfmt, 0, sizeof bare.ldxdfmt);
  // The format was zeroed beforehand, so a recompilation would show as nonzero bytes. ldxsen
  // compiles when the handle is new to the context or its LXHF_DATEFMT flag is set.
  ldxsen(&bare, hnd_);
  EXPECT_EQ(bare.ldxdfmt[0], 0) << "same handle, flag clear: nothing recompiled";
  hnd_->lxhndflg |= LXHF_DATEFMT;
  ldxsen(&bare, hnd_);
  EXPECT_EQ(bare.ldxdfmt[0], LDX_DD);
  EXPECT_EQ(hnd_->lxhndflg & LXHF_DATEFMT, 0u);
}

TEST_F(Calendar, FixedCurrentDate) {
  const ldxdate d = date(1995, 3, 5, 14, 7, 9);
  ldxfxd(&ctx_, &d);
  EXPECT_EQ(ldxcmp(&ctx_.ldxfixed, &d), 0);
  // A null date clears the fixed one by setting its year to 0, a year that ldxchk reports as
  // invalid.
  ldxfxd(&ctx_, nullptr);
  EXPECT_EQ(ctx_.ldxfixed.ldxyear, 0);
}

// The other tests use a callback that throws, which unwinds the library. Here it returns, so
// ldxjtc must stop by itself: give back 0, write no outputs and close its environment. The lambda
// captures nothing, so it reaches `seen` through ldxcbarg.
TEST_F(Calendar, ACallbackThatReturnsEndsTheOperation) {
  ldxctx quiet;
  int32_t seen = 0;
  ldxini(&quiet, hnd_, [](ldxctx* c, int32_t n) { *static_cast<int32_t*>(c->ldxcbarg) = n; },
         &seen);
  int16_t y = 5;
  int8_t m = 5, d = 5;
  EXPECT_EQ(ldxjtc(&quiet, -3, &y, &m, &d), 0);
  EXPECT_EQ(seen, LDXE_JDAY);
  EXPECT_EQ(y, 5) << "outputs untouched";
  EXPECT_EQ(quiet.ldxenv, nullptr);
}

}  // namespace
