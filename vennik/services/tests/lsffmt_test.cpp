// The formatter as one table: each directive with its flags, widths, precisions and
// positional arguments, the errors, and outputs that do not fit.
#include <cstring>
#include <functional>

#include "framework_fixture.h"

namespace {

class FormatterTest : public FrameworkTest {};

using Print = std::function<int(lsfinst*, char*, int)>;

struct Case {
  const char* format;
  Print print;
  int result;
  std::string text;  // the bytes written (the whole buffer for results below 0)
  int size = 64;
};

int32_t minus5 = -5, fortytwo = 42, eight = 8, ff = 255, seven = 7, minus6 = -6, twelve = 12345;
uint32_t big = 0xFFFFFFFB, u37 = 65;
uint8_t byte_ff = 0xFF;
float quarter = 0.25f;
double two_and_half = 2.5;
int32_t one = 1, two = 2, zero = 0, three = 3;

// A case whose items follow the format.
#define PF(fmt, ...) \
  Case { fmt, [](lsfinst* i, char* b, int s) { return lsfpf(i, b, s, fmt, __VA_ARGS__); }

TEST_F(FormatterTest, EveryDirective) {
  const Case cases[] = {
      // Integers in each base, signed and unsigned views of one pattern.
      PF("%d", LSF_SB4, &minus5, 0), 2, "-5"},
      PF("%i", LSF_INT, 17, 0), 2, "17"},
      PF("%u", LSF_SB4, &minus5, 0), 10, "4294967291"},
      PF("%x", LSF_SB4, &minus5, 0), 8, "fffffffb"},
      PF("%X", LSF_SB4, &minus5, 0), 8, "FFFFFFFB"},
      PF("%d", LSF_UB4, &big, 0), 10, "4294967291"},
      PF("%x", LSF_SXB1, &byte_ff, 0), 8, "ffffffff"},
      PF("%d", LSF_UB1, &byte_ff, 0), 3, "255"},
      PF("%hd%ld", LSF_INT, 1, LSF_INT, 2, 0), 2, "12"},
      // Flags, widths and precisions.
      PF("%05d", LSF_SB4, &fortytwo, 0), 5, "00042"},
      PF("%-05d", LSF_SB4, &fortytwo, 0), 5, "00042"},
      PF("%+ d", LSF_SB4, &fortytwo, 0), 3, "+42"},
      PF("% d", LSF_SB4, &fortytwo, 0), 3, " 42"},
      PF("%5d|", LSF_SB4, &fortytwo, 0), 6, "   42|"},
      PF("%-5d|", LSF_SB4, &fortytwo, 0), 6, "42   |"},
      PF("%0d", LSF_SB4, &fortytwo, 0), 2, "42"},
      PF("%.3d", LSF_SB4, &seven, 0), 3, "007"},
      PF("%8.3x", LSF_SB4, &ff, 0), 8, "     0ff"},
      PF("%+06d", LSF_SB4, &minus5, 0), 6, "-00005"},
      PF("%#o", LSF_SB4, &eight, 0), 3, "010"},
      PF("%#x", LSF_SB4, &ff, 0), 4, "0xff"},
      PF("%#X", LSF_SB4, &ff, 0), 4, "0XFF"},
      PF("%#06x", LSF_SB4, &ff, 0), 6, "0x00ff"},
      PF("%*d|", LSF_SB4, &minus6, LSF_SB4, &seven, 0), 7, "7     |"},
      PF("%*d", LSF_INT, 4, LSF_INT, 7, 0), 4, "   7"},
      PF("%.*d", LSF_INT, 3, LSF_INT, 7, 0), 3, "007"},
      PF("%.*d", LSF_INT, -1, LSF_INT, 7, 0), 1, "7"},
      // Positions.
      PF("%(2)s %(1)s", LSF_TEXT, "TREES", LSF_TEXT, "ORCHARD", 0), 13, "ORCHARD TREES"},
      PF("%(1)*d", LSF_INT, 5, LSF_INT, 42, 0), 5, "   42"},
      PF("%(2)d%d", LSF_INT, 1, LSF_INT, 2, 0), 2, "21"},
      // Characters and texts.
      PF("%c%C", LSF_INT, 'a', LSF_CHAR, "b", 0), 2, "aB"},
      PF("%3c|", LSF_INT, 'z', 0), 4, "  z|"},
      PF("%s", LSF_TEXT, "PICKER", 0), 6, "PICKER"},
      PF("%.3s", LSF_TEXT, "ORCHARD", 0), 3, "ORC"},
      PF("%-8s|", LSF_TEXT, "ORCHARD", 0), 9, "ORCHARD |"},
      PF("%9s", LSF_TEXT, "ORCHARD", 0), 9, "  ORCHARD"},
      PF("%5.2s", LSF_TEXT, "ORCHARD", 0), 5, "   OR"},
      PF("%s", LSF_TEXTB, "GLEANERS", &three, 0), 3, "GLE"},
      PF("%s", LSF_TEXTC, "GLEANERS", &two, 0), 2, "GL"},
      PF("[%s]", LSF_TEXTB, "GLEANERS", &zero, 0), 2, "[]"},
      PF("%s %s", LSF_INT, -12, LSF_UB4, &big, 0), 14, "-12 4294967291"},
      PF("%s", LSF_CHAR, "Q", 0), 1, "Q"},
      PF("%%", 0), 1, "%"},
      // Byte strings and addresses.
      PF("%m", LSF_BYTES, "\x01\xab", &two, 0), 4, "1 ab"},
      PF("%02m", LSF_BYTES, "\x01\xab", &two, 0), 5, "01 ab"},
      PF("%M", LSF_BYTES, "\x01\xab", &two, 0), 4, "1 AB"},
      PF("%s", LSF_BYTES, "\x0f", &one, 0), 1, "f"},
      PF("%m", LSF_BYTES, "", &zero, 0), LSF_NOBYTES, ""},
      PF("%p", LSF_ADDR, reinterpret_cast<void*>(0x1234), 0), 6, "0x1234"},
      PF("%s", LSF_ADDRVAL, reinterpret_cast<void*>(0xab), 0), 4, "0xab"},
      // Floating point through the decimal numbers.
      PF("%f", LSF_DOUBLE, 1.5, 0), 8, "1.500000"},
      PF("%g", LSF_FLOAT, &quarter, 0), 8, "0.250000"},
      PF("%s", LSF_DOUBLE, 1.5, 0), 8, "1.500000"},
      PF("%g", LSF_DOUBLE, 1234567.0, 0), 7, "1234567"},
      PF("%g", LSF_DOUBLE, 0.000012345678, 0), 12, "1.234568e-05"},
      PF("%e", LSF_DOUBLE, 123.456, 0), 12, "1.234560e+02"},
      PF("%E", LSF_DBLPTR, &two_and_half, 0), 12, "2.500000E+00"},
      PF("%e", LSF_DOUBLE, 1e100, 0), 13, "1.000000e+100"},
      PF("%.3e", LSF_DOUBLE, 0.0, 0), 9, "0.000e+00"},
      PF("%10.2f", LSF_DOUBLE, -3.14159, 0), 10, "     -3.14"},
      PF("%-8.1f", LSF_DOUBLE, 2.25, 0), 8, "2.3     "},
      PF("%+.2f", LSF_DOUBLE, 2.5, 0), 5, "+2.50"},
      PF("% .1f", LSF_DOUBLE, 2.0, 0), 4, " 2.0"},
      PF("%08.2f", LSF_DOUBLE, -3.5, 0), 8, "-0003.50"},
      PF("%#g", LSF_DOUBLE, 3.0, 0), 3, "3.0"},
      PF("%f", LSF_DOUBLE, 9.9999999, 0), 9, "10.000000"},  // the rounding's carry fits
      PF("%f", LSF_ADDR, &two_and_half, 0), 8, "2.500000"},
      PF("%f", LSF_DOUBLE, 1.5, 0), 8, "1.500000", 8},
      PF("%f", LSF_DOUBLE, 1.5, 0), LSF_FULL, "1.50000", 7},
      PF("%e", LSF_INT, 1, 0), LSF_MISMATCH, ""},
      // Errors.
      PF("%.0f", LSF_DOUBLE, 1.0, 0), LSF_NOPREC, ""},
      PF("%.d", LSF_INT, 1, 0), LSF_NOPREC, ""},
      PF("%00d", LSF_INT, 1, 0), LSF_TWICE, ""},
      PF("%--d", LSF_INT, 1, 0), LSF_TWICE, ""},
      PF("%c", 37, &u37, 0), LSF_MISMATCH, ""},
      PF("%m", LSF_TEXT, "ORCHARD", 0), LSF_MISMATCH, ""},
      PF("%d", LSF_TEXT, "ORCHARD", 0), LSF_MISMATCH, ""},
      PF("%p", LSF_INT, 1, 0), LSF_MISMATCH, ""},
      PF("%q", LSF_INT, 1, 0), LSF_BADCONV, ""},
      PF("ab%", 0), LSF_BADCONV, "ab"},
      PF("%(0)d", LSF_INT, 1, 0), LSF_BADPOS, ""},
      PF("%(1d", LSF_INT, 1, 0), LSF_NOPAREN, ""},
      PF("%d %d", LSF_INT, 1, 0), LSF_NOARG, "1 "},
      PF("%(3)d", LSF_INT, 1, 0), LSF_NOARG, ""},
      PF("%p", 24, reinterpret_cast<void*>(0x10), 0), LSF_REFUSED, ""},
      PF("%s", 26, "ORCHARD", 0), LSF_REFUSED, ""},
      // Outputs that do not fit: what fits stays, without a NUL.
      PF("abcd", 0), LSF_FULL, "abc", 3},
      PF("%d", LSF_SB4, &twelve, 0), LSF_FULL, "1234", 4},
      PF("%8s", LSF_TEXT, "ab", 0), LSF_FULL, "     ", 5},
      PF("abc", 0), 3, "abc", 3},
      PF("%m", LSF_BYTES, "\x01", &one, 0), LSF_FULL, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string buf(64, '#');
    int got = c.print(formatter(), buf.data(), c.size);
    EXPECT_EQ(got, c.result);
    size_t written = got >= 0 ? static_cast<size_t>(got) : c.text.size();
    EXPECT_EQ(buf.substr(0, written), c.text);
    if (got >= 0 && got < c.size) {
      EXPECT_EQ(buf[written], '\0') << "a shorter output ends";
    }
    if (c.size < 64) {
      EXPECT_EQ(buf[static_cast<size_t>(c.size)], '#') << "nothing past the size";
    }
  }
}

TEST_F(FormatterTest, AListIsNeededAndAnEmptyFormatWritesNothing) {
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(lsffmtl(formatter(), buf, sizeof(buf), "%d", nullptr), LSF_NOLIST);
  EXPECT_EQ(lsffmt(formatter(), buf, sizeof(buf), "%d", nullptr), LSF_NOARG);
  EXPECT_EQ(lsffmt(formatter(), buf, sizeof(buf), "", nullptr), 0);
  EXPECT_EQ(buf[0], '\0');
  int32_t negative = -1;
  EXPECT_EQ(lsfpf(formatter(), buf, sizeof(buf), "%s", LSF_BYTES, "a", &negative, 0), LSF_NOLIST);
}

}  // namespace
