// Schema objects; see kyt_objc.h.
#include "kyt_objc.h"

#include <memory>

#include "classlib/archive.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_result_set.h"
#include "kyt_window_layer.h"

// Gives tables, views, synonyms, indexes, database links and snapshots their archive form, kind
// number, context menu, property sheet and actions. Each action works through the connection
// record the object is bound to. A drop turns owner and name into statement arguments and hands
// them to RunDrop, which runs them on that record and answers 1 or 0. Opening goes to the window
// layer, while table design and a snapshot refresh for another owner go through a dialog first.
CL_IMPLEMENT_SERIAL(CKytObjC, CKytObjD, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCTable, CKytObjC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCView, CKytObjC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCSynonym, CKytObjC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCIndex, CKytObjC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCDBLink, CKytObjC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOCSnapshot, CKytObjC, kKytObjSchema)

void CKytObjC::Serialize(CArchive& ar) {
  // The base part, which includes the connection record, goes first and the owner last. Loading
  // has to follow the same order, or every later value is read from the wrong place.
  CKytObjD::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strOwner;
  } else {
    ar >> m_strOwner;
  }
}

int CKytObjC::CanDelete() const { return 1; }
int CKytObjC::CanCopy() const { return 1; }
int CKytObjC::IsLeaf() const { return 1; }

// The number is more than a picture index: CKytObjD::GetTypeName looks the kind up by it, so a
// wrong value would also give the object the wrong type name.
int CKytOCTable::GetImage() const { return KIND_TABLE; }
int CKytOCView::GetImage() const { return KIND_VIEW; }
int CKytOCSynonym::GetImage() const { return KIND_SYNONYM; }
int CKytOCIndex::GetImage() const { return KIND_INDEX; }
int CKytOCDBLink::GetImage() const { return KIND_DBLINK; }
int CKytOCSnapshot::GetImage() const { return KIND_SNAPSHOT; }

// What the schema objects do.

namespace {

KytMenuItem OpenItem() { return KytMenuItem::Command(kIdOpen, "&Open"); }
KytMenuItem PrintItem() { return KytMenuItem::Command(kIdFilePrint, "&Print"); }
KytMenuItem DeleteItem() { return KytMenuItem::Command(kIdEditDelete, "&Delete"); }
KytMenuItem PropertiesItem() { return KytMenuItem::Command(kIdProperties, "Prope&rties..."); }

void OpenDataWindow(const CKytObjC& object) {
  if (CKytWindowLayer* layer = KytWindowLayer()) layer->OpenDataWindow(object);
}

// Runs a drop on the object's record: 1 when it succeeded.
int RunDrop(CKytOSess* record, KytSqlId id, std::initializer_list<KytSqlArg> args) {
  // An object without a record counts as not dropped. RunStatement answers 0 for success, so the
  // result is turned round: 0 becomes 1, and -1 from a failed log-on becomes 0.
  if (record == nullptr) return 0;
  CKytResultSet rs;
  return record->RunStatement(rs, id, args) == 0 ? 1 : 0;
}

KytSqlArg DictionaryName(const CString& name) {
  return KytSqlArg::Name(name.str(), KytNameSource::kDictionary);
}

// An exact comparison with the owner name that marks public synonyms and links; an owner "Public"
// would not match.
bool IsPublic(const CString& owner) { return owner == CString("PUBLIC"); }

}  // namespace

KytMenu CKytOCTable::GetContextMenu() {
  return {OpenItem(),
          KytMenuItem::Command(kIdDesign, "&Design..."),
          PrintItem(),
          DeleteItem(),
          KytMenuItem::Separator(),
          PropertiesItem()};
}
void CKytOCTable::ShowProperties() { KytRunObjectSheet(this, KytPage::kObject); }
void CKytOCTable::OpenObject() { OpenDataWindow(*this); }
int CKytOCTable::DeleteSelf() {
  // The owner comes before the name. RunStatement logs the record on first if it has no session
  // yet.
  return RunDrop(m_pConnection, SQLID_DROP_TABLE, {DictionaryName(m_strOwner), DictionaryName(m_strName)});
}

void CKytOCTable::Design() {
  std::unique_ptr<CKytTableDesignData> dialog = KytNewDialog<CKytTableDesignData>();
  // With creation off and both owner and table filled in, the designer starts from this existing
  // table, using the object's own connection record.
  dialog->m_bCreate = 0;
  dialog->m_pConnection = m_pConnection;
  dialog->m_bFixedOwner = 1;
  // The owner as the dictionary holds it, which the designer's queries compare with.
  dialog->m_strOwner = m_strOwner;
  dialog->m_strTable = m_strName;
  dialog->DoModal();
}

KytMenu CKytOCView::GetContextMenu() {
  return {OpenItem(), PrintItem(), DeleteItem(), KytMenuItem::Separator(), PropertiesItem()};
}
void CKytOCView::ShowProperties() { KytRunObjectSheet(this, KytPage::kObject); }
void CKytOCView::OpenObject() { OpenDataWindow(*this); }
int CKytOCView::DeleteSelf() {
  return RunDrop(m_pConnection, SQLID_DROP_VIEW, {DictionaryName(m_strOwner), DictionaryName(m_strName)});
}

KytMenu CKytOCSynonym::GetContextMenu() {
  return {DeleteItem(), KytMenuItem::Separator(), PropertiesItem()};
}
void CKytOCSynonym::ShowProperties() { KytRunObjectSheet(this, KytPage::kSynonym); }
int CKytOCSynonym::DeleteSelf() {
  // Both branches fill the same two places, a clause and a name. A public synonym EMP gives PUBLIC
  // and the bare name, since it has no schema to qualify it; one owned by ANN is named by ANN and
  // EMP together.
  if (IsPublic(m_strOwner)) {
    return RunDrop(m_pConnection, SQLID_DROP_SYNONYM,
                   {KytSqlArg::Clause("PUBLIC"), DictionaryName(m_strName)});
  }
  return RunDrop(m_pConnection, SQLID_DROP_SYNONYM,
                 {KytSqlArg::Clause(""), KytSqlArg::QualifiedName(m_strOwner.str(), m_strName.str(),
                                                                  KytNameSource::kDictionary)});
}

KytMenu CKytOCIndex::GetContextMenu() {
  return {DeleteItem(), KytMenuItem::Separator(), PropertiesItem()};
}
void CKytOCIndex::ShowProperties() { KytRunObjectSheet(this, KytPage::kIndex); }
int CKytOCIndex::DeleteSelf() {
  return RunDrop(m_pConnection, SQLID_DROP_INDEX, {DictionaryName(m_strOwner), DictionaryName(m_strName)});
}

KytMenu CKytOCDBLink::GetContextMenu() {
  return {DeleteItem(), KytMenuItem::Separator(), PropertiesItem()};
}
void CKytOCDBLink::ShowProperties() { KytRunObjectSheet(this, KytPage::kDbLink); }
int CKytOCDBLink::DeleteSelf() {
  // The owner just picks the clause here. Unlike the other drops, the link's name goes without it.
  return RunDrop(m_pConnection, SQLID_DROP_DBLINK,
                 {KytSqlArg::Clause(IsPublic(m_strOwner) ? "PUBLIC" : ""),
                  KytSqlArg::LinkName(m_strName.str(), KytNameSource::kDictionary)});
}

KytMenu CKytOCSnapshot::GetContextMenu() {
  KytMenu menu = {OpenItem()};
  const CKytOSess* record = m_pConnection;
  // Refresh is offered on a CKytOSessL record whoever owns the snapshot, and on another record
  // just when its user is the owner. Case is ignored, so user "ann" matches owner "ANN".
  if (record != nullptr && (record->IsKindOf(CL_RUNTIME_CLASS(CKytOSessL)) ||
                            record->m_strUser.CompareNoCase(m_strOwner) == 0)) {
    menu.push_back(KytMenuItem::Command(kIdRefresh, "&Refresh"));
  }
  // Appended after the optional item, so that Refresh stands between Open and Delete.
  menu.insert(menu.end(), {DeleteItem(), KytMenuItem::Separator(), PropertiesItem()});
  return menu;
}
void CKytOCSnapshot::ShowProperties() { KytRunObjectSheet(this, KytPage::kObject); }
void CKytOCSnapshot::OpenObject() { OpenDataWindow(*this); }
int CKytOCSnapshot::DeleteSelf() { return 0; }

void CKytOCSnapshot::Refresh() {
  if (m_pConnection == nullptr) return;
  const KytSqlArg name = KytSqlArg::Value(m_strName.str());
  CKytResultSet rs;
  // A CKytOSessL record logged on as someone else does not run the refresh itself; the owner's
  // password is asked for and a second session does it.
  if (m_pConnection->IsKindOf(CL_RUNTIME_CLASS(CKytOSessL)) &&
      m_pConnection->m_strUser.CompareNoCase(m_strOwner) != 0) {
    std::unique_ptr<CKytPasswordData> dialog = KytNewDialog<CKytPasswordData>();
    CString prompt = KytLoadString(kIdsRefreshPasswordPrompt);
    int at = prompt.Find("%1");
    // Find gives a negative position when the text has no placeholder, and the prompt then stays
    // as it is. For "Password for %1:" it gives 13, so Left(13), the owner and Mid(15) are joined,
    // which steps over the two characters of the placeholder.
    if (at >= 0) prompt = prompt.Left(at) + m_strOwner + prompt.Mid(at + 2);
    dialog->m_strPrompt = prompt;
    if (dialog->DoModal() != IDOK) return;
    CKytOSessL owner;
    // The log-on fields must be set before RunStatement, because that call connects with them.
    owner.m_strUser = m_strOwner;
    owner.m_strPassword = dialog->m_strPassword;
    owner.m_strDatabase = m_pConnection->m_strDatabase;
    owner.RunStatement(rs, SQLID_REFRESH_SNAPSHOT, {name});
    return;  // the temporary record logs off as it goes
  }
  // Reached when the record's user is the owner or the record is not a CKytOSessL; the object's
  // own session does the work.
  m_pConnection->RunStatement(rs, SQLID_REFRESH_SNAPSHOT, {name});
}
