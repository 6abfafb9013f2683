// The file service: file objects, file-name and path objects, opening by search, closing
// with the replace of mode 8, the standard streams and the service's phases.
#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "lfiint.h"
#include "lsf.h"
#include "slfi.h"

namespace {

// Offers files to other services through a table of methods that create puts into the service
// record, together with a context, its object lists and three standard files. A caller makes a
// file object with lfiplini and a name object with lfipmkn, and lfiopen joins the two after
// searching the name's directories. Reads and writes then pass through a stream laid over the
// system file, and closing takes the layers down in reverse. Files, names and paths made by
// callers hang on the lists of the context's shared record, so that close_own can clear up what is
// left. The phases in lfirist must run in order: create, register, stop, free.
constexpr int kSeverity = 3;
constexpr uint32_t kMaxRecord = 32768;
constexpr uint32_t kStdRecord = 1024;

// Extension texts by code; codes 0 and 1 have none.
const char* const kExtensions[LFI_EXTMAX + 1] = {
    nullptr, nullptr, "a", "acu", "ada", "adc", "arg", "asm", "avf", "bad", "bak", "bck", "bsq",
    "c", "cal", "chk", "cli", "cob", "com", "csh", "ctl", "d", "dat", "dbf", "dbg", "dcl", "def",
    "dei", "df", "dif", "dir", "dmp", "doc", "dsc", "dtm", "err", "evt", "exb", "exe", "exs",
    "f", "fig", "fls", "for", "frm", "h", "hlp", "hok", "ico", "idl", "in", "ini", "inp", "ins",
    "kdf", "ks2", "kv1", "kv2", "kys", "l", "lbl", "ldf", "lhs", "lib", "lis", "lls", "lnk",
    "log", "lst", "ltx", "m4", "mac", "mad", "mak", "map", "mar", "mc", "mco", "me", "mfo", "mif",
    "mk", "mln", "mm", "mn", "mpa", "mpl", "ms", "msb", "msg", "nx", "o", "obj", "odl", "ok",
    "opt", "tvx", "tvc", "out", "p", "pad", "pas", "pc", "pco", "pf", "pfo", "pin", "pkb", "pkh",
    "pla", "plc", "pld", "pli", "pll", "plm", "plp", "pls", "pp", "ppa", "ppl", "prd", "prn",
    "prt", "put", "pvf", "qa", "qxf", "rdf", "rep", "res", "rex", "rgs", "ro", "ros", "rpf",
    "rpt", "rsp", "rul", "s", "sad", "sav", "sc", "sco", "scr", "sfo", "sh", "slf", "sop", "spc",
    "spl", "sql", "sr", "suc", "t", "tal", "tcl", "ter", "tfm", "tif", "tlg", "trc", "tsc",
    "tup", "txt", "ver", "vrf", "y", "zoo", "pcc", "tnm", "inc", "smi", "obs", "mpg", "msi",
    "plb", "fmt", "fmb", "prs", "tra", "ali", "br", "clg", "dfd", "dff", "dtr", "fmx", "itr",
    "mmb", "mmt", "mmx", "pl", "tab", "trn", "xpm", "tmp", "v1", "wrk"};

// Null both for a code out of range and for codes 0 and 1, so callers must treat those two codes
// before asking for a text.
const char* extension_text(int code) {
  return code >= 0 && code <= LFI_EXTMAX ? kExtensions[code] : nullptr;
}

lfishared* shared_of(lfictx* ctx) { return ctx->shared; }

// The cast is right only while the link is the first member of the listed type.
template <typename T>
T* from_link(lfilink* link) { return reinterpret_cast<T*>(link); }

// The table holds methods of many signatures under one type; a caller has to cast a slot back to
// its real signature before calling it.
lpmmethod method(auto fn) { return reinterpret_cast<lpmmethod>(fn); }

// The combination of lfiplini, normalised; false when it is refused.
bool normalise(uint16_t& mode, uint16_t& options, uint16_t& type) {
  // Defaults are filled in before the checks, so a caller who passes 0 is judged as sequential
  // text. The parameters are references: the caller's values change even when the combination is
  // then refused.
  if ((type & (LFI_BINARY | LFI_TEXT)) == 0) type |= LFI_TEXT;
  if ((options & (LFI_SEQ | LFI_RANDOM)) == 0) options |= LFI_SEQ;
  bool binary = type & LFI_BINARY;
  // Binary and text exclude each other. The standard text type is set only by standard_file and is
  // refused here.
  if ((binary && (type & LFI_TEXT)) || (type & LFI_STDTEXT)) return false;
  if (binary && (type & (LFI_CSET | LFI_PARTIAL | LFI_CSET2))) return false;
  // For text, at most one of the three character set options may be given.
  if ((type & LFI_TEXT) && (((type & LFI_CSET) && (type & LFI_PARTIAL)) ||
                            ((type & LFI_CSET2) && (type & (LFI_CSET | LFI_PARTIAL)))))
    return false;
  if ((options & LFI_SEQ) && (options & LFI_RANDOM)) return false;
  if ((options & LFI_RANDOM) && !binary) return false;
  // Only the access bits select the case; replace, temporary and delete permission are modifiers
  // judged within it. No access bit, or append mixed with another, falls to the default and is
  // refused.
  switch (mode & (LFI_RDWR | LFI_APPEND)) {
    case LFI_READ:
      // Replace and temporary mean nothing for reading, so they are dropped quietly and not
      // refused.
      mode &= static_cast<uint16_t>(~(LFI_REPLACE | LFI_TEMP));
      return !(mode & LFI_DELOK) && !(type & LFI_CSET2);
    case LFI_WRITE:
      if ((mode & LFI_REPLACE) && (mode & LFI_TEMP)) return false;
      if ((mode & LFI_TEMP) && (mode & LFI_DELOK)) return false;
      return !(type & (LFI_CSET | LFI_PARTIAL));
    case LFI_RDWR:
      // Read-write needs random access, which above needs binary. Options of 0 therefore fail
      // here, since they have become sequential by now.
      if ((mode & LFI_TEMP) || !(options & LFI_RANDOM) || (mode & LFI_DELOK)) return false;
      mode &= static_cast<uint16_t>(~LFI_REPLACE);
      return true;
    case LFI_APPEND:
      if (mode & (LFI_TEMP | LFI_DELOK)) return false;
      if ((type & (LFI_CSET | LFI_PARTIAL)) || (options & LFI_RANDOM)) return false;
      mode &= static_cast<uint16_t>(~LFI_REPLACE);
      return true;
    default:
      return false;
  }
}

// Accepts null. The directory nodes are freed first because they are reached through the path.
void free_path(lfictx* ctx, lfipath* path) {
  if (path == nullptr) return;
  lfi::list_remove(&path->link);
  slfifreedl(ctx, path->first);
  lfi::release(ctx, path);
}

// 1 found, 2 not found, -2 when a full name cannot be computed.
int search(lfictx* ctx, lfiname* name) {
  // A name that was opened before has its full name already, so the directories are not searched
  // again; only existence is tested.
  if (!(name->flags & LFI_NM_BUILT)) {
    if (name->path != nullptr) {
      // Directories are tried in list order and the first hit wins. name->dir is set before slfign
      // because the full name is built from it, and it stays on the directory of the hit.
      for (lfidirnode* node = name->path->first; node != nullptr; node = node->next) {
        name->dir = node->dir;
        if ((name->full = slfign(ctx, name, name->full)) == nullptr) return -2;
        if (slfiexists(ctx, name->full) == 0) return 1;
      }
      // Nothing found: the directory is cleared, and lfiopen picks the first one if it may create
      // the file.
      name->dir = nullptr;
      return 2;
    }
    name->dir = nullptr;
    if ((name->full = slfign(ctx, name, name->full)) == nullptr) return -2;
  }
  return slfiexists(ctx, name->full) == 0 ? 1 : 2;
}

// Closes the streams and files of `file`; `keep` says whether a temporary replaces the file.
int close_file(lfictx* ctx, lfifile* file, bool keep) {
  // Standard files are left alone here and count as success; free_standard ends them.
  if (file->state & LFI_ST_STD) return 0;
  lfi::list_remove(&file->link);
  bool ok = true;
  if (file->state & LFI_ST_OPEN) {
    lfiname* name = file->name;
    name->flags = static_cast<uint16_t>((name->flags & ~LFI_NM_OPEN) | LFI_NM_CLOSED);
    // The stream lies over file->os, so it is closed while that is still open.
    if (file->stream != nullptr) ok = lfibclose(ctx, file->stream) == 0;
    if (file->temp != nullptr) {
      // The temporary takes the final name only if the stream closed well and the caller wants to
      // keep it. Otherwise it is deleted below and the existing file stays as it was.
      ok = ok && keep && slfirename(ctx, file->os, file->temp->text, name->full->text) == 0;
      slficlose(ctx, file->os);
      if (!ok) slfidelete(ctx, file->temp);
      // Throwing the temporary away was the request, so an earlier stream failure no longer
      // counts.
      if (!keep) ok = true;
    } else {
      // The close stands before `ok` so that it runs even after a stream failure.
      ok = slficlose(ctx, file->os) == 0 && ok;
    }
    slfifree(ctx, file->os);
    slfifreefn(ctx, file->temp);
  }
  // The file object is gone even when the result is -2; the caller must not use or close it again.
  lfi::release(ctx, file);
  return ok ? 0 : -2;
}

// lfiopen calls this at once, while a standard file gets its stream at the first read or write.
// Later calls find the stream and return true.
bool attach(lfictx* ctx, lfifile* file) {
  if (file->stream == nullptr) file->stream = lfibini(ctx, file, file->os);
  return file->stream != nullptr;
}

// `which` is 1 for input, 2 for output, 3 for errors. The file is not put on the context's list,
// so close_own does not meet it.
lfifile* standard_file(lfictx* ctx, int which) {
  static const char* const kLabels[] = {"LFISTDIN", "LFISTDOUT", "LFISTDERR"};
  lfiosfile* os = slfigf(ctx, which);
  if (os == nullptr) return nullptr;
  auto* file = static_cast<lfifile*>(lfi::alloc(ctx, sizeof(lfifile)));
  if (file == nullptr) {
    slfifree(ctx, os);
    return nullptr;
  }
  *file = lfifile{};
  file->state = LFI_ST_OPEN | LFI_ST_STD;
  file->mode = which == 1 ? LFI_READ : LFI_WRITE;
  file->options = LFI_SEQ;
  file->type = which == 1 ? LFI_STDTEXT : LFI_STDTEXT | LFI_CSET2;
  file->recsize = kStdRecord;
  file->os = os;
  std::strcpy(file->label, kLabels[which - 1]);
  return file;
}

// The pointer is taken by reference and set to null, and a null one is accepted, so create can
// call this after a partial failure. A failing close is reported but does not stop the release.
void free_standard(lfictx* ctx, lfifile*& file) {
  if (file == nullptr) return;
  if (file->stream != nullptr && lfibclose(ctx, file->stream) != 0)
    lfierr(ctx, LFI_ERR_STDCLOSE, 0);
  slfifree(ctx, file->os);
  lfi::release(ctx, file);
  file = nullptr;
}

int create(lpmctx* svc) {
  auto* mem = static_cast<lmmctx*>(svc->mem->owner);
  lmmheap* top = lmmtopheap(mem);
  // Allocation needs a context before the real one exists. This one on the stack serves for that
  // and stays valid for the failure paths, where the real context is released.
  lfictx boot{svc, nullptr, mem, top, nullptr};
  auto* instance = static_cast<lpmiface*>(
      lfi::alloc(&boot, sizeof(lpmiface) + LFI_METHODS * sizeof(lpmmethod)));
  auto* ctx = static_cast<lfictx*>(lfi::alloc(&boot, sizeof(lfictx)));
  auto* std = static_cast<lfistd*>(lfi::alloc(&boot, sizeof(lfistd)));
  auto* shared = static_cast<lfishared*>(lfi::alloc(&boot, sizeof(lfishared)));
  if (!instance || !ctx || !std || !shared) {
    for (void* p : {static_cast<void*>(instance), static_cast<void*>(ctx),
                    static_cast<void*>(std), static_cast<void*>(shared)})
      lfi::release(&boot, p);
    return -1;
  }
  // Callers reach methods by position, so the order must not change: slot 0 is lfiplini, 8 and 9
  // read and write, and 22 and 23 lead to the same two again. Slots 17 to 21 are null.
  const lpmmethod methods[LFI_METHODS] = {
      method(lfiplini), method(lfipmkn),  method(lfipthad),  method(lfisetext),
      method(lfinmtext), method(lfifreenm), method(lfiopen),  method(lficlose),
      method(lfiread),  method(lfiwrite), method(lfiseek),   method(lfiflush),
      method(lfiabort), method(lfipapp),  method(lfifreepth), method(lfidelete),
      method(lfinmparts), nullptr,        nullptr,           nullptr,
      nullptr,          nullptr,          method(lfiread),   method(lfiwrite)};
  instance->owner = ctx;
  instance->count = LFI_METHODS;
  std::memcpy(instance->methods, methods, sizeof(methods));
  *shared = lfishared{svc, nullptr, {}, {}, {}};
  lfi::list_init(&shared->names);
  lfi::list_init(&shared->paths);
  lfi::list_init(&shared->files);
  *std = lfistd{nullptr, nullptr, nullptr, shared};
  *ctx = lfictx{svc, std, mem, top, shared};
  // Set before the standard files are made, so the failure path below has to clear it again.
  svc->file = instance;
  // Each file is tried only if the one before it was made. A null std->err therefore stands for a
  // failure of any of the three, and it needs no release itself.
  std->in = standard_file(ctx, 1);
  std->out = std->in ? standard_file(ctx, 2) : nullptr;
  std->err = std->out ? standard_file(ctx, 3) : nullptr;
  if (std->err == nullptr) {
    free_standard(ctx, std->in);
    free_standard(ctx, std->out);
    svc->file = nullptr;
    for (void* p : {static_cast<void*>(instance), static_cast<void*>(ctx),
                    static_cast<void*>(std), static_cast<void*>(shared)})
      lfi::release(&boot, p);
    return -1;
  }
  return 0;
}

// Closes the files, names and paths still on the context's lists.
int close_own(lfictx* ctx) {
  lfishared* shared = shared_of(ctx);
  int result = 0;
  // Files go first because closing one uses its name, then names, which may own a path, then the
  // remaining paths. close_file unlinks the file even on failure, so the loop ends. A pending
  // temporary still replaces its target.
  while (shared->files.next != &shared->files)
    if (close_file(ctx, from_link<lfifile>(shared->files.next), true) != 0) result = -1;
  while (shared->names.next != &shared->names) {
    lfiname* name = from_link<lfiname>(shared->names.next);
    // lfifreenm refuses an open name and would leave it on the list, so the loop would never end.
    name->flags &= static_cast<uint16_t>(~LFI_NM_OPEN);
    lfifreenm(ctx, name);
  }
  while (shared->paths.next != &shared->paths) free_path(ctx, from_link<lfipath>(shared->paths.next));
  return result;
}

// Closes everything still open: the standard streams, then the context's own objects.
int close_all(lfictx* ctx) {
  lfistd* std = ctx->std;
  int result = 0;
  for (lfifile* file : {std->in, std->out, std->err}) {
    if (file->stream != nullptr && lfibclose(ctx, file->stream) != 0) {
      lfierr(ctx, LFI_ERR_STDCLOSE, 0);
      result = -1;
    }
    // Cleared so that free_standard does not close the stream a second time. The system file below
    // it stays until then.
    file->stream = nullptr;
  }
  return close_own(ctx) == 0 ? result : -1;
}

void destroy(lpmctx* svc) {
  lfictx* ctx = lfictxof(svc);
  // The context is itself released below, so a copy on the stack carries the heap for the
  // remaining releases.
  lfictx boot = *ctx;
  free_standard(&boot, ctx->std->in);
  free_standard(&boot, ctx->std->out);
  free_standard(&boot, ctx->std->err);
  lpmiface* instance = svc->file;
  svc->file = nullptr;
  // The shared record and the standard record are reached through the context, so the context goes
  // after them.
  lfi::release(&boot, ctx->std->shared);
  lfi::release(&boot, ctx->std);
  lfi::release(&boot, ctx);
  lfi::release(&boot, instance);
}

}  // namespace

extern "C" {

// Null for a missing service context or one without a file service; callers use this to tell
// whether the service exists.
lfictx* lfictxof(lpmctx* svc) {
  return svc != nullptr && svc->file != nullptr ? static_cast<lfictx*>(svc->file->owner) : nullptr;
}

// Stays silent for a null context, without a message service, or until the register phase has set
// the facility. The arguments are pairs of type and value closed by 0, as in LSF_TEXT, text, 0.
// The result is 0 in all cases, so it says nothing about the recording.
int lfierr(lfictx* ctx, int32_t number, ...) {
  if (ctx == nullptr || ctx->shared == nullptr || ctx->svc->msg == nullptr) return 0;
  lemfacrec* fac = shared_of(ctx)->facility;
  if (fac == nullptr) return 0;
  lpmiface* msg = ctx->svc->msg;
  va_list args;
  va_start(args, number);
  reinterpret_cast<lemrecvfn>(msg->methods[19])(static_cast<lemctx*>(msg->owner), fac, number,
                                                kSeverity, args);
  va_end(args);
  return 0;
}

// The result is a fresh copy that the caller must release. Null can mean an unknown code, a code
// without text or lack of memory.
char* lfiext(lfictx* ctx, int code) {
  const char* text = extension_text(code);
  return text != nullptr ? lfi::copy(ctx, text) : nullptr;
}

lfifile* lfiplini(lfictx* ctx, uint16_t mode, uint16_t options, uint16_t type, uint32_t recsize,
                  uint32_t word, const char* label) {
  // A record size of 0 asks for the default; 32767 is the largest accepted, so the cast to 16 bits
  // below loses nothing.
  if (ctx == nullptr || !normalise(mode, options, type) || recsize >= kMaxRecord) return nullptr;
  auto* file = static_cast<lfifile*>(lfi::alloc(ctx, sizeof(lfifile)));
  if (file == nullptr) return nullptr;
  *file = lfifile{};
  file->mode = mode;
  file->options = options;
  file->type = type;
  file->recsize = static_cast<uint16_t>(recsize == 0 ? LFI_DEFRECSIZE : recsize);
  file->word = word;
  // Copies at most one byte less than the label holds; the object was cleared before, so the text
  // stays terminated.
  if (label != nullptr) std::strncpy(file->label, label, sizeof(file->label) - 1);
  // Listed from the start, so a file that is never opened or closed is still released by
  // close_own.
  lfi::list_push(&shared_of(ctx)->files, &file->link);
  return file;
}

// Builds only the parts of a name; the full name is made in lfiopen. The name object takes over
// the base text, while the caller's path, if given, is only borrowed and must live until the name
// has been opened.
lfiname* lfipmkn(lfictx* ctx, lfipath* path, const char* text, uint16_t extcode, uint16_t rule) {
  if (ctx == nullptr || text == nullptr) return nullptr;
  if (extcode > LFI_EXTMAX) return nullptr;
  char *dir, *base, *ext;
  if (slfipn(ctx, text, &dir, &base, &ext) != 0) {
    lfierr(ctx, LFI_ERR_SPLIT, LSF_TEXT, text, 0);
    return nullptr;
  }
  auto* name = static_cast<lfiname*>(lfi::alloc(ctx, sizeof(lfiname)));
  bool ok = name != nullptr;
  if (ok) {
    *name = lfiname{};
    name->name = base;
    // A given path wins over a directory written in the text. Only a path made here from that
    // directory is owned and later freed with the name.
    if (path != nullptr) {
      name->path = path;
    } else if (dir != nullptr) {
      name->path = slfidp(ctx, dir);
      name->ownpath = 1;
      ok = name->path != nullptr;
    }
  }
  if (ok) {
    // The extension in the text stays if no code is given or the rule says keep. For "run.log"
    // with code 13, "c" replaces "log" unless the rule is LFI_EXT_KEEP; for plain "run" that code
    // gives "c" under either rule.
    if (ext != nullptr && (extcode == 0 || rule == LFI_EXT_KEEP)) {
      name->extcode = 0;
      name->ext = ext;
      // The name owns the text now; null keeps the release below from freeing it.
      ext = nullptr;
    } else if (extcode == 0 || extcode == 1) {
      // Code 1 marks a name without extension.
      name->extcode = 1;
    } else {
      name->extcode = extcode;
      ok = (name->ext = lfiext(ctx, extcode)) != nullptr;
    }
  }
  lfi::release(ctx, dir);
  lfi::release(ctx, ext);
  if (!ok) {
    if (name != nullptr) {
      if (name->ownpath && name->path != nullptr) free_path(ctx, name->path);
      lfi::release(ctx, name->ext);
      lfi::release(ctx, name);
    }
    // Releasing the name object does not release the base text it points to, and without a name
    // object this is its only owner.
    lfi::release(ctx, base);
    return nullptr;
  }
  lfi::list_push(&shared_of(ctx)->names, &name->link);
  return name;
}

int lfipthad(lfictx* ctx, lfipath* path, const char* dir, size_t len) {
  if (ctx == nullptr || path == nullptr || dir == nullptr) {
    lfierr(ctx, LFI_ERR_ARG, LSF_TEXT, "lfipthad()", 0);
    return -2;
  }
  // Directories are added only to a path that has exactly one: first equals last and is not null.
  if (path->first == nullptr || path->first != path->last || slfipa(ctx, path, dir, len) != 0) {
    lfierr(ctx, LFI_ERR_PTHAD, 0);
    return -2;
  }
  return 0;
}

// Refused while the name is open. Code 0 is no valid request here, and code 1 removes the
// extension.
int lfisetext(lfictx* ctx, lfiname* name, uint16_t extcode) {
  if (ctx == nullptr || name == nullptr || (name->flags & LFI_NM_OPEN) || extcode == 0 ||
      extcode > LFI_EXTMAX)
    return -2;
  char* ext = nullptr;
  if (extcode != 1 && (ext = lfiext(ctx, extcode)) == nullptr) return -2;
  // The old extension is kept until the full name has been rebuilt, so that a failure can put it
  // back.
  char* old_ext = name->ext;
  uint16_t old_code = name->extcode;
  name->ext = ext;
  name->extcode = extcode;
  if ((name->flags & LFI_NM_BUILT) && slfign(ctx, name, name->full) == nullptr) {
    name->ext = old_ext;
    name->extcode = old_code;
    lfi::release(ctx, ext);
    return -2;
  }
  lfi::release(ctx, old_ext);
  return 0;
}

// Null until lfiopen has built the full name. The text belongs to the name object and must not be
// used after lfifreenm.
const char* lfinmtext(lfictx*, lfiname* name) {
  return name != nullptr && (name->flags & LFI_NM_BUILT) ? name->full->text : nullptr;
}

// An open name is refused because its file still uses the full name when it closes. A borrowed
// path is left to its owner.
int lfifreenm(lfictx* ctx, lfiname* name) {
  if (ctx == nullptr || name == nullptr || (name->flags & LFI_NM_OPEN)) return -2;
  lfi::list_remove(&name->link);
  if (name->ownpath) free_path(ctx, name->path);
  slfifreefn(ctx, name->full);
  lfi::release(ctx, name->name);
  lfi::release(ctx, name->ext);
  lfi::release(ctx, name);
  return 0;
}

// Searches for the name, checks that the result suits the mode, opens the system file or a
// temporary, and only then marks both objects open. One name serves one open file at a time.
int lfiopen(lfictx* ctx, lfifile* file, lfiname* name) {
  if (ctx == nullptr || file == nullptr || name == nullptr || (name->flags & LFI_NM_OPEN) ||
      (file->state & LFI_ST_OPEN))
    return -2;
  int found = search(ctx, name);
  if (found < 0) return -2;
  uint16_t rw = file->mode & (LFI_RDWR | LFI_APPEND);
  bool created = found == 2;
  if (created) {
    // Reading, read-write, append and temporary replacement all need an existing file; only plain
    // writing may create one.
    if (rw == LFI_READ || rw == LFI_RDWR || (file->mode & (LFI_TEMP | LFI_APPEND))) return -2;
    // A new file goes into the first directory of the path.
    name->dir = name->path != nullptr ? name->path->first->dir : nullptr;
    if ((name->full = slfign(ctx, name, name->full)) == nullptr) return -2;
  } else if (rw == LFI_WRITE && !(file->mode & (LFI_REPLACE | LFI_TEMP))) {
    // Plain writing does not touch an existing file; the caller has to ask for replace or
    // temporary.
    return -2;
  }
  lfiosfile* os;
  if (file->mode & LFI_TEMP) {
    int fd = -1;
    // Data goes to a separate file and the existing one stays intact until close_file renames the
    // temporary over it.
    file->temp = slfitn(ctx, name->full->text, &fd);
    os = file->temp != nullptr ? slfiadopt(ctx, fd, file->temp) : nullptr;
  } else {
    // Created after a search that found nothing: a file made meanwhile is not taken over.
    os = slfiop(ctx, name->full->text, file->mode, file->options, created);
  }
  if (os != nullptr) {
    // Set before attach, which builds the stream on it. It also tells the cleanup below that the
    // open itself succeeded.
    file->os = os;
    if (!attach(ctx, file)) {
      slficlose(ctx, os);
      slfifree(ctx, os);
      os = nullptr;
    }
  }
  if (os == nullptr) {
    // Leaves no debris behind. A newly created file is deleted only if file->os is set: when the
    // open failed, a file of that name may be someone else's.
    if (file->temp != nullptr) slfidelete(ctx, file->temp);
    else if (created && file->os != nullptr) slfidelete(ctx, name->full);
    slfifreefn(ctx, file->temp);
    file->temp = nullptr;
    file->os = nullptr;
    return -2;
  }
  if (name->dir != nullptr && !name->ownpath) {
    // The name keeps a directory of its own, whatever becomes of the caller's path.
    lfipath* own = slfidp(ctx, name->dir);
    // If the copy cannot be made, the open still succeeds and the name goes on borrowing the
    // caller's path.
    if (own != nullptr) {
      name->path = own;
      name->ownpath = 1;
      name->dir = own->first->dir;
    }
  }
  file->state |= LFI_ST_OPEN;
  file->name = name;
  name->flags = static_cast<uint16_t>((name->flags | LFI_NM_BUILT | LFI_NM_OPEN) & ~LFI_NM_CLOSED);
  // The created mark is what lets lfidelete work later. Opening an existing file with delete
  // permission takes the mark away, so only a file that came into being here can be deleted.
  if (file->mode & LFI_DELOK) {
    if (created) name->flags |= LFI_NM_CREATED;
    else name->flags &= static_cast<uint16_t>(~LFI_NM_CREATED);
  }
  return 0;
}

// Keeps the data: a temporary, if any, takes the place of the named file.
int lficlose(lfictx* ctx, lfifile* file) {
  if (ctx == nullptr || file == nullptr) return -2;
  return close_file(ctx, file, true);
}

// Differs from lficlose only for a temporary, which is thrown away; data written directly to a
// file stays there.
int lfiabort(lfictx* ctx, lfifile* file) {
  if (ctx == nullptr || file == nullptr) return -2;
  return close_file(ctx, file, false);
}

int32_t lfiread(lfictx* ctx, lfifile* file, void* buf, size_t count) {
  if (ctx == nullptr || file == nullptr || !(file->state & LFI_ST_OPEN) ||
      !(file->mode & LFI_READ))
    return -2;
  // Only standard input gets here, as the other two are not readable. Pending output is flushed
  // first so that a prompt is visible before the read waits.
  if (file->state & LFI_ST_STD) {
    lfiflush(ctx, ctx->std->out);
    lfiflush(ctx, ctx->std->err);
  }
  if (count == 0) return 0;
  if (!attach(ctx, file)) return -2;
  return lfibread(ctx, file->stream, buf, count);
}

int32_t lfiwrite(lfictx* ctx, lfifile* file, const void* buf, size_t count) {
  if (ctx == nullptr || file == nullptr || !(file->state & LFI_ST_OPEN) ||
      !(file->mode & (LFI_WRITE | LFI_APPEND)))
    return -2;
  if (!attach(ctx, file)) return -2;
  return lfibwrite(ctx, file->stream, buf, count);
}

// Works only on files made for random access, which normalise ties to binary; the stream must be
// binary as well.
int lfiseek(lfictx* ctx, lfifile* file, uint32_t record) {
  if (ctx == nullptr || file == nullptr || !(file->state & LFI_ST_OPEN) ||
      !(file->options & LFI_RANDOM) || !attach(ctx, file) || !lfibbinary(file->stream))
    return -2;
  return lfibnseek(ctx, file->stream, record);
}

int lfiflush(lfictx* ctx, lfifile* file) {
  if (ctx == nullptr || file == nullptr || !(file->state & LFI_ST_OPEN) ||
      !(file->mode & (LFI_WRITE | LFI_APPEND)))
    return -2;
  // Without a stream nothing has been written yet, so there is nothing to flush.
  if (file->stream == nullptr) return 0;
  // The stream's buffer must reach the system file before that one is flushed.
  if (lfibflush(ctx, file->stream) != 0) return -2;
  return slfiflush(ctx, file->os);
}

// With a null path the new directories become a path of their own on the context's list; otherwise
// they are added at the end, so they are searched last.
lfipath* lfipapp(lfictx* ctx, lfipath* path, const char* text, int kind) {
  if (ctx == nullptr || text == nullptr) return nullptr;
  lfipath* made = slfimp(ctx, text, kind);
  if (made == nullptr) return nullptr;
  if (path == nullptr) {
    lfi::list_push(&shared_of(ctx)->paths, &made->link);
    return made;
  }
  if (path->last != nullptr) path->last->next = made->first; else path->first = made->first;
  path->last = made->last;
  // Only the empty shell is released. free_path would also free the directory nodes, which now
  // belong to `path`.
  lfi::release(ctx, made);
  return path;
}

// A name that still borrows this path must not be opened afterwards. An opened name normally has
// its own copy of the directory.
int lfifreepth(lfictx* ctx, lfipath* path) {
  if (ctx == nullptr || path == nullptr) return -2;
  free_path(ctx, path);
  return 0;
}

int lfidelete(lfictx* ctx, lfiname* name) {
  if (ctx == nullptr || name == nullptr) return -2;
  uint16_t wanted = LFI_NM_CREATED | LFI_NM_CLOSED;
  // The file must have been created by an open with delete permission and be closed by now.
  // Clearing the mark below makes a second call fail.
  if ((name->flags & wanted) != wanted || (name->flags & LFI_NM_OPEN)) return -2;
  if (slfidelete(ctx, name->full) != 0) return -2;
  name->flags &= static_cast<uint16_t>(~LFI_NM_CREATED);
  return 0;
}

// Each output may be null. The path is a new object on the context's list, which the caller may
// free with lfifreepth; the text still belongs to the name.
int lfinmparts(lfictx* ctx, lfiname* name, lfipath** path, const char** text,
               uint16_t* extcode) {
  if (ctx == nullptr || name == nullptr || !(name->flags & LFI_NM_BUILT)) return -2;
  lfipath* made = nullptr;
  if (name->dir != nullptr) {
    made = slfidp(ctx, name->dir);
    if (made == nullptr) return -2;
    lfi::list_push(&shared_of(ctx)->paths, &made->link);
  }
  if (path != nullptr) *path = made;
  if (text != nullptr) *text = name->name;
  if (extcode != nullptr) *extcode = name->extcode;
  return 0;
}

int lfinewinst(lpmctx* source, lfictx** out, lpmctx* target) {
  lfictx* from = lfictxof(source);
  if (from == nullptr || out == nullptr || target == nullptr || target->mem == nullptr) return -1;
  auto* mem = static_cast<lmmctx*>(target->mem->owner);
  // A stand-by context on the target's heap, so that the new records live in the target's memory
  // and not in the source's.
  lfictx boot{target, from->std, mem, lmmtopheap(mem), from->shared};
  const size_t iface_size = sizeof(lpmiface) + LFI_METHODS * sizeof(lpmmethod);
  auto* instance = static_cast<lpmiface*>(lfi::alloc(&boot, iface_size));
  auto* ctx = static_cast<lfictx*>(lfi::alloc(&boot, sizeof(lfictx)));
  auto* shared = static_cast<lfishared*>(lfi::alloc(&boot, sizeof(lfishared)));
  if (!instance || !ctx || !shared) {
    for (void* p : {static_cast<void*>(instance), static_cast<void*>(ctx), static_cast<void*>(shared)})
      lfi::release(&boot, p);
    return -1;
  }
  // The table is copied whole, then given its own owner so that calls through it reach the new
  // context.
  std::memcpy(instance, source->file, iface_size);
  instance->owner = ctx;
  *shared = lfishared{target, from->shared->facility, {}, {}, {}};
  lfi::list_init(&shared->names);
  lfi::list_init(&shared->paths);
  // The new context has lists of its own but shares the standard files and the facility with the
  // source, which must therefore outlive it.
  lfi::list_init(&shared->files);
  *ctx = lfictx{target, from->std, mem, boot.heap, shared};
  target->file = instance;
  *out = ctx;
  return 0;
}

int lfifreeinst(lpmctx*, void*, lpmctx* target) {
  lfictx* ctx = lfictxof(target);
  if (ctx == nullptr) return -1;
  // Closes only what this context made; the shared standard files are not touched.
  int result = close_own(ctx);
  lpmiface* instance = target->file;
  target->file = nullptr;
  lfictx boot = *ctx;
  lfi::release(&boot, ctx->shared);
  lfi::release(&boot, ctx);
  lfi::release(&boot, instance);
  return result;
}

int lfirist(lpmctx* svc, void*, int phase) {
  if (svc == nullptr) return -1;
  switch (phase) {
    case LPM_CREATE:
      return create(svc);
    // Needs the context from the create phase and a message service. Until this has run, lfierr
    // reports nothing.
    case LPM_REGISTER: {
      lfictx* ctx = lfictxof(svc);
      auto* msg = static_cast<lemctx*>(svc->msg->owner);
      auto newfac = reinterpret_cast<lemnewfacfn>(svc->msg->methods[5]);
      lemfacrec* fac = newfac(msg, msg->hooks, "VENNIK", "LFI", 3, 4);
      if (fac == nullptr) return -1;
      shared_of(ctx)->facility = fac;
      return 0;
    }
    case LPM_STOP: {
      lfictx* ctx = lfictxof(svc);
      // Closing comes before the facility is freed because failures are reported through it. The
      // pointer is then cleared, which keeps lfierr silent during the free phase.
      int result = close_all(ctx);
      auto freefac = reinterpret_cast<lemfreefacfn>(svc->msg->methods[6]);
      freefac(static_cast<lemctx*>(svc->msg->owner), shared_of(ctx)->facility);
      shared_of(ctx)->facility = nullptr;
      return result;
    }
    // Releases the service's own records without walking the lists, so the stop phase must have
    // closed the callers' objects before.
    case LPM_FREE:
      destroy(svc);
      return 0;
    default:
      return -1;
  }
}

}  // extern "C"
