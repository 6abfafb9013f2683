// Connection records: data, copies, archive layout, the log-on and the statement runner, and
// the folders under a connection; see kyt_osess.h.
#include "kyt_osess.h"

#include <memory>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/ui_seam.h"
#include "kyt_app_records.h"
#include "kyt_db_context.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_objd.h"
#include "kyt_result_set.h"
#include "winsys/protect.h"

// Holds the data for logging on to a database, opens the session when it is first needed, and runs
// statements for the objects bound to it. RunStatement, IsDba and GetChildren call Connect when
// there is no context, so callers need not connect first. The record owns its context and deletes
// it on Disconnect or destruction. Passwords are protected before they go into an archive, and one
// that cannot be opened on loading is kept in its stored form.
CL_IMPLEMENT_SERIAL(CKytOSess, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOSessL, CKytOSess, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOSessR, CKytOSess, kKytObjSchema)

CString CKytPasswordProtectException::GetErrorMessage() const {
  return "The password could not be protected, so nothing was saved: " + m_strReason;
}

// The session, the view settings and the DBA flag are not copied. Sharing the context would make
// two destructors delete it; instead a copy logs on for itself when it runs its first statement.
CKytOSess::CKytOSess(const CKytOSess& other)
    : CKytObj(other.m_strName),
      m_strUser(other.m_strUser),
      m_strPassword(other.m_strPassword),
      m_strDatabase(other.m_strDatabase),
      m_strUnreadablePassword(other.m_strUnreadablePassword) {}

CKytOSess::~CKytOSess() { delete m_pContext; }

void CKytOSess::Serialize(CArchive& ar) {
  CKytObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strUser;
    // A password in hand goes before the kept text. Writing that text back means that loading and
    // saving where it cannot be opened does not lose it.
    if (m_strPassword.IsEmpty()) {
      ar << m_strUnreadablePassword;  // empty, or the text read and not opened
    } else {
      std::string error;
      std::optional<std::string> sealed = winsys::protect(m_strPassword.str(), &error);
      // The user name is already in the archive at this point, so the caller must treat the whole
      // save as failed.
      if (!sealed) throw CKytPasswordProtectException(CString(error));
      ar << CString(*sealed);
    }
    ar << m_strDatabase;
  } else {
    ar >> m_strUser;
    CString stored;
    ar >> stored;
    winsys::Unprotected password = winsys::unprotect(stored.str());
    // One of the two fields is filled and the other cleared, so a record loaded over old data
    // keeps no stale password.
    if (password.status == winsys::UnprotectStatus::kClear) {
      m_strPassword = CString(std::move(password.clear));
      m_strUnreadablePassword.Empty();
    } else {
      m_strPassword.Empty();
      m_strUnreadablePassword = stored;
    }
    ar >> m_strDatabase;
  }
}

namespace {
KytStatementObserver& StatementObserver() {
  // One observer serves all records. As a local static it is created at the first call, whatever
  // order other statics are set up in.
  static KytStatementObserver observer;
  return observer;
}
}  // namespace

void KytSetStatementObserver(KytStatementObserver observer) {
  StatementObserver() = std::move(observer);
}

int CKytOSess::RunStatement(CKytResultSet& rs, KytSqlId id, std::initializer_list<KytSqlArg> args) {
  // The span just views the argument list, which lives until this call returns.
  return RunStatementV(rs, id, std::span<const KytSqlArg>(args.begin(), args.size()));
}

int CKytOSess::RunStatementV(CKytResultSet& rs, KytSqlId id, std::span<const KytSqlArg> args) {
  // Connect has already reported its failure, so -1 goes back without a second message, and the
  // observer is not told.
  if (m_pContext == nullptr && Connect() != 0) return -1;
  int code = 0;
  {
    // The inner block ends the wait cursor before the observer runs or an error message appears.
    CWaitCursor wait;
    code = m_pContext->RunStatementV(rs, id, args);
  }
  // The observer is told of failures too, and before the error is reported. A refused statement is
  // passed on without the context's text.
  if (const KytStatementObserver& observer = StatementObserver()) {
    observer(*this, code == kKytStatementRefused ? "" : m_pContext->GetStatementText(), code);
  }
  if (code != 0) m_pContext->ReportError(code, nullptr);
  return code;
}

int CKytOSess::Connect() {
  // An old session is closed first, so a failed log-on leaves the record without one.
  Disconnect();
  auto context = std::make_unique<CKytDbContext>();
  int code = 0;
  {
    CWaitCursor wait;
    code = context->LogOn(m_strUser, m_strPassword, m_strDatabase, 0);
    if (code == 0) {
      // The flag is read once per log-on, and IsDba answers from it while the session lasts. The
      // context becomes the record's after the log-on has succeeded; until then the local pointer
      // would free it.
      m_bDba = context->IsDba();
      m_pContext = context.release();
      return 0;
    }
  }
  context->ReportError(code, nullptr);
  return -1;
}

int CKytOSess::IsDba() {
  // No session means no rights: a failed log-on answers 0, the same as for an ordinary user.
  if (m_pContext == nullptr && Connect() != 0) {
    m_bDba = 0;
    return 0;
  }
  return m_bDba;
}

void CKytOSess::Disconnect() {
  delete m_pContext;
  // Must be cleared, since the destructor deletes it again and a null is what makes the next
  // statement reconnect.
  m_pContext = nullptr;
}

void CKytOSess::GetChildren(CObList& children) {
  if (m_pContext == nullptr && Connect() != 0) return;
  // Viewed by owner, the children are one folder per user found; otherwise they are one folder per
  // kind of object.
  if (m_bViewByOwner) {
    CKytResultSet rs;
    if (RunStatement(rs, SQLID_ALL_USERS) != 0) return;
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      if (row->GetSize() > 0) children.AddTail(new CKytOFOwner(row->GetValue(0)->m_strText, this));
    }
    return;
  }
  children.AddTail(new CKytOFTable(KytLoadString(kIdsTypeTable), this));
  children.AddTail(new CKytOFView(KytLoadString(kIdsTypeView), this));
  children.AddTail(new CKytOFIndex(KytLoadString(kIdsTypeIndex), this));
  children.AddTail(new CKytOFSynonym(KytLoadString(kIdsTypeSynonym), this));
  children.AddTail(new CKytOFDBLink(KytLoadString(kIdsTypeDbLink), this));
  children.AddTail(new CKytOFSnapshot(KytLoadString(kIdsTypeSnapshot), this));
  children.AddTail(new CKytOFUser(KytLoadString(kIdsTypeUser), this));
  // The roles folder appears for a DBA alone.
  if (IsDba()) children.AddTail(new CKytOFRole(KytLoadString(kIdsTypeRole), this));
}

int CKytOSessL::GetImage() const { return KIND_LOCALDB; }
CString CKytOSessL::GetTypeName() const { return KytLoadString(kIdsTypeLocalDb); }

KytMenu CKytOSessL::GetContextMenu() {
  return {KytMenuItem::Command(kIdExplore, "&Explore"), KytMenuItem::Separator(),
          KytMenuItem::Command(kIdProperties, "Prope&rties...")};
}

int CKytOSessR::GetImage() const { return KIND_REMOTEDB; }
CString CKytOSessR::GetTypeName() const { return KytLoadString(kIdsTypeRemoteDb); }
int CKytOSessR::CanDelete() const { return 1; }

KytMenu CKytOSessR::GetContextMenu() {
  KytMenu menu = {KytMenuItem::Command(kIdExplore, "&Explore"), KytMenuItem::Separator()};
  // Offered just while there is a session to close.
  if (IsConnected()) menu.push_back(KytMenuItem::Command(kIdDisconnect, "&Disconnect"));
  menu.push_back(KytMenuItem::Command(kIdEditDelete, "&Delete"));
  menu.push_back(KytMenuItem::Separator());
  menu.push_back(KytMenuItem::Command(kIdProperties, "Prope&rties..."));
  return menu;
}

namespace {

// A sheet for connection record `record` with `pages`, its page data filled from the record.
std::unique_ptr<CKytPshtData> ConnectionSheet(CKytOSess& record, std::vector<KytPage> pages) {
  std::unique_ptr<CKytPshtData> sheet = KytNewDialog<CKytPshtData>();
  sheet->m_strCaption = record.m_strName;
  sheet->m_pObject = &record;
  sheet->m_pages = std::move(pages);
  // The password is not put on the page, which is why ShowProperties of a remote record takes an
  // empty entry as unchanged.
  KytConnectionPageData& page = sheet->m_connection;
  page.m_nViewBy = record.m_bViewByOwner ? 1 : 0;
  page.m_bShowSys = record.m_bShowSys;
  page.m_bShowSystem = record.m_bShowSystem;
  page.m_strUser = record.m_strUser;
  page.m_strDatabase = record.m_strDatabase;
  return sheet;
}

void TakeViewSettings(CKytOSess& record, const KytConnectionPageData& page) {
  // Choice 1 means by owner; any other value falls back to the view by kind.
  record.m_bViewByOwner = page.m_nViewBy == 1 ? 1 : 0;
  record.m_bShowSys = page.m_bShowSys;
  record.m_bShowSystem = page.m_bShowSystem;
}

}  // namespace

void CKytOSessL::ShowProperties() {
  std::unique_ptr<CKytPshtData> sheet =
      ConnectionSheet(*this, {KytPage::kLocalDb, KytPage::kTablespace});
  if (sheet->DoModal() != IDOK) return;
  // User and database were shown on the sheet, but for this record just the view settings are
  // taken back.
  TakeViewSettings(*this, sheet->m_connection);
  if (CKytAppRecords* records = KytAppRecords()) records->UpdateLocalConnection(*this);
}

void CKytOSessR::ShowProperties() {
  std::unique_ptr<CKytPshtData> sheet = ConnectionSheet(*this, {KytPage::kRemoteDb});
  sheet->m_connection.m_strDescription = m_strDescription;
  if (sheet->DoModal() != IDOK) return;
  const KytConnectionPageData& page = sheet->m_connection;
  TakeViewSettings(*this, page);
  m_strUser = page.m_strUser;
  // An empty entry keeps the stored password. A new one also clears the unreadable text, which it
  // replaces.
  if (!page.m_strPassword.IsEmpty()) {
    m_strPassword = page.m_strPassword;
    m_strUnreadablePassword.Empty();
  }
  m_strDatabase = page.m_strDatabase;
  m_strDescription = page.m_strDescription;
  // Nothing here closes an open session; the new user, password and database count from the next
  // Connect.
  if (CKytAppRecords* records = KytAppRecords()) records->UpdateConnection(*this);
}

int CKytOSessR::DeleteSelf() {
  // A copy of the name: the record removed may be this one.
  const CString name = m_strName;
  // The record may delete this object, so no field is used after the call.
  if (CKytAppRecords* records = KytAppRecords()) records->RemoveConnection(name);
  return 1;
}
