// The string-table entries of the object classes: their type names and list headings, and
// the fixed text of the database error report. The
// numbers are the program's string ids, shared with its resources; KytRegisterObjects puts
// the texts into the string table.
#ifndef KYT_OBJ_STRINGS_H
#define KYT_OBJ_STRINGS_H

#include <span>

#include "classlib/string_table.h"

inline constexpr unsigned kIdsNoLocalHost = 4005;          // "TVX-09301: No local host is found."
inline constexpr unsigned kIdsVistrelRoot = 128;            // "Tarvex7 Vistrel"
inline constexpr unsigned kIdsProjectsFolder = 61447;      // "Projects"
inline constexpr unsigned kIdsConnectionsFolder = 61448;   // "Database Connections"
inline constexpr unsigned kIdsHeadingName = 61457;         // "Name"
inline constexpr unsigned kIdsHeadingType = 61458;         // "Type"
inline constexpr unsigned kIdsHeadingOwner = 61459;        // "Owner"
inline constexpr unsigned kIdsTypeProject = 61461;         // "Project"
inline constexpr unsigned kIdsTypeRoot = 61462;            // "Root"
inline constexpr unsigned kIdsTypeProjects = 61463;        // "Folder"
inline constexpr unsigned kIdsTypeConnections = 61464;     // "Folder"
inline constexpr unsigned kIdsTypeRemoteDb = 61465;        // "Database Connection"
inline constexpr unsigned kIdsTypeLocalDb = 61466;         // "Local Database"
inline constexpr unsigned kIdsTypeTableFolder = 61467;     // "Folder"
inline constexpr unsigned kIdsTypeViewFolder = 61468;      // "Folder"
inline constexpr unsigned kIdsTypeIndexFolder = 61469;     // "Folder"
inline constexpr unsigned kIdsTypeSynonymFolder = 61470;   // "Folder"
inline constexpr unsigned kIdsTypeTable = 61473;           // "Table"
inline constexpr unsigned kIdsTypeView = 61474;            // "View"
inline constexpr unsigned kIdsTypeSynonym = 61475;         // "Synonym"
inline constexpr unsigned kIdsTypeDbLink = 61476;          // "Database Link"
inline constexpr unsigned kIdsTypeIndex = 61477;           // "Index"
inline constexpr unsigned kIdsTypeSnapshot = 61478;        // "Snapshot"
inline constexpr unsigned kIdsTypeDbLinkFolder = 61479;    // "Folder"
inline constexpr unsigned kIdsTypeSnapshotFolder = 61480;  // "Folder"
inline constexpr unsigned kIdsTypeUser = 61484;            // "User"
inline constexpr unsigned kIdsTypeRole = 61485;            // "Role"
inline constexpr unsigned kIdsTypeUserFolder = 61486;      // "Folder"
inline constexpr unsigned kIdsTypeRoleFolder = 61494;      // "Folder"
inline constexpr unsigned kIdsTypeOwnerFolder = 61496;     // "Folder"


// Menu, questions and messages of the folders and their objects.
inline constexpr unsigned kIdsMenuNew = 61455;                // "New"
inline constexpr unsigned kIdsNewTable = 61556;               // "&Table"
inline constexpr unsigned kIdsNewView = 61557;                // "&View"
inline constexpr unsigned kIdsNewIndex = 61558;               // "&Index"
inline constexpr unsigned kIdsNewDbLink = 61559;              // "Database &Link"
inline constexpr unsigned kIdsNewSynonym = 61560;             // "Synony&m"
inline constexpr unsigned kIdsNewSnapshot = 61561;            // "&Snapshot"
inline constexpr unsigned kIdsNewUser = 61562;                // "&User"
inline constexpr unsigned kIdsNewRole = 61563;                // "&Role"
inline constexpr unsigned kIdsPasswordEmpty = 61491;          // "Password can't be empty."
inline constexpr unsigned kIdsPasswordMismatch = 61492;       // "Password and confirmed ..."
inline constexpr unsigned kIdsDeleteUsers = 61528;            // "All the objects in the ..."
inline constexpr unsigned kIdsDeleteRoles = 61529;            // "... the selected role(s)?"
inline constexpr unsigned kIdsDeleteTables = 61530;           // "... the selected table(s)?"
inline constexpr unsigned kIdsDeleteViews = 61531;            // "... the selected view(s)?"
inline constexpr unsigned kIdsDeleteIndexes = 61532;          // "... the selected index(s)?"
inline constexpr unsigned kIdsDeleteSynonyms = 61533;         // "... the selected synonym(s)?"
inline constexpr unsigned kIdsDeleteDbLinks = 61534;          // "... database link(s)?"
inline constexpr unsigned kIdsDeleteSnapshots = 61535;        // "... the selected snapshot(s)?"
inline constexpr unsigned kIdsDeleteProjects = 61536;         // "Deleting a project only ..."
inline constexpr unsigned kIdsDeleteConnections = 61537;      // "Deleting a database ..."
inline constexpr unsigned kIdsAcceptOneObject = 61540;        // "Can not accept more than one ..."
inline constexpr unsigned kIdsDeleteOwnerObjects = 61554;     // "... the selected objects?"
inline constexpr unsigned kIdsRefreshPasswordPrompt = 61583;  // "To refresh the snapshot, %1's ..."
inline constexpr unsigned kIdsDumpExtension = 61512;          // "dmp"
inline constexpr unsigned kIdsLogExtension = 61513;           // "log"

// Messages of the creation dialogs and of snapshot creation by drop.
inline constexpr unsigned kIdsNameEmpty = 61493;               // "Name can't be empty."
inline constexpr unsigned kIdsLinkNameEmpty = 61575;           // "Link name can't be empty!"
inline constexpr unsigned kIdsDatabaseNameEmpty = 61577;       // "Database name can't be empty!"
inline constexpr unsigned kIdsSynonymNameEmpty = 61578;        // "Synonym name can't be empty!"
inline constexpr unsigned kIdsNotMasterSchema = 61538;         // "%1 is not a master site ..."
inline constexpr unsigned kIdsNotMasterObject = 61539;         // "%1 is not a master site ..."
inline constexpr unsigned kIdsSnapshotOwnerMismatch = 61553;   // "The connected user %1 must ..."
inline constexpr unsigned kIdsSnapshotNewUserPrompt = 61581;   // "To create a snapshot, a new ..."
inline constexpr unsigned kIdsSnapshotPasswordPrompt = 61582;  // "To create a shapshot,  %1's ..."

// The entries above with their texts.
std::span<const classlib::StringResource> KytObjectStrings();

// The text of string `id`, empty when the table has none.
CString KytLoadString(unsigned id);

#endif
