// Print then read: random numbers printed under random valid models read back under the same
// model as the number rounded as the model says.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lnx_test_util.h"
#include "pelin_fixture.h"

using namespace lnxtest;

namespace {

// Keeps the choice of EEEE beside the text because the test needs it to pick the rounding it
// expects.
struct Model {
  std::string text;
  bool eeee = false;
};

Model random_model(std::mt19937& rng) {
  // Reduces the raw generator output by modulo to 0..n-1. The standard fixes the mt19937 sequence
  // but not the results of its distributions, so this keeps the draws repeatable across libraries.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Model m;
  const bool fm = pick(2) == 0;
  const int sign = pick(6);  // none, S first, S last, MI, PR, PT
  m.eeee = pick(6) == 0;
  const bool gd = pick(3) == 0;
  if (sign == 1) m.text += "S";
  if (fm) m.text += "FM";
  if (pick(4) == 0) m.text += "$";
  const int ints = m.eeee ? 1 : 1 + pick(9);
  // Every position from zero_at on becomes "0". With four integer positions the draw is 0 to 6,
  // and 4, 5 and 6 leave only nines.
  const int zero_at = pick(ints + 3);  // beyond the digits: no leading zero
  for (int k = 0; k < ints; ++k) {
    m.text += k >= zero_at ? "0" : "9";
    // A separator goes only between two digits. G pairs with D and the comma with the point, since
    // a model that mixes the pairs is refused.
    if (!m.eeee && k + 1 < ints && pick(3) == 0) m.text += gd ? "G" : ",";
  }
  const int fracs = pick(5);
  if (fracs > 0 || pick(2) == 0) {
    m.text += gd ? "D" : ".";
    for (int k = 0; k < fracs; ++k) m.text += pick(3) == 0 ? "0" : "9";
  }
  if (m.eeee) m.text += "EEEE";
  static const char* const tails[] = {"", "", "S", "MI", "PR", "PT"};
  m.text += tails[sign];
  return m;
}

std::string random_number(std::mt19937& rng) {
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string digits;
  const int n = 1 + pick(12);
  for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + pick(10));
  // The point ranges from -3 to n + 2. For the digits "47", point -1 gives 0.047, 1 gives 4.7 and
  // 4 gives 4700.
  const int point = pick(n + 6) - 3;  // digits before the point, may lie outside
  std::string text = pick(2) == 0 ? "-" : "";
  if (point <= 0) {
    text += "0." + std::string(-point, '0') + digits;
  } else if (point >= n) {
    text += digits + std::string(point - n, '0');
  } else {
    text += digits.substr(0, point) + "." + digits.substr(point);
  }
  return text;
}

class LnxModelRandom : public PelinSession {};

TEST_F(LnxModelRandom, PrintedNumbersReadBackAsTheirRoundedValue) {
  std::mt19937 rng(20261219);
  int shown = 0;
  for (int round = 0; round < 20000; ++round) {
    const Model m = random_model(rng);
    lnxfmt f{};
    ASSERT_EQ(lnxpfl(reinterpret_cast<const unsigned char*>(m.text.data()),
                     static_cast<uint32_t>(m.text.size()), &f, hnd_),
              0)
        << m.text;
    const Bytes n = num(random_number(rng));
    unsigned char out[80];
    const uint32_t w = lnxnft(n.data(), static_cast<uint32_t>(n.size()), &f, out, hnd_);
    const std::string printed(reinterpret_cast<char*>(out), w);
    if (printed.find('#') != std::string::npos) continue;  // too large for the model
    ++shown;
    unsigned char expected[LNX_BUFLEN];
    uint32_t expected_len = 0;
    // With EEEE the model limits significant digits, so 9.99EEEE keeps three and 1234 becomes
    // 1230. Other models limit the decimals, so lnxsca rounds at the last fraction position.
    if (m.eeee) {
      lnxfpr(n.data(), static_cast<uint32_t>(n.size()), expected, &expected_len,
             f.lnxfmint + f.lnxfmfrc);
    } else {
      int overflow = 0;
      lnxsca(n.data(), static_cast<uint32_t>(n.size()), expected, &expected_len, f.lnxfmint,
             f.lnxfmfrc, &overflow);
    }
    unsigned char res[LNX_BUFLEN];
    uint32_t res_len = 0;
    const uint32_t used = lnxfcn(out, w, &f, res, &res_len, hnd_);
    // The reader must take all the printed text, padding and sign included; 0 would mean it
    // refused what the printer wrote.
    ASSERT_EQ(used, w) << dec(n) << " under " << m.text << " printed \"" << printed << "\"";
    ASSERT_EQ(dec(from(res, res_len)), dec(from(expected, expected_len)))
        << dec(n) << " under " << m.text << " printed \"" << printed << "\"";
  }
  // Without this floor, a printer that answered hashes to everything would skip every round and
  // pass.
  EXPECT_GT(shown, 10000);  // the models show most of the numbers drawn
}

}  // namespace
