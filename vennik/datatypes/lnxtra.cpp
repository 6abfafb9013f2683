// Logarithms, powers and the series kernels of the exponential, circular, hyperbolic and
// inverse circular functions. Numbers are kept behind a length byte (LNX_BUFLEN buffers), so
// byte 1 of each is its exponent byte; every step rounds as the arithmetic rounds.
#include <cmath>
#include <cstring>

#include "lmx.h"
#include "lnx.h"
#include "lnxtra.h"

namespace {

using Num = unsigned char[LNX_BUFLEN];

const unsigned char kNegInfinity[] = {1, 0x00};
const unsigned char kPosInfinity[] = {2, 0xFF, 0x65};

// Exponent bytes: zero, and the first byte of 1 (that of every number in [1, 100)).
constexpr unsigned char kZeroByte = 0x80;
constexpr unsigned char kOneByte = 0xC1;

bool IsZero(const unsigned char* n) { return n[1] == kZeroByte; }
bool IsNegative(const unsigned char* n) { return n[1] < kZeroByte; }

// The base-100 exponent of a finite nonzero number.
int Exponent(const unsigned char* n) {
  return IsNegative(n) ? 0x3E - n[1] : n[1] - kOneByte;
}

void Copy(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, from[0] + 1u); }

// a > b for two numbers in the buffer form.
bool Greater(const unsigned char* a, const unsigned char* b) {
  unsigned char d[LNX_BUFLEN];
  lnxsub(a, 0, b, 0, d, nullptr);
  return lnxsgn(d, 0) > 0;
}

void HalfPi(unsigned char* out) { lnxqIDiv(lnxpi, 0, 2, out, nullptr); }

// The even and odd sums of the series kernel for the argument u.
struct Sums {
  Num a, b, g, h;
};

// A = s/2! + s^3/6! + ..., B = 1 + s^2/4! + ..., s = u^2; each term the previous times s
// over the next two integers, until a term is 20 base-100 digits below B or A overflows.
void EvenSums(const unsigned char* u, Sums* sums) {
  Num s, term;
  lnxmul(u, 0, u, 0, s, nullptr);
  Copy(lnxqzero, sums->a);
  Copy(lnxqpos1, sums->b);
  Copy(lnxqpos1, term);
  for (int32_t i = 1;; i += 2) {
    lnxmul(term, 0, s, 0, term, nullptr);
    lnxqIDiv(term, 0, i * (i + 1), term, nullptr);
    unsigned char* sum = (i % 4 == 1) ? sums->a : sums->b;
    lnxadd(sum, 0, term, 0, sum, nullptr);
    if (term[1] + 20 < sums->b[1] || sums->a[1] == 0xFF) break;
  }
}

// G = u + u^5/5! + ..., H = u^3/3! + u^7/7! + ..., until a term is zero or 20 base-100
// digits below G (in the direction of its sign), or H becomes infinite.
void OddSums(const unsigned char* u, Sums* sums) {
  Num s, term;
  lnxmul(u, 0, u, 0, s, nullptr);
  Copy(u, sums->g);
  Copy(lnxqzero, sums->h);
  Copy(u, term);
  if (IsZero(term)) return;
  const bool negative = IsNegative(u);
  for (int32_t i = 2;; i += 2) {
    lnxmul(term, 0, s, 0, term, nullptr);
    lnxqIDiv(term, 0, i * (i + 1), term, nullptr);
    unsigned char* sum = (i % 4 == 2) ? sums->h : sums->g;
    lnxadd(sum, 0, term, 0, sum, nullptr);
    if (IsZero(term)) break;
    if (negative ? term[1] - 20 > sums->g[1] : term[1] + 20 < sums->g[1]) break;
    if (sums->h[1] > 254 || sums->h[1] == 0) break;
  }
}

void Clamp(unsigned char* n) {
  if (Greater(n, lnxqpos1)) Copy(lnxqpos1, n);
  else if (Greater(lnxqneg1, n)) Copy(lnxqneg1, n);
}

void Put(const unsigned char* n, unsigned char* res, uint32_t* reslen) {
  lnxqcop(n, 0, res, reslen);
}

// A number argument in the buffer form, an integer given as a null pointer included.
void Load(const unsigned char* x, uint32_t len, unsigned char* out) {
  if (x == nullptr) {
    const int32_t value = static_cast<int32_t>(len);
    lnxmin(&value, 4, 1, out, nullptr);
  } else {
    lnxqcop(x, len, out, nullptr);
  }
}

void Transcendental(const unsigned char* x, uint32_t xlen, unsigned char* res,
                    uint32_t* reslen, int mode) {
  Num u, k_power;
  int32_t k = 0;
  lnxqcop(x, xlen, u, nullptr);
  if (mode <= 2) {
    // The argument reduced into [-pi, pi].
    Num abs, two_pi;
    lnxabs(u, 0, abs, nullptr);
    lnxqIMul(lnxpi, 0, 2, two_pi, nullptr);
    lnxmod(abs, 0, two_pi, 0, abs, nullptr);
    if (lmxcmp(abs + 1, abs[0], lnxpi + 1, lnxpi[0]) > 0) lnxsub(abs, 0, two_pi, 0, abs, nullptr);
    if (IsNegative(u)) lnxneg(abs, 0, u, nullptr);
    else Copy(abs, u);
  } else if (mode == 6) {
    if (u[1] == 0xFF) return Put(kPosInfinity, res, reslen);
    if (u[1] == 0x00) return Put(lnxqzero, res, reslen);
    // e^x = e^f * e^k with f the fraction of x and k its integral part.
    Num f, n;
    lnxqIMod(u, 0, 1, f, nullptr);
    lnxsub(u, 0, f, 0, n, nullptr);
    if (n[1] < 60) return Put(lnxqzero, res, reslen);
    if (n[1] > 195) return Put(kPosInfinity, res, reslen);
    lnxsni(n, 0, &k, 4, LNX_SIGNED);
    Copy(f, u);
  }

  Sums sums;
  const bool even = mode == 0 || mode == 2 || mode == 3 || mode == 5 || mode == 6;
  const bool odd = mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 6;
  if (even) EvenSums(u, &sums);
  if (odd) OddSums(u, &sums);

  Num r, c;
  switch (mode) {
    case 0:
      lnxsub(sums.b, 0, sums.a, 0, r, nullptr);
      Clamp(r);
      break;
    case 1:
      lnxsub(sums.g, 0, sums.h, 0, r, nullptr);
      Clamp(r);
      break;
    case 2:
      lnxsub(sums.g, 0, sums.h, 0, r, nullptr);
      Clamp(r);
      lnxsub(sums.b, 0, sums.a, 0, c, nullptr);
      Clamp(c);
      lnxdiv(r, 0, c, 0, r, nullptr);
      break;
    case 3:
      lnxadd(sums.b, 0, sums.a, 0, r, nullptr);
      break;
    case 4:
      lnxadd(sums.g, 0, sums.h, 0, r, nullptr);
      break;
    case 5:
      lnxadd(sums.g, 0, sums.h, 0, r, nullptr);
      lnxadd(sums.b, 0, sums.a, 0, c, nullptr);
      lnxdiv(r, 0, c, 0, r, nullptr);
      break;
    default:
      lnxadd(sums.b, 0, sums.a, 0, r, nullptr);
      lnxadd(r, 0, sums.g, 0, r, nullptr);
      lnxadd(r, 0, sums.h, 0, r, nullptr);
      lnxpow(lnxe, 0, k_power, nullptr, k);
      lnxmul(r, 0, k_power, 0, r, nullptr);
      break;
  }
  Put(r, res, reslen);
}

// The natural logarithm in the buffer form.
void Ln(const unsigned char* x, unsigned char* out) {
  if (IsNegative(x) || IsZero(x)) return Copy(kNegInfinity, out);
  if (x[1] == 0xFF) return Copy(kPosInfinity, out);
  // x = m * 100^k with m in [1, 100).
  const int k = Exponent(x);
  Num m, y0, e, r, sum, power, step;
  Copy(x, m);
  m[1] = kOneByte;
  float mf;
  lnxnur(m, 0, &mf, 4);
  const float estimate = static_cast<float>(std::log(static_cast<double>(mf)));
  lnxren(&estimate, 4, y0, nullptr);
  lnxqtra(y0, 0, e, nullptr, 6);
  lnxdiv(m, 0, e, 0, r, nullptr);
  lnxqISub(r, 0, 1, r, nullptr);
  // ln(1 + r) = r - r^2/2 + r^3/3 - ..., two terms a step while r's even power is at least
  // 100^-20.
  Copy(lnxqzero, sum);
  Copy(r, power);
  for (int32_t i = 1;; i += 2) {
    lnxqIDiv(power, 0, i, step, nullptr);
    lnxadd(sum, 0, step, 0, sum, nullptr);
    lnxmul(power, 0, r, 0, power, nullptr);
    lnxqIDiv(power, 0, i + 1, step, nullptr);
    lnxsub(sum, 0, step, 0, sum, nullptr);
    if (!(power[1] > 172)) break;
    lnxmul(power, 0, r, 0, power, nullptr);
  }
  lnxqIMul(lnxl10, 0, 2 * k, out, nullptr);
  lnxadd(out, 0, y0, 0, out, nullptr);
  lnxadd(out, 0, sum, 0, out, nullptr);
}

// e^(y * ln x) for a positive x.
void PowerOfPositive(const unsigned char* x, const unsigned char* y, unsigned char* out) {
  Num l;
  Ln(x, l);
  lnxmul(y, 0, l, 0, l, nullptr);
  lnxqtra(l, 0, out, nullptr, 6);
}

}  // namespace

extern "C" {

void lnxqtra(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen,
             int mode) {
  Transcendental(x, len, res, reslen, mode);
}

int lnxqtri(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen,
            int mode) {
  Num half_pi, t, y;
  HalfPi(half_pi);
  lnxqcop(x, len, t, nullptr);
  const bool negative = IsNegative(t);
  if (mode == 2 && (t[1] == 0xFF || t[1] == 0x00)) {
    if (negative) lnxneg(half_pi, 0, half_pi, nullptr);
    Put(half_pi, res, reslen);
    return 0;
  }
  lnxabs(t, 0, t, nullptr);
  if (mode != 2) {
    if (Greater(t, lnxqpos1)) return -1;
    if (t[1] < 0xB8) {
      // Below 10^-18 the arc sine is the argument itself.
      if (mode == 0) {
        lnxqcop(x, len, res, reslen);
      } else {
        lnxqcop(x, len, y, nullptr);
        lnxsub(half_pi, 0, y, 0, y, nullptr);
        Put(y, res, reslen);
      }
      return 0;
    }
    // arctan(sqrt((1 - |x|) / (1 + |x|))) is half the arc cosine of |x|.
    Num num, den;
    lnxsub(lnxqpos1, 0, t, 0, num, nullptr);
    lnxadd(lnxqpos1, 0, t, 0, den, nullptr);
    lnxdiv(num, 0, den, 0, t, nullptr);
    lnxsqr(t, 0, t, nullptr);
  }
  const bool inverted = Greater(t, lnxqpos1);
  if (inverted) lnxdiv(lnxqpos1, 0, t, 0, t, nullptr);

  // Newton's method on tan y = t.
  Copy(t, y);
  for (int step = 0; step < 15; ++step) {
    Num tan, corr, den;
    lnxqtra(y, 0, tan, nullptr, 2);
    lnxsub(t, 0, tan, 0, corr, nullptr);
    lnxmul(tan, 0, tan, 0, den, nullptr);
    lnxqIAdd(den, 0, 1, den, nullptr);
    lnxdiv(corr, 0, den, 0, corr, nullptr);
    lnxadd(y, 0, corr, 0, y, nullptr);
    if (IsZero(corr) || IsZero(y) || Exponent(corr) + 15 < Exponent(y)) break;
  }
  if (inverted) lnxsub(half_pi, 0, y, 0, y, nullptr);
  if (IsNegative(y)) Copy(lnxqzero, y);
  else if (Greater(y, half_pi)) Copy(half_pi, y);

  if (mode == 2) {
    if (negative) lnxneg(y, 0, y, nullptr);
  } else {
    lnxqIMul(y, 0, 2, y, nullptr);
    if (mode == 0) {
      if (negative) lnxsub(y, 0, half_pi, 0, y, nullptr);
      else lnxsub(half_pi, 0, y, 0, y, nullptr);
    } else if (negative) {
      lnxsub(lnxpi, 0, y, 0, y, nullptr);
    }
  }
  Put(y, res, reslen);
  return 0;
}

void lnxln(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen) {
  Num n, out;
  Load(x, len, n);
  Ln(n, out);
  Put(out, res, reslen);
}

void lnxlog(const unsigned char* base, uint32_t baselen, const unsigned char* x, uint32_t xlen,
            unsigned char* res, uint32_t* reslen) {
  Num b, n, ln_x, ln_b;
  lnxqcop(base, baselen, b, nullptr);
  lnxqcop(x, xlen, n, nullptr);
  double base_value = 0;
  lnxnur(b, 0, &base_value, 8);
  if (base_value <= 0.0) return Put(kNegInfinity, res, reslen);
  Ln(n, ln_x);
  if (base_value == 10.0) {
    lnxdiv(ln_x, 0, lnxl10, 0, ln_x, nullptr);
  } else {
    Ln(b, ln_b);
    lnxdiv(ln_x, 0, ln_b, 0, ln_x, nullptr);
  }
  Put(ln_x, res, reslen);
}

void lnxbex(const unsigned char* x, uint32_t xlen, const unsigned char* y, uint32_t ylen,
            unsigned char* res, uint32_t* reslen) {
  Num a, b, out;
  lnxqcop(x, xlen, a, nullptr);
  lnxqcop(y, ylen, b, nullptr);
  if (IsZero(a)) return Put(IsZero(b) ? lnxqpos1 : lnxqzero, res, reslen);
  if (!IsNegative(a)) {
    PowerOfPositive(a, b, out);
    return Put(out, res, reslen);
  }
  if (lnxint(b, 0) != 1) return Put(kNegInfinity, res, reslen);
  Num parity;
  lnxneg(a, 0, a, nullptr);
  PowerOfPositive(a, b, out);
  lnxmod(b, 0, lnxqtwo, 0, parity, nullptr);
  if (!IsZero(parity)) lnxneg(out, 0, out, nullptr);
  Put(out, res, reslen);
}

int lnxatn2(const unsigned char* y, uint32_t ylen, const unsigned char* x, uint32_t xlen,
            unsigned char* res, uint32_t* reslen) {
  Num a, b, q;
  lnxqcop(y, ylen, a, nullptr);
  lnxqcop(x, xlen, b, nullptr);
  if (IsZero(a) && IsZero(b)) return -1;
  lnxdiv(a, 0, b, 0, q, nullptr);
  lnxqtri(q, 0, q, nullptr, 2);
  if (IsNegative(b)) {
    if (IsNegative(a)) lnxsub(q, 0, lnxpi, 0, q, nullptr);
    else lnxadd(q, 0, lnxpi, 0, q, nullptr);
  }
  Put(q, res, reslen);
  return 0;
}

}  // extern "C"
