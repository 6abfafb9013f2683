// CKytDbContext: the only part of KYT that talks to the database client library. One context
// belongs to one connection record and holds one log-on and one cursor, opened at the first
// statement and reused for every later one. It formats a statement of the table into its
// 2048-byte text buffer, parses, describes and defines at most 12 select-list items, executes,
// and fetches every row of a query into a CKytResultSet.
//
// Every operation returns 0 or the client library's return code read from the area concerned
// (an unsigned 16-bit word, so never negative). The context shows no errors itself; its
// connection record shows them through ReportError.
#ifndef KYT_DB_CONTEXT_H
#define KYT_DB_CONTEXT_H

#include <cstdint>
#include <initializer_list>
#include <span>

#include "classlib/cstring.h"
#include "classlib/object.h"
#include "kyt_result_set.h"
#include "kyt_sql_format.h"

// The code a run returns when the context refused to format its statement (wrong arguments,
// or a text that does not fit the buffer); nothing was sent to the database. It lies outside
// the database's codes; GetRefusalText() says why.
inline constexpr int kKytStatementRefused = 65001;

class CWnd;

class CKytDbContext : public CObject {
 public:
  // Sizes of the client library's areas and of the context's fixed buffers.
  static constexpr int kLogonAreaSize = 64;
  static constexpr int kCursorAreaSize = 64;
  static constexpr int kHostAreaSize = 256;
  static constexpr int kStatementSize = 2048;
  static constexpr int kMaxColumns = 12;
  static constexpr int kMaxLogonName = 160;
  // Where a failed log-on leaves the host area's address in the log-on area.
  static constexpr int kHostAddressOffset = 48;
  // LONG values are read in pieces of this many bytes.
  static constexpr int kLongPiece = 100;

  // One described select-list item.
  struct ColumnDescription {
    int32_t size;  // as described, then as the define table sets it
    int16_t type;  // the internal type; for numbers the external type chosen (3 or 4)
    char name[66];
    int32_t nameLength;  // 65 on input (capacity), the name's length on output
    int32_t displaySize;
    int16_t precision;
    int16_t scale;
    int16_t nullAllowed;
  };
  // The output buffer of one item.
  struct ColumnBuffer {
    unsigned char value[68];
    int16_t indicator;  // -1 when the fetched value is null
    uint16_t returnedLength;
    uint16_t columnCode;
  };

  // Not logged on, cursor closed, strings and statement empty.
  CKytDbContext();
  // Logs off when logged on (closing the cursor), closes a cursor still open.
  ~CKytDbContext() override;

  // Logs on as user (followed by "@" and the connect string when one is given), the whole
  // name cut to its first 160 characters. Logs off first when logged on; a failure of that
  // log-off is returned and nothing else happens. KYT passes mode 0.
  int LogOn(const CString& user, const CString& password, const CString& connect, int mode);
  // Starts the password check of that log-on on a thread of its own, so that a LogOn with
  // the same user, password and connect string soon after finds it done and hashes nothing.
  static void PrepareLogOn(const CString& user, const CString& password, const CString& connect);
  // 0 when not logged on or logged off; a failed log-off leaves the context logged on.
  int LogOff();
  // -1 when the cursor is open already.
  int OpenCursor();
  // -1 when the cursor is not open; afterwards it counts as closed in every case.
  int CloseCursor();
  // Parses `text` on the cursor. REQUIRES: the cursor is open.
  int Parse(const char* text, int deferred);
  // The bind step: every value travels inside the statement text, so it does nothing.
  int Bind(const char* text);
  // Describes and defines the select list of the parsed query, positions 1 to 12.
  int DefineColumns();
  int ExecuteCursor();
  // Fetches every row into `rs`; a failure empties it.
  int FetchRows(CKytResultSet& rs);

  // Runs the text already in the statement buffer: empties `rs`, opens the cursor when it is
  // closed, parses, describes and defines a query, executes and fetches. The first failing
  // step's code is returned; the cursor stays open.
  int RunText(CKytResultSet& rs);
  // Formats statement `id` with `args` into the buffer and runs it. A statement that cannot
  // be formatted is refused with kKytStatementRefused, and nothing runs. After a statement
  // carrying a password the buffer is cleared.
  int RunStatementV(CKytResultSet& rs, KytSqlId id, std::span<const KytSqlArg> args);
  int RunStatement(CKytResultSet& rs, KytSqlId id, std::initializer_list<KytSqlArg> args = {});

  // 1 when the logged-on user holds the DBA role (directly or through other roles, or as
  // "internal"), else 0. A failed query counts as no.
  int IsDba();

  // Shows failure `code` of this context to the user, through the UI seam: 9301 (no local
  // database) as a fixed message box; a statement refused before it ran as a message box
  // with the reason; any other code in the error dialog with the client library's text for
  // it on this log-on area. pParentWnd: the owner window, null for none.
  void ReportError(int code, CWnd* pParentWnd = nullptr);

  // Why the last statement was refused with kKytStatementRefused.
  const char* GetRefusalText() const { return KytSqlFormatStatusText(m_lastRefusal); }

  // State, for the connection record and the error report.
  bool IsLoggedOn() const { return m_nLogonState != 0; }
  bool IsCursorOpen() const { return m_bCursorOpen != 0; }
  const CString& GetUser() const { return m_strUser; }
  const CString& GetConnect() const { return m_strConnect; }
  const char* GetStatementText() const { return m_szStatement; }
  int GetColumnCount() const { return m_nColumns; }
  const ColumnDescription& GetColumnDescription(int index) const { return m_columns[index]; }
  unsigned char* GetLogonArea() { return m_lda; }

 private:
  int FetchLong(int position, CKytColumnValue& value);

  unsigned char m_lda[kLogonAreaSize];
  unsigned char m_cda[kCursorAreaSize];
  unsigned char m_hda[kHostAreaSize];
  int32_t m_nLogonState = 0;  // 0 not logged on; 1 with mode 0; -1 with any other mode
  int32_t m_bCursorOpen = 0;
  CString m_strUser;      // as given to the last log-on, without the "@" part
  CString m_strPassword;  // held in memory only
  CString m_strConnect;
  char m_szStatement[kStatementSize];
  int32_t m_nColumns = 0;
  ColumnDescription m_columns[kMaxColumns];
  ColumnBuffer m_buffers[kMaxColumns];
  KytSqlFormatStatus m_lastRefusal = KytSqlFormatStatus::kOk;
};

#endif
