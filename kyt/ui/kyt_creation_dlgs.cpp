// The creation and option dialogs by template; see kyt_creation_dlgs.h.
#include "kyt_creation_dlgs.h"

#include "kyt_create_dblink_dlg.h"
#include "kyt_create_index_dlg.h"
#include "kyt_create_synonym_dlg.h"
#include "kyt_create_view_dlg.h"
#include "kyt_option_dlgs.h"
#include "kyt_security_dlgs.h"
#include "kyt_ui_layer.h"

namespace {

// Tells the user interface layer how to build each creation and option dialog: a template id is
// stored with a function that makes a new dialog of the matching class on every call.
template <class Dialog>
void Register(CKytUiLayer& layer, unsigned nIDTemplate) {
  layer.RegisterDialog(nIDTemplate, [] { return std::make_unique<Dialog>(); });
}

}  // namespace

// Each dialog class is paired with the kTemplate of its own data class. The compiler accepts a
// mismatched pair, so a new line needs both names checked.
void KytRegisterCreationDialogs(CKytUiLayer& layer) {
  Register<CKytCreateIndexDlg>(layer, CKytCreateIndexData::kTemplate);
  Register<CKytCreateViewDlg>(layer, CKytCreateViewData::kTemplate);
  Register<CKytCreateSynonymDlg>(layer, CKytCreateSynonymData::kTemplate);
  Register<CKytCreateDBLinkDlg>(layer, CKytCreateDBLinkData::kTemplate);
  Register<CKytCreateUserDlg>(layer, CKytCreateUserData::kTemplate);
  Register<CKytCreateRoleDlg>(layer, CKytCreateRoleData::kTemplate);
  Register<CKytPasswordDlg>(layer, CKytPasswordData::kTemplate);
  Register<CKytCreateSnapshotDlg>(layer, CKytCreateSnapshotData::kTemplate);
  Register<CKytPasteTableDlg>(layer, CKytPasteTableData::kTemplate);
}
