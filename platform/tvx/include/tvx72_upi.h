/* libtvx72, the calls of the export library: one default session (always passed as 0),
 * cursors named by numbers, and a process-wide status block that every call fills.
 *
 * Every call returns 0 or a Tarvex7 return code and stores that code in the status block. A
 * length of -1 means NUL-ended text. Input variables (":1", ":owner") are bound by position
 * (the n-th place holder of the text, from 1) or by name; their values are read when the
 * statement is executed.
 */
#ifndef TVX72_UPI_H
#define TVX72_UPI_H

#include "tvx72.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes of these calls beyond those of tvx72.h. */
#define UPI_NO_DEFAULT_USER 1004   /* a password without a user name */
#define UPI_NULL_PASSWORD 1005     /* a user name without a password */
#define UPI_GROW_AREA 1100         /* the cursor area is too small: reopen it larger, retry */

/* External types of input variables. */
#define UPI_EXT_VARCHAR2 1  /* `buffer_len` bytes of text */

/* Each statement takes from its cursor's area its text with a NUL and this many bytes per
 * select-list item; a statement that needs more gives UPI_GROW_AREA. */
#define UPI_AREA_PER_ITEM 64
#define UPI_DEFAULT_AREA_SIZE 16384

/* The status block of the last call. A record in memory, exported as data; its byte offsets
 * are part of the interface and cannot change. */
typedef struct upi_status {
  unsigned int rows;             /* 0: rows fetched (cumulative) or changed by the cursor */
  unsigned short code;           /* 4: return code of the last call */
  unsigned char reserved[18];    /* 6: 0 */
  unsigned short statement_type; /* 24: 4 when the cursor's statement is a query, else 0 */
  unsigned short reserved2;      /* 26: 0 */
  unsigned int error_offset;     /* 28: offset of the last syntax error in its statement */
  unsigned short cursor;         /* 32: the cursor of the last call, 0 for none */
  unsigned char reserved3[30];   /* 34: 0 */
} upi_status;

TVX72_API extern upi_status upi_last_status;

/* Session */

/* Logs the default session on. `user` may be "name", "name/password", "name@connect" or
 * "name/password@connect"; a separate `password` or `connect` (non-empty) takes precedence.
 * An empty connect string names the local database. 1017 refused, 1004 a password without a
 * name, 1005 a name (other than "internal") without a password. */
TVX72_API int upilon(int session, const char* user, int user_len, const char* password,
                     int password_len, const char* connect, int connect_len);
/* Commits and ends the default session and its cursors. */
TVX72_API int upilof(int session);
/* Releases what a failed or missing log-on left; never fails. */
TVX72_API int upidhs(int session);
TVX72_API int upicom(int session);

/* Cursors */

/* Opens a cursor with an area of `area_size` bytes (<= 0: UPI_DEFAULT_AREA_SIZE); its
 * number (from 1) goes to *cursor. */
TVX72_API int upiopn(int session, int* cursor, int area_size);
TVX72_API int upicls(int session, int cursor);
/* Parses; syntax errors and missing tables or views (942) are returned here. Ends earlier
 * binds. */
TVX72_API int upiosq(int session, int cursor, const char* text, int text_len);
/* Parses and executes. */
TVX72_API int upipse(int session, int cursor, const char* text, int text_len);

/* Binds the input variable at 1-based `position` / named `name` (with or without ':', any
 * case) to the caller's buffer: UPI_EXT_VARCHAR2 (`buffer_len` bytes), TVX72_EXT_STRING
 * (NUL-ended), TVX72_EXT_INT32 or TVX72_EXT_FLOAT (4 bytes). *indicator -1 binds a null;
 * `indicator` may be null. */
TVX72_API int upibrn(int session, int cursor, int position, void* buffer, int buffer_len,
                     int external_type, short* indicator);
TVX72_API int upibra(int session, int cursor, const char* name, int name_len, void* buffer,
                     int buffer_len, int external_type, short* indicator);

/* One descriptor of the array calls. Zero it, then fill what the call uses. A define takes
 * one value (and indicator, length and code) per row of an array fetch, `uadbufl` bytes
 * apart; a bind takes the first. */
typedef struct uaddef {
  void* uadbufp;            /* the values */
  int uadbufl;              /* width of one value in bytes */
  int uaddtype;             /* external type: TVX72_EXT_* (define), as upibrn (bind) */
  short* uadindp;           /* indicators: -1 null, 0, the full length of a cut value, or -2
                             * for a cut value longer than 32767 bytes (length unknown) */
  unsigned short* uadfclp;  /* returned lengths */
  unsigned short* uadrcdp;  /* column return codes: 0, 1405 null, 1406 cut */
} uaddef;

/* Defines select-list items 1 to `count` / binds input variables 1 to `count` from an
 * array of descriptors. Defines stay until the next parse; every pointer but `uadbufp`
 * may be null. */
TVX72_API int upiad1(int session, int cursor, int count, const uaddef* defines);
TVX72_API int upiab1(int session, int cursor, int count, const uaddef* binds);

TVX72_API int upiexe(int session, int cursor);
/* Fetches one row / up to `count` rows into the defines, row i of this call at index i;
 * the status block's rows count every row fetched since the execute. 1403 once the rows are
 * exhausted. */
TVX72_API int upifch(int session, int cursor);
TVX72_API int upifcn(int session, int cursor, unsigned int count);
/* Reads up to `buffer_len` bytes of the LONG (8) or LONG RAW (24) item `position` of the row
 * last fetched, from byte `offset` on; *returned_len gets the bytes read, 0 past the end. */
TVX72_API int upilgt(int session, int cursor, int position, void* buffer, int buffer_len,
                     int datatype, unsigned int* returned_len, int offset);

/* Texts */

/* The whole text of the last failure, "TVX-%05d: ...", NUL-ended and cut to `buffer_size`;
 * empty before the first failure. */
TVX72_API int upigml(char* buffer, int buffer_size);
/* The database version text, NUL-ended and cut to `buffer_size`. */
TVX72_API int upiver(int session, char* buffer, int buffer_size);

/* Files */

/* Gives the file name in `name` (NUL-ended, in a buffer of `name_size` bytes) the extension
 * `extension` ("LOG", without the point) when its last component holds no '.'. 0, or
 * TVX72_BAD_ARGUMENT with `name` unchanged when the result would not fit. */
TVX72_API int sldext(char* name, int name_size, const char* extension);

#ifdef __cplusplus
}
#endif

#endif
