// Reader of .MSB message files: opens a product's and facility's file, finds a message by
// the master and index blocks (version 2) or the direct index (version 1), and keeps
// recently read blocks in a caller's cache. Every count and offset read from a file is
// checked against the file before it is used.
#include "pelin_lms.h"

#include "msb_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "winsys/env.h"

#ifndef PELIN_MSGDIR
// Looks up numbered message texts in .MSB files for callers who own both the handle and the
// optional cache. lmsaip checks the names, builds the path, opens the file and has read_header put
// the version and counts into the handle. lmsagbf then picks find_v2 or find_v1 by that version,
// and file bytes come in through read_at, which holds each read within the size taken at open. A
// cache is prepared by lmsacin and bound by lmsacbn after the open, since lmsaip clears the
// handle. lmsacls undoes the binding and closes the file.
#define PELIN_MSGDIR "msg"
#endif

namespace msb = pelin::msb;

namespace {

constexpr uint32_t kCacheMark = 0x4c4d5343u;  // "LMSC": lmsacin prepared the block
constexpr uint32_t kOpenMark = 0x4c4d534fu;   // "LMSO": lmsaip opened the handle
// Fixes the length of block_no and so the size of the cache head; raising it also raises the
// smallest block lmsacin accepts.
constexpr std::size_t kMaxCacheSlots = 64;

}  // namespace

// The caller's cache block: this head, then `slots` blocks of 512 bytes.
struct lmscache {
  uint32_t mark;
  uint32_t slots;
  // Slots are replaced in turn, 0 to slots - 1 and round again, regardless of which was used last.
  uint32_t next_victim;
  const lmshdl* owner;                 // the handle whose blocks it holds
  uint32_t block_no[kMaxCacheSlots];   // file block held by each slot, 0 = empty
};

namespace {

// Callers allocate LMSHDL_SIZE bytes without seeing later changes to the record, so a field that
// outgrows that must stop the build rather than write past their block.
static_assert(sizeof(lmshdl) <= LMSHDL_SIZE, "handle must fit the caller's block");

// The data begin right after the head: slot 2 lies 1024 bytes past its end. The slot must be below
// cache->slots.
unsigned char* slot_data(lmscache* cache, uint32_t slot) {
  return reinterpret_cast<unsigned char*>(cache) + sizeof(lmscache) + slot * msb::kBlockSize;
}

// The names become parts of a path, so "/" and "." are refused and a name cannot lead out of the
// message directory. A name of exactly max characters passes; one more fails.
bool valid_name(const char* name, std::size_t max) {
  if (name == nullptr || name[0] == '\0') return false;
  std::size_t len = 0;
  for (; name[len] != '\0'; ++len) {
    if (len >= max) return false;
    const char c = name[len];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '$' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string message_directory() {
  const std::optional<std::string> dir = winsys::env_get("KYT_MSGDIR");
  // A variable that is set but empty counts as unset; otherwise the path would start at the root
  // directory.
  return (dir && !dir->empty()) ? *dir : PELIN_MSGDIR;
}

bool read_at(const lmshdl* hdl, uint64_t offset, unsigned char* buf, std::size_t count) {
  // Subtracting only after offset is known to be within the file keeps the test from wrapping, as
  // offset + count could.
  if (offset > hdl->lmssize || count > hdl->lmssize - offset) return false;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = pread(hdl->lmsfd, buf + done, count - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 means the file has become shorter since it was opened; without this exit the
    // loop would never end.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Block `number` (from 1) of a version-2 file, through the cache when one is bound.
const unsigned char* read_block(lmshdl* hdl, uint32_t number, unsigned char* scratch) {
  const uint64_t offset = static_cast<uint64_t>(number - 1) * msb::kBlockSize;
  lmscache* cache = hdl->lmscch;
  // A cache later bound to another handle still has this one pointing at it. The owner test makes
  // such a handle read straight from the file instead of taking the other file's blocks.
  if (cache == nullptr || cache->owner != hdl) {
    return read_at(hdl, offset, scratch, msb::kBlockSize) ? scratch : nullptr;
  }
  for (uint32_t s = 0; s < cache->slots; ++s) {
    if (cache->block_no[s] == number) return slot_data(cache, s);
  }
  const uint32_t victim = cache->next_victim;
  cache->next_victim = (victim + 1) % cache->slots;
  // The slot is marked empty before the read, because a failed read may leave it partly
  // overwritten while it still carried the old block number.
  cache->block_no[victim] = 0;
  unsigned char* data = slot_data(cache, victim);
  if (!read_at(hdl, offset, data, msb::kBlockSize)) return nullptr;
  cache->block_no[victim] = number;
  return data;
}

// Position of the first of `count` 16-bit entries that is >= msgno, or count.
std::size_t first_covering(const unsigned char* entries, std::size_t count, uint32_t msgno) {
  for (std::size_t i = 0; i < count; ++i) {
    if (msb::get16(entries + 2 * i) >= msgno) return i;
  }
  return count;
}

// Finds msgno in a version-2 file; copies the text and returns true when found.
bool find_v2(lmshdl* hdl, uint32_t msgno, std::string& text) {
  if (msgno > 0xFFFF) return false;
  unsigned char scratch[msb::kBlockSize];
  const unsigned char* master = read_block(hdl, 2, scratch);
  if (master == nullptr) return false;
  const uint32_t index_blocks = hdl->lmsnidx;
  const std::size_t i = first_covering(master, index_blocks, msgno);
  if (i == index_blocks) return false;

  // This read may reuse the scratch buffer or the cache slot that master points to, so only i may
  // be used from here on. The same holds for index after the next read.
  const unsigned char* index = read_block(hdl, msb::kFirstIndexBlock + static_cast<uint32_t>(i),
                                          scratch);
  if (index == nullptr) return false;
  // The last index block may be partly filled: with 300 message blocks, i = 1 leaves 300 - 256 =
  // 44 entries. read_header's check of the two counts keeps this difference above zero.
  const uint32_t blocks_here =
      std::min<uint32_t>(msb::kIndexEntries, hdl->lmsnblk - static_cast<uint32_t>(i) *
                                                                msb::kIndexEntries);
  const std::size_t j = first_covering(index, blocks_here, msgno);
  if (j == blocks_here) return false;

  // Message blocks follow the index blocks. With 2 index blocks they start at block 5, so i = 1
  // and j = 5 give 3 + 2 + 261 = 266.
  const uint32_t block_number = msb::kFirstIndexBlock + index_blocks +
                                static_cast<uint32_t>(i * msb::kIndexEntries + j);
  const unsigned char* block = read_block(hdl, block_number, scratch);
  if (block == nullptr) return false;
  const std::size_t count = msb::get16(block);
  // At the limit of 84 entries the closing entry ends exactly at byte 512, so the reads below,
  // including the one of the following entry, stay inside the block.
  if (count > msb::kMaxEntries) return false;
  const std::size_t texts_start = 2 + msb::kEntrySize * (count + 1);
  for (std::size_t e = 0; e < count; ++e) {
    const unsigned char* entry = block + 2 + msb::kEntrySize * e;
    // The indexes only tell where a number would be. If a block holds 5 and 9, message 7 is led
    // here too and leaves the loop unfound.
    if (msb::get16(entry) != msgno) continue;
    const std::size_t from = msb::get16(entry + 4);
    // A text ends where the next entry's text starts; for the last message that next entry is the
    // closing one.
    const std::size_t to = msb::get16(entry + msb::kEntrySize + 4);
    if (from < texts_start || to < from || to > msb::kBlockSize) return false;
    text.assign(reinterpret_cast<const char*>(block + from), to - from);
    return true;
  }
  return false;
}

// Finds msgno in a version-1 file through its direct index.
bool find_v1(lmshdl* hdl, uint32_t msgno, std::string& text) {
  const uint64_t area_start = hdl->lmsnidx;
  const uint64_t area_end = hdl->lmsnblk;
  const uint64_t slot = msb::kV1IndexOffset + 4ull * msgno;
  // The index ends where the record area starts. With area_start 104 it has 10 entries, so message
  // 9 (slot 100) passes and message 10 (slot 104) does not. The 64-bit sum cannot wrap for a large
  // msgno.
  if (slot + 4 > area_start) return false;
  unsigned char word[4];
  if (!read_at(hdl, slot, word, sizeof word)) return false;
  const uint64_t offset = msb::get32(word);
  if (offset == 0 || offset < area_start || offset + msb::kV1RecordSize > area_end) {
    return false;
  }
  unsigned char record[msb::kV1RecordSize];
  if (!read_at(hdl, offset, record, sizeof record)) return false;
  // The record repeats its own number, so an index entry leading to another message's record
  // counts as not found.
  if (msb::get32(record) != msgno) return false;
  const char* start = reinterpret_cast<const char*>(record + msb::kV1TextOffset);
  // A text that fills all 122 bytes has no NUL, so the search is bounded and the full size is then
  // the length.
  const void* nul = std::memchr(start, '\0', msb::kV1TextSize);
  const std::size_t len = nul != nullptr ? static_cast<const char*>(nul) - start
                                         : msb::kV1TextSize;
  text.assign(start, len);
  return true;
}

// Reads and checks the header of the open file; fills the handle's counts.
bool read_header(lmshdl* hdl) {
  unsigned char header[msb::kBlockSize];
  // Only the first 64 bytes are read at this point, since a version-1 file may be shorter than a
  // 512-byte block.
  if (!read_at(hdl, 0, header, msb::kV1IndexOffset)) return false;
  hdl->lmsver = msb::get32(header + msb::kVersionOffset);
  if (hdl->lmsver == msb::kVersion1) {
    const uint32_t start = msb::get32(header + msb::kV1AreaStartOffset);
    const uint32_t end = msb::get32(header + msb::kV1AreaEndOffset);
    if (start < msb::kV1IndexOffset || end < start || end > hdl->lmssize) return false;
    hdl->lmsnidx = start;
    hdl->lmsnblk = end;
    return true;
  }
  if (hdl->lmsver != msb::kVersion2) return false;
  if (!read_at(hdl, 0, header, msb::kBlockSize)) return false;
  const uint32_t index_blocks = msb::get32(header + msb::kIndexBlocksOffset);
  const uint32_t message_blocks = msb::get32(header + msb::kMessageBlocksOffset);
  if (index_blocks == 0 || index_blocks > msb::kMaxIndexBlocks) return false;
  // Requires exactly as many index blocks as the message blocks need, rounded up: 300 message
  // blocks need (300 + 255) / 256 = 2. find_v2 relies on this when it counts the entries of the
  // last index block.
  if (index_blocks != (message_blocks + msb::kIndexEntries - 1) / msb::kIndexEntries) {
    return false;
  }
  const uint64_t blocks = 2ull + index_blocks + message_blocks;
  if (blocks * msb::kBlockSize > hdl->lmssize) return false;
  hdl->lmsnidx = index_blocks;
  hdl->lmsnblk = message_blocks;
  return true;
}

// Copies at most size - 1 bytes of src and a NUL.
void copy_cut(char* dst, std::size_t size, const char* src) {
  std::size_t n = 0;
  while (n + 1 < size && src[n] != '\0') {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}

bool is_open(const lmshdl* hdl) { return hdl->lmsmark == kOpenMark && hdl->lmsfd >= 0; }

void set_glo(lxglo* glo, int32_t status) {
  if (glo != nullptr) glo->lxglostat = status;
}

}  // namespace

extern "C" {

lmshdl* lmsaip(lmshdl* hdl, const char* product, const char* facility, int /*flags*/,
               const lxhnd* lang, lxglo* glo, int* oserr) {
  std::memset(hdl, 0, sizeof *hdl);
  // Zero is a valid descriptor, so the cleared field must be set to -1 to mean closed.
  hdl->lmsfd = -1;
  hdl->lmsstat = LMS_NOFILE;
  if (oserr != nullptr) *oserr = 0;
  // The names are stored before they are checked, so that lmsagbf can still name them after a
  // failed open.
  if (product != nullptr) copy_cut(hdl->lmsprod, sizeof hdl->lmsprod, product);
  if (facility != nullptr) copy_cut(hdl->lmsfac, sizeof hdl->lmsfac, facility);
  // The facility may be up to 64 characters long, though only its first 5 reach the file name:
  // EXPORT and EXPORTER both look for EXPOR.
  if (!valid_name(product, LMS_PRODUCT_MAX) || !valid_name(facility, 64)) {
    set_glo(glo, LXS_OK);
    return nullptr;
  }
  char code[LMS_LANG_MAX + 2] = "";
  lxhlinfo(lang, LXI_LANGCODE, code, sizeof code, nullptr);
  copy_cut(hdl->lmslang, sizeof hdl->lmslang, code);

  const std::string path = message_directory() + "/" + hdl->lmsprod + "/" + hdl->lmsfac +
                           hdl->lmslang + ".MSB";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // errno is taken before any other call can change it. A file that opened but is not a regular
    // one gives EINVAL.
    if (oserr != nullptr) *oserr = fd < 0 ? errno : EINVAL;
    if (fd >= 0) close(fd);
    set_glo(glo, LXS_OK);
    return nullptr;
  }
  hdl->lmsfd = fd;
  hdl->lmssize = static_cast<uint64_t>(st.st_size);
  if (!read_header(hdl)) {
    close(fd);
    hdl->lmsfd = -1;
    set_glo(glo, LXS_OK);
    return nullptr;
  }
  hdl->lmsstat = LMS_OK;
  // The mark is set only once the header has passed, so is_open never accepts a handle without
  // checked counts.
  hdl->lmsmark = kOpenMark;
  set_glo(glo, LXS_OK);
  return hdl;
}

int lmsacin(void* cache, size_t size, int /*flags*/) {
  if (cache == nullptr || size < sizeof(lmscache) + msb::kBlockSize) return -1;
  auto* head = static_cast<lmscache*>(cache);
  // Only the head is cleared; a block number of 0 already makes a slot's data count as empty.
  std::memset(head, 0, sizeof *head);
  head->mark = kCacheMark;
  // The size check above guarantees at least one slot, which the modulo in read_block needs.
  head->slots = static_cast<uint32_t>(
      std::min<std::size_t>(kMaxCacheSlots, (size - sizeof(lmscache)) / msb::kBlockSize));
  return 0;
}

int lmsacbn(lmshdl* hdl, void* cache, int /*flags*/) {
  auto* head = static_cast<lmscache*>(cache);
  if (hdl == nullptr || !is_open(hdl) || head == nullptr || head->mark != kCacheMark) return -1;
  // Slots are known by block number alone, so numbers kept from another file would pass for blocks
  // of this one.
  std::memset(head->block_no, 0, sizeof head->block_no);
  head->next_victim = 0;
  head->owner = hdl;
  hdl->lmscch = head;
  return 0;
}

size_t lmsagbf(lmshdl* hdl, uint32_t msgno, char* buf, size_t bufsz, lxglo* glo) {
  set_glo(glo, LXS_OK);
  std::string text;
  if (!is_open(hdl)) {
    text = "Message " + std::to_string(msgno) + " not found; no message file for product=" +
           hdl->lmsprod + ", facility=" + hdl->lmsfac;
  } else {
    const bool found = hdl->lmsver == msb::kVersion2 ? find_v2(hdl, msgno, text)
                                                     : find_v1(hdl, msgno, text);
    // A failed read or a damaged block also ends as LMS_MISSING; the caller cannot tell it from an
    // absent number.
    hdl->lmsstat = found ? LMS_OK : LMS_MISSING;
    if (!found) {
      text = "Message " + std::to_string(msgno) + " not found; product=" + hdl->lmsprod +
             "; facility=" + hdl->lmsfac;
    }
  }
  // Must come before bufsz - 1 below, which would wrap for 0. The lookup has already set lmsstat
  // by then.
  if (bufsz == 0) {
    set_glo(glo, LXS_BUFFULL);
    return 0;
  }
  std::size_t len = text.size();
  // The NUL needs a byte too: a text of 10 bytes in a buffer of 10 is cut to 9.
  if (len >= bufsz) {
    len = bufsz - 1;
    set_glo(glo, LXS_BUFFULL);
  }
  std::memcpy(buf, text.data(), len);
  buf[len] = '\0';
  return len;
}

void lmsacls(lmshdl* hdl, lxglo* glo) {
  set_glo(glo, LXS_OK);
  if (hdl == nullptr) return;
  // The cache head is read here, so its block must outlive the handle's close. The owner is
  // cleared only if it is still this handle, to leave a later binding alone.
  if (hdl->lmscch != nullptr && hdl->lmscch->owner == hdl) hdl->lmscch->owner = nullptr;
  hdl->lmscch = nullptr;
  if (is_open(hdl)) close(hdl->lmsfd);
  // With descriptor and mark reset, a second close does nothing. The names stay, and lmsagbf then
  // gives its "no message file" text.
  hdl->lmsfd = -1;
  hdl->lmsmark = 0;
}

}  // extern "C"
