// Buffered streams of open files: binary records, text lines taken one by one, and text
// with its line ends handled, each a set of five operations chosen by the file's type.
#include <algorithm>
#include <cstring>
#include <new>

#include "lfiint.h"
#include "slfi.h"

namespace {

// Moves bytes between callers and operating-system files through one buffer per stream. lfibini
// picks one of three operation tables from the file's type, and the read, write, flush and close
// calls go through it. Records and text reads use filled as the end of valid bytes in buf and pos
// as the cursor, while lines use the pending fields. Text has a second buffer, chunk, holding raw
// input when reading and converted lines when writing. Written records and text may wait in memory
// until a buffer fills, a flush, or lfibclose, which also frees the stream.
constexpr size_t kMinBuffer = 1024;
constexpr size_t kTextExtra = 1024;
// From this record size on, a text buffer gets no kTextExtra. Just below it, 64511 + 1024 + 1
// gives 65536 bytes, the size of one chunk.
constexpr size_t kTextLargeRecord = 64512;
constexpr size_t kChunk = 65536;  // reads and writes of text files go in blocks this large
constexpr char kCtrlZ = 26;

}  // namespace

// Reads and writes return a byte count or a negative code, the other three 0 or a negative code.
// The tables further down fill these slots by position, so both orders must agree.
struct lfimethods {
  int32_t (*read)(lfictx*, lfistream*, void*, size_t);
  int32_t (*write)(lfictx*, lfistream*, const void*, size_t);
  int (*flush)(lfictx*, lfistream*);
  int (*close)(lfictx*, lfistream*);
  int (*fill)(lfictx*, lfistream*);
};

namespace {

// ---- Binary records ----

int bn_writeout(lfictx* ctx, lfistream* s) {
  if (s->dirty) {
    // Filling the window moved the file position past it, so a random stream seeks back to the
    // window's first record before writing.
    if (s->random && slfiseek(ctx, s->os, static_cast<uint32_t>(s->first),
                              static_cast<uint32_t>(s->recsize)) < 0)
      return -2;
    if (slfiwrite(ctx, s->os, s->buf, s->filled) != static_cast<int32_t>(s->filled)) return -2;
  }
  // The window restarts at the cursor: with 100-byte records, first 20 and pos 300, first becomes
  // 23 and the buffer is empty. This happens even when nothing was dirty; a random stream then
  // loads unread records again from first.
  s->first += s->pos / s->recsize;
  s->filled = s->pos = 0;
  s->dirty = false;
  return 0;
}

int bn_flush(lfictx* ctx, lfistream* s) { return bn_writeout(ctx, s); }

// Loads the window that starts at record first. A result of 0 does not promise data, so bn_read
// compares pos with filled again afterwards.
int bn_fill(lfictx* ctx, lfistream* s) {
  // An empty window (a new stream, or after a seek) keeps its cursor; a used one moves on.
  if (s->filled > 0 && bn_writeout(ctx, s) != 0) {
    lfierr(ctx, LFI_ERR_BNFLUSH, 0);
    return -2;
  }
  if (!s->random && s->eof) return 0;
  if (s->random && slfiseek(ctx, s->os, static_cast<uint32_t>(s->first),
                            static_cast<uint32_t>(s->recsize)) < 0)
    return -2;
  size_t want = s->per_buffer * s->recsize, got = 0;
  // One read may return less than asked, so reading goes on until the window is full or the end
  // (-1) is met.
  while (got < want) {
    int32_t n = slfiread(ctx, s->os, s->buf + got, want - got);
    if (n == -1) break;
    if (n < 0) {
      uint32_t asked = static_cast<uint32_t>(want - got);
      lfierr(ctx, LFI_ERR_BNREAD, LSF_UB4, &asked, 0);
      return -2;
    }
    got += static_cast<size_t>(n);
  }
  // A trailing part of a record is not counted: 250 bytes of 100-byte records give filled 200. The
  // rest of buf is zeroed, so a record written further on in the window leaves zeros, not old
  // bytes, in the gap before it.
  s->filled = got - got % s->recsize;
  std::memset(s->buf + s->filled, 0, s->bufsize - s->filled);
  // A random stream is not marked, since a seek can bring it back to existing records.
  if (got == 0 && !s->random) s->eof = true;
  return 0;
}

// Copies whole records, so a count of 250 with 100-byte records asks for two. A short result means
// the end came after some records, -1 that it came before the first; a failed fill gives -2 even
// when earlier records were already copied out.
int32_t bn_read(lfictx* ctx, lfistream* s, void* out, size_t count) {
  size_t records = count / s->recsize, done = 0;
  if (records == 0) return 0;
  while (records > 0) {
    if (s->pos >= s->filled) {
      if (bn_fill(ctx, s) != 0) {
        lfierr(ctx, LFI_ERR_BNFILL, 0);
        return -2;
      }
      if (s->pos >= s->filled) break;
    }
    size_t n = std::min(records, (s->filled - s->pos) / s->recsize);
    std::memcpy(static_cast<char*>(out) + done, s->buf + s->pos, n * s->recsize);
    s->pos += n * s->recsize;
    done += n * s->recsize;
    records -= n;
  }
  return done > 0 ? static_cast<int32_t>(done) : -1;
}

int32_t bn_write(lfictx* ctx, lfistream* s, const void* in, size_t count) {
  size_t records = count / s->recsize, done = 0;
  // A random window is written back whole from its first record, so the existing records around
  // the cursor must be loaded before one is changed. Otherwise stale buffer bytes would replace
  // them.
  if (s->random && s->filled == 0 && records > 0 && bn_fill(ctx, s) != 0) return -2;
  while (records > 0) {
    size_t room = s->per_buffer * s->recsize - s->pos;
    if (room < s->recsize) {
      // With the window full, a random stream writes it and loads the next one, to keep the
      // records there that are not overwritten. A sequential stream needs no old content and just
      // empties the buffer.
      if ((s->random ? bn_fill(ctx, s) : bn_writeout(ctx, s)) != 0) {
        lfierr(ctx, LFI_ERR_BNFLUSH, 0);
        return -2;
      }
      continue;
    }
    size_t n = std::min(records, room / s->recsize);
    std::memcpy(s->buf + s->pos, static_cast<const char*>(in) + done, n * s->recsize);
    s->dirty = true;
    s->pos += n * s->recsize;
    s->filled = std::max(s->filled, s->pos);
    done += n * s->recsize;
    records -= n;
  }
  return static_cast<int32_t>(done);
}

int bn_close(lfictx* ctx, lfistream* s) { return s->writable ? bn_flush(ctx, s) : 0; }

// ---- Lines taken one by one ----

int ln_fill(lfictx* ctx, lfistream* s) {
  int32_t n = slfirdln(ctx, s->os, s->buf, s->recsize + 2);
  if (n == -1) {
    s->eof = true;
    return 0;
  }
  if (n < 0) return -2;
  size_t len = static_cast<size_t>(n);
  // Only the pair is stripped; a lone "\n" stays in the line's data.
  if (len >= 2 && s->buf[len - 2] == '\r' && s->buf[len - 1] == '\n') len -= 2;
  s->pending = true;
  s->pending_at = 0;
  s->pending_len = len;
  return 0;
}

// Hands out one line per call. An empty line gives 0, distinct from -1 at the end of the file.
// With partial set, a 120-byte line read with a count of 50 comes as 50, 50 and 20 bytes.
int32_t ln_read(lfictx* ctx, lfistream* s, void* out, size_t count) {
  if (s->eof) return -1;
  if (!s->pending) {
    if (ln_fill(ctx, s) != 0) return -2;
    if (s->eof) return -1;
  }
  size_t n = s->pending_len;
  if (n > count) {
    // The line stays pending after this -2, so a call with a larger count still gets it.
    if (!s->partial) return -2;
    n = count;
  }
  std::memcpy(out, s->buf + s->pending_at, n);
  s->pending_at += n;
  s->pending_len -= n;
  s->pending = s->pending_len > 0;
  return static_cast<int32_t>(n);
}

// A line that is too long is refused before anything is written and leaves the stream usable. A
// failed write sets error, and later writes return -1.
int32_t ln_write(lfictx* ctx, lfistream* s, const void* in, size_t count) {
  if (s->error) return -1;
  if (count > s->recsize) return -2;
  std::memcpy(s->buf, in, count);
  s->buf[count] = '\r';
  s->buf[count + 1] = '\n';
  if (slfiwrln(ctx, s->os, s->buf, count + 2) != 0) {
    s->error = true;
    return -1;
  }
  return static_cast<int32_t>(count);
}

// ln_write sends its line at once, so nothing waits here.
int ln_flush(lfictx*, lfistream*) { return 0; }

int ln_close(lfictx* ctx, lfistream* s) { return s->writable ? ln_flush(ctx, s) : 0; }

// ---- Text with its line ends ----

// The next raw byte block of a text file; false at end of file or on failure.
bool tx_more(lfictx* ctx, lfistream* s) {
  // After the end or a failure no further read is tried. Callers tell the two apart by error,
  // which is set for -2.
  if (s->chunk_eof) return false;
  int32_t n = slfiread(ctx, s->os, s->chunk, kChunk);
  if (n <= 0) {
    s->chunk_eof = true;
    s->error = n == -2;
    return false;
  }
  s->chunk_len = static_cast<size_t>(n);
  s->chunk_at = 0;
  return true;
}

// Moves lines from the read-ahead into buf, each ending in "\n", while a record's room is
// left; a line longer than the record size comes in pieces of the record size.
int tx_fill_file(lfictx* ctx, lfistream* s) {
  if (s->pos > 0) {
    std::memmove(s->buf, s->buf + s->pos, s->filled - s->pos);
    s->filled -= s->pos;
    s->pos = 0;
  }
  size_t piece = 0;  // bytes of the current line already in buf
  // One pass may add up to recsize bytes or a line end after them, so that much room is required
  // before it starts.
  while (s->bufsize - s->filled >= s->recsize + 1) {
    if (s->chunk_at >= s->chunk_len && !tx_more(ctx, s)) {
      if (s->error) return -2;
      // Text already in buf has to be delivered first; a later fill that finds buf empty sets eof.
      s->eof = s->filled == 0;
      return 0;
    }
    const char* at = s->chunk + s->chunk_at;
    size_t avail = std::min(s->chunk_len - s->chunk_at, s->recsize - piece);
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', avail));
    size_t seg = lf ? static_cast<size_t>(lf - at) : avail;
    // Both searches stop at the first "\n", so the earliest of the three characters ends the line.
    // A lone "\r" or a Ctrl-Z therefore becomes "\n" too.
    const char* cr = static_cast<const char*>(std::memchr(at, '\r', seg));
    const char* cz = static_cast<const char*>(std::memchr(at, kCtrlZ, seg));
    const char* end = cr && cz ? std::min(cr, cz) : cr ? cr : cz ? cz : lf;
    if (end == nullptr) {
      std::memcpy(s->buf + s->filled, at, avail);
      s->filled += avail;
      s->chunk_at += avail;
      piece += avail;
      if (piece == s->recsize) {
        piece = 0;  // a piece of a long line ends without a line end
      }
      continue;
    }
    size_t len = static_cast<size_t>(end - at);
    std::memcpy(s->buf + s->filled, at, len);
    s->filled += len;
    s->buf[s->filled++] = '\n';
    s->chunk_at += len + 1;
    piece = 0;
    if (*end == '\r') {
      // A line feed after the carriage return belongs to the same line end.
      if (s->chunk_at >= s->chunk_len && !tx_more(ctx, s) && s->error) return -2;
      // The pair may be split between two blocks, which is why the next block is loaded before
      // this test.
      if (s->chunk_at < s->chunk_len && s->chunk[s->chunk_at] == '\n') ++s->chunk_at;
    }
  }
  return 0;
}

int tx_fill(lfictx* ctx, lfistream* s) {
  if (s->direction != 1) return tx_fill_file(ctx, s);
  s->pos = s->filled = 0;
  int32_t n = slfigets(ctx, s->os, s->buf, s->bufsize);
  if (n == -1) s->eof = true;
  if (n < 0) return n == -1 ? 0 : -2;
  s->filled = static_cast<size_t>(n);
  return 0;
}

int32_t tx_read(lfictx* ctx, lfistream* s, void* out, size_t count) {
  if (s->error) return -1;
  size_t done = 0;
  while (done < count) {
    if (s->pos >= s->filled) {
      if (s->eof) break;
      if (tx_fill(ctx, s) != 0) return -2;
      if (s->pos >= s->filled) break;
    }
    size_t n = std::min(count - done, s->filled - s->pos);
    std::memcpy(static_cast<char*>(out) + done, s->buf + s->pos, n);
    s->pos += n;
    done += n;
    // A standard stream returns after one fill, so the caller is not held waiting for more input
    // to reach its count.
    if (s->direction == 1) break;
  }
  return done > 0 ? static_cast<int32_t>(done) : -1;
}

// Sends the converted lines waiting in the chunk.
int tx_push(lfictx* ctx, lfistream* s) {
  if (s->chunk_len == 0) return 0;
  int r = s->direction == 1 ? slfistdwrite(ctx, s->os, s->chunk, s->chunk_len)
                            : slfiwrln(ctx, s->os, s->chunk, s->chunk_len);
  // The chunk is emptied whatever the outcome. On failure buf is dropped as well, and error makes
  // later writes return -1, so the failed text is not sent twice.
  s->chunk_len = 0;
  if (r != 0) {
    s->filled = 0;
    s->error = true;
    return -1;
  }
  return 0;
}

// Moves every complete line of buf to the chunk with its line end ("\r\n" in files, "\n"
// in the standard files); text after the last line end stays. `push` sends the chunk.
int tx_lines(lfictx* ctx, lfistream* s, bool push) {
  const char* end_text = s->direction == 1 ? "\n" : "\r\n";
  size_t end_len = s->direction == 1 ? 1 : 2;
  size_t at = 0;
  while (at < s->filled) {
    const char* lf = static_cast<const char*>(std::memchr(s->buf + at, '\n', s->filled - at));
    if (lf == nullptr) break;
    size_t len = static_cast<size_t>(lf - (s->buf + at));
    size_t next = at + len + 1;
    // A "\r" the caller already put before "\n" is dropped, so "ab\r\n" does not become "ab\r\r\n"
    // in a file.
    if (len > 0 && s->buf[at + len - 1] == '\r') --len;
    if (len > s->recsize) return -2;
    if (s->chunk_len + len + end_len > kChunk && tx_push(ctx, s) != 0) return -1;
    std::memcpy(s->chunk + s->chunk_len, s->buf + at, len);
    std::memcpy(s->chunk + s->chunk_len + len, end_text, end_len);
    s->chunk_len += len + end_len;
    at = next;
  }
  std::memmove(s->buf, s->buf + at, s->filled - at);
  s->filled -= at;
  if (s->filled > s->recsize) return -2;  // a line longer than the record size
  return push ? tx_push(ctx, s) : 0;
}

// For a file, the returned count means the text was taken into buf; a failure to send it may show
// up only at a later write, flush or close.
int32_t tx_write(lfictx* ctx, lfistream* s, const void* in, size_t count) {
  if (s->error) return -1;
  const char* from = static_cast<const char*>(in);
  size_t done = 0;
  while (done < count) {
    // A successful tx_lines leaves at most recsize bytes, and bufsize is at least recsize + 1, so
    // there is room again and the loop advances.
    if (s->filled == s->bufsize) {
      int r = tx_lines(ctx, s, false);
      if (r != 0) return r == -1 ? -1 : -2;
    }
    size_t n = std::min(count - done, s->bufsize - s->filled);
    std::memcpy(s->buf + s->filled, from + done, n);
    s->filled += n;
    done += n;
  }
  // Complete lines go to a standard stream at once, while text without its "\n" waits for the rest
  // or for the close.
  if (s->direction == 1) {
    int r = tx_lines(ctx, s, true);
    if (r != 0) return r == -1 ? -1 : -2;
  }
  return static_cast<int32_t>(count);
}

int tx_flush(lfictx* ctx, lfistream* s) {
  if (s->error) return -2;
  int r = tx_lines(ctx, s, true);
  return r == 0 ? 0 : -2;
}

int tx_close(lfictx* ctx, lfistream* s) {
  if (!s->writable) return 0;
  int r = tx_flush(ctx, s);
  // The flush left at most recsize bytes and lfibini reserved one more, so the added "\n" fits.
  if (r == 0 && s->filled > 0) {
    // Text after the last line end gets one.
    s->buf[s->filled++] = '\n';
    r = tx_flush(ctx, s);
  }
  return r;
}

const lfimethods kBinary = {bn_read, bn_write, bn_flush, bn_close, bn_fill};
const lfimethods kLine = {ln_read, ln_write, ln_flush, ln_close, ln_fill};
const lfimethods kText = {tx_read, tx_write, tx_flush, tx_close, tx_fill};

// Works on a half-built stream too, since lfi::release ignores null. The destructor is called by
// hand because lfibini made the object with placement new.
void free_stream(lfictx* ctx, lfistream* s) {
  lfi::release(ctx, s->chunk);
  lfi::release(ctx, s->buf);
  s->~lfistream();
  lfi::release(ctx, s);
}

}  // namespace

lfistream* lfibini(lfictx* ctx, lfifile* file, lfiosfile* os) {
  void* block = lfi::alloc(ctx, sizeof(lfistream));
  if (block == nullptr) return nullptr;
  auto* s = new (block) lfistream{};
  s->os = os;
  s->recsize = file->recsize;
  s->writable = (file->mode & (LFI_WRITE | LFI_APPEND)) != 0;
  uint16_t type = file->type;
  bool chunked = false;
  // Tested before LFI_TEXT, so a type that carries both gets the text set and not the line set.
  if (type & (LFI_STDTEXT | LFI_CSET | LFI_CSET2)) {
    s->methods = &kText;
    s->direction = (type & LFI_STDTEXT) ? 1 : 0;
    s->bufsize = s->direction == 1 || s->recsize >= kTextLargeRecord ? s->recsize
                                                                      : s->recsize + kTextExtra;
    s->bufsize += 1;  // room for the line end added at close
    chunked = true;
  } else if (type & LFI_TEXT) {
    s->methods = &kLine;
    s->partial = (type & LFI_PARTIAL) != 0;
    s->bufsize = s->recsize + 3;
  } else {
    s->methods = &kBinary;
    s->random = (file->options & LFI_SEQ) == 0;
    // Records of 100 bytes get a 1024-byte buffer, per_buffer 10 and 24 bytes unused; a 3000-byte
    // record gets a buffer of its own size and per_buffer 1. recsize must not be 0, as it divides
    // here.
    s->bufsize = std::max(s->recsize, kMinBuffer);
    s->per_buffer = s->bufsize / s->recsize;
  }
  s->buf = static_cast<char*>(lfi::alloc(ctx, s->bufsize));
  if (s->buf != nullptr && chunked) s->chunk = static_cast<char*>(lfi::alloc(ctx, kChunk));
  if (s->buf == nullptr || (chunked && s->chunk == nullptr)) {
    free_stream(ctx, s);
    return nullptr;
  }
  return s;
}

int32_t lfibread(lfictx* ctx, lfistream* s, void* buf, size_t count) {
  return s->methods->read(ctx, s, buf, count);
}
int32_t lfibwrite(lfictx* ctx, lfistream* s, const void* buf, size_t count) {
  return s->methods->write(ctx, s, buf, count);
}
int lfibflush(lfictx* ctx, lfistream* s) { return s->methods->flush(ctx, s); }
// The stream is freed even when the last flush fails, so the pointer is dead after either result
// and a failed close cannot be tried again.
int lfibclose(lfictx* ctx, lfistream* s) {
  int r = s->methods->close(ctx, s);
  free_stream(ctx, s);
  return r;
}

// Moves the cursor without reading. Inside the loaded window just pos changes. Otherwise dirty
// records are written and the window is placed at a multiple of per_buffer: record 57 with
// per_buffer 10 and 100-byte records gives first 50 and pos 700. filled is then 0, so the next
// read or write of a random stream loads the window and keeps that cursor.
int lfibnseek(lfictx* ctx, lfistream* s, uint32_t record) {
  if (s->methods != &kBinary) return -2;
  if (record >= s->first && record < s->first + s->filled / s->recsize) {
    s->pos = static_cast<size_t>(record - s->first) * s->recsize;
    return 0;
  }
  if (bn_writeout(ctx, s) != 0) return -2;
  s->first = record - record % s->per_buffer;
  s->pos = static_cast<size_t>(record - s->first) * s->recsize;
  return 0;
}

bool lfibbinary(const lfistream* s) { return s->methods == &kBinary; }
