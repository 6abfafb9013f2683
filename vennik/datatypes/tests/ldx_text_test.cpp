// Date to text under compiled models and text to date with the default date, the RR rule,
// exact matching and the checks between elements.
#include <gtest/gtest.h>

#include "ldx.h"
#include "ldx_fixture.h"

using namespace ldxtest;

namespace {

using DateToText = LdxTest;
using TextToDate = LdxTest;

// Day and month are below 10 and the hour is past noon, so padding and the 12-hour clock both show
// in the results. 5 March is day 31 + 28 + 5 = 64 of the year, and 14:07:09 is 14 * 3600 + 7 * 60
// + 9 = 50829 seconds.
const ldxdate kSample = date(1995, 3, 5, 14, 7, 9);  // a Sunday

// Day and month names are padded to nine characters unless fm is on; a second fm switches padding
// back, so fmDD-fmMM gives 5-03. The letter case of the element sets the case of the result:
// DDSPTH, Ddsp and ddsp give FIFTH, Five and five. WW counts from 1 January, (64 - 1) / 7 + 1 =
// 10, while IW gives 09 because this Sunday still closes the ninth ISO week.
TEST_F(DateToText, SampleUnderEachModel) {
  const struct {
    const char* model;
    const char* text;
  } cases[] = {
      {"DD-MON-YY", "05-MAR-95"},
      {"fmDD-fmMM", "5-03"},
      {"YYYY-MM-DD HH24:MI:SS", "1995-03-05 14:07:09"},
      {"Day, DD Month YYYY", "Sunday   , 05 March     1995"},
      {"fmDay, DD Month YYYY", "Sunday, 5 March 1995"},
      {"DY DAY dy", "SUN SUNDAY    SUN"},
      {"HH:MI A.M.", "02:07 P.M."},
      {"HH12 a.m. am", "02 p.m. PM"},
      {"Ddth DDSPTH ddsp Ddsp", "05th FIFTH five Five"},
      {"Q WW W IW D DDD J SSSSS", "1 10 1 09 1 064 2449782 50829"},
      {"CC SCC Y YYY Y,YYY SYYYY SY,YYY", "20  20 5 995 1,995  1995  1,995"},
      {"RM rm", "III  iii "},
      {"fmRM", "III"},
      {"YEAR Year year", "NINETEEN NINETY-FIVE Nineteen Ninety-five nineteen ninety-five"},
      {"AD B.C. a.d.", "AD A.D. a.d."},
      {"E|EE", "AD             ANNO DOMINI                   "},
      {"fmE EE", "AD ANNO DOMINI"},
      {"IYYY IY I", "1995 95 5"},
      {"\"Date:\" DD", "Date: 05"},
      {"FXDD", "05"},
      {"RR RRRR", "95 1995"},
      {"jsp", "two million four hundred forty-nine thousand seven hundred eighty-two"},
      {"Jsp", "Two Million Four Hundred Forty-nine Thousand Seven Hundred Eighty-two"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_text(kSample, c.model), c.text) << c.model;
}

// The century in CC changes with the round year: 2000 gives 21 and 1999 gives 20. IW and IYYY
// belong together, since 31 December 1996 already lies in week 1 of 1997 and 1 January 1995 still
// in week 52 of 1994. W counts from the first of the month, so the 29th gives (29 - 1) / 7 + 1 =
// 5. In the last two rows 4 October 1582 is followed at once by the 15th, and their day numbers
// stay consecutive.
TEST_F(DateToText, ValuesAtTheirEdges) {
  const struct {
    ldxdate d;
    const char* model;
    const char* text;
  } cases[] = {
      {date(5, 1, 9), "YYYY fmYYYY DDD fmDDD YY", "0005 5 9 009 05"},
      {date(-4712, 1, 1), "YYYY Y fmJ", "4712 2 1"},
      {date(1995, 2, 3, 4, 5, 6), "fmDD-MM-YYYY HH24:MI:SS", "3-2-1995 4:5:6"},
      {date(1995, 12, 31, 9, 5, 7), "fmDD-MM-YYYY fmHH24:MI:SS", "31-12-1995 09:05:07"},
      {date(1995, 1, 1, 0, 30), "HH", "12"},
      {date(1995, 1, 1, 12, 30), "HH", "12"},
      {date(1995, 1, 1, 13, 30), "HH", "01"},
      {date(1995, 1, 1, 0, 30), "HH24 AM", "00 AM"},
      {date(-4712, 1, 1), "SYYYY", "-4712"},
      {date(-47, 1, 1), "SYYYY YYYY", "-0047 0047"},
      {date(1995, 1, 1), "SYYYY", " 1995"},
      {date(2000, 1, 1), "CC", "21"},
      {date(1999, 12, 31), "CC", "20"},
      {date(0, 1, 1), "SCC", "-01"},
      {date(-101, 1, 1), "SCC BC", "-02 BC"},
      {date(1995, 3, 1), "Ddth DDSPTH", "01st FIRST"},
      {date(1995, 3, 22), "fmDdth ddspth", "22nd twenty-second"},
      {date(1995, 3, 13), "DDTH", "13TH"},
      {date(1995, 9, 5), "Month|fmMonth", "SeptemberSeptember"},
      {date(1995, 5, 5), "Month.", "May      ."},
      {date(1995, 1, 1), "WW", "01"},
      {date(1995, 1, 8), "WW", "02"},
      {date(1995, 3, 29), "W", "5"},
      {date(1996, 12, 31), "DDD IW IYYY", "366 01 1997"},
      {date(1995, 1, 1), "IW IYYY", "52 1994"},
      {date(2000, 1, 1), "YEAR", "TWO THOUSAND"},
      {date(1905, 1, 1), "year", "nineteen oh-five"},
      {date(-44, 3, 15), "SYEAR", "-FORTY-FOUR"},
      {date(9999, 12, 31, 23, 59, 59), "J SSSSS", "5373484 86399"},
      {date(1582, 10, 15), "DY J", "FRI 2299161"},
      {date(1582, 10, 4), "DY J", "THU 2299160"},
  };
  // The date is printed along with the model because several rows share a model.
  for (const auto& c : cases) EXPECT_EQ(to_text(c.d, c.model), c.text) << show(c.d) << " " << c.model;
}

// The text is nine characters long and the NUL is optional: size 9 takes the text alone, size 10
// adds the NUL, and both return 9. Anything smaller raises LDXE_FULL instead of cutting the text
// short.
TEST_F(DateToText, BufferBounds) {
  const std::vector<unsigned char> fmt = compile("DD-MON-YY");
  char out[16];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(ldxdts(&ctx_, out, 9, &kSample, fmt.data()), 9u);
  EXPECT_EQ(std::string(out, 10), "05-MAR-95#") << "exactly the text's length: no NUL";
  EXPECT_EQ(ldxdts(&ctx_, out, 10, &kSample, fmt.data()), 9u);
  EXPECT_EQ(out[9], '\0');
  for (uint16_t size = 0; size < 9; ++size) {
    // Refilled on each pass, because the calls above left the text and its NUL in these bytes,
    // which would hide a write at out[size].
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(error_of([&] { ldxdts(&ctx_, out, size, &kSample, fmt.data()); }), LDXE_FULL)
        << size;
    EXPECT_EQ(out[size], '#') << "nothing written past the buffer, size " << size;
  }
  // A dotted meridian without room raises like every other element.
  const std::vector<unsigned char> am = compile("HH A.M.");
  // "02 P.M." takes seven characters, so six is one short and seven fits exactly, without a NUL.
  EXPECT_EQ(error_of([&] { ldxdts(&ctx_, out, 6, &kSample, am.data()); }), LDXE_FULL);
  EXPECT_EQ(ldxdts(&ctx_, out, 7, &kSample, am.data()), 7u);
}

// The month has to be checked whatever the model asks for: even YYYY, which does not need it,
// raises LDXE_MONTH. 0 and -1 lie below the range and 13 just above it, where a lookup of a name
// or a day count would leave its table.
TEST_F(DateToText, MonthOutOfRangeIsAnErrorNotATableIndex) {
  for (int month : {0, 13, -1})
    for (const char* model : {"DDD", "WW", "IW", "MON", "YYYY"})
      EXPECT_EQ(error_of([&] { to_text(date(1995, month, 1), model); }), LDXE_MONTH)
          << month << " " << model;
}

// A null format stands for the context's default, here DD-MON-YY. The buffer has room to spare, so
// the text gets the NUL that EXPECT_STREQ relies on.
TEST_F(DateToText, DefaultFormatWhenNoneIsGiven) {
  char out[16];
  EXPECT_EQ(ldxdts(&ctx_, out, sizeof out, &kSample, nullptr), 9u);
  EXPECT_STREQ(out, "05-MAR-95");
}

// Year and month come from the default date when the format lacks them, and rows without a day
// come out on the first of the month. YY takes its century from the default, so 05 gives 1905.
// SSSSS sets the whole time: 3661 = 1 * 3600 + 1 * 60 + 1, or 01:01:01. 10 October 1582, inside
// the gap of the calendar change, reads as the 15th. Without FX, other punctuation, extra blanks
// and single digits are accepted; an fm after FX lets single digits through again.
TEST_F(TextToDate, DefaultDateFillsWhatTheFormatLacks) {
  const struct {
    const char* text;
    const char* model;
    const char* date;
  } cases[] = {
      {"05-MAR-95", "DD-MON-YY", "1995-03-05 00:00:00"},
      {"05-MAR", "DD-MON", "1995-03-05 00:00:00"},
      {"MAR-95", "MON-YY", "1995-03-01 00:00:00"},
      {"05", "YY", "1905-06-01 00:00:00"},
      {"5-march-1995 14:07:09", "DD-MONTH-YYYY HH24:MI:SS", "1995-03-05 14:07:09"},
      {"SUNDAY 05-MAR-1995", "DAY DD-MON-YYYY", "1995-03-05 00:00:00"},
      {"sun 05-MAR-1995", "DY DD-MON-YYYY", "1995-03-05 00:00:00"},
      {"iii 1995", "RM YYYY", "1995-03-01 00:00:00"},
      {"xii 1995", "RM YYYY", "1995-12-01 00:00:00"},
      {"02:07 p.m.", "HH:MI A.M.", "1995-06-01 14:07:00"},
      {"1,995", "Y,YYY", "1995-06-01 00:00:00"},
      {"-4712", "SYYYY", "-4712-06-01 00:00:00"},
      {"0001 BC", "YYYY BC", "-1-06-01 00:00:00"},
      {"0044 B.C.", "YYYY B.C.", "-44-06-01 00:00:00"},
      {"15-OCT-1582", "DD-MON-YYYY", "1582-10-15 00:00:00"},
      {"10-OCT-1582", "DD-MON-YYYY", "1582-10-15 00:00:00"},
      {"2450000 09 10", "J DD MM", "1995-10-09 00:00:00"},
      {"1995 064", "YYYY DDD", "1995-03-05 00:00:00"},
      {"3661 01", "SSSSS HH24", "1995-06-01 01:01:01"},
      {"PM", "AM", "1995-06-01 00:00:00"},
      {"12 PM", "HH AM", "1995-06-01 12:00:00"},
      {"12 AM", "HH AM", "1995-06-01 00:00:00"},
      {"1 PM", "HH AM", "1995-06-01 13:00:00"},
      {"01/02/1995", "DD-MM-YYYY", "1995-02-01 00:00:00"},
      {"1-2-1995", "FXfmDD-MM-YYYY", "1995-02-01 00:00:00"},
      {"05-MAR-95   ", "DD-MON-YY", "1995-03-05 00:00:00"},
      {"  05  -MAR-95", "DD-MON-YY", "1995-03-05 00:00:00"},
      {"1995 AD", "YYYY E", "1995-06-01 00:00:00"},
      {"0044 BEFORE CHRIST", "YYYY EE", "-44-06-01 00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(show(from_text(c.text, c.model)), c.date) << c.text << " / " << c.model;
}

// RR picks the century from the default year and the two digits together. With 1995, 49 moves on
// to 2049 while 50 stays in 1950; with 2051 the same texts give 2149 and 2050. A default of 2050
// still acts like the first half of its century, giving 2049 and 1950. Four digits under RRRR are
// taken as they stand, and Y and YYY fill the missing leading digits from the default: 7 becomes
// 1997, 123 becomes 1123.
TEST_F(TextToDate, TwoDigitYearsByTheRrRule) {
  const struct {
    int default_year;
    const char* text;
    const char* model;
    int year;
  } cases[] = {
      {1995, "49", "RR", 2049},   {1995, "50", "RR", 1950},   {2051, "49", "RR", 2149},
      {2051, "50", "RR", 2050},   {2050, "49", "RR", 2049},   {2050, "50", "RR", 1950},
      {1995, "95", "RRRR", 1995}, {1995, "1850", "RRRR", 1850}, {1995, "05", "RRRR", 2005},
      {1995, "7", "Y", 1997},     {1995, "123", "YYY", 1123},
  };
  for (const auto& c : cases) {
    const ldxdate d = from_text(c.text, c.model, date(c.default_year, 1, 1));
    EXPECT_EQ(d.ldxyear, c.year) << c.default_year << " " << c.text << " " << c.model;
  }
}

// The rows cover elements that cannot be read or are out of range, text that is too short or left
// over, and elements that contradict each other. Day 2450000 is 9 October 1995, so DD 10, MM 11
// and YYYY 1996 each clash with it; 3661 seconds is 01:01:01, so 02 clashes as hour, minute or
// second. FX turns tolerated differences, such as a slash for a hyphen, a missing digit or a
// trailing blank, into errors.
TEST_F(TextToDate, ErrorsOfTheTextAndTheChecks) {
  const struct {
    const char* text;
    const char* model;
    int32_t error;
  } cases[] = {
      {"05", "DD-MON", LDXE_SHORT},
      {"0000", "YYYY", LDXE_YEAR},
      {"29-FEB-1995", "DD-MON-YYYY", LDXE_MDAY},
      {"31-APR-1995", "DD-MON-YYYY", LDXE_MDAY},
      {"1995 366", "YYYY DDD", LDXE_YDAY},
      {"2450000 10 10", "J DD MM", LDXE_DAYDIFF},
      {"2450000 09 11", "J DD MM", LDXE_MONTHDIFF},
      {"2450000 1996", "J YYYY", LDXE_JYEAR},
      {"1995 064 04", "YYYY DDD MM", LDXE_MONTHDIFF},
      {"MONDAY 05-MAR-1995", "DAY DD-MON-YYYY", LDXE_WDAYDIFF},
      {"3661 02", "SSSSS HH24", LDXE_SHOUR},
      {"3661 02", "SSSSS MI", LDXE_SMINUTE},
      {"3661 02", "SSSSS SS", LDXE_SSECOND},
      {"01/02/1995", "FXDD-MM-YYYY", LDXE_LITERAL},
      {"1-02-1995", "FXDD-MM-YYYY", LDXE_FXWIDTH},
      {"05-MAR-95x", "DD-MON-YY", LDXE_LEFTOVER},
      {"05-MAR-95 ", "FXDD-MON-YY", LDXE_LEFTOVER},
      {"05-XYZ-95", "DD-MON-YY", 1843},
      {"32-MAR-95", "DD-MON-YY", 1847},
      {"00-MAR-95", "DD-MON-YY", 1847},
      {"13", "MM", 1843},
      {"25", "HH24", 1850},
      {"13", "HH", 1849},
      {"60", "MI", 1851},
      {"60", "SS", 1852},
      {"86400", "SSSSS", 1853},
      {"0", "J", 1854},
      {"8", "D", 1846},
      {"XX", "AM", 1855},
      {"xm", "A.M.", 1855},
      {"XX", "AD", 1856},
      {"MON", "DAY", 1846},
      {"xiii", "RM", LDXE_LEFTOVER},
      {"q", "RM", 1843},
      {"XX", "E", LDXE_INTERNAL},
      {"-", "DD", 1847},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of([&] { from_text(c.text, c.model); }), c.error) << c.text << " / " << c.model;
}

// Only an output-compiled format can hold both: input formats exclude them.
TEST_F(TextToDate, DayOfYearMustAgreeWithTheJulianDay) {
  // Called without its second argument, compile gives the output form. Day 2450000 is 9 October
  // 1995 and 273 days precede that October, so DDD must be 282 and 283 is refused.
  const std::vector<unsigned char> fmt = compile("J DDD");
  const ldxdate deflt = date(1995, 6, 15);
  for (const auto& [text, error] : {std::pair{"2450000 282", 0}, {"2450000 283", LDXE_JDDD}}) {
    ldxdate out{};
    // text is a structured binding, which a C++17 lambda cannot capture directly, hence the
    // init-capture that copies the pointer. An expected error of 0 means that nothing was raised.
    EXPECT_EQ(error_of([&, text = text] {
                ldxstd(&ctx_, &out, &deflt, text, static_cast<uint32_t>(std::strlen(text)),
                       fmt.data());
              }),
              error)
        << text;
  }
}

TEST_F(TextToDate, OutDateWrittenOnlyWhenAllChecksPass) {
  const std::vector<unsigned char> fmt = compile("DD-MON-YYYY", true);
  // These values differ from both the default and the text, so a partial store would show. Each
  // element of the text reads well by itself; what fails is the check that February 1995 has a
  // 29th day.
  ldxdate out = date(1, 2, 3, 4, 5, 6);
  const ldxdate deflt = date(1995, 6, 15);
  const std::string text = "29-FEB-1995";
  EXPECT_EQ(error_of([&] {
              ldxstd(&ctx_, &out, &deflt, text.data(), static_cast<uint32_t>(text.size()),
                     fmt.data());
            }),
            LDXE_MDAY);
  EXPECT_EQ(show(out), show(date(1, 2, 3, 4, 5, 6)));
}

// The answer is 1 when year, month or day needs the default date. DD-MON-YY lacks the century and
// DD-YYYY the month, while J, or DDD with YYYY, fixes the date alone. A missing time does not
// count, as DD-MON-YYYY shows.
TEST_F(TextToDate, DependsOnTheDefaultDate) {
  const struct {
    const char* model;
    int result;
  } cases[] = {{"DD-MON-YY", 1}, {"DD-MON-YYYY", 0}, {"DD-YYYY", 1}, {"MM", 1},
               {"J", 0},         {"DDD YYYY", 0},    {"HH24:MI", 1}};
  for (const auto& c : cases) {
    const std::vector<unsigned char> fmt = compile(c.model, true);
    // Null text asks about the format alone.
    EXPECT_EQ(ldxsdd(&ctx_, nullptr, 0, fmt.data()), c.result) << c.model;
  }
  const std::vector<unsigned char> fmt = compile("DD-MON-YYYY", true);
  const std::string good = "05-MAR-1995 ", bad = "05-MAR-1995x", short_text = "05-MAR";
  // Given a text, the call also checks it against the format: a trailing blank passes, while
  // leftover or missing characters raise.
  EXPECT_EQ(ldxsdd(&ctx_, good.data(), static_cast<uint32_t>(good.size()), fmt.data()), 0);
  EXPECT_EQ(error_of([&] { ldxsdd(&ctx_, bad.data(), static_cast<uint32_t>(bad.size()), fmt.data()); }),
            LDXE_LEFTOVER);
  EXPECT_EQ(error_of([&] {
              ldxsdd(&ctx_, short_text.data(), static_cast<uint32_t>(short_text.size()),
                     fmt.data());
            }),
            LDXE_SHORT);
  const std::vector<unsigned char> rr = compile("DD-MON-RR", true);
  // RR needs the default year to choose a century, yet ldxsdd raises for it instead of answering
  // 1.
  EXPECT_EQ(error_of([&] { ldxsdd(&ctx_, nullptr, 0, rr.data()); }), LDXE_INTERNAL);
  EXPECT_EQ(ldxsdd(&ctx_, nullptr, 0, nullptr), 1) << "the default format DD-MON-YY";
}

// Each call of ldxpv handles one item of the format, moves both cursor and pos past it and returns
// the element's code, or 0 for a literal. The same two pointers must therefore be carried from
// call to call.
TEST_F(TextToDate, OneItemAtATime) {
  const std::vector<unsigned char> fmt = compile("DD-MON", true);
  const std::string text = "05-MAR";
  const char* cursor = text.data();
  const ldxfmt* pos = fmt.data();
  int32_t value = 0;
  EXPECT_EQ(ldxpv(&ctx_, &cursor, text.data() + text.size(), &pos, &value), LDX_DD);
  EXPECT_EQ(value, 5);
  // The hyphen is consumed from text and format alike but has no value to check.
  EXPECT_EQ(ldxpv(&ctx_, &cursor, text.data() + text.size(), &pos, &value), 0);
  EXPECT_EQ(ldxpv(&ctx_, &cursor, text.data() + text.size(), &pos, &value), LDX_MON);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(cursor, text.data() + text.size());
}

}  // namespace
