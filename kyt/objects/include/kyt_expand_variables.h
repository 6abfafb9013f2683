// Expansion of configuration-variable references in a text: every "%NAME%" is replaced by the
// value of the configuration variable NAME (looked up with VENNIK's slctbev), pass after pass,
// so that values may themselves hold references.
#ifndef KYT_EXPAND_VARIABLES_H
#define KYT_EXPAND_VARIABLES_H

#include <cstddef>

// Texts handled here hold at most this many characters (a 256-byte buffer with its NUL).
inline constexpr size_t kKytExpandMaxText = 255;
// A text still changing after this many passes (a variable that refers to itself, or a
// cycle of variables) counts as a failed expansion.
inline constexpr int kKytExpandMaxPasses = 32;

// Expands `source` (NUL-ended, at most kKytExpandMaxText characters) into `destination` of
// `destinationSize` bytes, NUL-ended. A "%" without a closing "%" after it stays as it is.
// 0 on success. Nonzero, with the destination unchanged, when: the source is longer than
// allowed; a name is not found or the lookup refuses it (an empty name "%%", a name longer
// than 31 characters); a value is longer than 256 characters; the text would grow beyond
// kKytExpandMaxText characters; it still changes after kKytExpandMaxPasses passes; or the
// result does not fit the destination.
int KytExpandVariables(const char* source, char* destination, size_t destinationSize);

#endif
