// The .MSB message-file format, version 2 (written and read) and version 1 (read only),
// shared by PELIN's reader and writer and by TOLMIC's reader and compiler, which cannot link
// one another: header-only, constants and the byte helpers. This is a file format: the offsets and sizes below cannot change without breaking the
// files already written. All integers are little-endian.
//
// Version 2 is a sequence of 512-byte blocks numbered from 1: the header, the master index,
// I index blocks, then the message blocks in ascending message order. Version 1 has a
// direct index of byte offsets after the header and 128-byte records.
#ifndef PELIN_MSB_FORMAT_H
#define PELIN_MSB_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pelin::msb {

inline constexpr std::size_t kBlockSize = 512;

// Header fields (block 1).
inline constexpr std::size_t kNameField = 50;  // coded name, zero-filled
inline constexpr std::size_t kNameMax = 49;
inline constexpr std::size_t kCharsetOffset = 0;
inline constexpr std::size_t kVersionOffset = 52;
inline constexpr std::size_t kOneAOffset = 56;  // version 2: the word 1
inline constexpr std::size_t kOneBOffset = 60;  // version 2: the word 1
inline constexpr std::size_t kIndexBlocksOffset = 64;
inline constexpr std::size_t kMessageBlocksOffset = 68;
inline constexpr std::size_t kLowestOffset = 72;
inline constexpr std::size_t kHighestOffset = 76;
inline constexpr std::size_t kCountOffset = 80;
inline constexpr std::size_t kTextBytesOffset = 84;
inline constexpr std::size_t kProductOffset = 88;
inline constexpr std::size_t kFacilityOffset = 138;
inline constexpr std::size_t kLanguageOffset = 188;
inline constexpr std::size_t kHeaderUsed = 240;  // bytes 240 to 511 of block 1 are zero

inline constexpr uint32_t kVersion1 = 1;
inline constexpr uint32_t kVersion2 = 2;

// Master and index blocks: 256 16-bit entries, the highest message number under each.
inline constexpr std::size_t kIndexEntries = 256;
inline constexpr std::size_t kMaxIndexBlocks = 256;
inline constexpr uint32_t kFirstIndexBlock = 3;  // master index is block 2

// Message blocks: a 16-bit count, entries {number, attribute, text offset} of 6 bytes, a
// closing entry {0, 0, end of the last text}, then the texts without NULs.
inline constexpr std::size_t kEntrySize = 6;
inline constexpr std::size_t kBlockOverhead = 2 + kEntrySize;  // count + closing entry
inline constexpr std::size_t kMaxText = 121;
inline constexpr std::size_t kMaxEntries = (kBlockSize - kBlockOverhead) / kEntrySize;

// Version 1.
inline constexpr std::size_t kV1AreaStartOffset = 56;
inline constexpr std::size_t kV1AreaEndOffset = 60;
inline constexpr std::size_t kV1IndexOffset = 64;  // + 4 x message number
inline constexpr std::size_t kV1RecordSize = 128;  // number (32), attribute (16), text
inline constexpr std::size_t kV1TextOffset = 6;
inline constexpr std::size_t kV1TextSize = 122;

// Name coding: each character lower-cased and replaced by its position from 1.
inline constexpr std::string_view kNameAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789$_";

inline uint16_t get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Codes `name` into the 50-byte field at `out`. Returns false (field all zero) when the name
// is longer than 49 characters or holds a character outside the alphabet.
inline bool code_name(std::string_view name, unsigned char* out) {
  std::memset(out, 0, kNameField);
  if (name.size() > kNameMax) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t pos = kNameAlphabet.find(lower);
    if (pos == std::string_view::npos) {
      std::memset(out, 0, kNameField);
      return false;
    }
    out[i] = static_cast<unsigned char>(pos + 1);
  }
  return true;
}

// Decodes a 50-byte name field into `out` (at least 50 bytes): codes 1 to 38 become their
// characters, other bytes stay as they are, the first zero ends the name (NUL-ended).
inline void decode_name(const unsigned char* field, char* out) {
  std::size_t i = 0;
  for (; i < kNameMax && field[i] != 0; ++i) {
    const unsigned char c = field[i];
    out[i] = (c >= 1 && c <= kNameAlphabet.size()) ? kNameAlphabet[c - 1] : static_cast<char>(c);
  }
  out[i] = '\0';
}

}  // namespace pelin::msb

#endif
