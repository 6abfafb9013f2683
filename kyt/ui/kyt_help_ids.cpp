// The context-help tables; see kyt_help_ids.h.
#include "kyt_help_ids.h"

#include "kyt_create_connection_dlg.h"
#include "kyt_create_dblink_dlg.h"
#include "kyt_create_index_dlg.h"
#include "kyt_create_synonym_dlg.h"
#include "kyt_create_view_dlg.h"
#include "kyt_security_dlgs.h"
#include "kyt_table_design_dlg.h"

namespace {

using classlib::HelpId;

// Ties the controls of each dialog to help topic numbers. A table is a run of control and topic
// pairs closed by {0, 0}, and kTables links it to the dialog's template number, by which
// KytHelpIdTable finds it. The tables carry no length, so a reader depends on the closing pair.
const HelpId kCreateConnection[] = {
    {kIdcConnName, 1049}, {kIdcUser, 1050}, {kIdcPassword, 1050}, {kIdcDatabase, 1051}, {0, 0}};
const HelpId kTableDesign[] = {{kIdcDesignTableName, 1013},
                               {kIdcOwnerText, 1014},
                               {kIdcOwnerList, 1014},
                               {kKytGridId, 1015},
                               {0, 0}};
// The owner text and the owner list share topic 1036, so help is the same whichever of the two is
// asked about. kKytGridId also occurs in other dialogs with other topics (1015 for the table
// design, 1032 for the view), which is why a control id means nothing until the template is known.
const HelpId kCreateIndex[] = {{kIdcIndexName, 1035},
                               {kIdcOwnerText, 1036},
                               {kIdcOwnerList, 1036},
                               {kIdcTableText, 1037},
                               {kIdcTableList, 1037},
                               {kKytGridId, 1038},
                               {0, 0}};
const HelpId kCreateSynonym[] = {{kIdcSynonymName, 1001},
                                 {kIdcOwnerList, 1002},
                                 {kIdcOwnerText, 1002},
                                 {kIdcDatabaseList, 1003},
                                 {kIdcTableList, 1004},
                                 {kIdcPublic, 1005},
                                 {0, 0}};
const HelpId kCreateDbLink[] = {{kIdcLinkName, 1007}, {kIdcUser, 1008},   {kIdcPassword, 1009},
                                {kIdcDatabase, 1010}, {kIdcPublic, 1011}, {0, 0}};
const HelpId kCreateView[] = {
    {kIdcViewName, 1027},     {kIdcOwnerList, 1028},  {kIdcOwnerText, 1028},
    {kIdcDatabaseList, 1029}, {kIdcViewTree, 1030},   {kKytGridId, 1032},
    {kIdcViewAdd, 1031},      {kIdcViewRemove, 1033}, {0, 0}};
const HelpId kCreateRole[] = {
    {kIdcRoleName, 1045}, {kIdcPassword, 1046}, {kIdcRoleProtected, 1050}, {0, 0}};
const HelpId kCreateUser[] = {
    {kIdcUserConfirm, 1053}, {kIdcUserPassword, 1054}, {kIdcUser, 1055}, {0, 0}};

const KytHelpTable kTables[] = {
    {CKytCreateConnectionDlg::IDD, kCreateConnection},
    {CKytTableDesignData::kTemplate, kTableDesign},
    {CKytCreateIndexData::kTemplate, kCreateIndex},
    {CKytCreateSynonymData::kTemplate, kCreateSynonym},
    {CKytCreateDBLinkData::kTemplate, kCreateDbLink},
    {CKytCreateViewData::kTemplate, kCreateView},
    {CKytCreateRoleData::kTemplate, kCreateRole},
    {CKytCreateUserData::kTemplate, kCreateUser},
};

}  // namespace

// Searches in table order and returns the first match, or null for a template without help. The
// result points to static data, so the caller may keep it and must not free it.
const HelpId* KytHelpIdTable(unsigned nIDTemplate) {
  for (const KytHelpTable& entry : kTables) {
    if (entry.nIDTemplate == nIDTemplate) return entry.pairs;
  }
  return nullptr;
}

// The span covers static data and stays valid for the whole run.
std::span<const KytHelpTable> KytHelpIdTables() { return kTables; }
