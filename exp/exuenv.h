// The state of the running export: one process-wide record, `exuenv`, so one export runs at
// a time. Each module adds the fields it uses, keeping the record's declared order; start-up
// rewrites the whole record at every export.
#ifndef EXP_EXUENV_H
#define EXP_EXUENV_H

#include "pelin.h"

#include <cstdint>

struct exuenvd {
  uint8_t mode;           // 0 whole database, 1 users, 2 tables
  char isDBA;             // the log-on user holds the EXP_FULL_DATABASE role
  char raw;               // 1: rows in raw form
  int efile;              // descriptor of the open dump file; 0 = none
  unsigned char* blkbuf;  // the record buffer of the dump file, `reclen` bytes
  uint16_t reclen;        // dump record length
  int error;              // number of the last message reported, 0 = none
  char uname[93];         // log-on user name, then its dictionary spelling
  uint8_t exptyp;         // security labels: 0 none
  lxhnd* handle;          // PELIN language handle of the export
  lxglo* gloptr;          // PELIN global context of the export
  char* putbuf;           // the statement buffer, EXU_PUTBUFSZ bytes
  char ioerror;           // 1 after a failed dump-file write
  uint32_t blkpos;        // bytes held in the record buffer
};

extern exuenvd exuenv;

#endif
