// The control ids of the program's dialogs and property pages, each named once: the layouts,
// data exchange, help tables and tests refer to them by these names. A control that plays
// one role in several templates has one name; where one number plays different roles in
// different templates, each role has its own name. The grid of a dialog or page is
// kKytGridId (kyt_ids.h).
#ifndef KYT_CONTROL_IDS_H
#define KYT_CONTROL_IDS_H

// Shared by several templates.
inline constexpr int kIdcUser = 1000;          // a user name: connection, link, Create User
inline constexpr int kIdcPassword = 1001;      // a password: connection, link, role, prompt
inline constexpr int kIdcDatabase = 1002;      // a connect string or a link's database
inline constexpr int kIdcUserPassword = 1015;  // a user's (new) password
inline constexpr int kIdcUserConfirm = 1017;   // its confirmation
inline constexpr int kIdcGridFrame = 1034;     // the hidden frame a grid takes the place of
inline constexpr int kIdcOwnerList = 1036;     // the owner, chosen from a list
inline constexpr int kIdcOwnerText = 1037;     // the owner, fixed, as text
// The table as text: the index and synonym pages. Create Index's help table names it too.
inline constexpr int kIdcTableText = 1038;
inline constexpr int kIdcTableList = 1039;      // the table, chosen from a list
inline constexpr int kIdcDatabaseList = 1041;   // the database, chosen from a list
inline constexpr int kIdcPublic = 1042;         // the Public check box of a synonym or link
inline constexpr int kIdcRoleProtected = 1063;  // a role's password protection

// Create Connection (template 135).
inline constexpr int kIdcConnName = 1003;

// The table designer (template 155).
inline constexpr int kIdcDesignTableName = 1033;
inline constexpr int kIdcDesignTableText = 1059;

// Create Index (template 156).
inline constexpr int kIdcIndexName = 1045;

// Create Synonym (template 157).
inline constexpr int kIdcSynonymName = 1046;

// Create Database Link (template 158).
inline constexpr int kIdcLinkName = 1044;
inline constexpr int kIdcLinkDomain = 1045;

// Create View (template 159).
inline constexpr int kIdcViewName = 1048;
inline constexpr int kIdcViewTree = 1050;
inline constexpr int kIdcViewRemove = 1052;
inline constexpr int kIdcViewAdd = 1053;

// Create Role (template 215) and the password prompt (template 224).
inline constexpr int kIdcRoleName = 1016;
inline constexpr int kIdcPasswordPrompt = 1079;

// Create Snapshot (template 160).
inline constexpr int kIdcSnapshotReadOnly = 1051;
inline constexpr int kIdcSnapshotUpdatable = 1052;
inline constexpr int kIdcSnapshotHours = 1054;
inline constexpr int kIdcSnapshotMinutes = 1055;

// Paste Table As (template 153); its fixed owner is kIdcOwnerText.
inline constexpr int kIdcPasteTable = 1018;
inline constexpr int kIdcPasteStructure = 1029;
inline constexpr int kIdcPasteData = 1030;
inline constexpr int kIdcPasteOwner = 1056;

// Delete a project member (template 4003).
inline constexpr int kIdcDeleteProjectOnly = 1049;
inline constexpr int kIdcDeleteFromDatabase = 1050;

// The error dialog (template 4001) and About (template 100).
inline constexpr int kIdcErrorHelp = 4002;
inline constexpr int kIdcErrorMessage = 4003;
inline constexpr int kIdcErrorIcon = 4004;
inline constexpr int kIdcAboutIcon = 1100;  // where the program icon stands

// Every property page's header.
inline constexpr int kIdcPageType = 1004;
inline constexpr int kIdcPageName = 1005;
inline constexpr int kIdcPageOwner = 1006;
inline constexpr int kIdcPageIcon = 1010;

// The Sort By and View By groups of the folder and connection pages.
inline constexpr int kIdcByName = 1068;
inline constexpr int kIdcByType = 1069;
inline constexpr int kIdcByOwner = 1070;

// The project and connection pages.
inline constexpr int kIdcProjectCreated = 1071;
inline constexpr int kIdcProjectModified = 1072;
inline constexpr int kIdcDescription = 1073;
inline constexpr int kIdcStatus = 1074;
inline constexpr int kIdcShowSys = 1076;
inline constexpr int kIdcShowSystem = 1077;

// The database link page: the domain split off the link's name.
inline constexpr int kIdcDomainText = 1058;

// The user page.
inline constexpr int kIdcNoPrivilege = 1065;  // shown when the password cannot be changed
inline constexpr int kIdcUserPasswordLabel = 1066;
inline constexpr int kIdcUserConfirmLabel = 1067;

// The Tablespace page.
inline constexpr int kIdcTablespaceList = 1020;
inline constexpr int kIdcSpaceChart = 1021;
inline constexpr int kIdcSpaceFreeLegend = 1022;
inline constexpr int kIdcSpaceUsedLegend = 1023;
inline constexpr int kIdcSpaceFree = 1024;
inline constexpr int kIdcSpaceCapacity = 1025;
inline constexpr int kIdcSpaceUsed = 1026;

// The roles page.
inline constexpr int kIdcGrantedRoles = 207;
inline constexpr int kIdcRemainingRoles = 208;
inline constexpr int kIdcGrant = 209;
inline constexpr int kIdcRevoke = 210;

#endif
