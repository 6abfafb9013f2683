// The dump-file writer: creating the file, the header, and the stream cut into records.
#include "dumpfile.h"

#include "ddlquote.h"
#include "exualc.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exunls.h"
#include "exuout.h"
#include "exustr.h"
#include "gdate.h"
#include "morvo.h"
#include "pelin.h"
#include "tvx72_upi.h"
#include "winsys/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The dump that exucre made: a new file beside its name, which takes the name once the dump
// is whole and on the disk. Another descriptor in `efile` (the standard output) is written
// as it is.
winsys::ReplacingFile named_dump;

// Writes one whole record; false when the system took fewer bytes.
bool write_record(const unsigned char* record, std::size_t length) {
  if (named_dump.IsOpen()) return named_dump.Write(record, length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = write(exuenv.efile, record + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whole records wait here and go to the system EXU_STAGEDRECS at a time: the file's bytes
// are the same, with a fraction of the system calls.
std::vector<unsigned char> staged;

// Writes the staged records; false when the system took fewer bytes.
bool write_staged() {
  const bool written = staged.empty() || write_record(staged.data(), staged.size());
  staged.clear();
  return written;
}

void append_or_fail(const void* buf, std::size_t size) {
  if (exuwrt(buf, size) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
}

const char* mode_name(uint8_t mode) {
  switch (mode) {
    case 0: return "ENTIRE";
    case 1: return "USERS";
    default: return "TABLES";
  }
}

void release(void* block) {
  if (block != nullptr) morvo_free(block, __FILE__, __LINE__);
}

}  // namespace

void exu_set_record_length(uint16_t reclen) { exuenv.reclen = reclen; }

void exu_take_record_buffer() {
  exuenv.blkbuf = static_cast<unsigned char*>(exualc(exuenv.reclen));
}

void exu_take_statement_buffer() { exuenv.putbuf = static_cast<char*>(exualc(EXU_PUTBUFSZ)); }

void exu_free_dump_buffers() {
  release(exuenv.blkbuf);
  release(exuenv.putbuf);
  exuenv.blkbuf = nullptr;
  exuenv.putbuf = nullptr;
}

const unsigned char* exu_record_bytes() { return exuenv.blkbuf; }

std::size_t exu_record_fill() { return exuenv.blkpos; }

void exu_restart_record() { exuenv.blkpos = 0; }

const char* exu_dump_name() { return exuenv.efname; }

void exu_name_dump(const char* name, const char* ext) {
  exu_bounded_copy(exuenv.efname, sizeof exuenv.efname, name);
  sldext(exuenv.efname, sizeof exuenv.efname, ext);
}

int exu_dump_descriptor() { return exuenv.efile; }

bool exu_dump_failed() { return exuenv.ioerror != 0; }

void exu_dump_to(int fd, const char* name) {
  exuenv.efile = fd;
  exu_bounded_copy(exuenv.efname, sizeof exuenv.efname, name);
  exuenv.blkpos = 0;
  exuenv.ioerror = 0;
  staged.clear();
}

int exucre(const char* fname) {
  const int saved_errno = errno;  // the looks on the way are no errors of the export
  // Never over a file of that name, nor through a link of that name.
  struct stat existing {};
  if (lstat(fname, &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (errno != ENOENT) return -1;
  bool opened = false;
  {
    const exunozero not_zero;  // descriptor 0 would read as "no dump file open"
    opened = named_dump.Open(fname, 0600);
  }
  if (!opened) return -1;
  errno = saved_errno;
  exuenv.efile = named_dump.Descriptor();
  if (fname != exuenv.efname) exu_bounded_copy(exuenv.efname, sizeof exuenv.efname, fname);
  staged.clear();
  return exuenv.efile;
}

bool exu_close_dump() {
  const int fd = exuenv.efile;
  exuenv.efile = 0;
  if (!named_dump.IsOpen()) {
    if (fd > 0) close(fd);
    return true;
  }
  if (exuenv.ioerror) {
    // Reported when the write failed: a dump that is not whole takes no name.
    named_dump.Abandon();
    return true;
  }
  return named_dump.Commit(false);
}

void exuwrh() {
  const uint16_t charset = lxhcsn(exu_lxhnd(), exu_lxglo());
  if (charset == 0) exuerr(EXU_NOCHARSET, EXU_FATAL);

  char date[100];
  gdate(date);
  char header[EXU_HDRLEN + 1];
  std::snprintf(header, sizeof header, "%*.24s", static_cast<int>(EXU_HDRLEN), date);

  char version[32];
  std::snprintf(version, sizeof version, "EXPORT:V%02u.%02u.%02u", (EXU_VERSION >> 24) & 0xFF,
                (EXU_VERSION >> 20) & 0x0F, (EXU_VERSION >> 12) & 0xFF);
  const char* label_version = exuenv.exptyp != 0 ? "MLS:V00.00.00" : "";
  // A dictionary user name has at most 30 characters; holding to that keeps the text (at
  // most 83 bytes with its NUL) clear of the date at byte 104.
  char text[EXU_HDRDATE - 3];
  const int n = std::snprintf(text, sizeof text, "%s\n%c%.30s\n%c%s\n%u\n%u%s\n", version,
                              exuenv.isDBA ? 'D' : 'U', exuenv.uname, exuenv.raw ? 'R' : 'F',
                              mode_name(exuenv.mode), static_cast<unsigned>(exuenv.reclen),
                              static_cast<unsigned>(exuenv.exptyp) % 10, label_version);
  header[0] = 0x03;
  header[1] = static_cast<char>(charset >> 8);
  header[2] = static_cast<char>(charset & 0xFF);
  std::memcpy(header + 3, text, static_cast<std::size_t>(n) + 1);
  append_or_fail(header, EXU_HDRLEN);
}

int exuwrt(const void* buf, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(buf);
  std::size_t left = size;
  while (left > 0) {
    const std::size_t room = exuenv.reclen - exuenv.blkpos;
    const std::size_t take = left < room ? left : room;
    std::memcpy(exuenv.blkbuf + exuenv.blkpos, bytes, take);
    exuenv.blkpos += static_cast<uint32_t>(take);
    bytes += take;
    left -= take;
    if (exuenv.blkpos == exuenv.reclen) {
      exuenv.blkpos = 0;
      staged.insert(staged.end(), exuenv.blkbuf, exuenv.blkbuf + exuenv.reclen);
      if (staged.size() >= EXU_STAGEDRECS * exuenv.reclen && !write_staged()) {
        exuenv.ioerror = 1;
        return -1;
      }
    }
  }
  return static_cast<int>(size);
}

void exuwri(unsigned i) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(i & 0xFF),
                                  static_cast<unsigned char>((i >> 8) & 0xFF)};
  // Most values fall inside the record: every row writes one per column.
  if (exuenv.blkpos + sizeof bytes < exuenv.reclen) {
    exuenv.blkbuf[exuenv.blkpos] = bytes[0];
    exuenv.blkbuf[exuenv.blkpos + 1] = bytes[1];
    exuenv.blkpos += sizeof bytes;
    return;
  }
  append_or_fail(bytes, sizeof bytes);
}

bool exuwcv(const void* buf, std::size_t size) {
  if (size > static_cast<std::size_t>(EXU_MAXSHORT) || exuenv.blkpos + 2 + size >= exuenv.reclen)
    return false;
  unsigned char* at = exuenv.blkbuf + exuenv.blkpos;
  at[0] = static_cast<unsigned char>(size & 0xFF);
  at[1] = static_cast<unsigned char>((size >> 8) & 0xFF);
  std::memcpy(at + 2, buf, size);
  exuenv.blkpos += static_cast<uint32_t>(2 + size);
  return true;
}

void exuwrl(long i) {
  switch (i) {
    case EXU_WRL_ENDROWS: exuwri(EXU_ENDROWS); return;
    case EXU_WRL_NULLCOL: exuwri(EXU_NULLCOL); return;
    case EXU_WRL_PIECES: exuwri(EXU_PIECES); return;
    default: break;
  }
  if (i <= EXU_MAXSHORT) {
    exuwri(static_cast<unsigned>(i));
    return;
  }
  const auto length = static_cast<unsigned long>(i);
  exuwri(EXU_BIGLEN);
  exuwri(static_cast<unsigned>(length & 0xFFFF));
  exuwri(static_cast<unsigned>((length >> 16) & 0xFFFF));
}

int exu_format(const char* fmt, va_list args) {
  return std::vsnprintf(exuenv.putbuf, EXU_PUTBUFSZ, fmt, args);
}

const char* exu_formatted(int length) {
  if (length < 0 || static_cast<std::size_t>(length) >= EXU_PUTBUFSZ) exu_too_long(length);
  return exuenv.putbuf;
}

void exuput(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = exu_format(fmt, args);
  va_end(args);
  const char* text = exu_formatted(n);
  if (n > 0) append_or_fail(text, static_cast<std::size_t>(n));
}

void exu_too_long(int length) {
  exuerr(EXU_TOOLONG, EXU_FATAL, static_cast<long>(length),
         static_cast<unsigned long>(EXU_PUTBUFSZ));
  throw exuunwind{EXU_TOOLONG};  // not reached: the report is fatal
}

void exufls() {
  if ((exuenv.blkpos == 0 && staged.empty()) || exuenv.ioerror) {
    exuenv.blkpos = 0;
    staged.clear();
    return;
  }
  if (exuenv.blkpos > 0) {
    std::memset(exuenv.blkbuf + exuenv.blkpos, 0, exuenv.reclen - exuenv.blkpos);
    staged.insert(staged.end(), exuenv.blkbuf, exuenv.blkbuf + exuenv.reclen);
  }
  exuenv.blkpos = 0;
  if (!write_staged()) {
    exuenv.ioerror = 1;
    exu_close_dump();
    exuerr(EXU_WRITEFAILED, EXU_FATAL);
  }
}

void exuwin(const char* table, const exuinscol* cols, std::size_t count) {
  std::string names;
  std::string values;
  for (std::size_t c = 0; c < count; ++c) {
    const char* sep = c == 0 ? "" : ", ";
    names += sep;
    names += '"';
    names += exu_quote_name(cols[c].name);
    names += '"';
    values += sep;
    values += ':';
    values += std::to_string(c + 1);
  }
  exuput("\nINSERT INTO \"%s\" (%s) VALUES (%s)\n", exu_quote_name(table).c_str(),
         names.c_str(), values.c_str());
  exuwri(static_cast<unsigned>(count));
  for (std::size_t c = 0; c < count; ++c) {
    const int type = cols[c].type;
    if (type == 105 || type == 106) {
      exuwri(106);
      exuwri(256);
    } else if (type == 69) {
      exuwri(69);
      exuwri(20);
    } else {
      exuwri(static_cast<unsigned>(type));
      exuwri(cols[c].length);
    }
  }
}
