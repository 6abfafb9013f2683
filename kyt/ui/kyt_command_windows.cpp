// Which window each command opens; see kyt_command_windows.h.
#include "kyt_command_windows.h"

#include "kyt_objd.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"

namespace {

// Open shows a project in its project window, which exists; anything else in the data window.
bool OpenNeedsDataWindow(const CKytObj* pTarget) {
  return dynamic_cast<const CKytOProj*>(pTarget) == nullptr;
}

template <class Folder>
bool IsFolder(const CKytObj* pTarget) {
  return dynamic_cast<const Folder*>(pTarget) != nullptr;
}

bool MakesNothingNew(const CKytObj* pTarget) {
  return !(IsFolder<CKytOFTable>(pTarget) || IsFolder<CKytOFView>(pTarget) ||
           IsFolder<CKytOFIndex>(pTarget) || IsFolder<CKytOFSynonym>(pTarget) ||
           IsFolder<CKytOFDBLink>(pTarget) || IsFolder<CKytOFUser>(pTarget) ||
           IsFolder<CKytOFRole>(pTarget));
}

const KytCommandWindow kCommandWindows[] = {
    {kIdOpen, kKytDataWindow, &OpenNeedsDataWindow},  // Open
    {kIdProperties, kKytPropertySheetWindow},         // Properties
    {kIdDesign, CKytTableDesignData::kTemplate},      // Design
    {kIdNewTable, CKytTableDesignData::kTemplate},
    {kIdNewViewObject, CKytCreateViewData::kTemplate},
    {kIdNewIndexObject, CKytCreateIndexData::kTemplate},
    {kIdNewSynonymObject, CKytCreateSynonymData::kTemplate},
    {kIdNewDbLinkObject, CKytCreateDBLinkData::kTemplate},
    {kIdNewSnapshotObject, kKytSnapshotWindow},
    {kIdNewUserObject, CKytCreateUserData::kTemplate},
    {kIdNewRoleObject, CKytCreateRoleData::kTemplate},
    // New Object opens the creation dialog of the folder it acts on; a Snapshots folder
    // (snapshots are made by drop), a project and anything else make nothing.
    {kIdNewObject, CKytTableDesignData::kTemplate, &IsFolder<CKytOFTable>},
    {kIdNewObject, CKytCreateViewData::kTemplate, &IsFolder<CKytOFView>},
    {kIdNewObject, CKytCreateIndexData::kTemplate, &IsFolder<CKytOFIndex>},
    {kIdNewObject, CKytCreateSynonymData::kTemplate, &IsFolder<CKytOFSynonym>},
    {kIdNewObject, CKytCreateDBLinkData::kTemplate, &IsFolder<CKytOFDBLink>},
    {kIdNewObject, CKytCreateUserData::kTemplate, &IsFolder<CKytOFUser>},
    {kIdNewObject, CKytCreateRoleData::kTemplate, &IsFolder<CKytOFRole>},
    {kIdNewObject, kKytNoWindow, &MakesNothingNew},
};

}  // namespace

std::span<const KytCommandWindow> KytCommandWindows() { return kCommandWindows; }

bool KytCommandReady(CKytUiLayer& layer, unsigned nID, const CKytObj* pTarget) {
  for (const KytCommandWindow& entry : kCommandWindows) {
    if (entry.nCommand != nID || (entry.opens && !entry.opens(pTarget))) continue;
    if (!layer.HasWindow(entry.nWindow)) return false;
  }
  return true;
}
