// Connection records: CKytOSess names one database log-on (connection name, user name,
// password, connect string) with its settings and, once connected, its database context.
// CKytOSessL is the local database's record, CKytOSessR a remote connection with a
// description. Plain CKytOSess records are the records of objects read from archives.
//
// A record logs on at its first statement, DBA test or children request and keeps the log-on
// (one context, one cursor) until Disconnect or its destruction. Every statement of KYT goes
// through RunStatement, which shows the wait cursor and reports a failure to the user itself,
// so callers only test the result for nonzero.
//
// In an archive a record holds its name, user name, password in protected form and connect
// string; settings, the DBA flag, a description and the context are never written.
#ifndef KYT_OSESS_H
#define KYT_OSESS_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "classlib/cstring.h"
#include "classlib/exceptions.h"
#include "kyt_obj.h"
#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"

class CKytDbContext;
class CKytResultSet;

// Thrown while a record is stored when its password cannot be protected (no usable key): the
// archive is abandoned rather than the password written in clear or dropped.
class CKytPasswordProtectException : public CException {
 public:
  explicit CKytPasswordProtectException(CString reason) : m_strReason(std::move(reason)) {}
  CString GetErrorMessage() const override;

  CString m_strReason;  // what the protection reported
};

class CKytOSess : public CKytObj {
  CL_DECLARE_SERIAL(CKytOSess)
 public:
  // Every flag 0, every string empty, no context.
  CKytOSess() = default;
  // Copies name, user name, password and connect string; flags 0, no context.
  CKytOSess(const CKytOSess& other);
  // Deletes the context, which logs off.
  ~CKytOSess() override;

  // Writes the password only in protected form; a password read in clear form is taken as
  // it is. Throws CKytPasswordProtectException when the password cannot be protected.
  void Serialize(CArchive& ar) override;

  // Runs statement `id` of the statement table with `args` into `rs`, logging on first when
  // not connected. 0 on success; -1 when the log-on failed; else the failing step's code
  // (kKytStatementRefused when the statement could not be formatted). Every failure has been
  // shown to the user already; a failed statement keeps the log-on.
  int RunStatement(CKytResultSet& rs, KytSqlId id, std::initializer_list<KytSqlArg> args = {});
  int RunStatementV(CKytResultSet& rs, KytSqlId id, std::span<const KytSqlArg> args);

  // Logs on afresh (an existing log-on is ended first) and finds the DBA flag. 0, or -1 when
  // the log-on failed, which has been shown; the record is then not connected.
  int Connect();
  // The DBA flag, logging on first when not connected; 0 (and the flag cleared) when that
  // log-on fails.
  int IsDba();
  // Ends the log-on, if any; the next statement logs on again. The DBA flag stays.
  void Disconnect();
  bool IsConnected() const { return m_pContext != nullptr; }

  // The folders under the connection, bound to this record: one owner folder per database
  // user when viewing by owner, else the seven object-kind folders and, for a DBA, Roles.
  // Logs on first; nothing is appended when that or the user query fails.
  void GetChildren(CObList& children) override;

  int32_t m_bDba = 0;         // the log-on user holds the DBA role (found at log-on)
  int32_t m_bShowSys = 0;     // 0: schema folders leave out objects owned by SYS
  int32_t m_bShowSystem = 0;  // 0: they leave out objects owned by SYSTEM
  CString m_strUser;
  CString m_strPassword;                // in memory only; archived in protected form
  CString m_strDatabase;                // the connect string; empty for the default database
  CKytDbContext* m_pContext = nullptr;  // owned; null until connected
  int32_t m_bViewByOwner = 0;           // 1: the children are one owner folder per database user

  // A protected password read from an archive that this user's key cannot open. It is kept
  // and written back unchanged while m_strPassword stays empty, so re-saving a file made
  // elsewhere loses nothing.
  CString m_strUnreadablePassword;
};

// Sees every statement a record runs, after it ran: the text sent (empty when the statement
// carried a password, which is never kept, or was refused before it ran) and its result.
// For traces and tests; an empty function removes the observer.
using KytStatementObserver =
    std::function<void(const CKytOSess& record, const char* text, int code)>;
void KytSetStatementObserver(KytStatementObserver observer);

class CKytOSessL : public CKytOSess {
  CL_DECLARE_SERIAL(CKytOSessL)
 public:
  CKytOSessL() = default;
  // From any connection record, as CKytOSess's copy.
  explicit CKytOSessL(const CKytOSess& other) : CKytOSess(other) {}
  CKytOSessL(const CKytOSessL& other) : CKytOSess(other) {}

  int GetImage() const override;
  CString GetTypeName() const override;
  // Explore, Properties.
  KytMenu GetContextMenu() override;
  // The local database's sheet (its page and the tablespace page); after OK the view and the
  // show flags go into this record and the application's local record.
  void ShowProperties() override;
};

class CKytOSessR : public CKytOSess {
  CL_DECLARE_SERIAL(CKytOSessR)
 public:
  CKytOSessR() = default;
  // As CKytOSess's copy, and the description.
  CKytOSessR(const CKytOSessR& other)
      : CKytOSess(other), m_strDescription(other.m_strDescription) {}

  int GetImage() const override;
  CString GetTypeName() const override;
  // Explore, Disconnect (only while connected), Delete, Properties.
  KytMenu GetContextMenu() override;
  int CanDelete() const override;
  // The connection's sheet; after OK its settings go into this record and the application's
  // record of the same name. A password left empty keeps the stored one.
  void ShowProperties() override;
  // Removes the application's remote record of the same name (without regard to case), if
  // any; 1. The tree copy itself is deleted by its view.
  int DeleteSelf() override;

  CString m_strDescription;  // never archived
};

#endif
