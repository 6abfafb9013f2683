// A date context over the run-time's current language (AMERICAN) whose error callback throws
// the error number, and helpers that compile formats and build dates.
#ifndef VENNIK_DATATYPES_TESTS_LDX_FIXTURE_H
#define VENNIK_DATATYPES_TESTS_LDX_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ldx.h"
#include "pelin.h"
#include "pelin_fixture.h"

namespace ldxtest {

struct LdxError {
  int32_t number;
};

inline void throw_error(ldxctx*, int32_t number) { throw LdxError{number}; }

inline ldxdate date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
  ldxdate r{};
  r.ldxyear = static_cast<int16_t>(y);
  r.ldxmonth = static_cast<int8_t>(m);
  r.ldxday = static_cast<int8_t>(d);
  r.ldxhour = static_cast<int8_t>(hh);
  r.ldxminute = static_cast<int8_t>(mi);
  r.ldxsecond = static_cast<int8_t>(ss);
  return r;
}

inline std::string show(const ldxdate& d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d", d.ldxyear, d.ldxmonth, d.ldxday,
                d.ldxhour, d.ldxminute, d.ldxsecond);
  return buf;
}

// Days of a month by the calendar's rule, written here apart from the library's.
inline int days_in(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m != 2) return kDays[m - 1];
  const bool leap = y > 1582 ? (y % 4 == 0 && y % 100 != 0) || y % 400 == 0
                             : y != -4712 && y % 4 == 0;
  return leap ? 29 : 28;
}

// A valid date from -4712 to 9999, any time of day; no year 0, no day of the 1582 gap.
inline ldxdate random_date(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> year(-4712, 9999), month(1, 12), hour(0, 23), minute(0, 59);
  for (;;) {
    const int y = year(rng);
    if (y == 0) continue;
    const int m = month(rng);
    const int d = std::uniform_int_distribution<int>(1, days_in(y, m))(rng);
    if (y == 1582 && m == 10 && d >= 5 && d <= 14) continue;
    return date(y, m, d, hour(rng), minute(rng), minute(rng));
  }
}

// Runs `f` and returns the error number it raised, 0 when none.
template <typename F>
int32_t error_of(F f) {
  try {
    f();
  } catch (const LdxError& e) {
    return e.number;
  }
  return 0;
}

// The run-time's session of pelin_fixture.h, with a date context on its handle.
class LdxTest : public PelinSession {
 protected:
  void SetUp() override {
    PelinSession::SetUp();
    ldxini(&ctx_, hnd_, throw_error, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(ctx_.ldxenv, nullptr) << "an operation left its environment open";
    PelinSession::TearDown();
  }

  // Compiles an output (or input) format; throws LdxError on a compile error.
  std::vector<unsigned char> compile(const std::string& text, bool input = false) {
    unsigned char buf[255];
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto len = static_cast<uint8_t>(text.size());
    const uint32_t n = input ? ldxsti(&ctx_, t, len, buf, sizeof buf)
                             : ldxsto(&ctx_, t, len, buf, sizeof buf);
    return {buf, buf + n};
  }

  std::string to_text(const ldxdate& d, const std::string& model, uint16_t size = 200) {
    const std::vector<unsigned char> fmt = compile(model);
    std::vector<char> out(size + 1u, '#');
    const uint32_t n = ldxdts(&ctx_, out.data(), size, &d, fmt.data());
    return std::string(out.data(), n);
  }

  ldxdate from_text(const std::string& text, const std::string& model,
                    const ldxdate& deflt = date(1995, 6, 15)) {
    const std::vector<unsigned char> fmt = compile(model, true);
    ldxdate out = date(1, 1, 1, 1, 1, 1);
    ldxstd(&ctx_, &out, &deflt, text.data(), static_cast<uint32_t>(text.size()), fmt.data());
    return out;
  }

  ldxctx ctx_{};
};

}  // namespace ldxtest

#endif
