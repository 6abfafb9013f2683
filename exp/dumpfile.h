// The dump file and its writer. This file owns the dump's fields of `exuenv` (efile,
// efname, blkbuf, reclen, blkpos, ioerror, putbuf): other files and tests go through the
// calls below.
//
// The file is one byte stream: a 128-byte header, text records (SQL statements, each
// beginning with "\n") and binary values, ended by "\nEXIT\n". The stream goes through the
// record buffer `exuenv.blkbuf` and is written in whole records of `exuenv.reclen` bytes;
// the last record is padded with zero bytes, so the file length is a multiple of the
// record length and an item may span a record boundary. This is a file format read by the
// import: the layouts and codes below cannot change.
//
// Every writer below except exucre and exuwrt reports a failed write as EXP-00002, fatal
// (see exuerr.h).
#ifndef EXP_DUMPFILE_H
#define EXP_DUMPFILE_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// ---- Sizes ----
inline constexpr std::size_t EXU_HDRLEN = 128;     // header bytes
inline constexpr std::size_t EXU_HDRDATE = 104;    // the date text: bytes 104 to 127
inline constexpr std::size_t EXU_PUTBUFSZ = 16384; // statement buffer
inline constexpr uint16_t EXU_RECLEN = 2048;       // record length of the library
inline constexpr std::size_t EXU_STAGEDRECS = 32;  // whole records written at a time

// ---- Column length codes (exuwrl) ----
inline constexpr long EXU_MAXSHORT = 65529;     // longest length written as one 16-bit value
inline constexpr uint16_t EXU_BIGLEN = 0xFFFA;  // then the low and the high 16 bits
inline constexpr uint16_t EXU_PIECES = 0xFFFD;  // pieces of unknown total length follow
inline constexpr uint16_t EXU_NULLCOL = 0xFFFE; // null column, no data
inline constexpr uint16_t EXU_ENDROWS = 0xFFFF; // end of a table's rows
// exuwrl's arguments for the codes.
inline constexpr long EXU_WRL_ENDROWS = -1;
inline constexpr long EXU_WRL_NULLCOL = -2;
inline constexpr long EXU_WRL_PIECES = -3;

// The version word of the export, and the version texts of the header.
inline constexpr uint32_t EXU_VERSION = 0x07202300;

// ---- The buffers ----

// Sets the record length. REQUIRES: the record buffer is not taken yet.
void exu_set_record_length(uint16_t reclen);
// Takes the record buffer (the record length's bytes) and the statement buffer
// (EXU_PUTBUFSZ bytes); no memory is EXP-00020, fatal (exualc).
void exu_take_record_buffer();
void exu_take_statement_buffer();
// Frees both buffers; safe when they are not taken.
void exu_free_dump_buffers();

// What the record buffer holds: the stream written since the last whole record.
const unsigned char* exu_record_bytes();
std::size_t exu_record_fill();
// Drops what the record buffer holds: none of it is written.
void exu_restart_record();

// ---- The file ----

// The dump's name: the path created (exucre) or given (exu_dump_to, exu_name_dump).
const char* exu_dump_name();
// Names the dump `name` (cut to the field) with the default extension `ext` added when it
// has none, before it is created.
void exu_name_dump(const char* name, const char* ext);
// The descriptor of the open dump; 0 = none.
int exu_dump_descriptor();
// True after a failed write to the dump.
bool exu_dump_failed();

// The dump is the open descriptor `fd` (the standard output, or a file the caller opened),
// named `name`, written as it is; the stream starts empty and without a failure.
// REQUIRES: no dump of exucre is open.
void exu_dump_to(int fd, const char* name);

// Creates the dump `fname` new (refused with EEXIST when a file or link of that name exists),
// read and write, for the owner only (0600). It is written beside its name and takes the
// name when exu_close_dump ends it whole, so a dump that fails leaves nothing under its name.
// Keeps the descriptor and the name and returns the descriptor; -1 with errno set on failure.
int exucre(const char* fname);

// Ends the dump and marks it closed (efile = 0). A dump of exucre takes its name now, flushed
// to the disk, unless a write failed before (it is then dropped: that failure was reported);
// another descriptor (the standard output) is closed. False with errno set when the dump
// could not reach the disk or take its name (EEXIST: a file of that name appeared since
// exucre); nothing is then under the name. Safe when no dump is open.
bool exu_close_dump();

// Writes the header: byte 0x03, the character-set id of `exuenv.handle` (high byte first),
// the text "EXPORT:V07.02.02\n" 'D' or 'U' (isDBA), the user, "\n", 'R' or 'F' (raw), the
// mode name, "\n", the record length, "\n", exptyp and its label version, "\n", a NUL,
// blanks, and the date (gdate) ending at byte 127. A character-set id of 0 is EXP-00033,
// fatal. REQUIRES: nothing written yet.
void exuwrh();

// ---- The stream ----

// Appends `size` bytes; whole records go to the file EXU_STAGEDRECS at a time. Returns
// `size`, or -1 when a write failed (then exu_dump_failed is true).
int exuwrt(const void* buf, std::size_t size);

// Appends a 16-bit value, low byte first.
void exuwri(unsigned i);

// Appends a column's length code and its `size` bytes when both fit inside the current
// record (so no write is due) and returns true; otherwise writes nothing and returns false,
// and the caller writes them with exuwrl and exuwrt. Every column value of a row comes here.
bool exuwcv(const void* buf, std::size_t size);

// Appends a column length: 0 to 65529 as one value; 65530 and more as EXU_BIGLEN, the low
// and the high 16 bits; EXU_WRL_ENDROWS, EXU_WRL_NULLCOL and EXU_WRL_PIECES as their codes.
// REQUIRES: i is one of the codes or a length below 2^32.
void exuwrl(long i);

// Formats a statement (printf rules) into the statement buffer and returns what vsnprintf
// returned; exu_formatted(length) then gives the text.
int exu_format(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
// The statement exu_format formatted, `length` its result. A statement that did not fit the
// buffer is EXP-00040 (exu_too_long), fatal.
const char* exu_formatted(int length);

// Formats a statement (printf rules) into the statement buffer and appends it; an empty
// text appends nothing. A statement that does not fit the buffer is not written: it is
// EXP-00040 (exu_too_long), fatal.
void exuput(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Reports a statement of `length` formatted bytes (negative: not formattable) that does not
// fit the statement buffer: EXP-00040 with the length and the buffer's size, fatal.
[[noreturn]] void exu_too_long(int length);

// Pads the current record with zero bytes and writes it after the whole records not yet
// written, unless there is nothing to write or a write has failed before; the position
// starts at 0 again. A failed write sets `ioerror`, drops the file (exu_close_dump) and is
// EXP-00002, fatal.
void exufls();

// ---- Table data ----

// One column as the INSERT record describes it.
struct exuinscol {
  const char* name;
  int type;         // database type code
  unsigned length;  // declared length
};

// Writes the INSERT record of a table's rows: "\nINSERT INTO \"T\" (\"A\", \"B\") VALUES
// (:1, :2)\n" (double quotes inside names doubled), the column count, and per column its
// type and width: security labels (105, 106) as 106 and 256, ROWID (69) as 69 and 20,
// any other column as its type and declared length.
void exuwin(const char* table, const exuinscol* cols, std::size_t count);

#endif
