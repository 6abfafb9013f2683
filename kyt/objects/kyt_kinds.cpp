// The table of object kinds; see kyt_kinds.h.
#include "kyt_kinds.h"

#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_objd.h"

namespace {

// Names for the flags and the dialog of the rows.
constexpr bool kTakesTables = true, kRefusesTables = false;
constexpr bool kInOwnerFolders = true, kNotInOwnerFolders = false;
constexpr unsigned kMadeByDrop = 0;

// Kind, type name, folder, its type name, its question, what it takes, owner folders, New
// command, its text and picture, the dialog, the double click.
const KytKind kKinds[] = {
    {KIND_TABLE, kIdsTypeTable, CL_RUNTIME_CLASS(CKytOFTable), kIdsTypeTableFolder,
     kIdsDeleteTables, kTakesTables, kInOwnerFolders, kIdNewTable, kIdsNewTable, 13,
     CKytTableDesignData::kTemplate, kIdOpen},
    {KIND_VIEW, kIdsTypeView, CL_RUNTIME_CLASS(CKytOFView), kIdsTypeViewFolder, kIdsDeleteViews,
     kRefusesTables, kInOwnerFolders, kIdNewViewObject, kIdsNewView, 14,
     CKytCreateViewData::kTemplate, kIdOpen},
    {KIND_INDEX, kIdsTypeIndex, CL_RUNTIME_CLASS(CKytOFIndex), kIdsTypeIndexFolder,
     kIdsDeleteIndexes, kRefusesTables, kInOwnerFolders, kIdNewIndexObject, kIdsNewIndex, 16,
     CKytCreateIndexData::kTemplate, kIdProperties},
    {KIND_SYNONYM, kIdsTypeSynonym, CL_RUNTIME_CLASS(CKytOFSynonym), kIdsTypeSynonymFolder,
     kIdsDeleteSynonyms, kRefusesTables, kInOwnerFolders, kIdNewSynonymObject, kIdsNewSynonym, 15,
     CKytCreateSynonymData::kTemplate, kIdProperties},
    {KIND_DBLINK, kIdsTypeDbLink, CL_RUNTIME_CLASS(CKytOFDBLink), kIdsTypeDbLinkFolder,
     kIdsDeleteDbLinks, kRefusesTables, kInOwnerFolders, kIdNewDbLinkObject, kIdsNewDbLink, 17,
     CKytCreateDBLinkData::kTemplate, kIdProperties},
    // A remote table dropped on the Snapshots folder makes a snapshot.
    {KIND_SNAPSHOT, kIdsTypeSnapshot, CL_RUNTIME_CLASS(CKytOFSnapshot), kIdsTypeSnapshotFolder,
     kIdsDeleteSnapshots, kTakesTables, kInOwnerFolders, kIdNewSnapshotObject, kIdsNewSnapshot, 18,
     kMadeByDrop, kIdOpen},
    {KIND_USER, kIdsTypeUser, CL_RUNTIME_CLASS(CKytOFUser), kIdsTypeUserFolder, kIdsDeleteUsers,
     kRefusesTables, kNotInOwnerFolders, kIdNewUserObject, kIdsNewUser, 19,
     CKytCreateUserData::kTemplate, kIdProperties},
    {KIND_ROLE, kIdsTypeRole, CL_RUNTIME_CLASS(CKytOFRole), kIdsTypeRoleFolder, kIdsDeleteRoles,
     kRefusesTables, kNotInOwnerFolders, kIdNewRoleObject, kIdsNewRole, 20,
     CKytCreateRoleData::kTemplate, kIdProperties},
};

}  // namespace

std::span<const KytKind> KytKinds() { return kKinds; }

const KytKind* KytKindOf(int kind) {
  for (const KytKind& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

const KytKind* KytKindOfFolder(const CObject* pFolder) {
  if (pFolder == nullptr) return nullptr;
  for (const KytKind& row : kKinds) {
    if (pFolder->IsKindOf(row.pFolder)) return &row;
  }
  return nullptr;
}
