#!/usr/bin/env python3
"""Writes transcendental_reference.txt: for each function, the exact values (60 significant
digits of working precision, kept to 25) at the arguments that lnx_transcendental_test.cpp
draws with the same generator. Run once; the table is kept in the tree.

Arguments: a "lin" argument is (lo + r % span) / 10^scale; a "log" argument is a 12-digit
mantissa (10^11 + r % (9 * 10^11)) times 10^(e - 11) with e = emin + r' % (emax - emin + 1),
negated when a third draw is odd and the function's row asks for a sign. r comes from splitmix64,
seeded per function.
"""
import decimal
from decimal import Decimal as D
import os

decimal.getcontext().prec = 60
COUNT = 10000
MASK = (1 << 64) - 1


class SplitMix:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)


def draw(rng, row):
    if row[0] == "lin":
        _, lo, span, scale = row
        return D(lo + rng.next() % span).scaleb(-scale)
    _, emin, emax, signed = row
    m = 10**11 + rng.next() % (9 * 10**11)
    e = emin + rng.next() % (emax - emin + 1)
    x = D(m).scaleb(e - 11)
    if signed and rng.next() % 2 == 1:
        x = -x
    return x


# Same table as the test: name, seed, argument specs.
FUNCTIONS = [
    ("ln", 1, [("log", -30, 29, False)]),
    ("log", 2, [("lin", 11, 989, 1), ("log", -30, 29, False)]),
    ("bex", 3, [("lin", 1, 100000000, 6), ("lin", -20000000, 40000001, 6)]),
    ("atn2", 4, [("lin", -10**9, 2 * 10**9 + 1, 6), ("lin", -10**9, 2 * 10**9 + 1, 6)]),
    ("cos", 5, [("lin", -10**13, 2 * 10**13 + 1, 11)]),
    ("sin", 6, [("lin", -10**13, 2 * 10**13 + 1, 11)]),
    ("tan", 7, [("lin", -10**13, 2 * 10**13 + 1, 11)]),
    ("cosh", 8, [("lin", -2 * 10**12, 4 * 10**12 + 1, 11)]),
    ("sinh", 9, [("lin", -2 * 10**12, 4 * 10**12 + 1, 11)]),
    ("tanh", 10, [("lin", -2 * 10**12, 4 * 10**12 + 1, 11)]),
    ("exp", 11, [("lin", -2 * 10**13, 4 * 10**13 + 1, 11)]),
    ("asin", 12, [("lin", -10**12, 2 * 10**12 + 1, 12)]),
    ("acos", 13, [("lin", -10**12, 2 * 10**12 + 1, 12)]),
    ("atan", 14, [("log", -10, 9, True)]),
]


def work(fn):
    """Runs fn at 80 digits and rounds its result to the table's 60."""
    with decimal.localcontext() as ctx:
        ctx.prec = 80
        value = fn()
    return +value


def atan_series(x):
    total, term, k, x2 = D(0), x, 0, x * x
    while True:
        t = term / (2 * k + 1)
        if t == 0 or abs(t) < D(10) ** -90:
            return total + t
        total += t if k % 2 == 0 else -t
        term *= x2
        k += 1


def pi_value():
    return 16 * atan_series(D(1) / 5) - 4 * atan_series(D(1) / 239)


def sin_cos(x):
    pi = pi_value()
    two_pi = 2 * pi
    x = x % two_pi  # decimal's remainder keeps the sign of x
    s, c = D(0), D(0)
    term, n = D(1), 0
    while True:
        if n % 4 == 0:
            c += term
        elif n % 4 == 1:
            s += term
        elif n % 4 == 2:
            c -= term
        else:
            s -= term
        n += 1
        term = term * x / n
        if term == 0 or abs(term) < D(10) ** -95:
            return s, c


def atan(x):
    if x < 0:
        return -atan(-x)
    pi = pi_value()
    if x > 1:
        return pi / 2 - atan(1 / x)
    halvings = 0
    while x > D("0.05"):
        x = x / (1 + (1 + x * x).sqrt())
        halvings += 1
    return atan_series(x) * (2**halvings)


def asin(x):
    if abs(x) == 1:
        return pi_value() / 2 * (1 if x > 0 else -1)
    return atan(x / (1 - x * x).sqrt())


def atan2(y, x):
    pi = pi_value()
    if x > 0:
        return atan(y / x)
    if x < 0:
        return atan(y / x) + (pi if y >= 0 else -pi)
    return pi / 2 if y > 0 else -pi / 2


def sinh(x):
    e = x.exp()
    return (e - 1 / e) / 2


def cosh(x):
    e = x.exp()
    return (e + 1 / e) / 2


EVAL = {
    "ln": lambda a: a[0].ln(),
    "log": lambda a: a[1].ln() / a[0].ln(),
    "bex": lambda a: (a[1] * a[0].ln()).exp(),
    "atn2": lambda a: atan2(a[0], a[1]),
    "cos": lambda a: sin_cos(a[0])[1],
    "sin": lambda a: sin_cos(a[0])[0],
    "tan": lambda a: (lambda sc: sc[0] / sc[1])(sin_cos(a[0])),
    "cosh": lambda a: cosh(a[0]),
    "sinh": lambda a: sinh(a[0]),
    "tanh": lambda a: sinh(a[0]) / cosh(a[0]),
    "exp": lambda a: a[0].exp(),
    "asin": lambda a: asin(a[0]),
    "acos": lambda a: pi_value() / 2 - asin(a[0]),
    "atan": lambda a: atan(a[0]),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "transcendental_reference.txt")
    with open(out, "w") as f:
        for name, seed, specs in FUNCTIONS:
            rng = SplitMix(seed)
            f.write(f"# {name} {COUNT}\n")
            for _ in range(COUNT):
                args = [draw(rng, s) for s in specs]
                value = work(lambda: EVAL[name](args))
                f.write(format(value, ".24E") + "\n")


if __name__ == "__main__":
    main()
