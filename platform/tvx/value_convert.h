// Conversion of one fetched engine value into a caller's buffer of an external type (the
// TVX72_EXT_* of tvx72.h): integers, floats, text with or without a NUL, the internal forms
// of numbers and dates, raw bytes. Text and bytes are cut to the buffer without an error; the
// indicator and column code say that it was.
#ifndef TVX_VALUE_CONVERT_H
#define TVX_VALUE_CONVERT_H

#include <string>

#include "tvx_engine.h"

namespace tvx::client {

// A caller's output buffer as define gave it.
struct OutputBuffer {
  void* data = nullptr;
  int length = 0;         // bytes
  int external_type = 0;  // TVX72_EXT_*
};

// What a fetch reports for one item besides the bytes in the buffer.
struct ConvertResult {
  int code = 0;                     // 0, or the code of a value that cannot be converted
  short indicator = 0;  // -1 null, 0, the full length of cut text, -2 cut and longer than 32767
  unsigned short returned_length = 0;  // bytes stored, without the NUL of text
  unsigned short column_code = 0;   // 0, 1405 null, 1406 cut
};

// 0 when `buffer` can take values of its external type, else TVX72_BAD_ARGUMENT (no data,
// an unknown type, or a length the type cannot use).
int CheckOutputBuffer(const OutputBuffer& buffer);

// Writes `value` into `buffer`, which passed CheckOutputBuffer. A null value leaves the
// buffer as it was. On a non-zero code nothing is written.
ConvertResult ConvertValue(const engine::Value& value, const OutputBuffer& buffer);
// The same, with the result put in `result` (the form the fetch of every row uses).
void ConvertValueInto(const engine::Value& value, const OutputBuffer& buffer,
                      ConvertResult& result);

// A value as text: numbers in their decimal form, dates in the language's default format
// ("DD-MON-YY") as to_char writes them (empty for a date it cannot write), binary data in
// upper-case hexadecimal.
std::string ValueText(const engine::Value& value);

}  // namespace tvx::client

#endif
