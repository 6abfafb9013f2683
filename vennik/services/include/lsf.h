/*
 * lsf: typed argument lists and the formatting service.
 *
 * A caller passes values as (type, value...) items ended by type 0; a list keeps a copy of
 * each (texts and byte strings in memory of the instance's context) and the formatter
 * renders a list under a format text. The service is a component the program manager finds
 * by the name "lsf" (lsfmai is its entry); method 0 of its interface makes an instance, and
 * methods 1 to 14 take that instance.
 *
 * Formatter: % [(n)] [flags -+ 0#] [width | *] [.precision | .*] [h|l] letter, letters
 * d i u o x c s m p (upper case for upper-case digits). The floating-point conversions
 * f, e, g, and s of a floating-point argument, answer LSF_REFUSED until the number format
 * models they print through exist. Results: bytes written (no NUL counted) or an LSF_ code.
 */
#ifndef VENNIK_LSF_H
#define VENNIK_LSF_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "lpmiface.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- Type codes of typed arguments: what the caller passes ---- */
#define LSF_END 0
#define LSF_INT 1        /* int */
#define LSF_DOUBLE 2     /* double */
#define LSF_UB1 3        /* const uint8_t* */
#define LSF_UB2 4        /* const uint16_t* */
#define LSF_UB4 5        /* const uint32_t* (also 11, 12, 14, 15, 37) */
#define LSF_SB1 6        /* const int8_t* */
#define LSF_SB2 7        /* const int16_t* */
#define LSF_SB4 8        /* const int32_t* (also 13, 36) */
#define LSF_SXB1 9       /* const int8_t*, shown sign-extended as unsigned */
#define LSF_SXB2 10      /* const int16_t*, likewise */
#define LSF_FLOAT 16     /* const float* (also 17, 18) */
#define LSF_DBLPTR 19    /* const double* (also 20, 21) */
#define LSF_CHAR 22      /* const char* to one character */
#define LSF_ADDR 23      /* void* (also 24) */
#define LSF_TEXT 25      /* const char*, NUL-ended (also 26) */
#define LSF_BYTES 27     /* const void*, const int32_t* byte count (also 28, 29) */
#define LSF_TEXTB 30     /* const char*, const int32_t* byte count (also 32, 33) */
#define LSF_TEXTC 31     /* const char*, const int32_t* character count (also 34) */
#define LSF_ADDRVAL 35   /* void* */
#define LSF_UNSIGNED37 37
#define LSF_BAD 38       /* list building: a copy failed or a count was negative */

#define LSF_MAXARGS 30

typedef struct lsfarg {
  uint32_t type;
  uint32_t unused1;
  union {
    int32_t i;
    uint32_t u;
    uint8_t b;
    uint16_t h;
    float f;
    double d;
    void* p;
    char* s;
  } value;
  uint32_t len;     /* bytes of an owned copy */
  uint32_t unused2;
} lsfarg;

typedef struct lsfarglist {
  uint32_t w0;
  uint32_t w1;
  lsfarg* args;     /* ended by a descriptor of type 0 */
} lsfarglist;

/* ---- Results of the formatter ---- */
#define LSF_REFUSED -1     /* the argument's type is refused */
#define LSF_BADCONV -2     /* "%" at the end, or an unknown conversion letter */
#define LSF_TWICE -4       /* a flag given twice */
#define LSF_BADPOS -5      /* an argument number below 1 */
#define LSF_NOARG -6       /* no argument at the position wanted */
#define LSF_NOPAREN -7     /* ")" missing after an argument number */
#define LSF_NOPREC -8      /* precision missing or 0 */
#define LSF_NOWIDTH -9     /* width 0 */
#define LSF_MISMATCH -10   /* the conversion does not fit the argument's class */
#define LSF_FULL -11       /* the output does not fit the buffer */
#define LSF_NOBYTES -14    /* a byte string with no bytes */
#define LSF_CHARSET -17    /* special characters not convertible */
#define LSF_NOLIST -18     /* no list, or it cannot be built */

/* ---- The interface ---- */

#define LSF_METHODS 15

typedef struct lsfinst lsfinst;

/* Method 0 takes the interface record (owner: the service's private block). */
lsfinst* lsfnewinst(lpmiface* iface, const void* block);                        /* 0 */
void lsfsetnls(lsfinst* inst, const void* block);                               /* 1 */
void lsffreeinst(lsfinst* inst);                                                /* 2 */
lsfarglist* lsfmklst(lsfinst* inst, ...);                                       /* 3 */
lsfarglist* lsfmklstv(lsfinst* inst, va_list items);                            /* 4 */
lsfarglist* lsfaddlst(lsfinst* inst, lsfarglist* list, int position, ...);      /* 5 */
lsfarglist* lsfaddlstv(lsfinst* inst, lsfarglist* list, int position, va_list item); /* 6 */
int lsffreelst(lsfinst* inst, lsfarglist* list);                                /* 7 */
int lsfpf(lsfinst* inst, char* buf, int size, const char* format, ...);         /* 8, 12 */
int lsfpfv(lsfinst* inst, char* buf, int size, const char* format, va_list items); /* 9, 13 */
/* A size of 0 or more limits the output to that many bytes and clears the buffer to that
 * size first (a shorter output ends with a NUL); a negative size means the caller
 * guarantees room. */
int lsffmt(lsfinst* inst, char* buf, int size, const char* format, const lsfarglist* list); /* 10 */
int lsfcount(lsfinst* inst, const lsfarglist* list);                            /* 11 */
int lsffmtl(lsfinst* inst, char* buf, int size, const char* format,
            const lsfarglist* list);                                            /* 14 */

/* Slot types used by the message service. */
typedef lsfinst* (*lsfnewinstfn)(lpmiface*, const void*);
typedef void (*lsfsetnlsfn)(lsfinst*, const void*);
typedef void (*lsffreeinstfn)(lsfinst*);
typedef lsfarglist* (*lsfmklstvfn)(lsfinst*, va_list);
typedef lsfarglist* (*lsfaddlstfn)(lsfinst*, lsfarglist*, int, ...);
typedef int (*lsffreelstfn)(lsfinst*, lsfarglist*);
typedef int (*lsfpffn)(lsfinst*, char*, int, const char*, ...);
typedef int (*lsffmtfn)(lsfinst*, char*, int, const char*, const lsfarglist*);
typedef int (*lsfcountfn)(lsfinst*, const lsfarglist*);

/* ---- Exported functions ---- */

/* The service's entry as a component: command 1 installs the interface, 2 does nothing
 * (0); any other command -1. */
int32_t lsfmai(struct lpmctx* ctx, void* priv, int32_t command, int32_t argc, char** argv);

/* Type code of argument n (from 0) with pointers to its value and length word; 38 and null
 * pointers when n is not below the count. */
uint32_t lsfrge(lsfinst* inst, const lsfarglist* list, int n, void** value, uint32_t** len);

/* Argument n (from 1) as a signed 32-bit integer for the integer types and type 22; 0 for
 * other types, n 0 or n past the end. */
int32_t lsf3dval(const lsfarg* args, int n);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
