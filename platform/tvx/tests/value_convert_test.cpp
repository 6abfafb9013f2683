// Conversion of fetched values into the external types KYT defines.
#include "value_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tvx72.h"

namespace tvx::client {
namespace {

using engine::Value;

// A number travels as decimal text, with an exponent where it has one, so the cases below can
// spell it out.
Value Number(const std::string& text) {
  Value value;
  value.kind = Value::Kind::kNumber;
  value.bytes = text;
  return value;
}

Value Text(const std::string& text) {
  Value value;
  value.kind = Value::Kind::kText;
  value.bytes = text;
  return value;
}

// The time is fixed at 13:14:15. It shows in the internal date form but not in the text form.
Value Date(int year, int month, int day) {
  Value value;
  value.kind = Value::Kind::kDate;
  value.date = {year, month, day, 13, 14, 15};
  return value;
}

// A plain literal ends at its first zero byte on the way into std::string, so a value that
// contains one must be built with an explicit length.
Value Binary(const std::string& bytes) {
  Value value;
  value.kind = Value::Kind::kBinary;
  value.bytes = bytes;
  return value;
}

constexpr unsigned char kSentinel = 0x7E;

// A buffer with sentinel bytes after the `length` bytes handed to the conversion, so that a
// write past the buffer shows.
struct Guarded {
  // Must stay larger than the longest length a case hands over, or there would be no tail to
  // check.
  unsigned char bytes[80];
  explicit Guarded() { std::memset(bytes, kSentinel, sizeof bytes); }
  // Takes the number of bytes the conversion was allowed to write; 0 demands that nothing was
  // written at all.
  bool TailUntouched(int length) const {
    for (size_t i = static_cast<size_t>(length); i < sizeof bytes; ++i) {
      if (bytes[i] != kSentinel) return false;
    }
    return true;
  }
};

TEST(ValueConvert, IntegersRoundAndRefuseWhatDoesNotFit) {
  struct Case {
    Value value;
    int code;
    int32_t expected;
  };
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Text is converted too, with blanks
  // and a plus sign allowed. 2147483648 is one above the largest int32 and is refused, not
  // wrapped. Text that is no number and a value of the wrong kind have different codes.
  const Case cases[] = {
      {Number("12345"), 0, 12345},
      {Number("-2147483648"), 0, INT32_MIN},
      {Number("2147483647"), 0, INT32_MAX},
      {Number("2.5"), 0, 3},
      {Number("-2.5"), 0, -3},
      {Number("1E+3"), 0, 1000},
      {Text(" +42 "), 0, 42},
      {Number("2147483648"), TVX72_OVERFLOW, 0},
      {Number("-1.5E+40"), TVX72_OVERFLOW, 0},
      {Text("12ab"), TVX72_INVALID_NUMBER, 0},
      {Text(""), TVX72_INVALID_NUMBER, 0},
      {Date(2026, 12, 19), TVX72_TYPE_MISMATCH, 0},
      {Binary("\x01"), TVX72_TYPE_MISMATCH, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.bytes);
    Guarded buffer;
    ConvertResult result = ConvertValue(c.value, {buffer.bytes, 4, TVX72_EXT_INT32});
    EXPECT_EQ(result.code, c.code);
    if (c.code == 0) {
      int32_t got;
      // Copied out because a byte array need not be aligned for an int32.
      std::memcpy(&got, buffer.bytes, 4);
      EXPECT_EQ(got, c.expected);
      EXPECT_EQ(result.returned_length, 4);
      EXPECT_EQ(result.indicator, 0);
    } else {
      // The caller's variable must keep its old contents when the conversion fails.
      EXPECT_TRUE(buffer.TailUntouched(0)) << "a refused value wrote into the buffer";
    }
    EXPECT_TRUE(buffer.TailUntouched(4));
  }
}

TEST(ValueConvert, FloatsKeepFractionsAndRefuseOverflow) {
  struct Case {
    Value value;
    int code;
    float expected;
  };
  // 1.5E+30 is inside the range of a float, whose largest value is about 3.4E+38, and 1.5E+40 is
  // beyond it.
  const Case cases[] = {
      {Number("-2.9"), 0, -2.9f},
      {Number("7.25"), 0, 7.25f},
      {Number("1.5E+30"), 0, 1.5e30f},
      {Text("0.5"), 0, 0.5f},
      {Number("1.5E+40"), TVX72_OVERFLOW, 0},
      {Text("x"), TVX72_INVALID_NUMBER, 0},
      {Date(2026, 1, 1), TVX72_TYPE_MISMATCH, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.bytes);
    Guarded buffer;
    ConvertResult result = ConvertValue(c.value, {buffer.bytes, 4, TVX72_EXT_FLOAT});
    EXPECT_EQ(result.code, c.code);
    if (c.code == 0) {
      float got;
      std::memcpy(&got, buffer.bytes, 4);
      // An exact comparison: -2.9 has no exact binary form, so the conversion must arrive at the
      // same nearest float as the literal.
      EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(buffer.TailUntouched(4));
  }
}

TEST(ValueConvert, TextIsNulEndedAndCutToTheBufferWithoutAnError) {
  struct Case {
    Value value;
    int length;
    std::string expected;
    short indicator;
    unsigned short column_code;
  };
  // One byte of the length is kept for the NUL: "ABCDEFGH" in 5 bytes gives "ABCD" with the full
  // length 8 in the indicator, and a length of 1 leaves room for the NUL alone. Numbers are cut in
  // the same way, so 123456 in 4 bytes reads "123", and only the indicator and the column code
  // show that it is not the whole number.
  const Case cases[] = {
      {Text("ABCD"), 5, "ABCD", 0, 0},
      {Text("ABCDEFGH"), 5, "ABCD", 8, 1406},
      {Text("ABC"), 1, "", 3, 1406},
      {Number("-2.9"), 10, "-2.9", 0, 0},
      {Number("123456"), 4, "123", 6, 1406},
      {Date(2026, 12, 19), 10, "19-DEC-26", 0, 0},
      {Date(2005, 1, 5), 10, "05-JAN-05", 0, 0},
      {Date(1999, 7, 31), 10, "31-JUL-99", 0, 0},
      // The year of the century, also before Christ, at the first and last years.
      {Date(-44, 3, 15), 10, "15-MAR-44", 0, 0},
      {Date(-4712, 1, 1), 10, "01-JAN-12", 0, 0},
      {Date(-1, 12, 31), 10, "31-DEC-01", 0, 0},
      {Date(1, 1, 1), 10, "01-JAN-01", 0, 0},
      {Date(1582, 10, 15), 10, "15-OCT-82", 0, 0},
      {Date(9999, 12, 31), 10, "31-DEC-99", 0, 0},
      {Date(2026, 12, 19), 6, "19-DE", 9, 1406},
      {Binary(std::string("\x01\xAB\x00", 3)), 10, "01AB00", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Guarded buffer;
    ConvertResult result = ConvertValue(c.value, {buffer.bytes, c.length, TVX72_EXT_STRING});
    // A cut is no failure of the call; it is reported by the column code 1406.
    EXPECT_EQ(result.code, 0);
    // Reads up to the NUL, so a missing one would bring sentinel bytes into the string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.bytes)), c.expected);
    // The returned length leaves out the NUL.
    EXPECT_EQ(result.returned_length, c.expected.size());
    EXPECT_EQ(result.indicator, c.indicator);
    EXPECT_EQ(result.column_code, c.column_code);
    EXPECT_TRUE(buffer.TailUntouched(c.length));
  }
}

// A cut value's indicator holds its full length while a short can; a longer one reads -2,
// length unknown, and is never clamped to a length it does not have.
TEST(ValueConvert, ACutValueTooLongForTheIndicatorReadsMinusTwo) {
  // 32767 is the largest short, so a cut value one byte longer already reads -2. A value that fits
  // whole reads 0 whatever its length, as 65525 bytes in a buffer of 65525 do.
  const struct {
    size_t length;
    int buffer;
    short indicator;
    unsigned short returned;
  } cases[] = {{32767, 100, 32767, 100},    {32768, 100, -2, 100},
               {65525, 65525, 0, 65525},    {65526, 65525, -2, 65525},
               {70000, 65525, -2, 65525}};
  // As large as the largest buffer in the cases, and shared by them, since only lengths and
  // indicators are checked.
  std::vector<char> buffer(65525);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ConvertResult result = ConvertValue(Text(std::string(c.length, 'x')),
                                        {buffer.data(), c.buffer, TVX72_EXT_LONG});
    EXPECT_EQ(result.indicator, c.indicator);
    EXPECT_EQ(result.returned_length, c.returned);
  }
}

TEST(ValueConvert, LongBytesHaveNoNulAndAreCutToTheBuffer) {
  Guarded buffer;
  // The length 12 is spelled out because the text has a NUL inside. Here it is data like any other
  // byte, so it is copied and does not end the value.
  ConvertResult result =
      ConvertValue(Text(std::string("hel\0lo world", 12)), {buffer.bytes, 6, TVX72_EXT_LONG});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.bytes), 6), std::string("hel\0lo", 6));
  EXPECT_EQ(result.returned_length, 6);
  EXPECT_EQ(result.indicator, 12);
  EXPECT_EQ(result.column_code, 1406);
  EXPECT_TRUE(buffer.TailUntouched(6));

  Guarded whole;
  result = ConvertValue(Text("abc"), {whole.bytes, 6, TVX72_EXT_LONG});
  EXPECT_EQ(result.returned_length, 3);
  EXPECT_EQ(result.indicator, 0);
  // The byte after "abc" is still the sentinel, although the buffer had room for a NUL.
  EXPECT_TRUE(whole.TailUntouched(3));
}

TEST(ValueConvert, InternalFormsAndRawBytes) {
  // Midnight on the earliest date used in these tests, set by hand because Date() always gives an
  // afternoon time.
  Value old_date = Date(-4712, 1, 1);
  old_date.date.hour = 0;
  old_date.date.minute = 0;
  old_date.date.second = 0;
  struct Case {
    Value value;
    int type;
    int length;
    int code;
    std::string bytes;
    short indicator;
  };
  // Values that fit take only the bytes they need: -2.9 returns four bytes from a buffer of 22,
  // and a date returns seven even when given eight. Raw and character values longer than the
  // buffer are cut, with the full length in the indicator, such as 3 for three bytes in a buffer
  // of two.
  const Case cases[] = {
      {Number("-2.9"), TVX72_EXT_NUMBER, 22, 0, "\x3E\x63\x0B\x66", 0},
      {Text("100"), TVX72_EXT_NUMBER, 21, 0, "\xC2\x02", 0},
      {Text("abc"), TVX72_EXT_NUMBER, 22, TVX72_INVALID_NUMBER, "", 0},
      {Date(2026, 12, 19), TVX72_EXT_NUMBER, 22, TVX72_TYPE_MISMATCH, "", 0},
      {Date(2026, 12, 19), TVX72_EXT_DATE, 7, 0, "\x78\x7E\x0C\x13\x0E\x0F\x10", 0},
      {old_date, TVX72_EXT_DATE, 8, 0, std::string("\x35\x58\x01\x01\x01\x01\x01", 7), 0},
      {Number("1"), TVX72_EXT_DATE, 7, TVX72_TYPE_MISMATCH, "", 0},
      {Binary("\x01\xAB"), TVX72_EXT_RAW, 4, 0, "\x01\xAB", 0},
      {Binary("\x01\xAB\xCD"), TVX72_EXT_LONG_RAW, 2, 0, "\x01\xAB", 3},
      {Text("hello"), TVX72_EXT_VARCHAR2, 3, 0, "hel", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Guarded buffer;
    ConvertResult result = ConvertValue(c.value, {buffer.bytes, c.length, c.type});
    EXPECT_EQ(result.code, c.code);
    // The expected bytes of a refused case are empty and mean nothing, so only its code is
    // compared.
    if (c.code != 0) continue;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.bytes), result.returned_length),
              c.bytes);
    EXPECT_EQ(result.indicator, c.indicator);
    // Measured from the bytes expected, not from the buffer's length, so padding after a short
    // value would fail.
    EXPECT_TRUE(buffer.TailUntouched(static_cast<int>(c.bytes.size())));
  }
}

// A default-made Value is the null. The call still succeeds, and the buffer keeps what it held
// before, so a caller that ignores the indicator would read the previous contents as this row's
// value.
TEST(ValueConvert, NullSetsTheIndicatorAndLeavesTheBuffer) {
  for (int type : {TVX72_EXT_INT32, TVX72_EXT_FLOAT, TVX72_EXT_STRING, TVX72_EXT_LONG}) {
    Guarded buffer;
    ConvertResult result = ConvertValue(Value(), {buffer.bytes, 4, type});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.indicator, -1);
    EXPECT_EQ(result.returned_length, 0);
    EXPECT_EQ(result.column_code, TVX72_NULL_FETCHED);
    EXPECT_TRUE(buffer.TailUntouched(0)) << "type " << type;
  }
}

TEST(ValueConvert, CheckOutputBufferRefusesWhatTheTypeCannotUse) {
  unsigned char bytes[32];
  struct Case {
    OutputBuffer buffer;
    int code;
  };
  // The int32 and float types want exactly 4 bytes, so both 2 and 8 are refused. String and long
  // accept any length from 1 up. The internal forms need room for their longest value, which is
  // why 20 bytes for a number and 6 for a date are too few.
  const Case cases[] = {
      {{bytes, 4, TVX72_EXT_INT32}, 0},
      {{bytes, 4, TVX72_EXT_FLOAT}, 0},
      {{bytes, 1, TVX72_EXT_STRING}, 0},
      {{bytes, 1, TVX72_EXT_LONG}, 0},
      {{bytes, 2, TVX72_EXT_INT32}, TVX72_BAD_ARGUMENT},
      {{bytes, 8, TVX72_EXT_FLOAT}, TVX72_BAD_ARGUMENT},
      {{bytes, 0, TVX72_EXT_STRING}, TVX72_BAD_ARGUMENT},
      {{bytes, -1, TVX72_EXT_LONG}, TVX72_BAD_ARGUMENT},
      {{bytes, 4, 6}, TVX72_BAD_ARGUMENT},
      {{bytes, 20, TVX72_EXT_NUMBER}, TVX72_BAD_ARGUMENT},
      {{bytes, 6, TVX72_EXT_DATE}, TVX72_BAD_ARGUMENT},
      {{nullptr, 4, TVX72_EXT_INT32}, TVX72_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckOutputBuffer(c.buffer), c.code)
        << "type " << c.buffer.external_type << " length " << c.buffer.length;
  }
}

}  // namespace
}  // namespace tvx::client
