// The message-file reader: open (file, AMERICAN's file, built-in list), lookup by binary
// searches with the caller's cache, and the not-found texts. Every count and offset taken
// from a file is checked before use; a failed check is a missing message.
#include "lms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lcs.h"
#include "msb_format.h"

namespace msb = pelin::msb;

namespace {

// The cut is applied where a text is found, where the not-found text is built and again in
// deliver, so no path relies on another having limited the length first.
constexpr std::size_t kTextCut = msb::kMaxText;  // 121 characters at most
// Set by bind_v2 once each index block has a slot of its own. locate_block then takes no index
// slot for a new read: the last slot is cut to its used entries, and a full block read into it
// would run over what follows.
constexpr uint8_t kFlagAllIndex = 1;
// Chooses what a version-2 message slot holds: a full block, or one message laid out as a
// one-entry block. The slot size depends on it, so it must be settled before the message slots are
// carved.
constexpr uint8_t kFlagWholeBlocks = 2;
// Compared with the entire flags byte, not tested as a bit. 'X' is 0x58, which contains neither
// flag bit above, so no combination of the two equals it.
constexpr uint8_t kUnusable = 'X';

const lmsbmsg kDefaultMessage = {0, 0, ""};
// The last resort of lmsopen when the caller gives no usable list; it keeps hdl->record valid. The
// entry with the empty language ends the list, as find_builtin expects.
const lmsbuiltin kDefaultList[] = {{"NULL", "US7ASCII", 1, &kDefaultMessage},
                                   {"", nullptr, 0, nullptr}};

// ---- The cache's slots: a 12-byte link {lowest, highest, count, ordinal, next} ----

unsigned char* at(lmscache* cache, uint32_t off) {
  // Links are byte offsets from the start of the cache. Offset 0 is the cache's own head and never
  // a slot, so 0 can mean both "end of list" and "none".
  return reinterpret_cast<unsigned char*>(cache) + off;
}
// Both ends of a slot's range are inclusive; a slot with a single message has lo equal to hi.
uint16_t slot_lo(lmscache* c, uint32_t s) { return msb::get16(at(c, s)); }
uint16_t slot_hi(lmscache* c, uint32_t s) { return msb::get16(at(c, s) + 2); }
// Block positions are stored counted from 1, so the 0 written after a failed read matches no
// block.
uint16_t slot_ordinal(lmscache* c, uint32_t s) { return msb::get16(at(c, s) + 6); }
uint32_t slot_next(lmscache* c, uint32_t s) { return msb::get32(at(c, s) + 8); }
void set_next(lmscache* c, uint32_t s, uint32_t next) { msb::put32(at(c, s) + 8, next); }
uint32_t unit_next(lmscache* c, uint32_t u) { return msb::get32(at(c, u) + 12); }
unsigned char* slot_data(lmscache* c, uint32_t s) { return at(c, s) + LMSCACHE_LINK; }
// Leaves the next word alone, so a slot that take_slot has already linked can get its range
// afterwards without breaking the list.
void set_link(lmscache* c, uint32_t s, uint16_t lo, uint16_t hi, uint16_t count,
              uint16_t ordinal) {
  msb::put16(at(c, s), lo), msb::put16(at(c, s) + 2, hi);
  msb::put16(at(c, s) + 4, count), msb::put16(at(c, s) + 6, ordinal);
}

// Version-1 units: {lowest, highest, bytes held, next}, 32 bits each, then records.
uint32_t unit_lo(lmscache* c, uint32_t u) { return msb::get32(at(c, u)); }
uint32_t unit_hi(lmscache* c, uint32_t u) { return msb::get32(at(c, u) + 4); }
// Zero marks a unit whose fill failed. lookup_v1 tests this before the range, which may still be
// that of the unit's former contents.
uint32_t unit_bytes(lmscache* c, uint32_t u) { return msb::get32(at(c, u) + 8); }

// Lists of slots or units, linked through the 32-bit word at `next_at` of each.
constexpr std::size_t kSlotNext = 8;
constexpr std::size_t kUnitNext = 12;

// Slots and units keep their link at different offsets, 8 and 12. A version-1 call that left out
// kUnitNext would follow the "bytes held" word as if it were a link.
uint32_t next_of(lmscache* c, uint32_t s, std::size_t next_at) { return msb::get32(at(c, s) + next_at); }

uint32_t pop(lmscache* c, uint32_t* list, std::size_t next_at = kSlotNext) {
  const uint32_t s = *list;
  if (s != 0) *list = next_of(c, s, next_at);
  return s;
}

void push(lmscache* c, uint32_t* list, uint32_t s, std::size_t next_at = kSlotNext) {
  msb::put32(at(c, s) + next_at, *list);
  *list = s;
}

// Moves s, whose predecessor in *list is pred (0 at the front), to the front.
void to_front(lmscache* c, uint32_t* list, uint32_t pred, uint32_t s,
              std::size_t next_at = kSlotNext) {
  // In the list A, B, C, moving C (pred B) first links B to C's follower and then puts C before A:
  // C, A, B. The unlinking must come first because push overwrites the link of s, and pred must be
  // the direct predecessor or the slots between would drop out.
  if (pred == 0) return;
  msb::put32(at(c, pred) + next_at, next_of(c, s, next_at));
  push(c, list, s, next_at);
}

// Takes a free slot, else the least recently used of the handle's list; it goes to the
// front of the list. 0 when there is neither.
uint32_t take_slot(lmscache* c, uint32_t* free_list, uint32_t* list,
                   std::size_t next_at = kSlotNext) {
  // Hits are moved to the front, so the tail is the slot unused for longest. Its old data and
  // range stay in place until the caller overwrites them.
  uint32_t s = pop(c, free_list, next_at);
  if (s == 0) {
    uint32_t pred = 0;
    s = *list;
    if (s == 0) return 0;
    while (next_of(c, s, next_at) != 0) pred = s, s = next_of(c, s, next_at);
    // The only slot of the list is already at the front; pushing it again would link it to itself
    // and make every later walk endless.
    if (pred == 0) return s;
    msb::put32(at(c, pred) + next_at, 0);
  }
  push(c, list, s, next_at);
  return s;
}

void give_back(lmscache* c, uint32_t* list, uint32_t* free_list, std::size_t next_at = kSlotNext) {
  while (*list != 0) push(c, free_list, pop(c, list, next_at), next_at);
}

// A text found, held until it is converted into the handle: no allocation per lookup.
struct Text {
  // Not NUL-ended; length alone says where the text stops.
  char bytes[LMS_TEXTMAX];
  std::size_t length = 0;
  void assign(const char* from, std::size_t n) {
    length = std::min(n, kTextCut);
    std::memcpy(bytes, from, length);
  }
};

// ---- Blocks ----

// A message block from a file is usable when its count fits, its numbers ascend and its
// text offsets ascend inside the block with texts of at most 121 bytes.
bool valid_message_block(const unsigned char* b) {
  // The count is checked before the loop because it decides how many entries are read; a large one
  // would lead the reads past the block.
  const std::size_t count = msb::get16(b);
  if (count == 0 || count > msb::kMaxEntries) return false;
  std::size_t offset = msb::kBlockOverhead + msb::kEntrySize * count;  // first text
  // The loop runs one entry past count. That extra entry is an end mark whose offset closes the
  // last text, and its number is not tested.
  for (std::size_t e = 0; e <= count; ++e) {
    const unsigned char* entry = b + 2 + msb::kEntrySize * e;
    if (e < count && e > 0 && msb::get16(entry) <= msb::get16(entry - msb::kEntrySize))
      return false;
    // The first offset must be exactly where the entry table ends. Later ones may repeat the one
    // before (an empty text) or equal the block size (a text reaching the block's end). Since this
    // holds, find_in_block can subtract neighbouring offsets without a check.
    const std::size_t next = msb::get16(entry + 4);
    if ((e == 0 && next != offset) || next < offset || next - offset > msb::kMaxText ||
        next > msb::kBlockSize)
      return false;
    offset = next;
  }
  return true;
}

// Binary search of a valid block's entries; the text is not NUL-ended.
bool find_in_block(const unsigned char* b, uint32_t number, uint16_t* attribute,
                   const unsigned char** text, std::size_t* length) {
  std::size_t lo = 0, hi = msb::get16(b);
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const uint16_t n = msb::get16(b + 2 + msb::kEntrySize * mid);
    if (n == number) {
      // The length is the distance to the next entry's offset: offsets 14 and 19 give 5 bytes. For
      // the last message the next entry is the end mark.
      const unsigned char* entry = b + 2 + msb::kEntrySize * mid;
      *attribute = msb::get16(entry + 2);
      *text = b + msb::get16(entry + 4);
      *length = msb::get16(entry + 4 + msb::kEntrySize) - msb::get16(entry + 4);
      return true;
    }
    if (n < number) lo = mid + 1;
    else hi = mid;
  }
  return false;
}

// The first of `count` 16-bit entries not below number (its predecessor is below it), or
// count when none is.
std::size_t lower_entry(const unsigned char* entries, std::size_t count, uint32_t number) {
  // The entries are the highest numbers of consecutive blocks. With entries 100 and 250, number
  // 100 gives 0, 101 gives 1, and 251 gives 2, the count, meaning past the last block. The result
  // stays within 0 to count even when the entries do not ascend.
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (msb::get16(entries + 2 * mid) < number) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Blocks are numbered from 1, so block 2 starts kBlockSize bytes into the file. A short read
// counts as a failure, and buf must hold a full block.
bool read_block(lmshdl* hdl, uint32_t block, unsigned char* buf) {
  sloserr err{};
  return slcerrd(&err, &hdl->fh, (block - 1) * static_cast<uint32_t>(msb::kBlockSize), buf,
                 nullptr, msb::kBlockSize) == msb::kBlockSize;
}

// The message blocks follow the index blocks directly. count1 is the number of index blocks in
// version 2 only; in version 1 it is the start of the record area.
uint32_t first_message_block(const lmshdl* hdl) { return hdl->count1 + msb::kFirstIndexBlock; }

void close_file(lmshdl* hdl) {
  sloserr err{};
  slcercl(&err, &hdl->fh);
}

// Used when a bind fails, at which point the file is still open, so lookups go on by direct reads.
// The lists are cleared with the pointer because their offsets mean nothing without that cache.
void unbind(lmshdl* hdl) {
  hdl->cache = nullptr;
  hdl->msglist = hdl->idxlist = 0;
}

// ---- Version 2 ----

// The message-block number (from 0) that would hold `number`, or -1.
long locate_block(lmshdl* hdl, uint32_t number) {
  lmscache* c = hdl->cache;
  // The search has two levels: the master index picks index block i, that block picks entry j, and
  // the message block is kIndexEntries * i + j. Each level comes from the cache when it is held
  // there and from the file otherwise.
  const uint32_t I = hdl->count1, M = hdl->count2;
  unsigned char buf[msb::kBlockSize];
  const unsigned char* master;
  if (c != nullptr && c->master != 0) {
    master = at(c, c->master);
  } else {
    if (!read_block(hdl, 2, buf)) return -1;
    master = buf;
  }
  const std::size_t i = lower_entry(master, I, number);
  if (i >= I) return -1;
  const std::size_t used = std::min<std::size_t>(msb::kIndexEntries, M - msb::kIndexEntries * i);

  const unsigned char* index = nullptr;
  if (c != nullptr) {
    uint32_t pred = 0;
    for (uint32_t s = hdl->idxlist; s != 0; pred = s, s = slot_next(c, s)) {
      if (slot_ordinal(c, s) == i + 1) {
        c->idxpred = pred;
        to_front(c, &hdl->idxlist, pred, s);
        index = slot_data(c, s);
        break;
      }
    }
    if (index == nullptr && (c->flags & kFlagAllIndex) == 0) {
      const uint32_t s = take_slot(c, &c->idxfree, &hdl->idxlist);
      if (s != 0) {
        if (!read_block(hdl, static_cast<uint32_t>(msb::kFirstIndexBlock + i), slot_data(c, s))) {
          // The slot is already at the front of the list but its data is not a complete block.
          // Ordinal 0 keeps it from matching until it is taken again.
          set_link(c, s, 0, 0, 0, 0);
          return -1;
        }
        // An index block begins one above the highest number of the block before it: master
        // entries 100 and 250 give the second block the range 101 to 250.
        const uint16_t lo = i == 0 ? 0 : static_cast<uint16_t>(msb::get16(master + 2 * (i - 1)) + 1);
        set_link(c, s, lo, msb::get16(master + 2 * i), static_cast<uint16_t>(used),
                 static_cast<uint16_t>(i + 1));
        index = slot_data(c, s);
      }
    }
  }
  if (index == nullptr) {
    // buf may still hold the master index here; it can be overwritten because i and used are
    // already known and the master is not read again.
    if (!read_block(hdl, static_cast<uint32_t>(msb::kFirstIndexBlock + i), buf)) return -1;
    index = buf;
  }
  const std::size_t j = lower_entry(index, used, number);
  if (j >= used) return -1;
  return static_cast<long>(msb::kIndexEntries * i + j);
}

// Fills slot s from a valid message block: whole, or only the message `number`.
void fill_message_slot(lmscache* c, uint32_t s, const unsigned char* block, uint16_t ordinal,
                       bool whole, uint32_t number) {
  const std::size_t count = msb::get16(block);
  if (whole) {
    std::memcpy(slot_data(c, s), block, msb::kBlockSize);
    set_link(c, s, msb::get16(block + 2),
             msb::get16(block + 2 + msb::kEntrySize * (count - 1)), static_cast<uint16_t>(count),
             ordinal);
    return;
  }
  uint16_t attribute = 0;
  const unsigned char* text = nullptr;
  std::size_t length = 0;
  // The result is not checked: in this mode the caller must know that the number is in the block,
  // or text would stay null. lookup_v2 makes sure of it before it takes a slot.
  find_in_block(block, number, &attribute, &text, &length);
  // The message becomes a small block of its own: count 1, one entry, the end mark, then the text.
  // find_in_block therefore reads this slot and a full one alike. The text begins at 2 + 2 * 6 =
  // 14, so a text of 5 bytes puts 19 in the end mark.
  unsigned char* d = slot_data(c, s);
  constexpr std::size_t kTextAt = 2 + 2 * msb::kEntrySize;
  msb::put16(d, 1);
  msb::put16(d + 2, static_cast<uint16_t>(number)), msb::put16(d + 4, attribute);
  msb::put16(d + 6, kTextAt);
  msb::put16(d + 8, 0), msb::put16(d + 10, 0);
  msb::put16(d + 12, static_cast<uint16_t>(kTextAt + length));
  std::memcpy(d + kTextAt, text, length);
  set_link(c, s, static_cast<uint16_t>(number), static_cast<uint16_t>(number), 1, ordinal);
}

bool lookup_v2(lmshdl* hdl, uint32_t number, uint16_t* attribute, Text* text) {
  // Version-2 entries hold 16-bit numbers, so a larger one cannot be present and no block is read
  // for it.
  if (number > 0xFFFF) return false;
  lmscache* c = hdl->cache;
  // Copies the text out of the block, which may be a local buffer or a slot that a later lookup
  // reuses.
  const auto found = [&](const unsigned char* block) {
    const unsigned char* t = nullptr;
    std::size_t length = 0;
    if (!find_in_block(block, number, attribute, &t, &length)) return false;
    text->assign(reinterpret_cast<const char*>(t), length);
    return true;
  };
  if (hdl->state == LMS_V2CACHED) {
    // Every block sits in its slot in file order: a binary search over the slots.
    std::size_t lo = 0, hi = hdl->count2;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      const uint32_t s = c->msgbase + static_cast<uint32_t>(mid * LMSCACHE_BLOCKSLOT);
      if (slot_hi(c, s) < number) lo = mid + 1;
      else if (slot_lo(c, s) > number) hi = mid;
      else return found(slot_data(c, s));
    }
    // The number falls between two blocks or outside them all. There is nothing further to ask,
    // since the file was closed when this state was entered.
    return false;
  }
  if (c != nullptr) {
    uint32_t pred = 0;
    for (uint32_t s = hdl->msglist; s != 0; pred = s, s = slot_next(c, s)) {
      // A range hit is final: a number inside the range that the slot does not hold is reported
      // missing without a file read.
      if (slot_lo(c, s) <= number && number <= slot_hi(c, s)) {
        c->msgpred = pred;
        to_front(c, &hdl->msglist, pred, s);
        return found(slot_data(c, s));
      }
    }
  }

  const long k = locate_block(hdl, number);
  if (k < 0 || static_cast<uint32_t>(k) >= hdl->count2) return false;
  unsigned char block[msb::kBlockSize];
  // Blocks are validated here, before they can reach a slot, so a later hit on the slot needs no
  // second check.
  if (!read_block(hdl, first_message_block(hdl) + static_cast<uint32_t>(k), block) ||
      !valid_message_block(block))
    return false;
  if (c != nullptr) {
    const bool whole = (c->flags & kFlagWholeBlocks) != 0;
    bool present = true;
    // With single-message slots, a number absent from its block takes no slot; otherwise a miss
    // would push out a cached message and leave nothing to copy. A whole block is cached in any
    // case, since it can serve its other numbers.
    if (!whole) {
      uint16_t a;
      const unsigned char* t;
      std::size_t l;
      present = find_in_block(block, number, &a, &t, &l);
    }
    const uint32_t s = present ? take_slot(c, &c->msgfree, &hdl->msglist) : 0;
    if (s != 0) {
      fill_message_slot(c, s, block, static_cast<uint16_t>(k + 1), whole, number);
      return found(slot_data(c, s));
    }
  }
  // Without a cache, or when it has no slot to give, the answer comes straight from the local
  // buffer.
  return found(block);
}

// Carves the area of a bound cache and fills it (index blocks, then message blocks with
// preload). False when a read failed.
bool bind_v2(lmshdl* hdl, lmscache* c, bool preload) {
  const uint32_t I = hdl->count1, M = hdl->count2;
  std::size_t pos = LMSCACHE_HEAD;
  const std::size_t end = c->size;
  const auto room = [&] { return end - pos; };
  if (preload) c->flags |= kFlagWholeBlocks;
  // When all message blocks fit, no index is cached: the lookup then searches the slots
  // themselves. Otherwise the area holds the master index, index slots and message slots, in that
  // order.
  const bool everything = preload && room() >= std::size_t{M} * LMSCACHE_BLOCKSLOT;
  if (!everything) {
    // Not even the master index fits. Both index levels will be read from the file, and the room
    // goes to single-message slots.
    if (room() < 2u * I) {
      preload = false;
      c->flags &= static_cast<uint8_t>(~kFlagWholeBlocks);
    } else {
      unsigned char master[msb::kBlockSize];
      if (!read_block(hdl, 2, master)) return false;
      c->master = static_cast<uint32_t>(pos);
      std::memcpy(at(c, c->master), master, 2u * I);
      pos += 2u * I;
      pos = (pos + 3) & ~std::size_t{3};
      const std::size_t last_used = M - msb::kIndexEntries * (I - 1);
      // Each index block takes a full slot except the last, which gets only its link and its used
      // entries.
      const std::size_t all = std::size_t{I - 1} * LMSCACHE_BLOCKSLOT + LMSCACHE_LINK + 2 * last_used;
      if (pos + all <= end) {
        c->flags |= kFlagAllIndex;
        for (uint32_t i = 0; i < I; ++i) {
          const uint32_t s = static_cast<uint32_t>(pos);
          unsigned char block[msb::kBlockSize];
          if (!read_block(hdl, msb::kFirstIndexBlock + i, block)) return false;
          const std::size_t used = i + 1 < I ? msb::kIndexEntries : last_used;
          std::memcpy(slot_data(c, s), block, 2 * used);
          const uint16_t lo = i == 0 ? 0 : static_cast<uint16_t>(msb::get16(master + 2 * (i - 1)) + 1);
          set_link(c, s, lo, msb::get16(master + 2 * i), static_cast<uint16_t>(used),
                   static_cast<uint16_t>(i + 1));
          set_next(c, s, 0);
          push(c, &hdl->idxlist, s);
          pos += i + 1 < I ? LMSCACHE_BLOCKSLOT : LMSCACHE_LINK + 2 * used;
          pos = (pos + 3) & ~std::size_t{3};
        }
      } else {
        // When the index blocks do not all fit, they take every full slot there is. The remainder
        // is smaller than a block slot, so the test below falls back to single-message slots and
        // nothing is preloaded.
        while (room() >= LMSCACHE_BLOCKSLOT) {
          push(c, &c->idxfree, static_cast<uint32_t>(pos));
          pos += LMSCACHE_BLOCKSLOT;
        }
      }
    }
  }
  if ((c->flags & kFlagWholeBlocks) != 0 && room() < LMSCACHE_BLOCKSLOT)
    c->flags &= static_cast<uint8_t>(~kFlagWholeBlocks);
  const std::size_t slot = (c->flags & kFlagWholeBlocks) != 0 ? LMSCACHE_BLOCKSLOT : LMSCACHE_MSGSLOT;
  // Slots are pushed in reverse so that the free list runs in the area's order.
  std::size_t slots = room() / slot;
  for (std::size_t n = slots; n > 0; --n) push(c, &c->msgfree, static_cast<uint32_t>(pos + (n - 1) * slot));
  if (!preload || (c->flags & kFlagWholeBlocks) == 0) return true;

  // Slots are taken from the free list in the order of the area, so block n lands at msgbase + n *
  // LMSCACHE_BLOCKSLOT. The binary search in lookup_v2 computes its addresses from this.
  c->msgbase = static_cast<uint32_t>(pos);
  uint32_t loaded = 0;
  // Loading stops when the slots run out. The handle then stays in LMS_V2OPEN, and lookups fetch
  // the other blocks from the file, replacing the least recently used.
  for (; loaded < M && c->msgfree != 0; ++loaded) {
    unsigned char block[msb::kBlockSize];
    if (!read_block(hdl, first_message_block(hdl) + loaded, block) || !valid_message_block(block))
      return false;
    const uint32_t s = take_slot(c, &c->msgfree, &hdl->msglist);
    fill_message_slot(c, s, block, static_cast<uint16_t>(loaded + 1), true, 0);
  }
  // Only with every block in memory may the file be closed; the new state sends lookups to the
  // search over the slots.
  if (loaded == M) {
    close_file(hdl);
    hdl->state = LMS_V2CACHED;
  }
  return true;
}

// ---- Version 1 ----

constexpr std::size_t kRecord = msb::kV1RecordSize;

bool find_record(const unsigned char* records, std::size_t count, uint32_t number,
                 uint16_t* attribute, Text* text) {
  // Relies on the records ascending by number. Unlike the 16-bit entries of version 2, the numbers
  // here use 32 bits.
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const unsigned char* r = records + kRecord * mid;
    const uint32_t n = msb::get32(r);
    if (n == number) {
      *attribute = msb::get16(r + 4);
      const char* t = reinterpret_cast<const char*>(r + msb::kV1TextOffset);
      text->assign(t, strnlen(t, kTextCut));
      return true;
    }
    if (n < number) lo = mid + 1;
    else hi = mid;
  }
  return false;
}

// A units value of 0 counts as one record per unit here, while in version 2 the same 0 selects
// whole blocks (see lmscin).
std::size_t unit_records(const lmscache* c) {
  return c->units == 0 ? 1 : c->units;
}

// Reads the run of records from `from` (at most `bytes`, cut at the area's end) into unit
// u and records its range. False when the read fails.
bool fill_unit(lmshdl* hdl, lmscache* c, uint32_t u, uint32_t from, std::size_t bytes) {
  const uint32_t end = hdl->count2;
  // Only whole records are read: with two and a half records left before the end, two are taken.
  // from must not lie above the end, or the difference would wrap.
  bytes = std::min<std::size_t>(bytes, end - from) / kRecord * kRecord;
  sloserr err{};
  unsigned char* records = at(c, u) + LMSCACHE_UNITHEAD;
  if (bytes == 0 || slcerrd(&err, &hdl->fh, from, records, nullptr, bytes) != bytes) {
    // The old contents may be partly overwritten, so the unit is marked as holding nothing; it
    // stays in the list and can be taken again.
    msb::put32(at(c, u) + 8, 0);
    return false;
  }
  msb::put32(at(c, u), msb::get32(records));
  msb::put32(at(c, u) + 4, msb::get32(records + bytes - kRecord));
  msb::put32(at(c, u) + 8, static_cast<uint32_t>(bytes));
  return true;
}

// The size of one unit's records in the bound cache.
std::size_t unit_span(const lmscache* c) {
  const std::size_t records = unit_records(c);
  return records * kRecord;
}

bool lookup_v1(lmshdl* hdl, uint32_t number, uint16_t* attribute, Text* text) {
  lmscache* c = hdl->cache;
  if (c != nullptr) {
    uint32_t pred = 0;
    for (uint32_t u = hdl->idxlist; u != 0; pred = u, u = unit_next(c, u)) {
      if (unit_bytes(c, u) != 0 && unit_lo(c, u) <= number && number <= unit_hi(c, u)) {
        to_front(c, &hdl->idxlist, pred, u, kUnitNext);
        return find_record(at(c, u) + LMSCACHE_UNITHEAD, unit_bytes(c, u) / kRecord, number,
                           attribute, text);
      }
    }
  }
  // In the cached state the units hold all the records and the file is closed, so a number not
  // found above is missing.
  if (hdl->state != LMS_V1OPEN) return false;
  const uint32_t start = hdl->count1, end = hdl->count2;
  // The direct index lies wholly below the area.
  const uint64_t word_at = msb::kV1IndexOffset + uint64_t{4} * number;
  // The position is computed in 64 bits, so a number near the 32-bit limit cannot wrap round to a
  // valid index word.
  if (word_at + 4 > start) return false;
  unsigned char word[4];
  sloserr err{};
  if (slcerrd(&err, &hdl->fh, static_cast<uint32_t>(word_at), word, nullptr, 4) != 4) return false;
  const uint32_t offset = msb::get32(word);
  // A zero word means no message. Any other value must lie inside the record area, which also
  // keeps offset - start below from wrapping.
  if (offset == 0 || offset < start || offset >= end) return false;

  if (c != nullptr) {
    const std::size_t span = unit_span(c);
    // Rounds down to a unit boundary counted from the area's start: with four records to a unit,
    // an offset in record 6 reads the unit that begins at record 4. Units therefore never overlap.
    const uint32_t from = start + static_cast<uint32_t>((offset - start) / span * span);
    const uint32_t u = take_slot(c, &c->msgfree, &hdl->idxlist, kUnitNext);
    if (u != 0) {
      if (!fill_unit(hdl, c, u, from, span)) return false;
      // This one unit took in all the whole records of the area, so the file is no longer needed.
      if (from == start && unit_bytes(c, u) == (end - start) / kRecord * kRecord) {
        close_file(hdl);
        hdl->state = LMS_V1CACHED;
      }
      return find_record(at(c, u) + LMSCACHE_UNITHEAD, unit_bytes(c, u) / kRecord, number,
                         attribute, text);
    }
  }
  const uint32_t from = start + (offset - start) / kRecord * kRecord;
  // Fewer bytes than one record remain at the end of the area; such a tail is not read.
  if (end - from < kRecord) return false;
  unsigned char record[kRecord];
  if (slcerrd(&err, &hdl->fh, from, record, nullptr, kRecord) != kRecord) return false;
  // Searching a single record still compares its number, so an index word that leads to another
  // message's record counts as not found.
  return find_record(record, 1, number, attribute, text);
}

bool bind_v1(lmshdl* hdl, lmscache* c, bool preload) {
  std::size_t room = c->size - LMSCACHE_HEAD;
  // If not even one unit of the requested size fits, the units shrink to single records. When
  // those do not fit either, count below is 0 and lookups read from the file.
  if (room < unit_records(c) * kRecord + LMSCACHE_UNITHEAD) c->units = 1;
  const std::size_t unit = unit_span(c) + LMSCACHE_UNITHEAD;
  const std::size_t count = room / unit;
  for (std::size_t n = count; n > 0; --n)
    push(c, &c->msgfree, static_cast<uint32_t>(LMSCACHE_HEAD + (n - 1) * unit), kUnitNext);
  if (!preload) return true;
  const uint32_t start = hdl->count1, end = hdl->count2;
  uint32_t from = start;
  while (end - from >= kRecord && c->msgfree != 0) {
    const uint32_t u = take_slot(c, &c->msgfree, &hdl->idxlist, kUnitNext);
    if (!fill_unit(hdl, c, u, from, unit_span(c))) return false;
    from += unit_bytes(c, u);
  }
  // The loop above ends either here, with all whole records loaded, or for want of units. In the
  // second case the file stays open for the rest.
  if (end - from < kRecord) {
    close_file(hdl);
    hdl->state = LMS_V1CACHED;
  }
  return true;
}

// ---- Open ----

const lmsbuiltin* find_builtin(const lmsbuiltin* list, const char* language) {
  for (; list != nullptr && list->language != nullptr && list->language[0] != '\0'; ++list)
    if (lcslcomp(list->language, language) == 0) return list;
  return nullptr;
}

bool open_file(lmshdl* hdl, const char* dir, const char* path, const char* language) {
  sloserr err{};
  char name[SLCER_NAMEMAX];
  if (path != nullptr) {
    // A return of 0 is a failure only when an error code came with it; for the two name builders
    // below, 0 alone is a failure.
    if (slcertr(&err, path, name, sizeof name) == 0 && err.code != 0) return false;
  } else if (dir != nullptr) {
    if (slcerbdf(&err, name, sizeof name, dir, hdl->facility, language) == 0) return false;
  } else if (slcerbfn(&err, name, sizeof name, hdl->product, hdl->facility, language) == 0) {
    return false;
  }
  slcerop(&err, &hdl->fh, name);
  if (hdl->fh < 0) return false;
  unsigned char header[msb::kHeaderUsed];
  bool ok = slcerrd(&err, &hdl->fh, 0, header, nullptr, sizeof header) == sizeof header;
  const uint32_t version = ok ? msb::get32(header + msb::kVersionOffset) : 0;
  char charset[msb::kNameField];
  if (ok) {
    msb::decode_name(header + msb::kCharsetOffset, charset);
    hdl->filecs = lnlcsfind(charset, std::strlen(charset));
    ok = hdl->filecs != nullptr;
  }
  if (ok && version == msb::kVersion2) {
    const uint32_t I = msb::get32(header + msb::kIndexBlocksOffset);
    const uint32_t M = msb::get32(header + msb::kMessageBlocksOffset);
    ok = M >= 1 && M <= msb::kMaxIndexBlocks * msb::kIndexEntries &&
         I == (M + msb::kIndexEntries - 1) / msb::kIndexEntries;
    hdl->count1 = I, hdl->count2 = M, hdl->state = LMS_V2OPEN;
  } else if (ok && version == msb::kVersion1) {
    const uint32_t start = msb::get32(header + msb::kV1AreaStartOffset);
    const uint32_t end = msb::get32(header + msb::kV1AreaEndOffset);
    ok = start >= msb::kV1IndexOffset && start <= end;
    hdl->count1 = start, hdl->count2 = end, hdl->state = LMS_V1OPEN;
  } else {
    ok = false;
  }
  if (!ok) {
    // Undoes what was set so far, so that lmsopen can try the next language or turn to the
    // built-in list with a closed handle.
    close_file(hdl);
    hdl->state = LMS_CLOSED;
    hdl->count1 = hdl->count2 = 0;
    hdl->filecs = nullptr;
  }
  return ok;
}

void use_builtin(lmshdl* hdl, const lmsbuiltin* record) {
  hdl->state = LMS_BUILTIN;
  hdl->record = record;
  // For a built-in list count1 is the number of messages, which lmsget uses as the end of its
  // search.
  hdl->count1 = record->count;
  hdl->filecs = lnlcsfind(record->charset, std::strlen(record->charset));
  if (hdl->filecs == nullptr) hdl->filecs = hdl->asciics;
}

// ---- Not found ----

std::string not_found_text(const lmshdl* hdl, uint32_t number) {
  const char* form;
  switch (hdl->state) {
    case LMS_BUILTIN: form = "Message %5 not found; No message file for product=%2, facility=%3"; break;
    case LMS_V2OPEN:
    case LMS_V2CACHED: form = "Message %5 not found;  product=%2; facility=%3\n"; break;
    case LMS_V1OPEN:
    case LMS_V1CACHED: form = "message not found; file=%1\n"; break;
    default: form = "message %5 not found; message handle not initialized\n"; break;
  }
  std::string out;
  for (const char* p = form; *p != '\0'; ++p) {
    // A percent sign at the very end is written as it is; a code outside the cases below writes
    // nothing.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case '1': {
        sloserr err{};
        char name[SLCER_NAMEMAX];
        if (slcerbfn(&err, name, sizeof name, nullptr,
                     hdl->facility != nullptr ? hdl->facility : "", "<language>") != 0)
          out += name;
        break;
      }
      case '2': out += hdl->product != nullptr ? hdl->product : ""; break;
      case '3': out += hdl->facility != nullptr ? hdl->facility : ""; break;
      case '4': out += hdl->record != nullptr ? hdl->record->language : ""; break;
      case '5': {
        char digits[16];
        // The number is padded to ten digits, enough for any 32-bit value: 942 gives 0000000942.
        std::snprintf(digits, sizeof digits, "%.10u", number);
        out += digits;
        break;
      }
      default: break;
    }
  }
  if (out.size() > kTextCut) out.resize(kTextCut);
  return out;
}

void deliver(lmshdl* hdl, const char* text, std::size_t length, const lnlcset* from, char* buf,
             size_t size) {
  // The conversion works byte for byte, so the length is the same before and after it and the NUL
  // can be placed at n.
  const std::size_t n = std::min(length, kTextCut);
  if (from != nullptr && hdl->usercs != nullptr)
    lnlcsconv(hdl->text, text, n, hdl->usercs, from);
  else
    std::memcpy(hdl->text, text, n);
  hdl->text[n] = '\0';
  // The copy is governed by size, not by the text's length: a text of 10 characters with size 10
  // arrives without a NUL. The handle's own copy is always ended.
  if (buf != nullptr) std::memcpy(buf, hdl->text, std::min<std::size_t>(size, LMS_TEXTMAX));
}

}  // namespace

extern "C" {

lmshdl* lmsopen(lmshdl* hdl, const char* dir, const char* product, const char* facility,
                const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize,
                const char* path) {
  *hdl = lmshdl{};
  hdl->fh = -1;
  hdl->attribute = -1;
  hdl->product = product;
  hdl->facility = facility;
  lnlhdl fallback;
  // The local handles may go out of scope after the open, because only their cset pointer is kept
  // and it leads to a constant table.
  if (lang == nullptr) lang = lnlparse(nullptr, &fallback);
  hdl->usercs = lang->cset;
  hdl->asciics = lnlcsfind("US7ASCII", 8);
  if (cachesize != nullptr) *cachesize = 0;

  lnlhdl american;
  const lnlhdl* tries[] = {lang, lnlparse("AMERICAN_AMERICA.US7ASCII", &american)};
  for (const lnlhdl* attempt : tries) {
    char language[8];
    lnlitem(attempt, 48, language, sizeof language);
    // The caller's list is asked before the file, for each language in turn. A record in the
    // user's language thus wins over its file, and that file wins over anything for AMERICAN.
    if (const lmsbuiltin* record = find_builtin(builtin, language)) {
      use_builtin(hdl, record);
      return hdl;
    }
    // With an explicit path the language plays no part in the name, so the second round tries the
    // same path again.
    if (open_file(hdl, dir, path, language)) break;
  }
  if (hdl->state == LMS_V2OPEN) {
    // This is the head plus one full slot per message block, the size at which bind_v2 with
    // preload can hold the entire file.
    if (cachesize != nullptr) *cachesize = std::size_t{hdl->count2} * LMSCACHE_BLOCKSLOT + LMSCACHE_HEAD;
  } else if (hdl->state == LMS_V1OPEN) {
    if (cachesize != nullptr) *cachesize = (hdl->count2 - hdl->count1) / kRecord * (kRecord + LMSCACHE_UNITHEAD);
  } else {
    use_builtin(hdl, builtin != nullptr && builtin->language != nullptr && builtin->language[0] != '\0'
                         ? builtin
                         : kDefaultList);
    // Marks the fallback: a record matched by language in the loop above leaves this 0, and lmsget
    // sets 2 when a message is missing.
    hdl->builtin = 1;
  }
  return hdl;
}

lmshdl* lmsopnhome(lmshdl* hdl, const char* product, const char* facility,
                   const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize) {
  return lmsopen(hdl, nullptr, product, facility, builtin, lang, cachesize, nullptr);
}

lmshdl* lmsopndir(lmshdl* hdl, const char* dir, const char* product, const char* facility,
                  const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize) {
  return lmsopen(hdl, dir, product, facility, builtin, lang, cachesize, nullptr);
}

lmshdl* lmsopnfile(lmshdl* hdl, const char* product, const char* facility,
                   const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize,
                   const char* path) {
  return lmsopen(hdl, nullptr, product, facility, builtin, lang, cachesize, path);
}

const char* lmsget(lmshdl* hdl, uint32_t number, char* buf, size_t size) {
  uint16_t attribute = 0;
  Text text;
  bool found = false;
  switch (hdl->state) {
    case LMS_BUILTIN: {
      const lmsbmsg* first = hdl->record->messages;
      const lmsbmsg* last = first + hdl->count1;
      // The list must ascend by number, since this is a binary search and nothing checks the
      // order.
      const lmsbmsg* m = std::lower_bound(
          first, last, number, [](const lmsbmsg& a, uint32_t n) { return a.number < n; });
      if (m != last && m->number == number) {
        hdl->attribute = static_cast<int32_t>(m->attribute);
        deliver(hdl, m->text, strnlen(m->text, kTextCut), hdl->filecs, buf, size);
        return hdl->text;
      }
      break;
    }
    case LMS_V2OPEN:
    case LMS_V2CACHED: found = lookup_v2(hdl, number, &attribute, &text); break;
    case LMS_V1OPEN:
    case LMS_V1CACHED: found = lookup_v1(hdl, number, &attribute, &text); break;
    default: break;
  }
  if (found) {
    hdl->attribute = attribute;
    deliver(hdl, text.bytes, text.length, hdl->filecs, buf, size);
    return hdl->text;
  }
  // The call still returns a text, so callers tell a missing message by this 2. lmsget does not
  // reset it when a later lookup succeeds.
  hdl->builtin = 2;
  hdl->attribute = 0;
  const std::string missing = not_found_text(hdl, number);
  deliver(hdl, missing.data(), missing.size(), hdl->asciics, buf, size);
  return hdl->text;
}

void lmscin(lmscache* cache, size_t size, uint32_t units) {
  if (cache == nullptr) return;
  if (size < LMSCACHE_HEAD) {
    if (size > 0) cache->flags = kUnusable;
    return;
  }
  std::memset(cache, 0, LMSCACHE_HEAD);
  cache->size = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
  cache->units = static_cast<uint16_t>(std::min<uint32_t>(units, UINT16_MAX));
  // Any units value other than 1 selects whole blocks for version 2; version 1 uses the number
  // itself as records per unit.
  if (units != 1) cache->flags = kFlagWholeBlocks;
}

void lmscbn(lmshdl* hdl, lmscache* cache, int preload) {
  if (cache == nullptr || cache->flags == kUnusable || cache->size < LMSCACHE_HEAD) return;
  // Built-in lists need no cache, and a handle whose file is already held in memory keeps the
  // cache it has.
  if (hdl->state != LMS_V2OPEN && hdl->state != LMS_V1OPEN) return;
  // A cache is carved afresh for each handle bound to it in turn.
  const uint8_t whole = cache->flags & kFlagWholeBlocks;
  // These settings are saved across the clearing, which empties all lists and offsets of the
  // previous binding. A handle still bound to this cache must not be used afterwards.
  const uint16_t units = cache->units;
  const uint32_t size = cache->size;
  std::memset(cache, 0, LMSCACHE_HEAD);
  cache->flags = whole, cache->units = units, cache->size = size;
  hdl->cache = cache;
  hdl->msglist = hdl->idxlist = 0;
  const bool ok = hdl->state == LMS_V2OPEN ? bind_v2(hdl, cache, preload != 0)
                                           : bind_v1(hdl, cache, preload != 0);
  if (!ok) unbind(hdl);
}

void lmstrm(lmshdl* hdl) {
  if (lmscache* c = hdl->cache) {
    // The two versions link their lists at different offsets, and version 1 keeps its units in
    // idxlist but takes them from msgfree.
    if (hdl->state == LMS_V2OPEN || hdl->state == LMS_V2CACHED) {
      give_back(c, &hdl->msglist, &c->msgfree);
      give_back(c, &hdl->idxlist, &c->idxfree);
    } else {
      give_back(c, &hdl->idxlist, &c->msgfree, kUnitNext);
    }
  }
  // In the cached states the file was closed when the last block or record was loaded, so it must
  // not be closed again.
  if (hdl->state == LMS_V2OPEN || hdl->state == LMS_V1OPEN) close_file(hdl);
  *hdl = lmshdl{};
  hdl->fh = -1;
}

}  // extern "C"
