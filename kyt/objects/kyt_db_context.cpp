// The database context over the client library; see kyt_db_context.h.
#include "kyt_db_context.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tvx72.h"

namespace {

// The client library's return code, an unsigned 16-bit little-endian word at byte 12.
int ReturnCode(const unsigned char* area) { return area[12] | (area[13] << 8); }

// The statement type set by parse, at byte 2 of the cursor area.
int StatementType(const unsigned char* cda) { return cda[2] | (cda[3] << 8); }

// The float's value truncated toward zero, kept inside the 32-bit range (a larger number
// would otherwise make the conversion undefined).
int32_t TruncateToInt(float value) {
  // NaN compares false with both bounds below, so it needs its own test before the conversion.
  if (std::isnan(value)) return 0;
  // As a float this bound is 2147483648, so everything below it fits an int32_t. Within the range
  // the fraction is dropped: 3.9 gives 3 and -3.9 gives -3.
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The user name and connect string as the client library takes them.
CString LogonName(const CString& user, const CString& connect) {
  CString name = user;
  // User "u" with connect string "c" gives "u@c"; an empty connect string gives "u" with no "@".
  if (!connect.IsEmpty()) name += "@" + connect;
  return name.Left(CKytDbContext::kMaxLogonName);
}

}  // namespace

CKytDbContext::CKytDbContext() {
  std::memset(m_lda, 0, sizeof m_lda);
  std::memset(m_cda, 0, sizeof m_cda);
  std::memset(m_hda, 0, sizeof m_hda);
  std::memset(m_szStatement, 0, sizeof m_szStatement);
  std::memset(m_columns, 0, sizeof m_columns);
  std::memset(m_buffers, 0, sizeof m_buffers);
}

CKytDbContext::~CKytDbContext() {
  // LogOff closes the cursor itself, so the next test only catches one that is open without a
  // log-on.
  if (IsLoggedOn()) LogOff();
  if (IsCursorOpen()) CloseCursor();
  m_strUser.Empty();
  m_strPassword.Empty();
  m_strConnect.Empty();
}

int CKytDbContext::LogOn(const CString& user, const CString& password, const CString& connect,
                         int mode) {
  if (IsLoggedOn()) {
    int code = LogOff();
    // The old log-on still counts as current when it cannot be ended, and the new one is not
    // tried.
    if (code != 0) return code;
  }
  if (IsCursorOpen()) CloseCursor();

  if (tvx_logon(m_lda, m_hda, LogonName(user, connect), -1, password, -1, mode) != 0) {
    // The host area's address, pointer-sized, where the log-on area's caller looks for it.
    const unsigned char* host = m_hda;
    std::memcpy(m_lda + kHostAddressOffset, &host, sizeof host);
    return ReturnCode(m_lda);
  }
  // Set only after success: 1 for mode 0, -1 for any other mode. LogOff puts it back to 0.
  m_nLogonState = mode == 0 ? 1 : -1;
  m_strUser = user;
  m_strPassword = password;
  m_strConnect = connect;
  return 0;
}

void CKytDbContext::PrepareLogOn(const CString& user, const CString& password,
                                 const CString& connect) {
  tvx_prepare_logon(LogonName(user, connect), -1, password, -1);
}

int CKytDbContext::LogOff() {
  if (!IsLoggedOn()) return 0;
  // The cursor was opened on this log-on area, so it is closed first. If the log-off then fails,
  // the state and names stay but the cursor is gone; RunText opens another when needed.
  if (IsCursorOpen()) CloseCursor();
  if (tvx_logoff(m_lda) != 0) return ReturnCode(m_lda);
  m_nLogonState = 0;
  m_strUser.Empty();
  m_strPassword.Empty();
  m_strConnect.Empty();
  return 0;
}

int CKytDbContext::OpenCursor() {
  // -1 is this class's own answer, not a library code. Opening again would overwrite the area of
  // the cursor in use.
  if (IsCursorOpen()) return -1;
  if (tvx_open_cursor(m_cda, m_lda, nullptr, -1, -1, nullptr, -1) != 0) {
    return ReturnCode(m_cda);
  }
  m_bCursorOpen = 1;
  return 0;
}

int CKytDbContext::CloseCursor() {
  if (!IsCursorOpen()) return -1;
  int code = tvx_close_cursor(m_cda) != 0 ? ReturnCode(m_cda) : 0;
  // Cleared even when the close failed, so that a later OpenCursor is tried instead of being
  // refused.
  m_bCursorOpen = 0;
  return code;
}

int CKytDbContext::Parse(const char* text, int deferred) {
  return tvx_parse(m_cda, text, -1, deferred, 1) != 0 ? ReturnCode(m_cda) : 0;
}

// Arguments are already part of the formatted text, so nothing is left to bind.
int CKytDbContext::Bind(const char*) { return 0; }

int CKytDbContext::DefineColumns() {
  // Stays 0 if a describe or define fails. Items are described from 1 upward until the library
  // reports no such item: with three columns, position 4 ends the loop and the count becomes 3.
  m_nColumns = 0;
  for (int p = 1; p <= kMaxColumns; ++p) {
    ColumnDescription& d = m_columns[p - 1];
    ColumnBuffer& b = m_buffers[p - 1];
    std::memset(&d, 0, sizeof d);
    std::memset(&b, 0, sizeof b);
    d.nameLength = 65;
    if (tvx_describe(m_cda, p, &d.size, &d.type, d.name, &d.nameLength, &d.displaySize,
                     &d.precision, &d.scale, &d.nullAllowed) != 0) {
      int code = ReturnCode(m_cda);
      if (code == TVX72_NO_SUCH_ITEM) {
        m_nColumns = p - 1;
        return 0;
      }
      return code;
    }
    // The general rule: room for the text and its NUL, at most 64 characters beyond 65.
    int length = d.size <= 65 ? d.size + 1 : 65;
    int external = TVX72_EXT_STRING;
    switch (d.type) {
      case TVX72_TYPE_NUMBER:
        // The size reported to callers is 8, while the buffer takes the 4 bytes of an int32_t or a
        // float.
        d.size = 8;
        length = 4;
        // Precision 9 with scale 0 is fetched as an integer; scale 2, or precision 0, as a float.
        // The type is then overwritten with this choice, because FetchRows decides by it how to
        // read the buffer.
        external = d.precision != 0 && d.scale == 0 ? TVX72_EXT_INT32 : TVX72_EXT_FLOAT;
        d.type = static_cast<int16_t>(external);
        break;
      case TVX72_TYPE_DATE:
        d.size = 9;
        length = 10;
        break;
      case TVX72_TYPE_ROWID:
        d.size = 18;
        length = 19;
        break;
      case TVX72_TYPE_LONG:
        external = TVX72_EXT_LONG;
        break;
      default:
        break;
    }
    if (length < 1) length = 1;  // a described size below 0 must not make a negative length
    if (tvx_define(m_cda, p, b.value, length, external, -1, &b.indicator, nullptr, -1, -1,
                   &b.returnedLength, &b.columnCode) != 0) {
      return ReturnCode(m_cda);
    }
  }
  // Reached when all kMaxColumns positions were described; items beyond them are not defined and
  // do not appear in the rows.
  m_nColumns = kMaxColumns;
  return 0;
}

int CKytDbContext::ExecuteCursor() { return tvx_execute(m_cda) != 0 ? ReturnCode(m_cda) : 0; }

int CKytDbContext::FetchLong(int position, CKytColumnValue& value) {
  std::string text;
  char piece[kLongPiece + 1];
  // Reads piece by piece until one comes back short. A value of two and a half pieces takes three
  // calls; one that fills its last piece exactly needs a further call to find the end.
  for (int offset = 0;; offset += kLongPiece) {
    unsigned int returned = 0;
    if (tvx_fetch_long(m_cda, position, piece, kLongPiece, TVX72_EXT_LONG, &returned, offset) !=
        0) {
      int code = ReturnCode(m_cda);
      if (code == TVX72_NO_MORE_ROWS) break;
      return code;
    }
    if (returned > static_cast<unsigned>(kLongPiece)) returned = kLongPiece;
    text.append(piece, returned);
    if (returned < static_cast<unsigned>(kLongPiece)) break;
  }
  // Stored only once complete, so a failed read leaves the text empty.
  value.m_strText = CString(std::move(text));
  return 0;
}

int CKytDbContext::FetchRows(CKytResultSet& rs) {
  while (true) {
    if (tvx_fetch(m_cda) != 0) {
      int code = ReturnCode(m_cda);
      if (code == TVX72_NO_MORE_ROWS) return 0;
      // This code still delivers a row, whose null columns are told by their indicators. Any other
      // error discards the rows read so far, so callers never get a partial result.
      if (code != TVX72_NULL_FETCHED) {
        rs.RemoveAll();
        return code;
      }
    }
    auto* row = new CKytResultRow;
    for (int i = 0; i < m_nColumns; ++i) {
      const ColumnDescription& d = m_columns[i];
      const ColumnBuffer& b = m_buffers[i];
      auto* value = new CKytColumnValue(b.indicator, d.size, d.type);
      row->AddValue(value);
      if (b.indicator == -1) continue;  // null: empty text, zero numbers
      switch (d.type) {
        case TVX72_EXT_INT32:
          std::memcpy(&value->m_nValue, b.value, sizeof value->m_nValue);
          break;
        case TVX72_EXT_FLOAT:
          std::memcpy(&value->m_fValue, b.value, sizeof value->m_fValue);
          value->m_nValue = TruncateToInt(value->m_fValue);
          break;
        case TVX72_TYPE_LONG:
          // Library positions start at 1, hence i + 1. The value must be read now, while the
          // cursor is still on this row.
          if (int code = FetchLong(i + 1, *value); code != 0) {
            // A LONG value that cannot be read whole fails the fetch rather than come back cut.
            for (int j = 0; j < row->GetSize(); ++j) delete row->GetValue(j);
            // The row is not in rs yet, so RemoveAll would miss it, and it does not delete its own
            // values.
            delete row;
            rs.RemoveAll();
            return code;
          }
          break;
        default: {
          const char* text = reinterpret_cast<const char*>(b.value);
          // The length is bounded by the buffer, so text without a NUL is not read past its end.
          value->m_strText = CString(text, static_cast<int>(strnlen(text, sizeof b.value)));
          break;
        }
      }
    }
    rs.AddRow(row);
  }
}

int CKytDbContext::RunText(CKytResultSet& rs) {
  // Emptied first, so a failure at any step leaves no rows of an earlier query. The order below is
  // fixed: parse sets the statement type, and columns must be defined before rows are fetched into
  // their buffers.
  rs.RemoveAll();
  if (!IsCursorOpen()) {
    if (int code = OpenCursor(); code != 0) return code;
  }
  if (int code = Parse(m_szStatement, 1); code != 0) return code;
  Bind(m_szStatement);
  const bool query = StatementType(m_cda) == TVX72_STMT_QUERY;
  if (query) {
    if (int code = DefineColumns(); code != 0) return code;
  } else {
    m_nColumns = 0;
  }
  if (int code = ExecuteCursor(); code != 0) return code;
  return query ? FetchRows(rs) : 0;
}

int CKytDbContext::RunStatementV(CKytResultSet& rs, KytSqlId id, std::span<const KytSqlArg> args) {
  KytSqlFormatStatus status = KytSqlFormat(id, args, m_szStatement, sizeof m_szStatement);
  if (status != KytSqlFormatStatus::kOk) {
    m_lastRefusal = status;
    // A refused statement leaves the set empty too, and nothing reaches the database.
    rs.RemoveAll();
    return kKytStatementRefused;
  }
  int code = RunText(rs);
  // Done whether the run succeeded or failed, so the password does not stay in the buffer.
  if (KytSqlCarriesPassword(args)) std::memset(m_szStatement, 0, sizeof m_szStatement);
  return code;
}

int CKytDbContext::RunStatement(CKytResultSet& rs, KytSqlId id,
                                std::initializer_list<KytSqlArg> args) {
  return RunStatementV(rs, id, std::span<const KytSqlArg>(args.begin(), args.size()));
}

int CKytDbContext::IsDba() {
  if (!IsLoggedOn()) return 0;
  if (m_strUser.CompareNoCase("INTERNAL") == 0) return 1;
  auto holdsDba = [](const CKytResultSet& rs) {
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      // The comparison is exact, and a row without values is passed over.
      if (row->GetSize() > 0 && row->GetValue(0)->m_strText == "DBA") return true;
    }
    return false;
  };
  CKytResultSet rs;
  // A failed query counts as no role found and the second is still tried; if both fail the answer
  // is 0. The set can be reused because each run empties it.
  if (RunStatement(rs, SQLID_USER_ROLES) == 0 && holdsDba(rs)) return 1;
  if (RunStatement(rs, SQLID_ROLE_ROLES) == 0 && holdsDba(rs)) return 1;
  return 0;
}
