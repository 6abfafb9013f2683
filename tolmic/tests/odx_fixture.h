// An older date context over a TOLMIC language handle, in the "C" locale, whose callback
// throws the error number as VENNIK's date tests catch it; helpers that compile formats and
// convert dates.
#ifndef TOLMIC_TESTS_ODX_FIXTURE_H
#define TOLMIC_TESTS_ODX_FIXTURE_H

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "ldx_fixture.h"
#include "odx.h"

namespace odxtest {

// The dates, their display and the error catcher of VENNIK's date tests serve here too.
using ldxtest::date;
using ldxtest::error_of;
using ldxtest::random_date;
using ldxtest::show;

inline void throw_error(odxctx*, int32_t number) { throw ldxtest::LdxError{number}; }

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
