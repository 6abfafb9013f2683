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

const HelpId kCreateConnection[] = {{kIdcConnName, 1049},
                                    {kIdcConnUser, 1050},
                                    {kIdcConnPassword, 1050},
                                    {kIdcConnDatabase, 1051},
                                    {0, 0}};
const HelpId kTableDesign[] = {{kIdcDesignTableName, 1013},
                               {kIdcDesignOwnerText, 1014},
                               {kIdcDesignOwnerList, 1014},
                               {kKytGridId, 1015},
                               {0, 0}};
const HelpId kCreateIndex[] = {{kIdcIndexName, 1035},
                               {kIdcIndexOwnerText, 1036},
                               {kIdcIndexOwnerList, 1036},
                               {1038, 1037},
                               {kIdcIndexTableList, 1037},
                               {kKytGridId, 1038},
                               {0, 0}};
const HelpId kCreateSynonym[] = {{kIdcSynonymName, 1001},
                                 {kIdcSynonymOwnerList, 1002},
                                 {kIdcSynonymOwnerText, 1002},
                                 {kIdcSynonymDatabaseList, 1003},
                                 {kIdcSynonymTableList, 1004},
                                 {kIdcSynonymPublic, 1005},
                                 {0, 0}};
const HelpId kCreateDbLink[] = {{kIdcLinkName, 1007},     {kIdcLinkUser, 1008},
                                {kIdcLinkPassword, 1009}, {kIdcLinkDatabase, 1010},
                                {kIdcLinkPublic, 1011},   {0, 0}};
const HelpId kCreateView[] = {
    {kIdcViewName, 1027},         {kIdcViewOwnerList, 1028}, {kIdcViewOwnerText, 1028},
    {kIdcViewDatabaseList, 1029}, {kIdcViewTree, 1030},      {kKytGridId, 1032},
    {kIdcViewAdd, 1031},          {kIdcViewRemove, 1033},    {0, 0}};
const HelpId kCreateRole[] = {
    {kIdcRoleName, 1045}, {kIdcRolePassword, 1046}, {kIdcRoleProtected, 1050}, {0, 0}};
const HelpId kCreateUser[] = {
    {kIdcUserConfirm, 1053}, {kIdcUserPassword, 1054}, {kIdcUserName, 1055}, {0, 0}};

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

const HelpId* KytHelpIdTable(unsigned nIDTemplate) {
  for (const KytHelpTable& entry : kTables) {
    if (entry.nIDTemplate == nIDTemplate) return entry.pairs;
  }
  return nullptr;
}

std::span<const KytHelpTable> KytHelpIdTables() { return kTables; }
