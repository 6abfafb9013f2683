// NUMBER values in the database's internal form: a base-100 floating number of 1 to 21
// bytes (an exponent byte, base-100 digits, a terminator for short negative numbers). This is
// a storage format shared with the number library and the dump files: its bytes cannot
// change.
#ifndef TVX_NUMBER_BYTES_H
#define TVX_NUMBER_BYTES_H

#include <optional>
#include <string>
#include <string_view>

namespace tvx::client {

// The internal form of decimal text such as "-2.9", "100" or "1.5E+40": at most 20 base-100
// digits (rounded half up beyond), zero below 1E-130, an infinity from 1E+126 on. Nothing
// when the text is not a number.
std::optional<std::string> NumberBytes(std::string_view decimal);

}  // namespace tvx::client

#endif
