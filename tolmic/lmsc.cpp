// The message compiler's two passes: the first checks and counts, the second writes the
// message blocks, index blocks and master index after the header.
#include "lmsc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "msb_format.h"
#include "slcer.h"
#include "winsys/replace_file.h"

namespace msb = pelin::msb;

namespace {

// A number goes into its entry and into the index blocks through put16, so a larger one would not
// fit.
constexpr uint32_t kMaxNumber = 0xFFFF;
constexpr std::size_t kErrorTextMax = 128;

// What one pass over the input gathers. The first pass's copy fills the header and fixes the
// number of index blocks before anything is written.
struct Totals {
  // Starts high so that the first message's number replaces it; without messages it means nothing,
  // and lmscompile stops before using it.
  uint32_t lowest = 0x7FFFFFFF;
  uint32_t highest = 0;
  uint32_t messages = 0;
  uint32_t blocks = 0;
  uint32_t text_bytes = 0;
};

// One parsed line. The text has its escapes resolved and is already cut to kMaxText, so its size
// is the number of bytes it takes in a block.
struct Message {
  uint16_t number;
  uint16_t attribute;
  std::string text;
};

struct Input {
  const char* name;
  lmscopenfn open;
  lmscreadfn read;
  lmscclosefn close;
};

// The record is printed without relying on a NUL: the precision caps it at kErrorTextMax
// characters even when slcgems reports more.
void print_error_record(const sloserr& err) {
  char text[256];
  const std::size_t n = slcgems(&err, text, sizeof text);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(std::min(n, kErrorTextMax)), text);
}

// Blocks are counted from 1, so block 1 starts at offset 0 and block 3 at twice kBlockSize.
// Anything but a complete write counts as a failure.
bool lmscwrblk(slcerfh* fh, uint32_t block, const unsigned char* data) {
  sloserr err{};
  if (slcercw(&err, fh, (block - 1) * static_cast<uint32_t>(msb::kBlockSize), data,
              msb::kBlockSize) == msb::kBlockSize)
    return true;
  print_error_record(err);
  return false;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at p (at least one), the first nine of them giving the value.
bool read_number(const char*& p, uint32_t* value) {
  if (!is_digit(*p)) return false;
  uint32_t v = 0;
  // Digits past the ninth are consumed but leave the value alone, which keeps it within 32 bits:
  // 1234567890 reads as 123456789, still above the 16-bit limit that the callers check.
  for (int n = 0; is_digit(*p); ++p, ++n)
    if (n < 9) v = v * 10 + static_cast<uint32_t>(*p - '0');
  *value = v;
  return true;
}

void skip_space(const char*& p) {
  while (is_space(*p)) ++p;
}

// Parses a message line; false when it does not follow the syntax.
bool lmscline(const char* line, Message* out) {
  const char* p = line;
  uint32_t number = 0, attribute = 0;
  skip_space(p);
  if (!read_number(p, &number)) return false;
  if (number > kMaxNumber) {
    std::fputs("Maximum message number exeeded\n", stderr);
    return false;
  }
  skip_space(p);
  // The pointer may step past the terminating NUL here, but a mismatch returns at once, so nothing
  // behind it is read.
  if (*p++ != ',') return false;
  skip_space(p);
  // An attribute is 16 bits: a larger one would be stored as another value.
  if (!read_number(p, &attribute) || attribute > 0xFFFF) return false;
  skip_space(p);
  if (*p++ != ',') return false;
  skip_space(p);
  if (*p++ != '"') return false;
  std::string text;
  for (;; ++p) {
    // The line ended before the closing quote.
    if (*p == '\0') return false;
    if (*p == '"') break;
    // Just these three escapes are resolved. A backslash before another character stays in the
    // text as it is, so \x gives two characters. Reading p[1] stays inside the string because *p
    // is not the NUL.
    if (*p == '\\' && (p[1] == '"' || p[1] == 'n' || p[1] == 't')) {
      ++p;
      text += *p == 'n' ? '\n' : *p == 't' ? '\t' : '"';
    } else {
      text += *p;
    }
  }
  ++p;
  skip_space(p);
  // After the closing quote nothing but white space may follow.
  if (*p != '\0') return false;
  // A long text is shortened without an error. The cut comes after the escapes are resolved, so it
  // counts stored bytes, and both passes see the same size.
  if (text.size() > msb::kMaxText) text.resize(msb::kMaxText);
  *out = Message{static_cast<uint16_t>(number), static_cast<uint16_t>(attribute), std::move(text)};
  return true;
}

// The second pass's output: the file, the index blocks' count and the blocks being built.
struct Writer {
  // Borrowed from write_file, which keeps the file open for as long as the writer is used.
  slcerfh* fh;
  uint32_t index_blocks;  // I, from the first pass
  // Messages collected for the current block; they are written when the next one no longer fits,
  // or by finish.
  std::vector<Message> block;
  std::vector<uint16_t> index;   // entries of the current index block
  std::vector<uint16_t> master;  // entries of the master index
  // Raised before the write, so the first block has number 1 within its group.
  uint32_t blocks_written = 0;
  uint32_t index_written = 0;
};

// Writes the collected index entries as the next index block and enters its last number in the
// master index. The index must not be empty, since its last entry is read; both callers see to
// that.
bool write_index(Writer& w) {
  // The master index is a single block, so its entries set the limit on index blocks. Testing
  // before the write keeps finish from filling past the end of its buffer.
  if (w.master.size() == msb::kIndexEntries) {
    std::fputs("Message file contains to many messages\n", stderr);
    return false;
  }
  unsigned char data[msb::kBlockSize] = {};
  // Entries beyond those in use stay zero.
  for (std::size_t j = 0; j < w.index.size(); ++j) msb::put16(data + 2 * j, w.index[j]);
  ++w.index_written;
  // Blocks 1 and 2 are the header and the master index, so the first index block, with
  // index_written at 1, is block 3.
  if (!lmscwrblk(w.fh, 2 + w.index_written, data)) {
    std::fputs("Unable to write message index block\n", stderr);
    return false;
  }
  // Input numbers ascend, so the last entry is also the highest number reachable through this
  // index block.
  w.master.push_back(w.index.back());
  w.index.clear();
  return true;
}

// Lays out a block as the message count, one entry per message, a closing entry, and then the
// texts back to back. The block must hold at least one message, since its last number goes into
// the index.
bool write_message_block(Writer& w) {
  unsigned char data[msb::kBlockSize] = {};
  const std::size_t count = w.block.size();
  msb::put16(data, static_cast<uint16_t>(count));
  // The first text starts behind the count, the entries and the closing entry, which
  // kBlockOverhead and the entry sizes cover.
  std::size_t offset = msb::kBlockOverhead + msb::kEntrySize * count;
  for (std::size_t e = 0; e < count; ++e) {
    unsigned char* entry = data + 2 + msb::kEntrySize * e;
    msb::put16(entry, w.block[e].number);
    msb::put16(entry + 2, w.block[e].attribute);
    msb::put16(entry + 4, static_cast<uint16_t>(offset));
    std::memcpy(data + offset, w.block[e].text.data(), w.block[e].text.size());
    offset += w.block[e].text.size();
  }
  // The closing entry carries just the end of the last text, so a length is the next offset minus
  // its own. Texts of 5 and 7 bytes starting at S give the offsets S, S+5 and S+12.
  msb::put16(data + 2 + msb::kEntrySize * count + 4, static_cast<uint16_t>(offset));
  ++w.blocks_written;
  // Message blocks follow the index blocks, which is why their count must be known beforehand:
  // with one index block, the first message block is block 4.
  if (!lmscwrblk(w.fh, w.index_blocks + 2 + w.blocks_written, data)) {
    std::fputs("Unable to write message block\n", stderr);
    return false;
  }
  w.index.push_back(w.block.back().number);
  w.block.clear();
  // A full index is written at once, so it holds fewer than kIndexEntries entries when the next
  // block adds its own.
  if (w.index.size() == msb::kIndexEntries) return write_index(w);
  return true;
}

// The order matters: the last message block adds an entry to the index, the last index block adds
// one to the master index, and the master index is complete only then. It replaces the zeros
// written earlier in block 2.
bool finish(Writer& w) {
  if (!w.block.empty() && !write_message_block(w)) return false;
  if (!w.index.empty() && !write_index(w)) return false;
  unsigned char data[msb::kBlockSize] = {};
  for (std::size_t i = 0; i < w.master.size(); ++i) msb::put16(data + 2 * i, w.master[i]);
  if (!lmscwrblk(w.fh, 2, data)) {
    std::fputs("Unable to write master index block\n", stderr);
    return false;
  }
  return true;
}

// One pass over the input; with a writer, the blocks are written. 1 or 0.
int lmscpass(const Input& in, Totals* totals, Writer* writer) {
  // Each pass opens the input again by name, and every path after a successful open reaches the
  // close below.
  void* handle = in.open(in.name, "r");
  if (handle == nullptr) {
    std::fprintf(stderr, "Couldn't open %s\n", in.name);
    return 0;
  }
  *totals = Totals{};
  // Bytes taken in the current block. Both passes do the same sums, so the block count of the
  // first matches what the second writes.
  std::size_t used = msb::kBlockOverhead;
  // Below any valid number, so that 0 is accepted as the first message.
  long previous = -1;
  int line_no = 0;
  bool ok = true;
  char line[LMSC_LINEMAX + 1];
  while (ok && in.read(handle, line, LMSC_LINEMAX) != 0) {
    ++line_no;
    // Ends the string even if the reader filled the buffer without a NUL; the array has one byte
    // more than the reader is told.
    line[LMSC_LINEMAX] = '\0';
    std::size_t n = std::strlen(line);
    while (n > 0 && is_space(line[n - 1])) line[--n] = '\0';
    // The comment mark must be the first character: with a blank before it the line goes to
    // lmscline and is rejected.
    if (n == 0 || line[0] == '#' || line[0] == '/') continue;
    Message m;
    if (!lmscline(line, &m)) {
      std::fprintf(stderr, "Error occurred on line %d\n", line_no);
      ok = false;
      break;
    }
    // Numbers must rise strictly, so a duplicate is refused too. The index relies on this, as it
    // keeps the last number of each block.
    if (static_cast<long>(m.number) <= previous) {
      std::fprintf(stderr, "Messages NOT sorted!; see line %d\n", line_no);
      ok = false;
      break;
    }
    previous = m.number;
    ++totals->messages;
    totals->lowest = std::min<uint32_t>(totals->lowest, m.number);
    totals->highest = std::max<uint32_t>(totals->highest, m.number);
    totals->text_bytes += static_cast<uint32_t>(m.text.size());
    const std::size_t need = msb::kEntrySize + m.text.size();
    // The first message opens block 1 without the size test, as there is no earlier block to
    // write.
    if (totals->messages == 1 || used + need <= msb::kBlockSize) {
      if (totals->messages == 1) ++totals->blocks;
      used += need;
    } else {
      ++totals->blocks;
      // The finished block goes out before this message is added, so the message starts the next
      // one. If the write fails, the loop ends at its next test.
      if (writer != nullptr && !write_message_block(*writer)) ok = false;
      used = msb::kBlockOverhead + need;
    }
    if (writer != nullptr) writer->block.push_back(std::move(m));
  }
  if (ok && writer != nullptr && totals->messages > 0) ok = finish(*writer);
  // A failed close fails the pass, even if all lines were good.
  if (in.close(handle) != 0) {
    std::fputs("Message text file not closed!\n", stderr);
    return 0;
  }
  return ok ? 1 : 0;
}

// Codes `name` (cut to 49 characters) into its field; false, field zero, when it cannot be.
bool lmscodename(const char* name, unsigned char* field) {
  const std::size_t n = strnlen(name, msb::kNameMax);
  return msb::code_name(std::string_view(name, n), field);
}

// The fallback serves a missing handle only; a handle whose item has no text yields an empty
// string.
std::string item(const lnlhdl* lang, int number, const char* fallback) {
  if (lang == nullptr) return fallback;
  char text[msb::kNameField];
  lnlitem(lang, number, text, sizeof text);
  // lnlitem leaves out the NUL when the text fills the buffer.
  text[sizeof text - 1] = '\0';
  return text;
}

// The output cannot be created or take its name: the line and the reason in the form of the
// message-file layer's own records.
int unable_to_create(const char* name, uint32_t code, uint32_t location) {
  // errno is saved before the print below, which could change it.
  const sloserr err{code, static_cast<uint32_t>(errno), location};
  std::fprintf(stderr, "Unable to create binary file %s\n", name);
  print_error_record(err);
  return 0;
}

// Writes the file as a replacement of `name`: the blocks go to a new file beside it, which
// takes the name once it is whole and on the disk, so a failure leaves the old file as it
// was and nothing else behind.
int write_file(const Input& in, const char* name, const unsigned char* header,
               uint32_t index_blocks) {
  winsys::ReplacingFile output;
  // Like every file the message-file layer creates, others may read and write it.
  if (!output.Open(name, 0666)) return unable_to_create(name, SLCER_ECREATE, SLCER_LOC_CREATE);
  slcerfh fh = output.Descriptor();
  const unsigned char zeros[msb::kBlockSize] = {};
  int ok = 1;
  if (!lmscwrblk(&fh, 1, header)) {
    std::fputs("Unable to write file header block\n", stderr);
    ok = 0;
  } else if (!lmscwrblk(&fh, 2, zeros)) {
    std::fputs("Unable to write master index block\n", stderr);
    ok = 0;
  }
  // Index blocks are reserved as zeros, so the message blocks can follow them in order while
  // write_index fills them in later.
  for (uint32_t i = 0; ok && i < index_blocks; ++i) {
    if (!lmscwrblk(&fh, msb::kFirstIndexBlock + i, zeros)) {
      std::fputs("Unable to write message index block\n", stderr);
      ok = 0;
    }
  }
  if (ok) {
    Totals totals;
    Writer writer{&fh, index_blocks, {}, {}, {}};
    ok = lmscpass(in, &totals, &writer);
  }
  if (ok == 0) return 0;
  if (!output.Commit()) return unable_to_create(name, SLCER_ECLOSE, SLCER_LOC_CLOSE);
  return 1;
}

}  // namespace

extern "C" {

int lmscompile(const char* input, lmscopenfn open, lmscreadfn read, lmscclosefn close,
               const char* dir, const char* product, const char* facility, const lnlhdl* lang) {
  // Also part of the file name, so it is needed before the input is read.
  const std::string language = item(lang, 48, "US");
  sloserr err{};
  char name[SLCER_NAMEMAX];
  // With a directory the name is built from that and the product is left out of it; the product
  // still goes into the header.
  const std::size_t built =
      dir != nullptr ? slcerbdf(&err, name, sizeof name, dir, facility, language.c_str())
                     : slcerbfn(&err, name, sizeof name, product, facility, language.c_str());
  if (built == 0) {
    print_error_record(err);
    return 0;
  }

  const Input in{input, open, read, close};
  Totals totals;
  // The whole input is checked before the output is opened, so a bad line costs nothing but this
  // pass.
  if (lmscpass(in, &totals, nullptr) == 0) return 0;
  if (totals.messages == 0) {
    std::fprintf(stderr, "No messages defined in %s\n", input);
    return 0;
  }

  unsigned char header[msb::kBlockSize] = {};
  const std::string charset = item(lang, 61, "US7ASCII").substr(0, msb::kNameMax);
  if (!lmscodename(charset.c_str(), header + msb::kCharsetOffset)) {
    std::fprintf(stderr, "Invalid character set name: %s\n", charset.c_str());
    return 0;
  }
  lmscodename(product != nullptr ? product : "", header + msb::kProductOffset);
  lmscodename(facility != nullptr ? facility : "", header + msb::kFacilityOffset);
  // Without a handle the field is coded from an empty name, although the file name uses US.
  lmscodename(lang != nullptr ? language.c_str() : "", header + msb::kLanguageOffset);
  // Rounds up: with N entries to an index block, N message blocks need one index block and N+1
  // need two.
  const uint32_t index_blocks = (totals.blocks + msb::kIndexEntries - 1) / msb::kIndexEntries;
  msb::put32(header + msb::kVersionOffset, msb::kVersion2);
  msb::put32(header + msb::kOneAOffset, 1);
  msb::put32(header + msb::kOneBOffset, 1);
  msb::put32(header + msb::kIndexBlocksOffset, index_blocks);
  msb::put32(header + msb::kMessageBlocksOffset, totals.blocks);
  msb::put32(header + msb::kLowestOffset, totals.lowest);
  msb::put32(header + msb::kHighestOffset, totals.highest);
  msb::put32(header + msb::kCountOffset, totals.messages);
  msb::put32(header + msb::kTextBytesOffset, totals.text_bytes);

  return write_file(in, name, header, index_blocks);
}

int lmscomp(const char* input, lmscopenfn open, lmscreadfn read, lmscclosefn close,
            const char* product, const char* facility, const lnlhdl* lang) {
  return lmscompile(input, open, read, close, nullptr, product, facility, lang);
}

}  // extern "C"
