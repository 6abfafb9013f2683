// What the folders under a connection do: their menus, list queries, creation through the
// dialogs, delete questions, accepted formats and paste; see kyt_objd.h.
#include <functional>
#include <memory>
#include <string>

#include "classlib/ui_seam.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_kinds.h"
#include "kyt_obj_strings.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_objs.h"
#include "kyt_oproj.h"
#include "kyt_result_set.h"
#include "kyt_window_layer.h"

namespace {

// Shown when a table is pasted from another database: the copy is made inside one database.
constexpr const char* kPasteOtherDatabase =
    "A table can only be pasted into a connection to the database it comes from.";

bool IsRemote(const CKytOSess* record) {
  return record != nullptr && record->IsKindOf(CL_RUNTIME_CLASS(CKytOSessR));
}

CString Held(const CString& typed) { return CString(KytSqlHeldName(typed.str())); }

// The filter of the schema-object queries: the objects of SYS and SYSTEM left out unless the
// record shows them. `prefix` is " WHERE ", or " AND " after a WHERE clause of the query.
std::string OwnerFilter(const CKytOSess& record, const char* prefix) {
  std::string text;
  if (!record.m_bShowSys) text = " owner <> 'SYS'";
  if (!record.m_bShowSystem) {
    if (!text.empty()) text += " AND ";
    text += "owner <> 'SYSTEM'";
  }
  return text.empty() ? text : prefix + text;
}

// Runs a query and appends what `make` makes of each row; false when the query failed.
bool AppendRows(CKytOSess* record, CObList& children, KytSqlId id,
                std::initializer_list<KytSqlArg> args,
                const std::function<CKytObj*(const CString& first, const CString& second)>& make) {
  if (record == nullptr) return false;
  CKytResultSet rs;
  if (record->RunStatement(rs, id, args) != 0) return false;
  for (int i = 0; i < rs.GetSize(); ++i) {
    CKytResultRow* row = rs.GetRow(i);
    if (row->GetSize() == 0) continue;
    CString second = row->GetSize() > 1 ? row->GetValue(1)->m_strText : CString();
    children.AddTail(make(row->GetValue(0)->m_strText, second));
  }
  return true;
}

// Owner and name in columns 0 and 1, under the owner filter.
template <class T>
void AppendOwned(CKytOSess* record, CObList& children, KytSqlId id, const char* prefix) {
  if (record == nullptr) return;
  AppendRows(record, children, id, {KytSqlArg::Clause(OwnerFilter(*record, prefix))},
             [record](const CString& owner, const CString& name) {
               return new T(name, owner, record);
             });
}

// Names in column 0, all of one owner.
template <class T>
bool AppendNamed(CKytOSess* record, CObList& children, KytSqlId id,
                 std::initializer_list<KytSqlArg> args, const CString& owner) {
  return AppendRows(record, children, id, args, [record, owner](const CString& name, const CString&) {
    return new T(name, owner, record);
  });
}

void DeleteAll(CObList& objects) {
  for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) delete objects.GetNext(pos);
  objects.RemoveAll();
}

// Presets a dialog's owner: fixed to `owner` when given, else free.
template <class T>
void PresetOwner(T& dialog, const CString* owner) {
  dialog.m_bFixedOwner = owner != nullptr ? 1 : 0;
  if (owner != nullptr) dialog.m_strOwner = *owner;
}

// The owner a new table, view, index or synonym gets from its dialog.
template <class T>
CString OwnerOf(const T& dialog, const CString* fixedOwner) {
  return fixedOwner != nullptr ? *fixedOwner : Held(dialog.m_strOwner);
}

// Under a remote record the owner is the record's user; otherwise free.
std::unique_ptr<CString> RemoteOwner(const CKytOSess* record) {
  if (!IsRemote(record)) return nullptr;
  return std::make_unique<CString>(Held(record->m_strUser));
}

// Creation dialogs shared by the kind folders and the owner folder. `fixedOwner` null: the
// owner is free. Each returns the new object, or null when the dialog did not end with OK.

CKytObj* NewTable(CKytOSess* record, const CString* fixedOwner) {
  std::unique_ptr<CKytTableDesignData> dialog = KytNewDialog<CKytTableDesignData>();
  dialog->m_bCreate = 1;
  dialog->m_pConnection = record;
  PresetOwner(*dialog, fixedOwner);
  if (dialog->DoModal() != IDOK) return nullptr;
  return new CKytOCTable(Held(dialog->m_strTable), OwnerOf(*dialog, fixedOwner), record);
}

CKytObj* NewView(CKytOSess* record, const CString* fixedOwner) {
  std::unique_ptr<CKytCreateViewData> dialog = KytNewDialog<CKytCreateViewData>();
  dialog->m_pConnection = record;
  PresetOwner(*dialog, fixedOwner);
  if (dialog->DoModal() != IDOK) return nullptr;
  return new CKytOCView(Held(dialog->m_strName), OwnerOf(*dialog, fixedOwner), record);
}

CKytObj* NewIndex(CKytOSess* record, const CString* fixedOwner) {
  std::unique_ptr<CKytCreateIndexData> dialog = KytNewDialog<CKytCreateIndexData>();
  dialog->m_pConnection = record;
  PresetOwner(*dialog, fixedOwner);
  if (dialog->DoModal() != IDOK) return nullptr;
  return new CKytOCIndex(Held(dialog->m_strName), OwnerOf(*dialog, fixedOwner), record);
}

CKytObj* NewSynonym(CKytOSess* record, const CString* fixedOwner) {
  std::unique_ptr<CKytCreateSynonymData> dialog = KytNewDialog<CKytCreateSynonymData>();
  dialog->m_pConnection = record;
  dialog->m_bPublic = 0;
  PresetOwner(*dialog, fixedOwner);
  if (dialog->DoModal() != IDOK) return nullptr;
  // A public synonym belongs to PUBLIC, whichever folder made it.
  CString owner = dialog->m_bPublic ? CString("PUBLIC") : OwnerOf(*dialog, fixedOwner);
  return new CKytOCSynonym(Held(dialog->m_strName), owner, record);
}

CKytObj* NewDbLink(CKytOSess* record) {
  std::unique_ptr<CKytCreateDBLinkData> dialog = KytNewDialog<CKytCreateDBLinkData>();
  dialog->m_pConnection = record;
  dialog->m_bPublic = 0;
  if (dialog->DoModal() != IDOK) return nullptr;
  CString link = dialog->m_strName;
  if (!dialog->m_strDomain.IsEmpty()) link += "." + dialog->m_strDomain;
  CString owner = dialog->m_bPublic ? CString("PUBLIC") : Held(record->m_strUser);
  return new CKytOCDBLink(CString(KytSqlHeldLinkName(link.str())), owner, record);
}

}  // namespace

// Shared behaviour of the folders.

KytMenu CKytObjDF::GetContextMenu() {
  return {KytMenuItem::Command(kIdExplore, "&Explore"), KytMenuItem::Separator(),
          KytMenuItem::Command(kIdNewObject, "New"), KytMenuItem::Separator(),
          KytMenuItem::Command(kIdProperties, "Prope&rties...")};
}

void CKytObjDF::ShowProperties() { KytRunObjectSheet(this, KytPage::kFolder); }

int CKytObjDF::AcceptObjects(CObList& objects) {
  DeleteAll(objects);
  return 0;
}

int CKytObjDF::DeleteObjects(CObList& objects) {
  if (classlib::AppMessageBox(KytLoadString(GetDeleteQuestion()), MB_YESNO | MB_DEFBUTTON2) !=
      IDYES) {
    return 0;
  }
  return CKytObjD::DeleteObjects(objects);
}

unsigned CKytObjDF::GetDeleteQuestion() const {
  const KytKind* kind = KytKindOfFolder(this);
  return kind != nullptr ? kind->nDeleteQuestion : kIdsDeleteOwnerObjects;
}

void CKytObjDF::GetAcceptedFormats(CWordArray& formats) const {
  const KytKind* kind = KytKindOfFolder(this);
  if (kind != nullptr && kind->bTakesTables) AddTableFormat(formats);
}

void CKytObjDF::AddTableFormat(CWordArray& formats) const {
  if (IsRemote(m_pConnection)) return;
  if (CKytWindowLayer* layer = KytWindowLayer()) {
    formats.Add(static_cast<uint16_t>(layer->TableClipboardFormat()));
  }
}

// The owner folder.

KytMenu CKytOFOwner::GetContextMenu() {
  KytMenu popup;
  for (const KytKind& kind : KytKinds()) {
    if (kind.bInOwnerFolder)
      popup.push_back(KytMenuItem::Command(kind.nNewCommand, KytLoadString(kind.nNewText)));
  }
  return {KytMenuItem::Command(kIdExplore, "&Explore"), KytMenuItem::Separator(),
          KytMenuItem::Popup(KytLoadString(kIdsMenuNew), std::move(popup)),
          KytMenuItem::Separator(), KytMenuItem::Command(kIdProperties, "Prope&rties...")};
}

void CKytOFOwner::GetAcceptedFormats(CWordArray& formats) const { AddTableFormat(formats); }

void CKytOFOwner::GetChildren(CObList& children) {
  const CString& owner = m_strName;
  const KytSqlArg value = KytSqlArg::Value(owner.str());
  CKytOSess* record = m_pConnection;
  // Each batch only when every query before it succeeded.
  AppendNamed<CKytOCTable>(record, children, SQLID_OWNER_TABLES,
                           {KytSqlArg::Clause(""), value}, owner) &&
      AppendNamed<CKytOCView>(record, children, SQLID_OWNER_VIEWS,
                              {KytSqlArg::Clause(""), value}, owner) &&
      AppendNamed<CKytOCIndex>(record, children, SQLID_OWNER_INDEXES, {value}, owner) &&
      AppendNamed<CKytOCDBLink>(record, children, SQLID_OWNER_DBLINKS, {value}, owner) &&
      AppendNamed<CKytOCSynonym>(record, children, SQLID_OWNER_SYNONYMS, {value}, owner) &&
      AppendNamed<CKytOCSnapshot>(record, children, SQLID_OWNER_SNAPSHOTS, {value}, owner);
}

CKytObj* CKytOFOwner::NewObject(int kind) {
  // The folder's name is the owner as the dictionary holds it.
  const CString& owner = m_strName;
  switch (kind) {
    case KIND_TABLE: return NewTable(m_pConnection, &owner);
    case KIND_VIEW: return NewView(m_pConnection, &owner);
    case KIND_SYNONYM: return NewSynonym(m_pConnection, &owner);
    case KIND_INDEX: return NewIndex(m_pConnection, &owner);
    case KIND_DBLINK: return NewDbLink(m_pConnection);
    default: return nullptr;
  }
}

// The Tables folder.

int CKytOFTable::AcceptObjects(CObList& objects) {
  if (objects.GetCount() != 1) {
    if (objects.GetCount() > 1) {
      classlib::AppMessageBox(KytLoadString(kIdsAcceptOneObject), MB_OK);
    }
    DeleteAll(objects);
    return 0;
  }
  auto* table = dynamic_cast<CKytOCTable*>(objects.GetHead());
  if (table == nullptr || m_pConnection == nullptr) {
    DeleteAll(objects);
    return 0;
  }
  std::unique_ptr<CKytPasteTableData> dialog = KytNewDialog<CKytPasteTableData>();
  dialog->m_bFixedOwner = 0;
  dialog->m_nPasteOption = 0;
  if (dialog->DoModal() != IDOK) {
    DeleteAll(objects);
    return 0;
  }
  // The copy is made by the database itself, so source and target must be one database.
  const CKytOSess* source = table->GetConnection();
  if (source == nullptr || source->m_strDatabase != m_pConnection->m_strDatabase) {
    classlib::AppMessageBox(kPasteOtherDatabase, MB_OK | MB_ICONEXCLAMATION);
    DeleteAll(objects);
    return 0;
  }
  std::string select =
      "AS SELECT * FROM " +
      KytSqlArg::QualifiedName(table->m_strOwner.str(), table->m_strName.str(),
                               KytNameSource::kDictionary)
          .text();
  if (dialog->m_nPasteOption != 1) select += " WHERE 1 = 0";  // the structure only
  CKytResultSet rs;
  if (m_pConnection->RunStatement(
          rs, SQLID_CREATE_TABLE,
          {KytSqlArg::Name(dialog->m_strOwner.str(), KytNameSource::kTyped),
           KytSqlArg::Name(dialog->m_strTable.str(), KytNameSource::kTyped),
           KytSqlArg::Clause(select)}) != 0) {
    DeleteAll(objects);
    return 0;
  }
  if (table->IsKindOf(CL_RUNTIME_CLASS(CKytOPTable))) {
    // A project member owns its record; the list gets a plain table in its place.
    auto* plain = new CKytOCTable(*table);
    objects.SetAt(objects.GetHeadPosition(), plain);
    delete table;
    table = plain;
  }
  table->m_strName = Held(dialog->m_strTable);
  table->m_strOwner = Held(dialog->m_strOwner);
  table->SetConnection(m_pConnection);
  return 1;
}

void CKytOFTable::GetChildren(CObList& children) {
  AppendOwned<CKytOCTable>(m_pConnection, children, SQLID_TABLES, " WHERE ");
}

CKytObj* CKytOFTable::NewObject(int) {
  return NewTable(m_pConnection, RemoteOwner(m_pConnection).get());
}

// The other schema-object folders.

void CKytOFView::GetChildren(CObList& children) {
  AppendOwned<CKytOCView>(m_pConnection, children, SQLID_VIEWS, " WHERE ");
}
CKytObj* CKytOFView::NewObject(int) {
  return NewView(m_pConnection, RemoteOwner(m_pConnection).get());
}

void CKytOFIndex::GetChildren(CObList& children) {
  AppendOwned<CKytOCIndex>(m_pConnection, children, SQLID_INDEXES, " AND ");
}
CKytObj* CKytOFIndex::NewObject(int) {
  return NewIndex(m_pConnection, RemoteOwner(m_pConnection).get());
}

void CKytOFDBLink::GetChildren(CObList& children) {
  CKytOSess* record = m_pConnection;
  AppendRows(record, children, SQLID_DBLINKS, {},
             [record](const CString& owner, const CString& link) {
               return new CKytOCDBLink(link, owner, record);
             });
}
CKytObj* CKytOFDBLink::NewObject(int) { return NewDbLink(m_pConnection); }

void CKytOFSynonym::GetChildren(CObList& children) {
  AppendOwned<CKytOCSynonym>(m_pConnection, children, SQLID_SYNONYMS, " WHERE ");
}
CKytObj* CKytOFSynonym::NewObject(int) {
  return NewSynonym(m_pConnection, RemoteOwner(m_pConnection).get());
}

void CKytOFSnapshot::GetChildren(CObList& children) {
  AppendOwned<CKytOCSnapshot>(m_pConnection, children, SQLID_SNAPSHOTS, " WHERE ");
}

// The security folders.

void CKytOFUser::GetChildren(CObList& children) {
  CKytOSess* record = m_pConnection;
  AppendRows(record, children, SQLID_ALL_USERS, {}, [record](const CString& name, const CString&) {
    return new CKytOSUser(name, record);
  });
}
CKytObj* CKytOFUser::NewObject(int) {
  std::unique_ptr<CKytCreateUserData> dialog = KytNewDialog<CKytCreateUserData>();
  dialog->m_pConnection = m_pConnection;
  if (dialog->DoModal() != IDOK) return nullptr;
  return new CKytOSUser(Held(dialog->m_strUser), m_pConnection);
}

void CKytOFRole::GetChildren(CObList& children) {
  CKytOSess* record = m_pConnection;
  AppendRows(record, children, SQLID_ALL_ROLES, {}, [record](const CString& name, const CString&) {
    return new CKytOSRole(name, record);
  });
}
CKytObj* CKytOFRole::NewObject(int) {
  std::unique_ptr<CKytCreateRoleData> dialog = KytNewDialog<CKytCreateRoleData>();
  dialog->m_pConnection = m_pConnection;
  if (dialog->DoModal() != IDOK) return nullptr;
  return new CKytOSRole(Held(dialog->m_strName), m_pConnection);
}
