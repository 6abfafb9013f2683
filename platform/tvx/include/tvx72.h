/* libtvx72: the database client library of KYT, over the Tarvex7 engine in the same process.
 *
 * The caller owns three kinds of area and passes them to every call:
 *   log-on area  64 bytes, one per session;
 *   cursor area  64 bytes, one per open cursor (a statement of a session);
 *   host area   256 bytes, given to log-on only.
 * The library keeps its own state apart, keyed by the area's address, so an area must stay at
 * one address from log-on (or open) to log-off (or close). It writes only these bytes of an
 * area, which are part of the interface and cannot move:
 *   bytes 12-13 of every area: the return code of the last call, unsigned 16-bit little-endian;
 *   bytes  2-3 of a cursor area: the statement type set by parse (TVX72_STMT_QUERY or 0).
 *
 * Every call returns 0 or a Tarvex7 return code, the same value it stores at byte 12. A length
 * of -1 means NUL-ended text. The error text call gives the whole message of the last failure
 * of a log-on area, also after a failed log-on.
 */
#ifndef TVX72_H
#define TVX72_H

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes the callers rely on. */
#define TVX72_NO_MORE_ROWS 1403
#define TVX72_NULL_FETCHED 1405     /* a row was fetched and one of its values is null */
#define TVX72_NO_SUCH_ITEM 1007     /* describe or define past the last select-list item */
#define TVX72_LOGON_DENIED 1017
#define TVX72_NO_SUCH_TABLE 942
#define TVX72_NO_LOCAL_DATABASE 9301
/* Codes of the library's own checks. */
#define TVX72_CURSOR_NOT_OPEN 1001
#define TVX72_FETCH_OUT_OF_SEQUENCE 1002
#define TVX72_NO_STATEMENT 1003
#define TVX72_BAD_ARGUMENT 1010
#define TVX72_NOT_LOGGED_ON 1012
#define TVX72_TYPE_MISMATCH 932     /* the value cannot become the external type asked for */
#define TVX72_INVALID_NUMBER 1722   /* text that is not a number fetched as a number */
#define TVX72_OVERFLOW 1455         /* a number outside the range of the external type */
#define TVX72_INTERNAL_ERROR 600

/* Statement type at byte 2 of a cursor area after parse. */
#define TVX72_STMT_QUERY 4

/* Internal type codes reported by describe. */
#define TVX72_TYPE_VARCHAR2 1
#define TVX72_TYPE_NUMBER 2
#define TVX72_TYPE_LONG 8
#define TVX72_TYPE_ROWID 11
#define TVX72_TYPE_DATE 12
#define TVX72_TYPE_RAW 23
#define TVX72_TYPE_LONG_RAW 24
#define TVX72_TYPE_CHAR 96

/* External types of define and fetch_long. */
#define TVX72_EXT_VARCHAR2 1  /* text without a NUL, cut to the buffer */
#define TVX72_EXT_NUMBER 2    /* the internal form of a number, 1 to 21 bytes; buffer >= 21 */
#define TVX72_EXT_INT32 3     /* buffer of 4 bytes, the number rounded to an integer */
#define TVX72_EXT_FLOAT 4     /* buffer of 4 bytes */
#define TVX72_EXT_STRING 5    /* NUL-ended text, cut to the buffer */
#define TVX72_EXT_LONG 8      /* text without a NUL, cut to the buffer */
#define TVX72_EXT_DATE 12     /* the 7-byte external date; buffer >= 7 */
#define TVX72_EXT_RAW 23      /* bytes as stored, cut to the buffer */
#define TVX72_EXT_CHAR 96     /* text without a NUL, blank-padded as stored, cut to the buffer */
#define TVX72_EXT_LONG_RAW 24 /* bytes as stored, cut to the buffer */

#if defined(__GNUC__)
#define TVX72_API __attribute__((visibility("default")))
#else
#define TVX72_API
#endif

/* Sessions */

/* Logs on. `user` is "name" or "name@connect"; the connect string after the first '@' names
 * the database ("" the local one). `hda` is not read. `mode` has no effect: every call blocks.
 * A log-on area that holds a session is logged off first. 1017 refused, 9301 no local
 * database. */
TVX72_API int tvx_logon(unsigned char* lda, unsigned char* hda, const char* user, int user_len,
                        const char* password, int password_len, int mode);

/* Starts checking the password of a log-on that is likely to come (`user` as for tvx_logon)
 * on a thread of its own, so that its costly hashing is done while the caller does other
 * work: the next tvx_logon with that user, database and password takes the result instead of
 * hashing again. Returns at once and reports nothing; tvx_logon reports what fails. */
TVX72_API void tvx_prepare_logon(const char* user, int user_len, const char* password,
                                 int password_len);

/* Commits, closes the session's cursors and ends the session. */
TVX72_API int tvx_logoff(unsigned char* lda);

/* Cursors */

/* Opens a cursor on a logged-on area. `dbn`, `area_size` and `uid` are not read. A cursor area
 * that is open already is closed first. */
TVX72_API int tvx_open_cursor(unsigned char* cda, unsigned char* lda, const char* dbn,
                              int dbn_len, int area_size, const char* uid, int uid_len);
TVX72_API int tvx_close_cursor(unsigned char* cda);

/* Parses a statement; syntax and name errors are returned here, whatever `deferred` says.
 * Sets the statement type at byte 2 of `cda`: 4 for a query, 0 otherwise. `language` is not
 * read. Earlier defines end. */
TVX72_API int tvx_parse(unsigned char* cda, const char* text, int text_len, int deferred,
                        int language);

/* Describes select-list item `position` (1-based) of the parsed query; 1007 past the last.
 * `name` gets at most *name_len bytes (NUL-ended when there is room) and *name_len the name's
 * length. Any output pointer may be null. */
TVX72_API int tvx_describe(unsigned char* cda, int position, int* size, short* type, char* name,
                           int* name_len, int* display_size, short* precision, short* scale,
                           short* null_ok);

/* Binds the caller's buffer of `buffer_len` bytes to select-list item `position` as
 * `external_type`. At each fetch *indicator gets -1 for null, 0, or the full length when text
 * was cut (-2 when that length is over 32767); *returned_len the bytes stored (without the NUL); *column_code 0, 1405 for null or
 * 1406 for cut text. `scale` and the format arguments are not read; `indicator`,
 * `returned_len` and `column_code` may be null. */
TVX72_API int tvx_define(unsigned char* cda, int position, void* buffer, int buffer_len,
                         int external_type, int scale, short* indicator, const char* format,
                         int format_len, int format_type, unsigned short* returned_len,
                         unsigned short* column_code);

TVX72_API int tvx_execute(unsigned char* cda);

/* Fetches the next row into the defined buffers: 0, 1405 for a row holding a null in a defined
 * item, 1403 after the last row. Text is cut to its buffer without an error. */
TVX72_API int tvx_fetch(unsigned char* cda);

/* Reads up to `buffer_len` bytes of the LONG item `position` of the fetched row, from byte
 * `offset` on; *returned_len gets the bytes read, 0 at or past the end. `external_type` must
 * be 8. */
TVX72_API int tvx_fetch_long(unsigned char* cda, int position, void* buffer, int buffer_len,
                             int external_type, unsigned int* returned_len, int offset);

/* Errors */

/* Writes the text of `code`, "TVX-%05d: ...", NUL-ended and cut to `buffer_size` bytes: the
 * whole message of the last failure on `lda` (or on one of its cursors) when `code` is its
 * code, else the code's general text. `lda` may be null or never logged on. */
TVX72_API int tvx_error_text(unsigned char* lda, int code, char* buffer, int buffer_size);

#ifdef __cplusplus
}
#endif

#endif
