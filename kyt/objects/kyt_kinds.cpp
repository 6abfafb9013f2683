// The table of object kinds; see kyt_kinds.h.
#include "kyt_kinds.h"

#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_objd.h"

namespace {

const KytKind kKinds[] = {
    {KIND_TABLE, kIdsTypeTable, CL_RUNTIME_CLASS(CKytOFTable), kIdsTypeTableFolder,
     kIdsDeleteTables, true, true, kIdNewTable, "&Table", CKytTableDesignData::kTemplate, kIdOpen},
    {KIND_VIEW, kIdsTypeView, CL_RUNTIME_CLASS(CKytOFView), kIdsTypeViewFolder, kIdsDeleteViews,
     false, true, kIdNewViewObject, "&View", CKytCreateViewData::kTemplate, kIdOpen},
    {KIND_INDEX, kIdsTypeIndex, CL_RUNTIME_CLASS(CKytOFIndex), kIdsTypeIndexFolder,
     kIdsDeleteIndexes, false, true, kIdNewIndexObject, "&Index", CKytCreateIndexData::kTemplate,
     kIdProperties},
    {KIND_SYNONYM, kIdsTypeSynonym, CL_RUNTIME_CLASS(CKytOFSynonym), kIdsTypeSynonymFolder,
     kIdsDeleteSynonyms, false, true, kIdNewSynonymObject, "Synony&m",
     CKytCreateSynonymData::kTemplate, kIdProperties},
    {KIND_DBLINK, kIdsTypeDbLink, CL_RUNTIME_CLASS(CKytOFDBLink), kIdsTypeDbLinkFolder,
     kIdsDeleteDbLinks, false, true, kIdNewDbLinkObject, "Database &Link",
     CKytCreateDBLinkData::kTemplate, kIdProperties},
    // Snapshots are made by dropping a remote table on the folder.
    {KIND_SNAPSHOT, kIdsTypeSnapshot, CL_RUNTIME_CLASS(CKytOFSnapshot), kIdsTypeSnapshotFolder,
     kIdsDeleteSnapshots, true, true, kIdNewSnapshotObject, "&Snapshot", 0, kIdOpen},
    {KIND_USER, kIdsTypeUser, CL_RUNTIME_CLASS(CKytOFUser), kIdsTypeUserFolder, kIdsDeleteUsers,
     false, false, kIdNewUserObject, "&User", CKytCreateUserData::kTemplate, kIdProperties},
    {KIND_ROLE, kIdsTypeRole, CL_RUNTIME_CLASS(CKytOFRole), kIdsTypeRoleFolder, kIdsDeleteRoles,
     false, false, kIdNewRoleObject, "&Role", CKytCreateRoleData::kTemplate, kIdProperties},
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
