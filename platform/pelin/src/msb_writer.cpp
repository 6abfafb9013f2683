// Message text files into version-2 .MSB files: the parser of the text lines and the
// packing of messages into 512-byte blocks under a master and index blocks.
#include "pelin_msbwriter.h"

#include "msb_format.h"
#include "winsys/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace msb = pelin::msb;

namespace pelin {
namespace {

// Turns message text into the bytes of an .MSB file in three steps that build on each other:
// msb_parse reads numbered lines into messages, msb_build packs them into one zero-filled buffer,
// and msb_write_file puts such a buffer on disk. The line readers share a cursor, pos, and move it
// past what they accept. Message numbers must rise strictly, because the index and master blocks
// record just the last number of what lies under them. Both msb_parse and msb_build check this, so
// messages that did not come from the parser are held to the same rule.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_space(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && is_space(line[pos])) ++pos;
}

// A decimal number of at most 16 bits at pos.
bool read_u16(std::string_view line, std::size_t& pos, uint16_t& out) {
  skip_space(line, pos);
  if (pos >= line.size() || !is_digit(line[pos])) return false;
  uint32_t value = 0;
  while (pos < line.size() && is_digit(line[pos])) {
    value = value * 10 + static_cast<uint32_t>(line[pos] - '0');
    // Testing after each digit keeps value at 655359 or less, so it cannot wrap however long the
    // digit run is; 65536 is refused at its fifth digit. On failure out keeps its old value,
    // though pos may have moved.
    if (value > 0xFFFF) return false;
    ++pos;
  }
  out = static_cast<uint16_t>(value);
  return true;
}

bool expect(std::string_view line, std::size_t& pos, char c) {
  skip_space(line, pos);
  if (pos >= line.size() || line[pos] != c) return false;
  ++pos;
  return true;
}

// Appends the quoted text at pos to out, so out must start empty, and leaves pos behind the
// closing quote. An escaped quote becomes a plain quote and does not end the text.
bool read_text(std::string_view line, std::size_t& pos, std::string& out) {
  if (!expect(line, pos, '"')) return false;
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == '"') return true;
    if (c == '\\' && pos < line.size()) {
      const char next = line[pos];
      if (next == '"' || next == 'n' || next == 't') {
        out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '"');
      } else {
        // Taking both characters at once also settles a doubled backslash: the second one cannot
        // escape the quote after it, and both stay in the text.
        out.push_back(c);  // the backslash stays; what follows it is an ordinary character
        out.push_back(next);
      }
      ++pos;
      continue;
    }
    out.push_back(c);
  }
  return false;  // no closing quote
}

[[noreturn]] void fail(const std::string& what, int line) { throw MsbError(what, line); }

std::string line_text(const std::string& what, int line) {
  return what + " on line " + std::to_string(line);
}

}  // namespace

std::vector<MsbMessage> msb_parse(std::istream& in) {
  std::vector<MsbMessage> messages;
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    std::string_view line = raw;
    while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
    // The comment marks count only in the first column, as leading blanks are not trimmed.
    // Trailing blanks are already gone, so a line of blanks, or the lone CR of a CRLF file, is
    // empty here.
    if (line.empty() || line.front() == '#' || line.front() == '/') continue;
    MsbMessage m{};
    std::size_t pos = 0;
    if (!read_u16(line, pos, m.number) || !expect(line, pos, ',') ||
        !read_u16(line, pos, m.attribute) || !expect(line, pos, ',') ||
        !read_text(line, pos, m.text)) {
      fail(line_text("message line out of syntax", line_no), line_no);
    }
    skip_space(line, pos);
    if (pos != line.size()) fail(line_text("text after the closing quote", line_no), line_no);
    // Equal numbers are refused as well, so duplicates cannot get through. The first message has
    // no predecessor and may have any 16-bit number, 0 included.
    if (!messages.empty() && m.number <= messages.back().number) {
      fail(line_text("message numbers do not rise", line_no), line_no);
    }
    // The limit applies to the text after escapes are resolved: \n counts as one byte, not two.
    if (m.text.size() > msb::kMaxText) {
      fail(line_text("message text longer than 121 bytes", line_no), line_no);
    }
    messages.push_back(std::move(m));
  }
  if (messages.empty()) fail("no messages defined", 0);
  return messages;
}

std::vector<unsigned char> msb_build(const MsbNames& names,
                                     const std::vector<MsbMessage>& messages) {
  if (messages.empty()) fail("no messages defined", 0);
  uint32_t text_bytes = 0;
  // These checks come before any packing, because the block layout below relies on bounded texts
  // and rising numbers.
  for (std::size_t k = 0; k < messages.size(); ++k) {
    if (messages[k].text.size() > msb::kMaxText) {
      fail("message " + std::to_string(messages[k].number) + ": text longer than 121 bytes", 0);
    }
    if (k > 0 && messages[k].number <= messages[k - 1].number) {
      fail("message numbers do not rise at " + std::to_string(messages[k].number), 0);
    }
    text_bytes += static_cast<uint32_t>(messages[k].text.size());
  }

  // Group the messages into blocks: each block takes messages while they fit.
  std::vector<std::pair<std::size_t, std::size_t>> groups;  // [first, last) of messages
  std::size_t used = msb::kBlockOverhead;
  std::size_t first = 0;
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const std::size_t need = msb::kEntrySize + messages[k].text.size();
    // The test k > first gives every block at least one message, so no empty group can arise. It
    // also means a lone message is taken without a size check, which is why the text limit must
    // hold before this loop. kBlockOverhead has to cover the count word and the closing entry
    // written below.
    if (k > first && used + need > msb::kBlockSize) {
      groups.emplace_back(first, k);
      first = k;
      used = msb::kBlockOverhead;
    }
    used += need;
  }
  groups.emplace_back(first, messages.size());

  const std::size_t message_blocks = groups.size();
  // Rounds up, so one message block more than kIndexEntries already needs a second index block.
  const std::size_t index_blocks = (message_blocks + msb::kIndexEntries - 1) / msb::kIndexEntries;
  if (index_blocks > msb::kMaxIndexBlocks) fail("message file contains too many messages", 0);

  // Block 0 is the header and block 1 the master, then come the index blocks and the message
  // blocks. The zero fill matters: unused index slots and the tail of each block are never written
  // again.
  std::vector<unsigned char> file((2 + index_blocks + message_blocks) * msb::kBlockSize, 0);
  unsigned char* header = file.data();
  if (!msb::code_name(names.charset, header + msb::kCharsetOffset)) {
    fail("invalid character set name: " + names.charset, 0);
  }
  msb::code_name(names.product, header + msb::kProductOffset);
  msb::code_name(names.facility, header + msb::kFacilityOffset);
  msb::code_name(names.language, header + msb::kLanguageOffset);
  msb::put32(header + msb::kVersionOffset, msb::kVersion2);
  msb::put32(header + msb::kOneAOffset, 1);
  msb::put32(header + msb::kOneBOffset, 1);
  msb::put32(header + msb::kIndexBlocksOffset, static_cast<uint32_t>(index_blocks));
  msb::put32(header + msb::kMessageBlocksOffset, static_cast<uint32_t>(message_blocks));
  msb::put32(header + msb::kLowestOffset, messages.front().number);
  msb::put32(header + msb::kHighestOffset, messages.back().number);
  msb::put32(header + msb::kCountOffset, static_cast<uint32_t>(messages.size()));
  msb::put32(header + msb::kTextBytesOffset, text_bytes);

  unsigned char* master = file.data() + msb::kBlockSize;
  for (std::size_t b = 0; b < message_blocks; ++b) {
    const auto [begin, end] = groups[b];
    unsigned char* block = file.data() + (2 + index_blocks + b) * msb::kBlockSize;
    const std::size_t count = end - begin;
    msb::put16(block, static_cast<uint16_t>(count));
    // Texts start behind the count word and count + 1 entries; with two messages, that is behind
    // three entries. Offsets are counted from the start of the block, not of the file.
    std::size_t offset = 2 + msb::kEntrySize * (count + 1);
    for (std::size_t k = begin; k < end; ++k) {
      unsigned char* entry = block + 2 + msb::kEntrySize * (k - begin);
      msb::put16(entry, messages[k].number);
      msb::put16(entry + 2, messages[k].attribute);
      msb::put16(entry + 4, static_cast<uint16_t>(offset));
      std::memcpy(block + offset, messages[k].text.data(), messages[k].text.size());
      offset += messages[k].text.size();
    }
    // The closing entry gets only an end offset. Texts are stored without a length or terminator,
    // so the size of each, the last included, is the next entry's offset minus its own.
    msb::put16(block + 2 + msb::kEntrySize * count + 4, static_cast<uint16_t>(offset));

    const uint16_t last = messages[end - 1].number;
    const std::size_t i = b / msb::kIndexEntries;
    unsigned char* index = file.data() + (2 + i) * msb::kBlockSize;
    msb::put16(index + 2 * (b % msb::kIndexEntries), last);
    // Blocks are visited in rising order, so each overwrite leaves the highest number so far in
    // the master slot.
    msb::put16(master + 2 * i, last);  // the last block under index block i wins
  }
  return file;
}

void msb_write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string error;
  if (!winsys::ReplaceFileContents(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644,
          &error))
    throw std::runtime_error(error);
}

}  // namespace pelin
