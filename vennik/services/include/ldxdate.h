/*
 * ldxdate and ldxctx: the internal date and the date context, as far as the operating-system
 * layer reads them (its current-date routine sldxgd). The date module owns both records; this
 * header holds them until that module's own header takes them over.
 */
#ifndef VENNIK_LDXDATE_H
#define VENNIK_LDXDATE_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* The 8-byte internal date. The spare byte is copied with a whole date, never written
 * otherwise. All byte fields are signed. */
typedef struct ldxdate {
  int16_t year;    /* -4712 to 9999; 0 in a context's fixed date means "none" */
  int8_t month;    /* 1 to 12 */
  int8_t day;      /* 1 to the month's length */
  int8_t hour;     /* 0 to 23 */
  int8_t minute;   /* 0 to 59 */
  int8_t second;   /* 0 to 59 */
  uint8_t spare;
} ldxdate;

typedef struct ldxctx ldxctx;

/* Called with the context and an error number; does not return. */
typedef void (*ldxerrcb)(ldxctx* ctx, int32_t number);

/* The date context, caller-allocated and filled by the date module. */
struct ldxctx {
  uint8_t padmode;         /* fill mode while a format is compiled */
  void* lang;              /* national-language handle, null allowed */
  ldxerrcb errcb;          /* error callback */
  void* errarg;            /* the callback's argument */
  uint8_t deffmt[48];      /* compiled default date format */
  void* nlswork;           /* national-language work area */
  uint8_t fx;              /* exact-match flag of the conversion under way */
  ldxdate fixed;           /* fixed current date; year 0 means none (the clock is used) */
  void* nlsenv;            /* national-language environment opened by the date module */
};

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
