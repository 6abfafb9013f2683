/*
 * slfi: the operating-system half of the file service: building and splitting names,
 * directory lists, opening, reading, writing, positioning and closing files, lines with
 * their line ends, temporary names, replacing and deleting files. Each call takes the
 * file-service context; memory comes from its allocation pair and failures go to its
 * reporter (facility "LFI"). How names map to POSIX paths is said in lfi.h.
 */
#ifndef VENNIK_SLFI_H
#define VENNIK_SLFI_H

#include "lem.h"
#include "lfi.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Directory in use + name + "." + extension (no point without one) in `full` (a new record
 * when null). Null when longer than LFI_MAXNAME characters or memory fails. */
lfifullname* slfign(lfictx* ctx, lfiname* name, lfifullname* full);
/* Splits `text` into new texts: directory (up to and including the last separator, null
 * without one), name and extension (after the last "." past the separator, null without
 * one). 0; -2 with error 1502 for an empty name after a separator, error 2 for memory. */
int slfipn(lfictx* ctx, const char* text, char** dir, char** name, char** ext);
/* A new path object from one directory, a ";" list (an empty entry ends it) or the name of
 * a configuration variable holding such a list (at most 260 characters); null on failure. */
lfipath* slfimp(lfictx* ctx, const char* text, int kind);
lfidirnode* slfidirnode(lfictx* ctx, const char* text, size_t len);
int slfipa(lfictx* ctx, lfipath* path, const char* dir, size_t len);
lfipath* slfidp(lfictx* ctx, const char* dir);

/* Opens `name` by mode & 19: 1 existing for reading; 3 existing for reading and writing;
 * 2 creates or truncates (write only with LFI_SEQ, else read and write); 16 opens or creates
 * for appending. With `exclusive`, creating refuses a file that exists. Null when refused. */
lfiosfile* slfiop(lfictx* ctx, const char* name, uint16_t mode, uint16_t options, int exclusive);
/* A record for the run time's standard file 1 input, 2 output, 3 error; null with error 3. */
lfiosfile* slfigf(lfictx* ctx, int which);
int slficlose(lfictx* ctx, lfiosfile* file);
int slfifree(lfictx* ctx, lfiosfile* file);
/* Bytes read; -1 at end of file; -2 on failure; 0 for a count of 0. */
int32_t slfiread(lfictx* ctx, lfiosfile* file, void* buf, size_t count);
/* Bytes written; -2 and error 1500 when the write fails or writes nothing. */
int32_t slfiwrite(lfictx* ctx, lfiosfile* file, const void* buf, size_t count);
/* Positions at record x recsize; the record, or -2 with error 1504. */
int64_t slfiseek(lfictx* ctx, lfiosfile* file, uint32_t record, uint32_t recsize);
/* Writes the file's data to the device; 0, or -2 when the system refuses. */
int slfiflush(lfictx* ctx, lfiosfile* file);
/* Reads one line into buf (size at least 3): its line end (CR LF, LF, a lone CR or ^Z)
 * becomes "\r\n", the text is NUL-ended and the file left after the line end. The length
 * with the line end; -1 at end of file; -2 on failure. */
int32_t slfirdln(lfictx* ctx, lfiosfile* file, char* buf, size_t size);
/* Writes the text as it is ("\r\n" for a length of 0): 0 all written, -1 less, -2 failed. */
int slfiwrln(lfictx* ctx, lfiosfile* file, const char* text, size_t len);
/* A line from the run time's standard file: its length, -1 at end of file, -2 on failure. */
int32_t slfigets(lfictx* ctx, lfiosfile* file, char* buf, size_t size);
/* Writes to the run time's standard file and flushes it; 0 when anything was written. */
int slfistdwrite(lfictx* ctx, lfiosfile* file, const void* buf, size_t count);
/* 0 when the file can be opened for reading, else -2. */
int slfiexists(lfictx* ctx, const lfifullname* full);
int slficopy(lfictx* ctx, lfiosfile* unused, const char* source, const char* target);
/* Replaces `target` by the temporary `temp`, whose file (`file`) is closed first: one rename
 * over the target, so the target is whole, old or new, whatever fails. A missing target
 * fails and leaves everything. 0 or -2. */
int slfirename(lfictx* ctx, lfiosfile* file, const char* temp, const char* target);
int slfidelete(lfictx* ctx, const lfifullname* full);
/* A new temporary file made with mkstemp (O_EXCL, mode 0600) in the directory of `near`
 * (the system's temporary directory when null), named "lfi" and six unique characters; its
 * descriptor in *fd. Null on failure. */
lfifullname* slfitn(lfictx* ctx, const char* near, int* fd);
int slfifreefn(lfictx* ctx, lfifullname* full);
int slfifreedl(lfictx* ctx, lfidirnode* first);

/* A record for the open descriptor `fd` (a temporary of slfitn) named `full`; null when
 * memory fails (the descriptor is then closed). */
lfiosfile* slfiadopt(lfictx* ctx, int fd, lfifullname* full);

/* Records `err` as a kind-1 entry of severity 3 under `fac`, then signals with its code
 * when `signal` is set. */
void slemrec(lemctx* msg, const sloserr* err, lemfacrec* fac, int signal);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
