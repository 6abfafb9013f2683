// A remote table dropped on the local Snapshots folder becomes a snapshot owned by a local
// user of the table owner's name; see CKytOFSnapshot::AcceptObjects in kyt_objd.h.
#include <memory>
#include <string>

#include "classlib/ui_seam.h"
#include "kyt_dialog_data.h"
#include "kyt_obj_strings.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_oproj.h"
#include "kyt_result_set.h"
#include "kyt_window_layer.h"

namespace {

// Shown when the owner is one of the database's own accounts, which a drop never logs on as.
constexpr const char* kSnapshotOwnerRefused =
    "A snapshot of a table owned by %1 cannot be created by a drop.";
// Shown when the remote database answers no global name to name the link after.
constexpr const char* kNoGlobalName = "The remote database has no global name.";

// `text` with its "%1" replaced by `value`.
CString WithValue(const CString& text, const CString& value) {
  int at = text.Find("%1");
  return at < 0 ? text : text.Left(at) + value + text.Mid(at + 2);
}

void Warn(const CString& text) { classlib::AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

// The refresh clause: empty without an interval, else "REFRESH FORCE NEXT sysdate + " and the
// hours and minutes terms, and a blank; "FOR UPDATE" follows for an updatable snapshot.
std::string RefreshClause(int hours, int minutes, bool updatable) {
  std::string clause;
  if (hours != 0 || minutes != 0) {
    clause = "REFRESH FORCE NEXT sysdate + ";
    if (hours != 0) clause += std::to_string(hours) + "/24";
    if (hours != 0 && minutes != 0) clause += " + ";
    if (minutes != 0) clause += std::to_string(minutes) + "/1440";
    clause += " ";
  }
  if (updatable) clause += "FOR UPDATE";
  return clause;
}

// Asks for the password of `user` with prompt string `prompt`; false when cancelled.
bool AskPassword(unsigned prompt, const CString& user, CString& password) {
  std::unique_ptr<CKytPasswordData> dialog = KytNewDialog<CKytPasswordData>();
  dialog->m_strPrompt = WithValue(KytLoadString(prompt), user);
  if (dialog->DoModal() != IDOK) return false;
  password = dialog->m_strPassword;
  return true;
}

void DeleteAll(CObList& objects) {
  for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) delete objects.GetNext(pos);
  objects.RemoveAll();
}

}  // namespace

int CKytOFSnapshot::AcceptObjects(CObList& objects) {
  auto refuse = [&objects] {
    DeleteAll(objects);  // each object takes its own record with it
    return 0;
  };
  if (objects.GetCount() > 1) {
    classlib::AppMessageBox(KytLoadString(kIdsAcceptOneObject), MB_OK);
    return refuse();
  }
  auto* table = objects.IsEmpty() ? nullptr : dynamic_cast<CKytOCTable*>(objects.GetHead());
  CKytOSess* local = m_pConnection;
  if (table == nullptr || table->GetConnection() == nullptr || local == nullptr) return refuse();

  std::unique_ptr<CKytCreateSnapshotData> options = KytNewDialog<CKytCreateSnapshotData>();
  options->m_nSnapshotType = 0;
  if (options->DoModal() != IDOK) return refuse();
  const bool updatable = options->m_nSnapshotType == 0;

  CKytOSess* remote = table->GetConnection();
  const CString owner = table->m_strOwner;
  const CString name = table->m_strName;
  const KytSqlArg ownerValue = KytSqlArg::Value(owner.str());
  const KytSqlArg nameValue = KytSqlArg::Value(name.str());
  CKytResultSet rs;

  if (updatable) {
    CString remoteUser = remote->m_strUser;
    remoteUser.MakeUpper();
    if (remote->m_strUser.CompareNoCase(owner) != 0) {
      Warn(WithValue(KytLoadString(kIdsSnapshotOwnerMismatch), remoteUser));
      return refuse();
    }
    if (remote->RunStatement(rs, SQLID_REP_SCHEMA, {ownerValue, KytSqlArg::Value("Y")}) != 0) {
      return refuse();
    }
    if (rs.GetSize() == 0) {
      CString upperOwner = owner;
      upperOwner.MakeUpper();
      Warn(WithValue(KytLoadString(kIdsNotMasterSchema), upperOwner));
      return refuse();
    }
    if (remote->RunStatement(rs, SQLID_REP_OBJECT,
                             {ownerValue, nameValue, KytSqlArg::Value("TABLE")}) != 0) {
      return refuse();
    }
    if (rs.GetSize() == 0) {
      Warn(WithValue(KytLoadString(kIdsNotMasterObject), name));
      return refuse();
    }
  }

  // The snapshot's owner is a local user of the table owner's name; the database's own
  // accounts are never taken over that way.
  const CString& snapOwner = owner;
  if (snapOwner.CompareNoCase("SYS") == 0 || snapOwner.CompareNoCase("SYSTEM") == 0) {
    Warn(WithValue(kSnapshotOwnerRefused, snapOwner));
    return refuse();
  }
  const KytSqlArg snapOwnerName = KytSqlArg::Name(snapOwner.str(), KytNameSource::kDictionary);
  if (local->RunStatement(rs, SQLID_FIND_USER, {ownerValue}) != 0) return refuse();
  const bool userExists = rs.GetSize() > 0;
  CString password;
  if (!AskPassword(userExists ? kIdsSnapshotPasswordPrompt : kIdsSnapshotNewUserPrompt, snapOwner,
                   password)) {
    return refuse();
  }
  // C: the snapshot owner's own log-on on the local database.
  auto asOwner = std::make_unique<CKytOSessL>();
  asOwner->m_strUser = snapOwner;
  asOwner->m_strPassword = password;
  asOwner->m_strDatabase = local->m_strDatabase;
  if (userExists) {
    // Nothing is granted to an existing user before the password typed is known to be its.
    if (asOwner->Connect() != 0) return refuse();
  } else if (local->RunStatement(rs, SQLID_CREATE_USER,
                                 {snapOwnerName, KytSqlArg::Password(password.str())}) != 0) {
    return refuse();
  }

  if (local->RunStatement(rs, SQLID_GRANT,
                          {KytSqlArg::Clause("CONNECT, RESOURCE, CREATE SNAPSHOT"),
                           snapOwnerName}) != 0) {
    return refuse();
  }
  if (updatable && local->RunStatement(rs, SQLID_GRANT,
                                       {KytSqlArg::Clause("EXECUTE ANY PROCEDURE"),
                                        snapOwnerName}) != 0) {
    return refuse();
  }

  if (remote->RunStatement(rs, SQLID_GLOBAL_NAME) != 0) return refuse();
  if (rs.GetSize() == 0 || rs.GetRow(0)->GetSize() == 0 ||
      rs.GetRow(0)->GetValue(0)->m_strText.IsEmpty()) {
    Warn(kNoGlobalName);
    return refuse();
  }
  const CString link = rs.GetRow(0)->GetValue(0)->m_strText;
  const KytSqlArg linkValue = KytSqlArg::Value(link.str());
  const KytSqlArg linkName = KytSqlArg::LinkName(link.str(), KytNameSource::kDictionary);

  if (local->RunStatement(rs, SQLID_FIND_DBLINK, {KytSqlArg::Value("PUBLIC"), linkValue}) != 0) {
    return refuse();
  }
  if (rs.GetSize() == 0 &&
      local->RunStatement(rs, SQLID_CREATE_PUBLIC_DBLINK,
                          {linkName, KytSqlArg::Value(remote->m_strDatabase.str())}) != 0) {
    return refuse();
  }

  if (local->RunStatement(rs, SQLID_FIND_DBLINK, {ownerValue, linkValue}) != 0) return refuse();
  if (rs.GetSize() == 0 &&
      asOwner->RunStatement(rs, SQLID_CREATE_PRIVATE_DBLINK,
                            {linkName, KytSqlArg::Name(remote->m_strUser.str(), KytNameSource::kTyped),
                             KytSqlArg::Password(remote->m_strPassword.str())}) != 0) {
    return refuse();
  }

  if (local->RunStatement(rs, SQLID_FIND_SNAPSHOT, {ownerValue, nameValue}) != 0) return refuse();
  if (rs.GetSize() == 0) {
    std::string query = "AS SELECT * FROM " +
                        KytSqlArg::QualifiedName(snapOwner.str(), name.str(),
                                                 KytNameSource::kDictionary)
                            .text() +
                        "@" + linkName.text();
    if (asOwner->RunStatement(
            rs, SQLID_CREATE_SNAPSHOT,
            {snapOwnerName, KytSqlArg::Name(name.str(), KytNameSource::kDictionary),
             KytSqlArg::Clause(RefreshClause(options->m_nHours, options->m_nMinutes, updatable)),
             KytSqlArg::Clause(query)}) != 0) {
      return refuse();
    }
  }

  if (updatable) {
    if (local->RunStatement(rs, SQLID_REP_SCHEMA, {ownerValue, KytSqlArg::Value("N")}) != 0) {
      return refuse();
    }
    if (rs.GetSize() == 0 &&
        asOwner->RunStatement(rs, SQLID_CREATE_REP_SCHEMA, {ownerValue, linkValue}) != 0) {
      return refuse();
    }
    if (local->RunStatement(rs, SQLID_REP_OBJECT,
                            {ownerValue, nameValue, KytSqlArg::Value("SNAPSHOT")}) != 0) {
      return refuse();
    }
    if (rs.GetSize() == 0 &&
        asOwner->RunStatement(rs, SQLID_CREATE_REP_OBJECT, {ownerValue, nameValue}) != 0) {
      return refuse();
    }
  }

  if (table->IsKindOf(CL_RUNTIME_CLASS(CKytOPTable))) {
    // A project member owns its record; the list gets a plain table in its place.
    auto* plain = new CKytOCTable(*table);
    objects.SetAt(objects.GetHeadPosition(), plain);
    delete table;
    table = plain;
  }
  table->SetConnection(local);  // lets go of the table's own record
  return 1;  // the owner's log-on ends with asOwner
}
