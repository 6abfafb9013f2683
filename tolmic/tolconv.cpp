// TOLMIC's small integer conversions, kept byte for byte as outside clients know them.
#include "tolconv.h"

#include <cctype>
#include <cstring>

namespace {

// Integers go to and from counted text here: callers pass lengths, and no routine writes a
// terminator. btol does the parsing and btoi forwards to it, while ltoh and ltob write digits
// through the tables below. Arithmetic runs on unsigned 32-bit values, so signs are removed or
// applied by negation modulo 2^32.
constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// The value of a digit or letter, or 36 (above every base) for anything else.
int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

}  // namespace

extern "C" {

int btol(const char* text, uint32_t len, int32_t* result, int base) {
  uint32_t at = 0;
  while (at < len && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < len && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (base == 0) base = 10;
  if (base == 16 && len - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X'))
    at += 2;
  uint32_t value = 0;
  const uint32_t first_digit = at;
  while (at < len) {
    const int digit = DigitValue(static_cast<unsigned char>(text[at]));
    if (digit >= base) break;
    // Excess digits wrap modulo 2^32 without an error: in base 10, "4294967297" stores 1.
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    ++at;
  }
  if (negative) value = 0u - value;
  *result = static_cast<int32_t>(value);
  // The count includes leading blanks, sign and 0x prefix: " -12x" in base 10 returns 4. Without a
  // digit it is 0, although *result has been set to 0.
  return at == first_digit ? 0 : static_cast<int>(at);
}

int btoi(const char* text, uint32_t len, int* result, int base) {
  int32_t value = 0;
  const int used = btol(text, len, &value, base);
  *result = value;
  return used;
}

int ltoh(char* out, uint32_t value, int n) {
  // Filled from the right, so the width is fixed: 0x1A with n = 4 gives "001A", and with n = 1
  // just "A".
  for (int i = n - 1; i >= 0; --i) {
    out[i] = kUpperHex[value & 0xF];
    value >>= 4;
  }
  return n;
}

int ltob(char* out, int32_t value, int base) {
  if (base == 0) base = -10;
  const bool is_signed = base < 0;
  // A negative base asks for signed output, so -10 prints -1 as "-1" and 10 prints it as
  // "4294967295".
  const uint32_t radix = is_signed ? 0u - static_cast<uint32_t>(base) : static_cast<uint32_t>(base);
  // Base 1 would never end and bases above 36 have no digits: nothing is written for them.
  if (radix < 2 || radix > 36) return 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  int written = 0;
  if (is_signed && value < 0) {
    out[written++] = '-';
    magnitude = 0u - magnitude;
  }
  // Base 2 needs the most digits, 32; the sign goes straight to out.
  char digits[32];
  int count = 0;
  // The test comes last so that zero still yields one digit.
  do {
    digits[count++] = kLowerDigits[magnitude % radix];
    magnitude /= radix;
  } while (magnitude != 0);
  while (count > 0) out[written++] = digits[--count];
  return written;
}

uint32_t scnbuf(const void* buffer, uint32_t n, int byte) {
  const void* found = n == 0 ? nullptr : std::memchr(buffer, byte, n);
  return found == nullptr ? n
                          : static_cast<uint32_t>(static_cast<const unsigned char*>(found) -
                                                  static_cast<const unsigned char*>(buffer));
}

}  // extern "C"
