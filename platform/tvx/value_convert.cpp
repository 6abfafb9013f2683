#include "value_convert.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "date_text.h"
#include "lnx.h"
#include "lnxdtn.h"
#include "tvx72.h"

namespace tvx::client {
namespace {

using engine::Value;

constexpr unsigned short kCutColumnCode = 1406;
constexpr short kUnknownLength = -2;
constexpr int kMaxNumberBytes = LNX_MAXLEN;
static_assert(sizeof Value::number == LNX_MAXLEN);
constexpr int kDateBytes = 7;

// The 7-byte external date: century and year of the century each + 100, month, day, and
// hour, minute and second each + 1. A storage format: the bytes cannot change.
void WriteDateBytes(const engine::DateValue& date, unsigned char* form) {
  // Division truncates toward zero, as the century byte of a negative year wants.
  const int year_byte = date.year >= 0 ? date.year % 100 + 100 : 100 - (-date.year % 100);
  form[0] = static_cast<unsigned char>((date.year / 100 + 100) & 0xFF);
  form[1] = static_cast<unsigned char>(year_byte & 0xFF);
  form[2] = static_cast<unsigned char>(date.month & 0xFF);
  form[3] = static_cast<unsigned char>(date.day & 0xFF);
  form[4] = static_cast<unsigned char>((date.hour + 1) & 0xFF);
  form[5] = static_cast<unsigned char>((date.minute + 1) & 0xFF);
  form[6] = static_cast<unsigned char>((date.second + 1) & 0xFF);
}

// A date in the language's default format ("DD-MON-YY" in AMERICAN), through the same date
// routines as to_char; 0, or the error of a date they cannot write.
int DateText(const engine::DateValue& date, std::string& text) {
  return engine::FormatDate(date, std::string(), text);
}

// The numeric value of a number or of text holding one; 0 or the code of the failure.
int NumberOf(const Value& value, double& number) {
  if (value.kind != Value::Kind::kNumber && value.kind != Value::Kind::kText) {
    return TVX72_TYPE_MISMATCH;
  }
  std::string_view text = value.bytes;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return TVX72_INVALID_NUMBER;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc::result_out_of_range) return TVX72_OVERFLOW;
  if (error != std::errc() || end != text.data() + text.size()) return TVX72_INVALID_NUMBER;
  return 0;
}

unsigned short ClampU16(size_t n) {
  return static_cast<unsigned short>(n > 0xFFFF ? 0xFFFF : n);
}

// The indicator of a value cut to its buffer: its full length, or -2 (length unknown) when
// that does not fit the indicator.
short CutIndicator(size_t n) { return n > 0x7FFF ? kUnknownLength : static_cast<short>(n); }

// The result is filled field by field in the caller's record: every fetched value comes here.
void WriteBytes(std::string_view bytes, const OutputBuffer& buffer, bool nul_ended,
                ConvertResult& result) {
  size_t room = static_cast<size_t>(buffer.length) - (nul_ended ? 1 : 0);
  size_t stored = bytes.size() < room ? bytes.size() : room;
  auto* out = static_cast<char*>(buffer.data);
  std::memcpy(out, bytes.data(), stored);
  if (nul_ended) out[stored] = '\0';
  result.returned_length = ClampU16(stored);
  if (stored < bytes.size()) {
    result.indicator = CutIndicator(bytes.size());
    result.column_code = kCutColumnCode;
  }
}

}  // namespace

int CheckOutputBuffer(const OutputBuffer& buffer) {
  if (buffer.data == nullptr) return TVX72_BAD_ARGUMENT;
  switch (buffer.external_type) {
    case TVX72_EXT_INT32:
      return buffer.length == sizeof(int32_t) ? 0 : TVX72_BAD_ARGUMENT;
    case TVX72_EXT_FLOAT:
      return buffer.length == sizeof(float) ? 0 : TVX72_BAD_ARGUMENT;
    case TVX72_EXT_NUMBER:
      return buffer.length >= kMaxNumberBytes ? 0 : TVX72_BAD_ARGUMENT;
    case TVX72_EXT_DATE:
      return buffer.length >= kDateBytes ? 0 : TVX72_BAD_ARGUMENT;
    case TVX72_EXT_VARCHAR2:
    case TVX72_EXT_STRING:
    case TVX72_EXT_LONG:
    case TVX72_EXT_CHAR:
    case TVX72_EXT_RAW:
    case TVX72_EXT_LONG_RAW:
      return buffer.length >= 1 ? 0 : TVX72_BAD_ARGUMENT;
    default:
      return TVX72_BAD_ARGUMENT;
  }
}

std::string ValueText(const Value& value) {
  switch (value.kind) {
    case Value::Kind::kNull:
      return std::string();
    case Value::Kind::kDate: {
      std::string text;
      DateText(value.date, text);
      return text;
    }
    case Value::Kind::kBinary: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string text;
      text.reserve(value.bytes.size() * 2);
      for (unsigned char byte : value.bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
      }
      return text;
    }
    case Value::Kind::kText:
    case Value::Kind::kNumber:
      break;
  }
  return value.bytes;
}

void ConvertValueInto(const Value& value, const OutputBuffer& buffer, ConvertResult& result) {
  result = ConvertResult{};
  if (value.is_null()) {
    result.indicator = -1;
    result.column_code = TVX72_NULL_FETCHED;
    return;
  }
  const bool as_text = buffer.external_type != TVX72_EXT_INT32 &&
                       buffer.external_type != TVX72_EXT_FLOAT &&
                       buffer.external_type != TVX72_EXT_NUMBER &&
                       buffer.external_type != TVX72_EXT_DATE;
  if (value.kind == Value::Kind::kDate && as_text) {
    std::string text;
    result.code = DateText(value.date, text);
    if (result.code != 0) return;
    return WriteBytes(text, buffer, buffer.external_type == TVX72_EXT_STRING, result);
  }
  switch (buffer.external_type) {
    case TVX72_EXT_INT32: {
      double number = 0;
      result.code = NumberOf(value, number);
      if (result.code != 0) return;
      double rounded = std::round(number);
      if (!(rounded >= std::numeric_limits<int32_t>::min() &&
            rounded <= std::numeric_limits<int32_t>::max())) {
        result.code = TVX72_OVERFLOW;
        return;
      }
      int32_t integer = static_cast<int32_t>(rounded);
      std::memcpy(buffer.data, &integer, sizeof integer);
      result.returned_length = sizeof integer;
      return;
    }
    case TVX72_EXT_FLOAT: {
      double number = 0;
      result.code = NumberOf(value, number);
      if (result.code != 0) return;
      if (!(std::fabs(number) <= FLT_MAX)) {
        result.code = TVX72_OVERFLOW;
        return;
      }
      float single = static_cast<float>(number);
      std::memcpy(buffer.data, &single, sizeof single);
      result.returned_length = sizeof single;
      return;
    }
    case TVX72_EXT_NUMBER: {
      if (value.kind != Value::Kind::kNumber && value.kind != Value::Kind::kText) {
        result.code = TVX72_TYPE_MISMATCH;
        return;
      }
      // Straight into the caller's buffer, which holds any number: every fetched NUMBER
      // comes here, a whole one with its bytes ready.
      if (value.number_length != 0) {
        std::memcpy(buffer.data, value.number, value.number_length);
        result.returned_length = value.number_length;
        return;
      }
      const uint32_t length = lnxdtn(value.bytes.data(), value.bytes.size(),
                                     static_cast<unsigned char*>(buffer.data));
      if (length == 0) result.code = TVX72_INVALID_NUMBER;
      result.returned_length = static_cast<unsigned short>(length);
      return;
    }
    case TVX72_EXT_DATE:
      // The buffer holds the seven bytes (CheckOutputBuffer).
      if (value.kind != Value::Kind::kDate) {
        result.code = TVX72_TYPE_MISMATCH;
        return;
      }
      WriteDateBytes(value.date, static_cast<unsigned char*>(buffer.data));
      result.returned_length = kDateBytes;
      return;
    case TVX72_EXT_STRING:
      if (value.kind == Value::Kind::kText) return WriteBytes(value.bytes, buffer, true, result);
      return WriteBytes(ValueText(value), buffer, true, result);
    case TVX72_EXT_RAW:
    case TVX72_EXT_LONG_RAW:
      if (value.kind == Value::Kind::kBinary || value.kind == Value::Kind::kText) {
        return WriteBytes(value.bytes, buffer, false, result);
      }
      return WriteBytes(ValueText(value), buffer, false, result);
    default:
      // Text goes as it is, without a copy: every fetched text value comes here.
      if (value.kind == Value::Kind::kText) return WriteBytes(value.bytes, buffer, false, result);
      return WriteBytes(ValueText(value), buffer, false, result);
  }
}

ConvertResult ConvertValue(const Value& value, const OutputBuffer& buffer) {
  ConvertResult result;
  ConvertValueInto(value, buffer, result);
  return result;
}

}  // namespace tvx::client
