// Which window each command opens; see kyt_command_windows.h.
#include "kyt_command_windows.h"

#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"

namespace {

// Open shows a project in its project window, which exists; anything else in the data window.
bool OpenNeedsDataWindow(const CKytObj* pTarget) {
  return dynamic_cast<const CKytOProj*>(pTarget) == nullptr;
}

const KytCommandWindow kCommandWindows[] = {
    {104, kKytDataWindow, &OpenNeedsDataWindow},        // Open
    {kIdProperties, kKytPropertySheetWindow},           // Properties
    {111, CKytTableDesignData::kTemplate},              // Design
    {kIdNewTable, CKytTableDesignData::kTemplate},
    {kIdNewViewObject, CKytCreateViewData::kTemplate},
    {kIdNewIndexObject, CKytCreateIndexData::kTemplate},
    {kIdNewSynonymObject, CKytCreateSynonymData::kTemplate},
    {kIdNewDbLinkObject, CKytCreateDBLinkData::kTemplate},
    {kIdNewSnapshotObject, kKytSnapshotWindow},
    {kIdNewUserObject, CKytCreateUserData::kTemplate},
    {kIdNewRoleObject, CKytCreateRoleData::kTemplate},
    // New Object opens the creation dialog of the folder it acts on: any of them.
    {106, CKytTableDesignData::kTemplate},
    {106, CKytCreateViewData::kTemplate},
    {106, CKytCreateIndexData::kTemplate},
    {106, CKytCreateSynonymData::kTemplate},
    {106, CKytCreateDBLinkData::kTemplate},
    {106, kKytSnapshotWindow},
    {106, CKytCreateUserData::kTemplate},
    {106, CKytCreateRoleData::kTemplate},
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
