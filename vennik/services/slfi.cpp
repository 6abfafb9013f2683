// The operating-system half of the file service on POSIX descriptors and the run time's
// standard files.
#include "slfi.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <optional>
#include <string>

#include "lfiint.h"
#include "slctb.h"
#include "winsys/env.h"

namespace {

constexpr char kCtrlZ = 26;
// Size of the buffer slfimp gives a variable's value; the value's length comes from the lookup's
// return, not from a NUL.
constexpr size_t kVariableMax = 260;

bool ends_in_separator(const char* text, size_t len) {
  return len > 0 && lfi::is_separator(text[len - 1]);
}

// Writes all of buf; the bytes written before a failure in *done.
bool write_all(int fd, const char* buf, size_t count, size_t* done) {
  *done = 0;
  // A write may take only part of the data, so the loop goes on from *done. A result of 0 counts
  // as a failure, since retrying it could loop forever.
  while (*done < count) {
    ssize_t n = ::write(fd, buf + *done, count - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *done += static_cast<size_t>(n);
  }
  return true;
}

// Retries only an interrupted read. The result can be shorter than count, and 0 means the end of
// the file.
ssize_t read_some(int fd, void* buf, size_t count) {
  ssize_t n;
  do n = ::read(fd, buf, count); while (n < 0 && errno == EINTR);
  return n;
}

// The record holds either a descriptor or a standard stream, and keeps the name pointer without
// copying the name. On a null return the descriptor is still open, so slfiop and slfiadopt close
// it themselves.
lfiosfile* new_record(lfictx* ctx, int fd, FILE* std, lfifullname* name) {
  auto* f = static_cast<lfiosfile*>(lfi::alloc(ctx, sizeof(lfiosfile)));
  if (f == nullptr) return nullptr;
  *f = lfiosfile{fd, std, name, 0, 0, 128};
  return f;
}

}  // namespace

extern "C" {

// Joins the parts as they stand, with no separator added after the directory, so dir must already
// end in one: "a\b\", "c" and "msb" give "a/b/c.msb". Backslashes are turned only in the
// directory. When full is null a new record is made.
lfifullname* slfign(lfictx* ctx, lfiname* name, lfifullname* full) {
  std::string text = name->dir != nullptr ? name->dir : "";
  for (char& c : text) if (c == '\\') c = '/';
  text += name->name;
  if (name->ext != nullptr) {
    text += '.';
    text += name->ext;
  }
  if (text.size() > LFI_MAXNAME) return nullptr;
  char* copied = lfi::copy(ctx, text.c_str(), text.size());
  if (copied == nullptr) return nullptr;
  if (full == nullptr) {
    full = static_cast<lfifullname*>(lfi::alloc(ctx, sizeof(lfifullname)));
    if (full == nullptr) {
      lfi::release(ctx, copied);
      return nullptr;
    }
    *full = lfifullname{0, nullptr};
  }
  // The old text goes only once the new copy exists, so a failed call leaves the caller's record
  // as it was.
  lfi::release(ctx, full->text);
  full->text = copied;
  return full;
}

// Splits at the last separator and then at the last point after it: "/a/b.c" gives "/a/", "b" and
// "c", and "x.tar.gz" gives "x.tar" and "gz". A point inside the directory part is not taken for
// an extension. The directory keeps its separator, as slfign needs, and parts that are absent stay
// null.
int slfipn(lfictx* ctx, const char* text, char** dir, char** name, char** ext) {
  *dir = *name = *ext = nullptr;
  size_t len = std::strlen(text);
  size_t start = len;  // just past the separator, 0 without one
  while (start > 0 && !lfi::is_separator(text[start - 1])) --start;
  bool separated = start > 0;
  const char* point = std::strrchr(text + start, '.');
  size_t name_end = point != nullptr ? static_cast<size_t>(point - text) : len;
  // After a directory the name may not be empty, so "/a/" and "/a/.c" are both refused; without a
  // separator ".c" passes this test.
  if (separated && name_end == start) {
    lfierr(ctx, LFI_ERR_EMPTYNAME, 0);
    return -2;
  }
  bool ok = (*name = lfi::copy(ctx, text + start, name_end - start)) != nullptr;
  if (ok && separated) ok = (*dir = lfi::copy(ctx, text, start)) != nullptr;
  if (ok && point != nullptr) ok = (*ext = lfi::copy(ctx, point + 1)) != nullptr;
  // One failed copy undoes the others, so the caller gets either the whole split or three null
  // pointers.
  if (!ok) {
    for (char** p : {dir, name, ext}) {
      lfi::release(ctx, *p);
      *p = nullptr;
    }
    return -2;
  }
  return 0;
}

// Takes len bytes, which need no NUL after them, because slfimp passes pieces of a longer list.
// The stored directory ends in a separator: "/a" needs 4 bytes, for "/a/" and its NUL.
lfidirnode* slfidirnode(lfictx* ctx, const char* text, size_t len) {
  auto* node = static_cast<lfidirnode*>(lfi::alloc(ctx, sizeof(lfidirnode)));
  if (node == nullptr) return nullptr;
  bool add = !ends_in_separator(text, len);
  node->next = nullptr;
  node->dir = static_cast<char*>(lfi::alloc(ctx, len + (add ? 2 : 1)));
  if (node->dir == nullptr) {
    lfi::release(ctx, node);
    return nullptr;
  }
  std::memcpy(node->dir, text, len);
  if (add) node->dir[len++] = '/';
  node->dir[len] = '\0';
  return node;
}

// Builds the directory list from one directory, from a list divided by semicolons, or from a
// variable holding such a list. The result is null when it would have no entries, so a path made
// here has a first node, which slfipa reads without a test.
lfipath* slfimp(lfictx* ctx, const char* text, int kind) {
  std::string list;
  if (kind == LFI_PATH_VAR) {
    sloserr err{};
    char value[kVariableMax];
    int32_t n = slctbev(&err, text, static_cast<uint32_t>(std::strlen(text)), value,
                        sizeof value, 0);
    if (n <= 0) return nullptr;
    list.assign(value, static_cast<size_t>(n));
    kind = LFI_PATH_LIST;
  } else {
    list = text;
  }
  if (kind != LFI_PATH_ONE && kind != LFI_PATH_LIST) return nullptr;
  auto* path = static_cast<lfipath*>(lfi::alloc(ctx, sizeof(lfipath)));
  if (path == nullptr) return nullptr;
  *path = lfipath{{nullptr, nullptr}, nullptr, nullptr};
  size_t at = 0;
  while (at < list.size()) {
    // Without a further semicolon find gives npos, which min cuts to the size. "/a;/b" gives ends
    // 2 and 5, then at becomes 6 and the loop stops. "/a;;/b" keeps only "/a/", as the second
    // entry is empty.
    size_t end = kind == LFI_PATH_ONE ? list.size() : std::min(list.find(';', at), list.size());
    if (end == at) break;  // an empty entry ends the list
    lfidirnode* node = slfidirnode(ctx, list.data() + at, end - at);
    if (node == nullptr) {
      slfifreedl(ctx, path->first);
      lfi::release(ctx, path);
      return nullptr;
    }
    // Appending at the tail keeps the nodes in the order of the text.
    if (path->last != nullptr) path->last->next = node; else path->first = node;
    path->last = node;
    at = end + 1;
  }
  if (path->first == nullptr) {
    lfi::release(ctx, path);
    return nullptr;
  }
  return path;
}

// Extends the first directory of the path and leaves later nodes alone: "/a/" with "msb" becomes
// "/a/msb/". The old text is released after the copy succeeds, so a failure changes nothing.
int slfipa(lfictx* ctx, lfipath* path, const char* dir, size_t len) {
  lfidirnode* node = path->first;
  std::string text = node->dir;
  if (!ends_in_separator(text.data(), text.size())) text += '/';
  text.append(dir, len);
  if (!ends_in_separator(text.data(), text.size())) text += '/';
  char* copied = lfi::copy(ctx, text.c_str(), text.size());
  if (copied == nullptr) return -2;
  lfi::release(ctx, node->dir);
  node->dir = copied;
  return 0;
}

// The text is one directory even when it contains semicolons.
lfipath* slfidp(lfictx* ctx, const char* dir) { return slfimp(ctx, dir, LFI_PATH_ONE); }

// Only the read, write and append bits choose the open flags, and a combination not listed is
// refused. With exclusive set, creation fails if the file exists; otherwise write mode empties it
// and append mode keeps its contents.
lfiosfile* slfiop(lfictx* ctx, const char* name, uint16_t mode, uint16_t options,
                  int exclusive) {
  int flags = O_CLOEXEC;
  uint32_t disposition = 1;
  switch (mode & (LFI_RDWR | LFI_APPEND)) {
    case LFI_READ: flags |= O_RDONLY; break;
    case LFI_RDWR: flags |= O_RDWR; break;
    case LFI_WRITE:
      // Write mode also permits reading unless the file is sequential.
      flags |= ((options & LFI_SEQ) ? O_WRONLY : O_RDWR) | O_CREAT | (exclusive ? O_EXCL : O_TRUNC);
      disposition = 2;
      break;
    case LFI_APPEND:
      flags |= O_WRONLY | O_CREAT | (exclusive ? O_EXCL : 0);
      disposition = 4;
      break;
    default: return nullptr;
  }
  int fd = ::open(name, flags, 0666);
  if (fd < 0) return nullptr;
  // The flags do not include O_APPEND, so this seek is what places the first write at the end. A
  // file that cannot seek is refused here.
  if ((mode & LFI_APPEND) && ::lseek(fd, 0, SEEK_END) < 0) {
    ::close(fd);
    return nullptr;
  }
  lfiosfile* f = new_record(ctx, fd, nullptr, nullptr);
  if (f == nullptr) {
    ::close(fd);
    return nullptr;
  }
  f->access = static_cast<uint32_t>(flags);
  f->disposition = disposition;
  return f;
}

// Takes over the descriptor whatever happens: it is closed when no record can be made. The name is
// not released in that case.
lfiosfile* slfiadopt(lfictx* ctx, int fd, lfifullname* full) {
  lfiosfile* f = new_record(ctx, fd, nullptr, full);
  if (f == nullptr) ::close(fd);
  else f->disposition = 2;
  return f;
}

lfiosfile* slfigf(lfictx* ctx, int which) {
  static const char* const kMissing[] = {"Standard Input not registered with QUARN",
                                         "Standard Output not registered with QUARN",
                                         "Standard Error not registered with QUARN"};
  if (which < 1 || which > 3) {
    lfierr(ctx, LFI_ERR_STDFILE, LSF_TEXT, "Unexpected switch case", 0);
    return nullptr;
  }
  // Callers count the standard files from 1, sslstdfile from 0.
  FILE* std = sslstdfile(which - 1);
  if (std == nullptr) {
    lfierr(ctx, LFI_ERR_STDFILE, LSF_TEXT, kMissing[which - 1], 0);
    return nullptr;
  }
  // With -1 as the descriptor, slficlose does nothing for this record and the shared stream stays
  // open.
  return new_record(ctx, -1, std, nullptr);
}

// The descriptor is cleared even if close fails, so a second call returns 0 and cannot close a
// number that has since been reused.
int slficlose(lfictx*, lfiosfile* file) {
  if (file->fd < 0) return 0;
  int result = ::close(file->fd);
  file->fd = -1;
  return result == 0 ? 0 : -2;
}

// Frees the record alone; an open descriptor must be closed through slficlose first, or its number
// is lost.
int slfifree(lfictx* ctx, lfiosfile* file) {
  lfi::release(ctx, file);
  return 0;
}

// Returns the bytes read, which may be fewer than asked, -1 at the end of the file and -2 on an
// error; 0 comes back only for a count of 0.
int32_t slfiread(lfictx*, lfiosfile* file, void* buf, size_t count) {
  if (count == 0) return 0;
  ssize_t n = read_some(file->fd, buf, count);
  if (n < 0) return -2;
  return n == 0 ? -1 : static_cast<int32_t>(n);
}

// Succeeds only when the whole count is written; after an error part of the data may already be in
// the file.
int32_t slfiwrite(lfictx* ctx, lfiosfile* file, const void* buf, size_t count) {
  if (count == 0) return 0;
  size_t done;
  if (!write_all(file->fd, static_cast<const char*>(buf), count, &done)) {
    lfierr(ctx, LFI_ERR_WRITE, 0);
    return -2;
  }
  return static_cast<int32_t>(done);
}

int64_t slfiseek(lfictx* ctx, lfiosfile* file, uint32_t record, uint32_t recsize) {
  // Both factors are widened before multiplying: with a 64-bit off_t, record 2000000 of 4096 bytes
  // lies at 8192000000, which 32 bits cannot hold.
  off_t offset = static_cast<off_t>(record) * static_cast<off_t>(recsize);
  if (::lseek(file->fd, offset, SEEK_SET) < 0) {
    lfierr(ctx, LFI_ERR_SEEK, 0);
    return -2;
  }
  return record;
}

int slfiflush(lfictx*, lfiosfile* file) {
  if (file->std != nullptr) return std::fflush(file->std) == 0 ? 0 : -2;
  // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes, and that counts
  // as success.
  return ::fsync(file->fd) == 0 || errno == EINVAL ? 0 : -2;
}

// Reads a block, cuts it at the first line end and seeks back over the rest. With "ab\ncd" and
// size 10 it reads 5 bytes, returns 4 for "ab\r\n" and steps back 2. A line longer than size - 2
// comes in pieces, and only a piece that reaches the line end carries the "\r\n".
int32_t slfirdln(lfictx*, lfiosfile* file, char* buf, size_t size) {
  if (size < 3) return -2;
  // Two bytes are held back because a line end in the last byte read grows to "\r\n" and a NUL,
  // which then just fill the buffer.
  ssize_t got = read_some(file->fd, buf, size - 2);
  if (got < 0) return -2;
  if (got == 0) return -1;
  size_t n = static_cast<size_t>(got), len = n, used = n;
  bool ended = false;
  for (size_t i = 0; i < n && !ended; ++i) {
    char c = buf[i];
    if (c != '\r' && c != '\n' && c != kCtrlZ) continue;
    ended = true;
    len = i;
    used = i + 1;
    if (c == '\r') {
      char next = 0;
      if (i + 1 < n) {
        next = buf[i + 1];
      } else {
        // A carriage return at the end of the read: its line feed may follow in the file.
        ssize_t more = read_some(file->fd, &next, 1);
        if (more < 0) return -2;
        // The extra byte is not stored in buf but counts in n, so the seek below returns it to the
        // file unless it was the line feed.
        n += static_cast<size_t>(more);
      }
      if (next == '\n' && n > i + 1) used = i + 2;
    }
  }
  if (ended) {
    buf[len] = '\r';
    buf[len + 1] = '\n';
    len += 2;
  }
  buf[len] = '\0';
  // A line that ends exactly where the read ended needs no seek; any other needs a seekable file.
  if (used < n && ::lseek(file->fd, -static_cast<off_t>(n - used), SEEK_CUR) < 0) return -2;
  return static_cast<int32_t>(len);
}

// The text goes out as given with no line end added; only an empty line becomes "\r\n". The result
// is -1 when part was written and -2 when nothing was.
int slfiwrln(lfictx*, lfiosfile* file, const char* text, size_t len) {
  if (len == 0) {
    text = "\r\n";
    len = 2;
  }
  size_t done;
  if (write_all(file->fd, text, len, &done)) return 0;
  return done > 0 ? -1 : -2;
}

// Works only on records from slfigf, which have a stream. The newline stays in buf, and a line
// longer than size - 1 characters continues in the next call.
int32_t slfigets(lfictx*, lfiosfile* file, char* buf, size_t size) {
  if (size < 2 || file->std == nullptr) return -2;
  if (std::fgets(buf, static_cast<int>(size), file->std) == nullptr)
    return std::ferror(file->std) ? -2 : -1;
  return static_cast<int32_t>(std::strlen(buf));
}

int slfistdwrite(lfictx*, lfiosfile* file, const void* buf, size_t count) {
  if (file->std == nullptr) return -2;
  size_t n = std::fwrite(buf, 1, count, file->std);
  std::fflush(file->std);
  return n > 0 ? 0 : -2;
}

// The test is an open for reading, so a file the process may not read counts as absent.
int slfiexists(lfictx*, const lfifullname* full) {
  // Non-blocking, so that testing a named pipe does not wait for its writer.
  int fd = ::open(full->text, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -2;
  ::close(fd);
  return 0;
}

// Writes to a temporary file beside the target and renames it over the target once complete, so
// the target name never shows a half-written copy. The same directory matters because rename
// cannot cross file systems.
int slficopy(lfictx* ctx, lfiosfile*, const char* source, const char* target) {
  int in = ::open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -2;
  int out = -1;
  lfifullname* temp = slfitn(ctx, target, &out);
  bool ok = temp != nullptr;
  char buf[65536];
  while (ok) {
    ssize_t n = read_some(in, buf, sizeof buf);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    size_t done;
    ok = write_all(out, buf, static_cast<size_t>(n), &done);
  }
  ::close(in);
  if (temp == nullptr) return -2;
  ok = ok && ::fsync(out) == 0;
  // close stands before ok in the expression so that it runs after an earlier failure too.
  ok = ::close(out) == 0 && ok;
  ok = ok && ::rename(temp->text, target) == 0;
  if (!ok) ::unlink(temp->text);
  slfifreefn(ctx, temp);
  return ok ? 0 : -2;
}

// Replaces only a target that exists. On failure the temporary file is left in place, and an open
// descriptor is closed and cleared in either case, so a later slficlose does nothing.
int slfirename(lfictx*, lfiosfile* file, const char* temp, const char* target) {
  struct stat st;
  if (::stat(target, &st) != 0) return -2;
  bool ok = true;
  if (file != nullptr && file->fd >= 0) {
    // The replaced file keeps its permissions and reaches the disk before it replaces.
    ok = ::fchmod(file->fd, st.st_mode & 07777) == 0 && ::fsync(file->fd) == 0;
    ok = ::close(file->fd) == 0 && ok;
    file->fd = -1;
  }
  return ok && ::rename(temp, target) == 0 ? 0 : -2;
}

int slfidelete(lfictx*, const lfifullname* full) {
  return ::unlink(full->text) == 0 ? 0 : -2;
}

// Creates and opens the file at once. For "/x/y.msb" it goes in "/x/", for a bare name in "./",
// and for null in TMPDIR or "/tmp". The caller owns both the descriptor and the name, which
// slfifreefn releases; *fd is set only on success.
lfifullname* slfitn(lfictx* ctx, const char* near, int* fd) {
  std::string dir;
  if (near != nullptr) {
    const char* slash = std::strrchr(near, '/');
    dir = slash != nullptr ? std::string(near, static_cast<size_t>(slash - near) + 1) : "./";
  } else {
    const std::optional<std::string> tmp = winsys::env_get("TMPDIR");
    dir = tmp && !tmp->empty() ? *tmp : "/tmp";
    if (dir.back() != '/') dir += '/';
  }
  std::string pattern = dir + "lfiXXXXXX";
  // mkostemp writes the chosen name into pattern, so pattern names the real file from here on.
  int made = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (made < 0) return nullptr;
  auto* full = static_cast<lfifullname*>(lfi::alloc(ctx, sizeof(lfifullname)));
  char* text = full != nullptr ? lfi::copy(ctx, pattern.c_str()) : nullptr;
  // A failed allocation must also remove the file, since the caller would have no name to delete
  // it by.
  if (text == nullptr) {
    lfi::release(ctx, full);
    ::close(made);
    ::unlink(pattern.c_str());
    return nullptr;
  }
  *full = lfifullname{0, text};
  *fd = made;
  return full;
}

int slfifreefn(lfictx* ctx, lfifullname* full) {
  if (full == nullptr) return 0;
  lfi::release(ctx, full->text);
  lfi::release(ctx, full);
  return 0;
}

int slfifreedl(lfictx* ctx, lfidirnode* first) {
  while (first != nullptr) {
    // The link is read before the node that holds it is released.
    lfidirnode* next = first->next;
    lfi::release(ctx, first->dir);
    lfi::release(ctx, first);
    first = next;
  }
  return 0;
}

void slemrec(lemctx* msg, const sloserr* err, lemfacrec* fac, int signal) {
  if (signal) lemoserrsig(msg, fac, err); else lemoserr(msg, fac, err);
}

}  // extern "C"
