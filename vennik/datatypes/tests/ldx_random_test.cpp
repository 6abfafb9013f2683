// A million random dates from -4712 to 9999 through every form and back, against a day
// number computed independently: the usual julian day number of the proleptic calendars
// (Julian before 15 October 1582, Gregorian from then on), which this calendar's count
// equals from 1 March -4712 on (before that, -4712 is a common year here).
#include <gtest/gtest.h>

#include <random>

#include "ldx.h"
#include "ldx_fixture.h"

using namespace ldxtest;

namespace {

using RandomDates = LdxTest;

int64_t julian_day_number(int64_t y, int64_t m, int64_t d) {
  const int64_t a = (14 - m) / 12;
  const int64_t yy = y + 4800 - a;
  const int64_t mm = m + 12 * a - 3;
  const int64_t common = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4;
  const bool gregorian = y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)));
  return gregorian ? common - yy / 100 + yy / 400 - 32045 : common - 32083;
}

int64_t reference_day(int y, int m, int d) {
  if (y == -4712 && m <= 2) return (m == 1 ? 0 : 31) + d;
  return julian_day_number(y, m, d);
}

// The external bytes decoded by their documented layout.
ldxdate decode(const ldxextdate& e) {
  const unsigned char* b = e.ldxext;
  return date((b[0] - 100) * 100 + (b[1] - 100), b[2], b[3], b[4] - 1, b[5] - 1, b[6] - 1);
}

TEST_F(RandomDates, AMillionDatesThroughEveryFormAndBack) {
  const std::vector<unsigned char> models[] = {
      compile("SYYYY-MM-DD HH24:MI:SS", true),
      compile("DD-MON-YYYY BC HH:MI:SS AM", true),
      compile("J SSSSS", true),
  };
  std::mt19937_64 rng(22);
  const ldxdate deflt = date(1995, 6, 15);
  for (int i = 0; i < 1000000; ++i) {
    const ldxdate d = random_date(rng);
    ASSERT_EQ(ldxchk(&ctx_, &d, LDX_FORM_DATE), 0u) << show(d);

    ldxextdate e{};
    ldxite(&ctx_, &d, &e);
    ASSERT_EQ(ldxchk(&ctx_, &e, LDX_FORM_EXT), 0u) << show(d);
    const ldxdate external = decode(e);
    ASSERT_EQ(ldxcmp(&external, &d), 0) << show(d);

    ldxjulian j{};
    ldxdtd(&ctx_, &external, &j);
    ASSERT_EQ(j.ldxjday, reference_day(d.ldxyear, d.ldxmonth, d.ldxday)) << show(d);
    ldxdate back{};
    ldxdfd(&ctx_, &j, &back);
    ASSERT_EQ(ldxcmp(&back, &d), 0) << show(d) << " came back as " << show(back);

    const std::vector<unsigned char>& model = models[i % 3];
    char text[64];
    const uint32_t n = ldxdts(&ctx_, text, sizeof text, &d, model.data());
    ldxdate read{};
    ldxstd(&ctx_, &read, &deflt, text, n, model.data());
    ASSERT_EQ(ldxcmp(&read, &d), 0) << show(d) << " as \"" << std::string(text, n)
                                    << "\" read back as " << show(read);
  }
}

}  // namespace
