// The state of the running export: one process-wide record, `exuenv`, so one export runs at
// a time. Start-up rewrites the whole record at every export except the PELIN handles
// (handle, gloptr, dhl, cbk), which carry from one export to the next. Fields keep their
// declared order.
//
// Four groups of fields have one owning file each, and every other file and test goes
// through its calls: the dump file (dumpfile.h), the cursor cache (exucur.h), the language
// handles (exunls.h) and the log (exulog.h).
#ifndef EXP_EXUENV_H
#define EXP_EXUENV_H

#include "dumvek_export.h"
#include "pelin.h"

#include <cstdint>

struct exucso;

struct exuenvd {
  uint8_t mode;           // 0 whole database, 1 users (the library), 2 tables
  char incexp;            // 1: incremental export (never in the library)
  char increc;            // 1: record incremental exports
  uint8_t incmode;        // kind of incremental export
  char dogrants;          // export grants
  char doindexes;         // export indexes
  char dodict;            // definitions only, no rows
  char dotblcon;          // export table constraints
  char cmptab;            // compress storage into one initial extent
  char isDBA;             // the log-on user holds the EXP_FULL_DATABASE role
  char li;                // 1 once the log-on has succeeded
  char raw;               // 1: rows in raw form
  char consistent;        // one read-only transaction for the whole export
  int efile;              // descriptor of the open dump file; 0 = none
  int opncrs;             // cursors open in the cursor cache
  int maxcrs;             // most cursors open at once (16)
  exucso* stmcur;         // the cursor slots, one per statement number
  int dmpcrs;             // the row cursor of the row export
  uint32_t userid;        // dictionary id of the log-on user
  uint32_t curuid;        // dictionary id of the owner currently exported
  unsigned char* blkbuf;  // the record buffer of the dump file, `reclen` bytes
  int curcsz;             // area size of each new cursor (16384)
  uint32_t arraysz;       // row-fetch buffer size (4096)
  uint16_t reclen;        // dump record length
  uint32_t blksz;         // database block size
  int error;              // number of the last message reported, 0 = none
  char efname[256];       // dump-file path as opened
  char uname[93];         // log-on user name, then its dictionary spelling
  char ename[31];         // user of the last CONNECT record written
  char psswd[31];         // password given, then the dictionary's password form
  int logfile;            // descriptor of the log; 0 = none
  uint8_t exptyp;         // security labels: 0 none
  lxhnd* handle;          // PELIN language handle of the export
  lxglo* gloptr;          // PELIN global context of the export
  char* putbuf;           // the statement buffer, EXU_PUTBUFSZ bytes
  char ioerror;           // 1 after a failed dump-file write
  object_list* clsanal;   // analysed clusters (command-line tool only)
  int analmod;            // statistics mode: 2 = estimate
  int expver;             // export version (2)
  uint32_t exuvolsz;      // volume size (0)
  lxldhdl* dhl;           // PELIN data-loading handle
  lxldcbk cbk;            // PELIN loading callbacks
  uint32_t feedback;      // rows per progress dot; 0 = none
  struct {
    uint32_t curpos;  // dots on the current line
    uint32_t rowcnt;  // rows already shown
  } fdbk_st;
  uint8_t procopt;  // export-extension flag of the database
  uint32_t blkpos;  // bytes held in the record buffer
};

extern exuenvd exuenv;

#endif
