// An older date context over a TOLMIC language handle, in the "C" locale, whose callback
// throws the error number; helpers that compile formats and convert dates.
#ifndef TOLMIC_TESTS_ODX_FIXTURE_H
#define TOLMIC_TESTS_ODX_FIXTURE_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "odx.h"

namespace odxtest {

struct OdxError {
  int32_t number;
};

inline void throw_error(odxctx*, int32_t number) { throw OdxError{number}; }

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

// Runs f and returns the error number it raised, 0 when none.
template <typename F>
int32_t error_of(F f) {
  try {
    f();
  } catch (const OdxError& e) {
    return e.number;
  }
  return 0;
}

// The format scanner reads the process locale's classes: tests pin them to "C".
class OdxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    use("AMERICAN");
  }

  void use(const char* language) {
    lnlparse(language, &hdl_);
    odxini(&ctx_, &hdl_, throw_error, nullptr);
  }

  std::vector<unsigned char> compile(const std::string& text, bool input = false) {
    unsigned char buf[255];
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto len = static_cast<uint32_t>(text.size());
    const uint32_t n =
        input ? odxsti(&ctx_, t, len, buf, sizeof buf) : odxsto(&ctx_, t, len, buf, sizeof buf);
    return {buf, buf + n};
  }

  std::string to_text(const ldxdate& d, const std::string& model, uint32_t size = 200) {
    const std::vector<unsigned char> fmt = compile(model);
    std::vector<char> out(size + 1u, '#');
    const uint32_t n = odxdts(&ctx_, out.data(), size, &d, fmt.data());
    return std::string(out.data(), n);
  }

  ldxdate from_text(const std::string& text, const std::string& model,
                    const ldxdate& deflt = date(1995, 6, 15)) {
    const std::vector<unsigned char> fmt = compile(model, true);
    ldxdate out = date(1, 1, 1, 1, 1, 1);
    odxstd(&ctx_, &out, &deflt, text.data(), static_cast<uint32_t>(text.size()), fmt.data());
    return out;
  }

  lnlhdl hdl_{};
  odxctx ctx_{};
};

}  // namespace odxtest

#endif
