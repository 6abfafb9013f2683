// The older dates on their own: compiled formats, date to text and back, the arithmetic and
// the routines VENNIK lacks, and each error they raise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lnx.h"
#include "odx_fixture.h"

using namespace odxtest;

namespace {

using Bytes = std::vector<unsigned char>;

// The fixtures add nothing; each gives its tests a suite name of their own. SetUp runs before
// every test and selects AMERICAN again, so a language chosen inside one test does not reach the
// next.
class OlderFormats : public OdxTest {};
class OlderDateText : public OdxTest {};
class OlderTextDate : public OdxTest {};
class OlderArithmetic : public OdxTest {};

// An element is its code and a flag byte. In the flags 0x10 means filled, 0x08 capitals and 0x04 a
// capital first letter; SP and TH together add 0x03, so "Ddspth" gives 0x17. FM leaves no code of
// its own but clears 0x10 in what follows, down to the end mark, until a second FM sets it again.
TEST_F(OlderFormats, CompileToTheOlderCodes) {
  // Literal text is stored as 35 plus its length, then the characters: 36 for one, 38 for "of ".
  // Neighbouring punctuation shares one entry, but a blank before a quoted text does not join it.
  // The bar separates elements and leaves no bytes.
  const struct {
    const char* model;
    Bytes expected;
  } cases[] = {
      {"DD-MON-YY", {17, 0x18, 36, '-', 26, 0x18, 36, '-', 4, 0x18, 0, 0x10}},
      {"DD--MM", {17, 0x18, 37, '-', '-', 13, 0x18, 0, 0x10}},  // one byte more per character
      {"fmDay", {27, 0x04, 0, 0x00}},
      {"FMDAY FM MONTH", {27, 0x08, 36, ' ', 36, ' ', 25, 0x18, 0, 0x10}},
      {"Ddspth", {17, 0x17, 0, 0x10}},
      {"YYYY|YY hh12", {6, 0x18, 4, 0x18, 36, ' ', 20, 0x10, 0, 0x10}},
      {"A.M. STD", {30, 0x18, 36, ' ', 33, 0x18, 0, 0x10}},
      {"DD\"of\"MM", {17, 0x18, 37, 'o', 'f', 13, 0x18, 0, 0x10}},
      {" \"of \"", {36, ' ', 38, 'o', 'f', ' ', 0, 0x10}},
  };
  for (const auto& c : cases) EXPECT_EQ(compile(c.model), c.expected) << c.model;
  // The built-in default is not what compiling "DD-MON-YY" gives: its month has capitals without
  // filling, 0x08 where the compiler writes 0x18. sizeof covers the whole array, so an extra byte
  // at its end would fail too.
  EXPECT_EQ(Bytes(odxdfmt, odxdfmt + sizeof odxdfmt),
            Bytes({17, 0x10, 36, '-', 26, 0x08, 36, '-', 4, 0x10, 0, 0x10}));
}

// Codes 1810 to 1819 report two input elements that would set the same thing, such as DDD beside
// J, or HH24 beside a meridian. 1820 marks elements that can be written but not read back, and
// 1821 what the format scanner does not know.
TEST_F(OlderFormats, RejectWhatTheOlderSetLacksAndWhatInputForbids) {
  const struct {
    std::string model;
    bool input;
    int32_t error;
  } cases[] = {
      {"IW", false, 1821},
      {"RM", false, 1821},
      {"RRRR", false, 1821},
      {"FX", false, 1821},
      {"EE", false, 1821},
      {"DD.X", false, 1821},
      {"DD-MM-DD", true, 1810},
      {"DDD-J", true, 1811},
      {"YY YYYY", true, 1812},
      {"HH HH24", true, 1813},
      {"MON MM", true, 1816},
      {"DY D", true, 1817},
      {"HH24 AM", true, 1818},
      {"SYYYY BC", true, 1819},
      {"CC", true, 1820},
      {"WW", true, 1820},
      {"STD", true, 1820},
      {"YEAR", true, 1820},
      {std::string(221, '-'), false, 1800},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of([&] { compile(c.model, c.input); }), c.error) << c.model;
  // 220 is the longest literal because 35 + 220 = 255 still fits the one byte for code and length.
  // The result has that byte, the 220 characters and the two bytes of the end mark: 223.
  EXPECT_EQ(compile(std::string(220, '-')).size(), 223u);
  EXPECT_EQ(error_of([&] { compile("DD-MM-DD"); }), 0) << "output formats take any element";
  // "DD-MM" needs eight bytes: two for each element, two for the dash and two for the end mark.
  // Five are too few, and this is raised instead of cutting the format short.
  unsigned char small[5];
  EXPECT_EQ(error_of([&] {
              odxsto(&ctx_, reinterpret_cast<const unsigned char*>("DD-MM"), 5, small, 5);
            }),
            1801);
}

// The time column checks out as 14 x 3600 + 7 x 60 + 9 = 50829 seconds, and 5 March is day 31 + 28
// + 5 = 64. Both half past midnight and half past noon show hour 12.
TEST_F(OlderDateText, WritesEachElement) {
  const ldxdate sunday = date(1995, 3, 5, 14, 7, 9);
  // For BC and AM the model sets just the dots and the case; the date decides which word appears,
  // so "A.D." prints B.C. for the year -44. A signed element keeps a blank where the minus would
  // stand. FM acts as a switch: in "fmDD-fmMM" the day loses its zero and the month keeps it.
  const struct {
    ldxdate date;
    const char* model;
    const char* expected;
  } cases[] = {
      {sunday, "DD-MON-YY", "05-MAR-95"},
      {sunday, "fmDD-fmMM", "5-03"},
      {sunday, "Day Month", "Sunday    March    "},
      {sunday, "fmDay, Month DD", "Sunday, March 5"},
      {sunday, "DY dy Dy MON", "SUN sun Sun MAR"},
      {sunday, "D DDD Q W WW J", "1 064 1 1 10 2449782"},
      {sunday, "HH24:MI:SS SSSSS", "14:07:09 50829"},
      {sunday, "HH AM A.M. pm", "02 PM P.M. pm"},
      {date(1995, 3, 5, 0, 30), "HH", "12"},
      {date(1995, 3, 5, 12, 30), "HH", "12"},
      {date(-44, 3, 15), "SYYYY YYYY BC A.D.", "-0044 0044 BC B.C."},
      {date(1995, 1, 1), "SYYYY Y YYY AD", " 1995 5 995 AD"},
      {date(1995, 1, 1), "Y,YYY SY,YYY", "1,995  1,995"},
      {date(5, 1, 1), "Y,YYY fmY,YYY", "0,005 5"},
      {date(2000, 1, 1), "CC SCC", "21  21"},
      {date(-100, 1, 1), "CC SCC", "01 -01"},  // (year + 1) / 100 - 1 before Christ
      {date(-101, 1, 1), "SCC", "-02"},
      {sunday, "DDTH ddth DDSP Ddsp DDSPTH", "05TH 05th FIVE Five FIFTH"},
      {date(1995, 3, 22), "fmDDTH DdSpTh", "22ND Twenty-Second"},
      {date(1995, 1, 1), "Year", "Nineteen-Ninety-Five"},
      {date(1900, 1, 1), "year", "nineteen hundred"},
      {date(2000, 1, 1), "YEAR", "TWO THOUSAND"},
      {date(44, 1, 1), "year", "forty-four"},
      {date(-44, 1, 1), "syear", "-forty-four"},
      {sunday, "STD", "ADT"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_text(c.date, c.model), c.expected) << c.model;
}

// 1 January 1995 was a Sunday. Where weeks begin on Monday it is day 7 and still belongs to week
// 52 of the year before; where they begin on Sunday it is day 1 of week 1. The names stay English
// because the language part is unchanged.
TEST_F(OlderDateText, FollowsTheTerritoryForWeeksAndWeekdays) {
  use("AMERICAN_GERMANY");  // AMERICAN names, weeks from Monday after ISO 8601
  const ldxdate sunday = date(1995, 1, 1);
  EXPECT_EQ(to_text(sunday, "D Day WW"), "7 Sunday    52");
  use("AMERICAN");
  EXPECT_EQ(to_text(sunday, "D Day WW"), "1 Sunday    01");
}

// Reading must fold case beyond ASCII: the input has 0xC4 in one text and 0xE4 in another, and
// both name the same month. The escapes end properly because R and r are not hexadecimal digits; a
// letter from a to f right after them would be taken into the escape.
TEST_F(OlderDateText, NamesOfTheLanguageInItsCharacterSet) {
  use("GERMAN");  // WE8DEC: a-umlaut is 0xE4, its capital 0xC4
  const ldxdate sunday = date(1995, 3, 5);
  EXPECT_EQ(to_text(sunday, "fmDay, DD. Month YYYY"), "Sonntag, 5. M\xe4rz 1995");
  EXPECT_EQ(to_text(sunday, "DY MON Month| D WW"),
            "SO  M\xc4R M\xe4rz      7 09");  // names filled to 3 and 9
  EXPECT_EQ(show(from_text("05-M\xc4R-1995", "DD-MON-YYYY")), show(date(1995, 3, 5)));
  EXPECT_EQ(show(from_text("SONNTAG 5 m\xe4rz 1995", "DAY DD MONTH YYYY")), show(sunday));
  // 5 March 1995 was a Sunday, so a weekday that is a valid name but contradicts the date is still
  // an error.
  EXPECT_EQ(error_of([&] { from_text("MONTAG 5 M\xc4RZ 1995", "DAY DD MONTH YYYY"); }), 1835);
}

TEST_F(OlderDateText, DefaultFormatAndTheBufferItIsGiven) {
  const ldxdate d = date(1995, 3, 5);
  // Nine cells are exactly the length of 05-MAR-95. No terminator is written, so the text has to
  // be built from the returned length, and one cell less raises 1801.
  char out[9];
  EXPECT_EQ(odxdts(&ctx_, out, sizeof out, &d, nullptr), 9u);
  EXPECT_EQ(std::string(out, 9), "05-MAR-95");
  EXPECT_EQ(error_of([&] { odxdts(&ctx_, out, 8, &d, nullptr); }), 1801);
  EXPECT_EQ(error_of([&] { to_text(date(1995, 13, 1), "DD"); }), 1843);
  // FM is folded into the flag bytes when a format is compiled, so its code does not belong in a
  // compiled format. The converter raises 1419 on meeting it.
  const unsigned char unknown[] = {ODX_FM, 0x10, ODX_END, 0x10};
  EXPECT_EQ(error_of([&] { odxdts(&ctx_, out, sizeof out, &d, unknown); }), 1419);
}

// What the text leaves out is filled in unevenly: year and month come from the default date, but
// the day becomes 1 and the time midnight. With the default of 15 June 1995, "-4712" therefore
// gives 1 June. A lone digit under Y keeps the decade, so 7 gives 1997.
TEST_F(OlderTextDate, ReadsFieldsAcrossAnySeparator) {
  // Some rows carry the same fact twice and must agree: day 2450000 is 9 October 1995, and 3661
  // seconds put the hour at 1. Day 60 of 1996 is 29 February, as 31 + 29 = 60. Separators in the
  // text need not match those in the model, and punctuation after the last field is ignored.
  const struct {
    const char* text;
    const char* model;
    ldxdate expected;
  } cases[] = {
      {"05-MAR-95", "DD-MON-YY", date(1995, 3, 5)},
      {"05-mar", "DD-MON", date(1995, 3, 5)},
      {"MAR-95", "MON-YY", date(1995, 3, 1)},
      {"01/02/1995", "DD-MM-YYYY", date(1995, 2, 1)},
      {"1995 2 1", "YYYY-MM-DD", date(1995, 2, 1)},
      {"05 MARCH 1995", "DD MONTH YYYY", date(1995, 3, 5)},
      {"Sunday 05-MAR-1995", "DAY DD-MON-YYYY", date(1995, 3, 5)},
      {"1,995.3.5", "Y,YYY MM DD", date(1995, 3, 5)},
      {"-4712", "SYYYY", date(-4712, 6, 1)},
      {"-4,712", "SY,YYY", date(-4712, 6, 1)},
      {"0001 BC", "YYYY BC", date(-1, 6, 1)},
      {"44 b.c.", "YYYY A.D.", date(-44, 6, 1)},
      {"7", "Y", date(1997, 6, 1)},
      {"2450000 09 10", "J DD MM", date(1995, 10, 9)},
      {"3661 01", "SSSSS HH24", date(1995, 6, 1, 1, 1, 1)},
      {"12 PM", "HH AM", date(1995, 6, 1, 12)},
      {"12 AM", "HH AM", date(1995, 6, 1, 0)},
      {"01 p.m.", "HH A.M.", date(1995, 6, 1, 13)},
      {"PM", "AM", date(1995, 6, 1, 0)},  // no hour: the meridian does nothing
      {"15-OCT-1582", "DD-MON-YYYY", date(1582, 10, 15)},
      {"10-OCT-1582", "DD-MON-YYYY", date(1582, 10, 15)},
      {"060 1996", "DDD YYYY", date(1996, 2, 29)},
      {"05-MAR-95 .", "DD-MON-YY", date(1995, 3, 5)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(show(from_text(c.text, c.model)), show(c.expected)) << c.text << " " << c.model;
  ldxdate out{};
  const ldxdate deflt = date(1995, 6, 15);
  // A null format selects the default one, as it does when writing.
  odxstd(&ctx_, &out, &deflt, "05-MAR-95", 9, nullptr);
  EXPECT_EQ(show(out), show(date(1995, 3, 5)));
}

// Redundant fields are compared, and each kind of conflict has its own number: 1831 for the year,
// 1834 for day and month, 1835 for the weekday, 1836 for the time. Values can also fail just in
// context: 29 February and day 366 exist, but not in 1995. Year zero is refused when read.
TEST_F(OlderTextDate, RaisesWhereTextAndFormatDisagree) {
  const struct {
    const char* text;
    const char* model;
    int32_t error;
  } cases[] = {
      {"05", "DD-MON", 1840},
      {"5000", "YYYY", 1841},  // the older range ends at 4712
      {"0000", "YYYY", 1841},
      {"AB", "DD", 1858},
      {"05-03-95", "DD-MON-YY", 1859},
      {"05-XYZ-95", "DD-MON-YY", 1843},
      {"05-MARCH-95", "DD-MON-YY", 1858},  // the abbreviation is read, "CH" is left over
      {"32", "DD", 1847},
      {"13", "MM", 1843},
      {"25", "HH24", 1850},
      {"XM", "AM", 1855},
      {"MON 05-MAR-1995", "DY DD-MON-YYYY", 1835},
      {"2450000 10 10", "J DD MM", 1834},
      {"2450000 1994", "J YYYY", 1831},
      {"3661 02", "SSSSS HH24", 1836},
      {"29-FEB-1995", "DD-MON-YYYY", 1839},
      {"366 1995", "DDD YYYY", 1848},
      {"05-MAR-95 X", "DD-MON-YY", 1830},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of([&] { from_text(c.text, c.model); }), c.error) << c.text << " " << c.model;
}

// The last day of a month stays the last day: 31 January goes to 28 February, and 28 February on
// to 31 March. The time of day is kept. Counting months passes through year 0 and beyond 9999
// without an error, although reading text refuses such years.
TEST_F(OlderArithmetic, MonthsAndIntervalsWithoutTheYearRange) {
  ldxdate out{};
  const struct {
    ldxdate from;
    int32_t months;
    ldxdate expected;
  } months[] = {
      {date(1995, 1, 15), -1, date(1994, 12, 15)},
      {date(1995, 1, 31), 1, date(1995, 2, 28)},
      {date(1995, 2, 28, 7), 1, date(1995, 3, 31, 7)},
      {date(1, 1, 15), -1, date(0, 12, 15)},
      {date(9999, 12, 31), 1, date(10000, 1, 31)},
      {date(-4712, 1, 15), -1, date(-4713, 12, 15)},
  };
  for (const auto& c : months) {
    odxadm(&ctx_, &out, &c.from, c.months);
    EXPECT_EQ(show(out), show(c.expected)) << show(c.from) << " + " << c.months;
  }
  // Seconds carry into days both ways. Noon plus 43200 seconds reaches midnight, which adds a day
  // to the one in the interval, so 1 January becomes 3 January. One second less than midnight
  // falls back to the evening before.
  const struct {
    ldxdate from;
    ldxjulian interval;
    ldxdate expected;
  } intervals[] = {
      {date(1995, 1, 1), {0, -1}, date(1994, 12, 31, 23, 59, 59)},
      {date(1995, 1, 1, 12), {1, 43200}, date(1995, 1, 3)},
      {date(9999, 12, 31), {1, 0}, date(10000, 1, 1)},
  };
  for (const auto& c : intervals) {
    odxads(&ctx_, &out, &c.from, &c.interval);
    EXPECT_EQ(show(out), show(c.expected)) << show(c.from);
  }
  // Adding an interval does have a lower bound: a day before 1 January -4712 raises 1854, while
  // subtracting a month from the same January gave the year -4713 above.
  const ldxdate first = date(-4712, 1, 1);
  const ldxjulian back = {-1, 0};
  EXPECT_EQ(error_of([&] { odxads(&ctx_, &out, &first, &back); }), 1854);
  const ldxdate no_month = date(1995, 0, 1);
  EXPECT_EQ(error_of([&] { odxadm(&ctx_, &out, &no_month, 1); }), 1843);
}

TEST_F(OlderArithmetic, ZonesIntervalsAndExternalDates) {
  ldxdate out{};
  const ldxdate noon = date(1995, 3, 5, 12);
  // The target zone comes first and the source second, both as codes from odxgtz, which accepts
  // names in either case. Noon in est is 17:00 in gmt; nst moves it by three whole hours.
  const struct {
    const char* target;
    const char* source;
    ldxdate expected;
  } shifts[] = {
      {"gmt", "est", date(1995, 3, 5, 17)},
      {"gmt", "nst", date(1995, 3, 5, 15)},
      {"pst", "gmt", date(1995, 3, 5, 4)},
      {"GMT", "bst", date(1995, 3, 5, 23)},
  };
  for (const auto& c : shifts) {
    odxtzs(&ctx_, &out, odxgtz(&ctx_, c.target, 3), &noon, odxgtz(&ctx_, c.source, 3));
    EXPECT_EQ(show(out), show(c.expected)) << c.source << " to " << c.target;
  }
  EXPECT_EQ(error_of([&] { odxgtz(&ctx_, "xyz", 3); }), 1857);
  // A number that is no zone code raises the same error as an unknown name, so codes not obtained
  // from odxgtz are checked too.
  EXPECT_EQ(error_of([&] { odxtzs(&ctx_, &out, 18, &noon, 0); }), 1857);

  const ldxjulian a = {10, 500}, b = {3, 900};
  // Days and seconds are handled separately, with no borrowing: 10 - 3 = 7 days and 500 - 900 =
  // -400 seconds. A caller must expect the two parts to differ in sign.
  const ldxjulian neg = odxineg(a), dif = odxidif(a, b);
  EXPECT_EQ(neg.ldxjday, -10);
  EXPECT_EQ(neg.ldxjsec, -500);
  EXPECT_EQ(dif.ldxjday, 7);
  EXPECT_EQ(dif.ldxjsec, -400);

  // Century and year are stored plus 100, so 119, 195 is 1995 and 53, 88 is -47 and -12, the year
  // -4712. Hour, minute and second are stored plus one, month and day as they are: 11, 21, 31
  // reads as 10:20:30.
  const struct {
    ldxextdate bytes;
    ldxdate expected;
  } external[] = {
      {{{119, 195, 1, 1, 1, 1, 1}}, date(1995, 1, 1)},
      {{{53, 88, 3, 5, 11, 21, 31}}, date(-4712, 3, 5, 10, 20, 30)},
      {{{100, 99, 12, 31, 24, 60, 60}}, date(-1, 12, 31, 23, 59, 59)},
  };
  for (const auto& c : external) {
    odxeti(&ctx_, &c.bytes, &out);
    EXPECT_EQ(show(out), show(c.expected));
  }
}

// odxgdn takes day, month, year, while odxctj takes year, month, day; swapping them would still
// compile, as they are plain integers.
TEST_F(OlderArithmetic, GregorianDayNumbers) {
  EXPECT_EQ(odxgdn(9, 10, 1995), 2450000);
  EXPECT_EQ(odxgdn(15, 10, 1582), 2299161);
  EXPECT_EQ(odxgdn(1, 3, 2000), odxgdn(29, 2, 2000) + 1);
  EXPECT_EQ(odxgdn(1, 3, 1900), odxgdn(28, 2, 1900) + 1);  // no 29 February 1900
  int32_t d = -1, m = -1, y = -1;
  // The day before 15 October 1582 is refused with 0, and the outputs keep their old values, shown
  // here by the -1.
  EXPECT_EQ(odxgdt(2299160, &d, &m, &y), 0);
  EXPECT_EQ(d, -1);
  // The days lie where a leap rule could slip: the first Gregorian day, 28 February 1900, then 29
  // February and 1 March 2000, and the last day of 9999.
  for (const int32_t j : {2299161, 2415079, 2450000, 2451604, 2451605, 5373484}) {
    ASSERT_EQ(odxgdt(j, &d, &m, &y), 1);
    EXPECT_EQ(odxgdn(d, m, y), j) << d << "." << m << "." << y;
    EXPECT_EQ(odxctj(&ctx_, y, m, d), j) << "equals the hybrid calendar from 1582 on";
  }
}

// The number of a weekday depends on the territory, so 1 means Sunday at first and Monday after
// the switch below. Searching for the next weekday keeps the time of day, while truncating to the
// week drops it.
TEST_F(OlderArithmetic, WeekdaysFromTheTerritory) {
  const int32_t sunday = 2445029;  // 28 February 1982
  // The first byte counts the two that follow, and those are the number 3: a base-100 digit is
  // stored plus one. Passing length 0 tells odxdyn to take the length from that byte.
  const unsigned char three[] = {2, 0xC1, 4};
  EXPECT_EQ(odxdow(&ctx_, sunday), 1);
  EXPECT_EQ(odxdyn(&ctx_, "MON", 3, 0), 2);
  EXPECT_EQ(odxdyn(&ctx_, three, 0, 2), 3);
  // With a null pointer the length itself is the weekday number, so 7 is accepted and 8 raises
  // 1846.
  EXPECT_EQ(odxdyn(&ctx_, nullptr, 7, 2), 7);
  EXPECT_EQ(error_of([&] { odxdyn(&ctx_, nullptr, 8, 2); }), 1846);
  EXPECT_EQ(error_of([&] { odxdyn(&ctx_, "XYZ", 3, 0); }), 1846);
  ldxdate out{};
  const ldxdate wednesday = date(1995, 3, 8, 10);
  odxnxd(&ctx_, &out, &wednesday, 1);
  EXPECT_EQ(show(out), show(date(1995, 3, 12, 10)));
  odxtrn(&ctx_, &out, &wednesday, ODX_DAY);
  EXPECT_EQ(show(out), show(date(1995, 3, 5)));

  use("AMERICAN_GERMANY");
  EXPECT_EQ(odxdow(&ctx_, sunday), 7);
  EXPECT_EQ(odxdyn(&ctx_, "MON", 3, 0), 1);
  odxnxd(&ctx_, &out, &wednesday, 1);
  EXPECT_EQ(show(out), show(date(1995, 3, 13, 10)));
  odxtrn(&ctx_, &out, &wednesday, ODX_D);
  EXPECT_EQ(show(out), show(date(1995, 3, 6)));
  // Wednesday at 10:00 is two days and ten hours after Monday, less than half a week, so rounding
  // goes back to the start.
  odxrnd(&ctx_, &out, &wednesday, ODX_DY);
  EXPECT_EQ(show(out), show(date(1995, 3, 6)));
}

// Centuries start at the year ending in 00, so 1995 truncates to 1900 and 1950 rounds up to 2000.
// A month rounds up from its 16th day and a quarter from the 16th of its second month. WW counts
// weeks from the weekday of 1 January, a Sunday in 1995, so Saturday 30 December goes on to the
// 31st.
TEST_F(OlderArithmetic, RoundAndTruncateByTheOlderCodes) {
  ldxdate out{};
  const struct {
    const char* precision;
    ldxdate from;
    bool round;
    ldxdate expected;
  } cases[] = {
      {"CC", date(1995, 7, 1), false, date(1900, 1, 1)},
      {"CC", date(1950, 1, 1), true, date(2000, 1, 1)},
      {"YYYY", date(1995, 7, 1), true, date(1996, 1, 1)},
      {"Q", date(1995, 5, 16), true, date(1995, 7, 1)},
      {"MON", date(1995, 3, 16), true, date(1995, 4, 1)},
      {"WW", date(1995, 12, 30), true, date(1995, 12, 31)},
      {"DD", date(1995, 3, 5, 12), true, date(1995, 3, 6)},
      {"HH", date(1995, 3, 5, 12, 30), true, date(1995, 3, 5, 13)},
      {"MI", date(1995, 3, 5, 12, 30, 29), true, date(1995, 3, 5, 12, 30)},
  };
  for (const auto& c : cases) {
    // The precision is turned into a code once, and the same code serves both rounding and
    // truncation.
    const int32_t code = odxgpc(&ctx_, reinterpret_cast<const unsigned char*>(c.precision),
                                static_cast<uint32_t>(std::strlen(c.precision)));
    (c.round ? odxrnd : odxtrn)(&ctx_, &out, &c.from, code);
    EXPECT_EQ(show(out), show(c.expected)) << c.precision << " " << show(c.from);
  }
  // An element that exists but cannot serve as a precision gives 1899, and so does empty text; a
  // second element after a valid one gives 1898.
  const struct {
    const char* precision;
    int32_t error;
  } bad[] = {{"SS", 1899},  {"Y,YYY", 1899}, {"", 1899},
             {"-DD", 1899}, {"DD MM", 1898}, {"AM", 1899}};
  for (const auto& c : bad)
    EXPECT_EQ(error_of([&] {
                odxgpc(&ctx_, reinterpret_cast<const unsigned char*>(c.precision),
                       static_cast<uint32_t>(std::strlen(c.precision)));
              }),
              c.error)
        << c.precision;
  const ldxdate d = date(1995, 3, 5);
  // A code handed over directly has not passed odxgpc, so the routines test it again and raise
  // 1421.
  EXPECT_EQ(error_of([&] { odxtrn(&ctx_, &out, &d, ODX_SS); }), 1421);
  EXPECT_EQ(error_of([&] { odxrnd(&ctx_, &out, &d, ODX_STD); }), 1421);
}

// A day has 86400 seconds, so 0.25 gives 21600. The seconds are rounded to the nearest: 0.00001 of
// a day is 0.864 seconds and becomes 1. For -1.5 both parts are negative, instead of -2 days and a
// positive rest.
TEST_F(OlderArithmetic, NumbersOfDaysAndMonths) {
  const auto number = [](const char* text) {
    unsigned char out[LNX_MAXLEN];
    uint32_t len = 0;
    lnxcpn(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(std::strlen(text)),
           out, &len, 0, 0, 0, 0, nullptr, nullptr);
    return Bytes(out, out + len);
  };
  unsigned char out[LNX_BUFLEN];
  const ldxjulian half = {2450000, 43200};
  uint32_t n = odxdyf(&ctx_, &half, out);
  EXPECT_EQ(Bytes(out, out + n), number("2450000.5"));
  const struct {
    const char* days;
    ldxjulian expected;
  } days[] = {{"2450000.25", {2450000, 21600}},
              {"1.5", {1, 43200}},
              {"-1.5", {-1, -43200}},
              {"0.00001", {0, 1}}};
  for (const auto& c : days) {
    const Bytes d = number(c.days);
    ldxjulian j{};
    odxftd(&ctx_, d.data(), static_cast<uint32_t>(d.size()), &j);
    EXPECT_EQ(j.ldxjday, c.expected.ldxjday) << c.days;
    EXPECT_EQ(j.ldxjsec, c.expected.ldxjsec) << c.days;
  }
  // 1 + 1/31 to twenty base-100 digits; the 21st, 45, is cut.
  const std::string one_and_a_day = "1.03225806451612903225806451612903225806";
  // Two month ends count as whole months apart, even 31 March and 29 February. Equal days of the
  // month do too, whatever the time, so the extra noon is ignored. Otherwise the days are taken in
  // 31sts, and swapping the dates just changes the sign.
  const struct {
    ldxdate a, b;
    std::string expected;
  } cases[] = {
      {date(1996, 3, 31), date(1996, 2, 29), "1"},
      {date(1996, 3, 15, 12), date(1996, 2, 15), "1"},
      {date(1996, 3, 16), date(1996, 2, 15), one_and_a_day},
      {date(1996, 2, 15), date(1996, 3, 16), std::string("-") + one_and_a_day},
  };
  for (const auto& c : cases) {
    n = odxsbm(&ctx_, out, &c.a, &c.b);
    EXPECT_EQ(Bytes(out, out + n), number(c.expected.c_str())) << show(c.a);
  }
}

// Before the reform every fourth year counts, so 1500 is a leap year but 1900 is not. The year
// -4712 is an exception: it divides by four and is still reported as a common year, unlike -4 and
// 0.
TEST_F(OlderArithmetic, LeapYearsOfTheHybridCalendar) {
  const struct {
    int32_t year;
    int leap;
  } cases[] = {{1995, 0}, {1996, 1}, {1900, 0}, {2000, 1}, {1500, 1}, {-4712, 0}, {-4, 1}, {0, 1}};
  for (const auto& c : cases) EXPECT_EQ(odxleap(c.year), c.leap) << c.year;
}

}  // namespace
