// Date arithmetic: months and intervals, months between, last and next days, weekdays, ISO
// weeks, precisions, rounding and truncation to every unit, and the zone names.
#include <gtest/gtest.h>

#include "ldx.h"
#include "ldx_fixture.h"
#include "lnx.h"

using namespace ldxtest;

namespace {

using Arithmetic = LdxTest;

// A date on the last day of its month lands on the last day of the target month, so 28 February
// 1995 plus 1 gives 31 March. A day the target month lacks is cut back: 29 February 1996 plus 12
// gives 28 February 1997. 29 January 1996 is not a month end and keeps its 29. The largest spans,
// 12 * 14711 months, link year -4712 to year 9999.
TEST_F(Arithmetic, AddMonthsAtMonthEnds) {
  const struct {
    ldxdate from;
    int32_t months;
    ldxdate to;
  } cases[] = {
      {date(1995, 1, 31), 1, date(1995, 2, 28)},
      {date(1995, 2, 28), 1, date(1995, 3, 31)},
      {date(1995, 4, 30), -1, date(1995, 3, 31)},
      {date(1996, 2, 29), 12, date(1997, 2, 28)},
      {date(1996, 1, 29), 1, date(1996, 2, 29)},
      {date(1995, 3, 15, 14, 7, 9), 0, date(1995, 3, 15, 14, 7, 9)},
      {date(1995, 6, 15), -24, date(1993, 6, 15)},
      {date(1, 1, 15), -1, date(0, 12, 15)},
      {date(-1, 12, 31), 1, date(0, 1, 31)},
      {date(-4712, 1, 1), 12 * 14711, date(9999, 1, 1)},
      {date(9999, 12, 1), -(12 * 14711 + 11), date(-4712, 1, 1)},
  };
  for (const auto& c : cases) {
    // Source and result are the same object here, so ldxadm must have read all it needs from the
    // source before it writes.
    ldxdate out = c.from;
    ldxadm(&ctx_, &out, &out, c.months);
    EXPECT_EQ(show(out), show(c.to)) << show(c.from) << " + " << c.months;
  }
  // Month arithmetic may land in year 0, as the table shows, although ldxchk reports that same
  // date with the year-zero bit.
  const ldxdate zero = date(0, 12, 15);
  EXPECT_EQ(ldxchk(&ctx_, &zero, LDX_FORM_DATE), uint32_t{LDXC_YEAR0});
  ldxdate out{};
  const ldxdate last = date(9999, 12, 31), first = date(-4712, 1, 1);
  EXPECT_EQ(error_of([&] { ldxadm(&ctx_, &out, &last, 1); }), LDXE_YEAR);
  EXPECT_EQ(error_of([&] { ldxadm(&ctx_, &out, &first, -1); }), LDXE_YEAR);
  // INT32_MAX months is about 179 million years, so the range test has to come before the year is
  // narrowed to the 16 bits a date stores.
  EXPECT_EQ(error_of([&] { ldxadm(&ctx_, &out, &first, INT32_MAX); }), LDXE_YEAR);
  const ldxdate bad = date(1995, 13, 1);
  EXPECT_EQ(error_of([&] { ldxadm(&ctx_, &out, &bad, 1); }), LDXE_MONTH);
}

// The amount added is a signed day count plus a signed second count, and the seconds may exceed a
// day. {2, 86400 * 3 + 1} adds five days and one second, taking 5 March 14:07:09 to 10 March
// 14:07:10. One day after 4 October 1582 is 15 October, because consecutive day numbers skip the
// calendar gap.
TEST_F(Arithmetic, AddDaysAndSeconds) {
  const struct {
    ldxdate from;
    ldxjulian add;
    ldxdate to;
  } cases[] = {
      {date(1995, 1, 1), {0, -1}, date(1994, 12, 31, 23, 59, 59)},
      {date(1582, 10, 4, 12), {1, 0}, date(1582, 10, 15, 12)},
      {date(1995, 3, 5, 14, 7, 9), {2, 86400 * 3 + 1}, date(1995, 3, 10, 14, 7, 10)},
      {date(1996, 3, 1), {-366, 0}, date(1995, 3, 1)},
      {date(1995, 3, 5, 1), {0, -86400 * 2 - 3600}, date(1995, 3, 3)},
      {date(-1, 12, 31, 23, 59, 59), {0, 1}, date(0, 1, 1)},
  };
  for (const auto& c : cases) {
    ldxdate out = c.from;
    ldxads(&ctx_, &out, &out, &c.add);
    EXPECT_EQ(show(out), show(c.to)) << show(c.from);
  }
  ldxdate out{};
  const ldxdate first = date(-4712, 1, 1), last = date(9999, 12, 31, 23, 59, 59);
  // The first date has day number 1, so adding INT32_MAX days would already overflow a 32-bit sum;
  // the expected result is still the year error.
  const ldxjulian back{-1, 0}, on{0, 1}, far{INT32_MAX, INT32_MAX};
  EXPECT_EQ(error_of([&] { ldxads(&ctx_, &out, &first, &back); }), LDXE_YEAR);
  EXPECT_EQ(error_of([&] { ldxads(&ctx_, &out, &last, &on); }), LDXE_YEAR);
  EXPECT_EQ(error_of([&] { ldxads(&ctx_, &out, &first, &far); }), LDXE_YEAR);
}

// ldxsbm writes its answer as a variable-length number and returns the length; lnxnur turns those
// bytes into an 8-byte double that can be compared with a tolerance.
double months_between(ldxctx* ctx, const ldxdate& a, const ldxdate& b) {
  unsigned char n[LNX_BUFLEN];
  const uint32_t len = ldxsbm(ctx, n, &a, &b);
  double v = 0;
  lnxnur(n, len, &v, 8);
  return v;
}

// Equal days of the month, or two month ends, give a whole number and the time of day is ignored:
// 15 March noon minus 15 February is exactly 1. Otherwise the remaining days and time are divided
// by 31 whatever the month, so 1 January noon minus 2 January is -0.5 / 31.
TEST_F(Arithmetic, MonthsBetween) {
  const struct {
    ldxdate a, b;
    double months;
  } cases[] = {
      {date(1996, 3, 31), date(1996, 2, 29), 1.0},
      {date(1995, 3, 15, 12), date(1995, 2, 15), 1.0},
      {date(1995, 3, 16), date(1995, 2, 15), 1.0 + 1.0 / 31},
      {date(1995, 2, 15), date(1995, 3, 16), -1.0 - 1.0 / 31},
      {date(1995, 1, 1, 12), date(1995, 1, 2), -0.5 / 31},
      {date(1995, 4, 30), date(1995, 2, 28), 2.0},
      {date(1996, 1, 1), date(-4712, 1, 1), 12.0 * 6708},
  };
  // Thirty-firsts have no exact binary form, hence the tolerance. Around 80496 months, the last
  // case, neighbouring doubles lie further apart than 1e-13, so that result must match exactly.
  for (const auto& c : cases)
    EXPECT_NEAR(months_between(&ctx_, c.a, c.b), c.months, 1e-13) << show(c.a) << " - " << show(c.b);
}

// 1500 has a 29 February and 1900 has none, because the century rule applies only after the 1582
// change.
TEST_F(Arithmetic, LastAndNextDays) {
  const struct {
    ldxdate d;
    int last;
  } months[] = {{date(1996, 2, 3), 29}, {date(1900, 2, 3), 28}, {date(1500, 2, 3), 29},
                {date(1995, 12, 1), 31}, {date(1995, 4, 30), 30}};
  for (const auto& c : months) {
    ldxdate out = c.d;
    ldxldd(&ctx_, &out, &out);
    EXPECT_EQ(out.ldxday, c.last) << show(c.d);
  }
  // The next weekday is strictly later: asking for Sunday (1) on this Sunday gives 12 March, not 5
  // March, and the time of day is carried over.
  const ldxdate sunday = date(1995, 3, 5, 14, 7, 9);
  const struct {
    int32_t weekday;
    ldxdate next;
  } next[] = {{1, date(1995, 3, 12, 14, 7, 9)}, {2, date(1995, 3, 6, 14, 7, 9)},
              {7, date(1995, 3, 11, 14, 7, 9)}};
  for (const auto& c : next) {
    ldxdate out{};
    ldxnxd(&ctx_, &out, &sunday, c.weekday);
    EXPECT_EQ(show(out), show(c.next)) << c.weekday;
  }
}

// Weekdays run from 1 for Sunday to 7 for Saturday, and the three day numbers fit (j + 1) % 7 + 1:
// 2450000 is divisible by 7 and gives 2.
TEST_F(Arithmetic, Weekdays) {
  EXPECT_EQ(ldxdow(&ctx_, 2445029), 1) << "Sunday 28 February 1982";
  EXPECT_EQ(ldxdow(&ctx_, 2450000), 2) << "Monday 9 October 1995";
  EXPECT_EQ(ldxdow(&ctx_, 366), 4) << "1 January -4711, a Wednesday";
  const int32_t three = 3;
  unsigned char n[LNX_BUFLEN];
  uint32_t len = 0;
  lnxmin(&three, 4, 1, n, &len);
  // The last argument selects how the bytes are read: 1 as a number, 0 as a day name.
  EXPECT_EQ(ldxdyn(&ctx_, n, len, 1), 3);
  const int32_t eight = 8;
  lnxmin(&eight, 4, 1, n, &len);
  EXPECT_EQ(error_of([&] { ldxdyn(&ctx_, n, len, 1); }), LDXE_WDAY);
  const struct {
    const char* name;
    int32_t weekday;
  } names[] = {{"monday", 2}, {"SAT", 7}, {"Sunday", 1}, {"thu", 5}};
  for (const auto& c : names)
    EXPECT_EQ(ldxdyn(&ctx_, c.name, static_cast<uint32_t>(std::strlen(c.name)), 0), c.weekday)
        << c.name;
  // Full names and abbreviations match in either case, but a longer piece of a name such as this
  // one is refused.
  EXPECT_EQ(error_of([&] { ldxdyn(&ctx_, "mond", 4, 0); }), LDXE_WDAY);
}

// ISO 8601 by its definition: the week of a date is the week of its Thursday.
void iso_reference(ldxctx* ctx, const ldxdate& d, int* week, int* year) {
  const int32_t j = ldxctj(ctx, d.ldxyear, d.ldxmonth, d.ldxday);
  const int monday_based = j % 7;  // day 0 of the count is a Monday
  // 1 January 1995 is a Sunday, so monday_based is 6 and the Thursday is 29 December 1994. That is
  // 362 days after 1 January 1994, and 362 / 7 + 1 gives week 52 of 1994.
  const int32_t thursday = j - monday_based + 3;
  int16_t y;
  int8_t m, dd;
  ldxjtc(ctx, thursday, &y, &m, &dd);
  *year = y;
  *week = (thursday - ldxctj(ctx, y, 1, 1)) / 7 + 1;
}

// The ISO year can differ from the calendar year in both directions: 31 December 1996 is in week 1
// of 1997, and 1 January 2005 in week 53 of 2004.
TEST_F(Arithmetic, IsoWeeksAtYearEnds) {
  const struct {
    ldxdate d;
    int week, year;
  } cases[] = {
      {date(1995, 1, 1), 52, 1994}, {date(1996, 12, 31), 1, 1997}, {date(2005, 1, 1), 53, 2004},
      {date(2005, 1, 3), 1, 2005},  {date(2007, 12, 31), 1, 2008}, {date(2010, 1, 1), 53, 2009},
      {date(2010, 1, 4), 1, 2010},  {date(2020, 12, 31), 53, 2020},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ldxisw(&ctx_, &c.d), c.week) << show(c.d);
    EXPECT_EQ(ldxisy(&ctx_, &c.d), c.year) << show(c.d);
  }
  // Every day of the years the table is exact for.
  for (int32_t j = ldxctj(&ctx_, 1901, 1, 1); j <= ldxctj(&ctx_, 2100, 12, 31); ++j) {
    ldxdate d{};
    ldxjtc(&ctx_, j, &d.ldxyear, &d.ldxmonth, &d.ldxday);
    int week, year;
    iso_reference(&ctx_, d, &week, &year);
    // ASSERT ends the test at the first wrong day, so one fault does not produce up to 73,000
    // messages.
    ASSERT_EQ(ldxisw(&ctx_, &d), week) << show(d);
    ASSERT_EQ(ldxisy(&ctx_, &d), year) << show(d);
  }
}

// Letter case, trailing blanks and an fm prefix do not matter. Literals and elements that are no
// rounding unit give 1899, two elements give 1898.
TEST_F(Arithmetic, PrecisionOfRoundAndTrunc) {
  const struct {
    const char* text;
    int32_t result;  // element code, or the error number
  } cases[] = {
      {"CC", LDX_CC},       {"hh12", LDX_HH},    {"Month", LDX_MONTH}, {"RM", LDX_RM},
      {"DD ", LDX_DD},      {"", 1899},          {"SS", 1899},         {"Y,YYY", 1899},
      {"\"x\"DD", 1899},    {"AM", 1899},        {"RR", 1899},         {"DD MM", 1898},
      {"J", LDX_J},         {"fmIW", LDX_IW},
  };
  for (const auto& c : cases) {
    int32_t got = 0;
    const int32_t error = error_of([&] {
      got = ldxgpc(&ctx_, reinterpret_cast<const unsigned char*>(c.text),
                   static_cast<uint32_t>(std::strlen(c.text)));
    });
    // Element codes fit in one byte, so they cannot be confused with error numbers near 1900 and
    // one column can hold either.
    EXPECT_EQ(error != 0 ? error : got, c.result) << c.text;
  }
}

TEST_F(Arithmetic, RoundAndTruncateToEveryUnit) {
  // The week units differ in where a week starts. WW counts from 1 January, a Sunday in 1995, and
  // gives 13 August; IW starts on Monday the 14th, W on days 1, 8, 15 and so on, D on Sunday. Half
  // a week is 3.5 days: this date is 2 days 14 hours into its W week and rounds down, but 3 days
  // 14 hours into its IW week and rounds up.
  const ldxdate thursday = date(1995, 8, 17, 14, 37, 45);
  const struct {
    const char* unit;
    ldxdate truncated, rounded;
  } cases[] = {
      {"CC", date(1900, 1, 1), date(2000, 1, 1)},
      {"YYYY", date(1995, 1, 1), date(1996, 1, 1)},
      {"Q", date(1995, 7, 1), date(1995, 10, 1)},
      {"MM", date(1995, 8, 1), date(1995, 9, 1)},
      {"WW", date(1995, 8, 13), date(1995, 8, 20)},
      {"IW", date(1995, 8, 14), date(1995, 8, 21)},
      {"W", date(1995, 8, 15), date(1995, 8, 15)},
      {"D", date(1995, 8, 13), date(1995, 8, 20)},
      {"DD", date(1995, 8, 17), date(1995, 8, 18)},
      {"HH24", date(1995, 8, 17, 14), date(1995, 8, 17, 15)},
      {"MI", date(1995, 8, 17, 14, 37), date(1995, 8, 17, 14, 38)},
  };
  for (const auto& c : cases) {
    const int32_t code = ldxgpc(&ctx_, reinterpret_cast<const unsigned char*>(c.unit),
                                static_cast<uint32_t>(std::strlen(c.unit)));
    ldxdate out{};
    ldxtrn(&ctx_, &out, &thursday, code);
    EXPECT_EQ(show(out), show(c.truncated)) << "TRUNC " << c.unit;
    ldxrnd(&ctx_, &out, &thursday, code);
    EXPECT_EQ(show(out), show(c.rounded)) << "ROUND " << c.unit;
  }
  // These dates sit at or near the turning points: 1950 goes up and 1949 down for a century, the
  // 16th goes up for a month, and the 16th of the middle month goes up for a quarter. Some results
  // cross into the next year.
  const struct {
    ldxdate d;
    int32_t code;
    ldxdate rounded;
  } edges[] = {
      {date(1950, 1, 1), LDX_CC, date(2000, 1, 1)},
      {date(1949, 12, 31), LDX_CC, date(1900, 1, 1)},
      {date(-4712, 5, 5), LDX_CC, date(-4700, 1, 1)},
      {date(1995, 12, 30), LDX_WW, date(1995, 12, 31)},
      {date(1996, 1, 2), LDX_WW, date(1996, 1, 1)},
      {date(1995, 12, 16), LDX_MM, date(1996, 1, 1)},
      {date(1995, 11, 16), LDX_Q, date(1996, 1, 1)},
      {date(1995, 6, 30), LDX_YYYY, date(1995, 1, 1)},
      {date(1995, 1, 30, 11, 59), LDX_DD, date(1995, 1, 30)},
  };
  for (const auto& c : edges) {
    ldxdate out = c.d;
    ldxrnd(&ctx_, &out, &out, c.code);
    EXPECT_EQ(show(out), show(c.rounded)) << show(c.d) << " code " << c.code;
  }
  // Truncating to the century must reset month, day and time from any starting month.
  for (int month = 1; month <= 12; ++month) {
    const ldxdate any = date(1995, month, 28, 23, 59, 59);
    ldxdate out{};
    ldxtrn(&ctx_, &out, &any, LDX_CC);
    EXPECT_EQ(show(out), show(date(1900, 1, 1)));
  }
  ldxdate out{};
  const ldxdate last = date(9999, 12, 31);
  EXPECT_EQ(error_of([&] { ldxrnd(&ctx_, &out, &last, LDX_YYYY); }), LDXE_YEAR)
      << "rounding past the last year";
  EXPECT_EQ(error_of([&] { ldxrnd(&ctx_, &out, &last, LDX_DD); }), 0);
  // Weeks near the last day round within it; the week of the month too.
  const struct {
    ldxdate d;
    int32_t code;
    ldxdate rounded;
  } at_end[] = {{date(9999, 12, 30), LDX_WW, date(9999, 12, 31)},
                {date(9999, 12, 31, 12), LDX_W, date(9999, 12, 29)},
                {date(9999, 12, 30), LDX_IW, date(9999, 12, 27)}};
  // 1 January 9999 is a Friday, so WW weeks start on Fridays and 30 December, six days in, goes up
  // to the 31st. The IW date is 3 days past Monday and the W date 2.5 days past the 29th, so both
  // go down.
  for (const auto& c : at_end) {
    EXPECT_EQ(error_of([&] { ldxrnd(&ctx_, &out, &c.d, c.code); }), 0) << show(c.d);
    EXPECT_EQ(show(out), show(c.rounded)) << show(c.d) << " code " << c.code;
  }
  // The Sunday-based week began on 26 December; five days in, rounding goes up to 2 January 10000.
  const ldxdate friday = date(9999, 12, 31);
  EXPECT_EQ(error_of([&] { ldxrnd(&ctx_, &out, &friday, LDX_D); }), LDXE_YEAR)
      << "the rounded week would start after the last day";
  // ldxgpc refuses SS and AM as units, so a code like these can come only from a caller that
  // skipped it, and raises the internal error.
  EXPECT_EQ(error_of([&] { ldxtrn(&ctx_, &out, &thursday, LDX_SS); }), LDXE_INTERNAL);
  EXPECT_EQ(error_of([&] { ldxrnd(&ctx_, &out, &thursday, LDX_AM); }), LDXE_INTERNAL);
}

// Length 0 means the name ends at its NUL; any other length is taken exactly, so the blank in "gmt
// " makes it unknown. 0 is a valid result, for adt, and does not signal failure.
TEST_F(Arithmetic, TimeZoneNames) {
  const struct {
    const char* name;
    uint32_t len;
    int32_t result;
  } cases[] = {{"GMT", 3, 8},  {"gmt ", 4, LDXE_ZONE}, {"pst", 0, 15},
               {"PsT", 0, 15}, {"adt", 0, 0},          {"yst", 3, 17},
               {"xyz", 0, LDXE_ZONE}, {"gm", 2, LDXE_ZONE}};
  for (const auto& c : cases) {
    int32_t got = 0;
    const int32_t error = error_of([&] { got = ldxgtz(&ctx_, c.name, c.len); });
    EXPECT_EQ(error != 0 ? error : got, c.result) << c.name;
  }
  EXPECT_EQ(ldxtzn[13].ldxtzmin, -210);
}

}  // namespace
