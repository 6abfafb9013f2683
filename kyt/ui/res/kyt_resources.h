// The program's own resources: the string table, the menus and the accelerator table of the
// main frame and its windows, by the numbers the rest of the program loads them with.
// KytRegisterResources puts them into the class library's registries; start-up calls it once.
#ifndef KYT_RESOURCES_H
#define KYT_RESOURCES_H

// Resource ids: menus, the frame's title string and accelerators share 128.
inline constexpr unsigned kIdrMainFrame = 128;    // no child window open
inline constexpr unsigned kIdrProjectType = 129;  // project windows
inline constexpr unsigned kIdrVistrelType = 131;  // the Vistrel window

// Strings.
inline constexpr unsigned kIdsCreateProject = 61441;     // "Create Project"
inline constexpr unsigned kIdsLocalDatabase = 61449;     // "Local Database"
inline constexpr unsigned kIdsNew = 61455;               // "New"
inline constexpr unsigned kIdsConnectionExists = 61499;  // the name of a new connection is used
inline constexpr unsigned kIdsNewProject = 61569;        // "&Project"
inline constexpr unsigned kIdsNewConnection = 61570;     // "Database &Connection"
inline constexpr unsigned kIdsNewTable = 61556;          // "&Table"
inline constexpr unsigned kIdsNewView = 61557;           // "&View"
inline constexpr unsigned kIdsNewIndex = 61558;          // "&Index"
inline constexpr unsigned kIdsNewDbLink = 61559;         // "Database &Link"
inline constexpr unsigned kIdsNewSynonym = 61560;        // "Synony&m"
inline constexpr unsigned kIdsNewSnapshot = 61561;       // "&Snapshot"
inline constexpr unsigned kIdsNewUser = 61562;           // "&User"
inline constexpr unsigned kIdsNewRole = 61563;           // "&Role"
inline constexpr unsigned kIdsConnected = 61579;         // "Connected"
inline constexpr unsigned kIdsNotConnected = 61580;      // "Not Connected"

// Commands of the program's own (the class library's have their names in its headers).
inline constexpr unsigned kIdNewProject = 32771;
inline constexpr unsigned kIdNewConnection = 32772;
inline constexpr unsigned kIdShowVistrel = 101;
inline constexpr unsigned kIdProperties = 105;
inline constexpr unsigned kIdLargeIcons = 107;
inline constexpr unsigned kIdSmallIcons = 108;
inline constexpr unsigned kIdList = 109;
inline constexpr unsigned kIdDetails = 110;
inline constexpr unsigned kIdNewTable = 121;
inline constexpr unsigned kIdNewViewObject = 122;
inline constexpr unsigned kIdNewIndexObject = 123;
inline constexpr unsigned kIdNewSynonymObject = 124;
inline constexpr unsigned kIdNewDbLinkObject = 125;
inline constexpr unsigned kIdNewSnapshotObject = 126;
inline constexpr unsigned kIdNewUserObject = 127;
inline constexpr unsigned kIdNewRoleObject = 131;
inline constexpr unsigned kIdNewRecordArrow = 130;  // the New button's drop-down arrow
inline constexpr unsigned kIdNewObjectArrow = 132;  // the New Object button's arrow
inline constexpr unsigned kIdCustomerSupport = 212;
inline constexpr unsigned kIdHelpTopics = 213;
inline constexpr unsigned kIdContentsPane = 211;  // the status bar's second pane
inline constexpr unsigned kIdAppAbout = 57664;
inline constexpr unsigned kIdHelpIndex = 57669;    // F1
inline constexpr unsigned kIdContextHelp = 57668;  // Shift+F1

// Registers the strings (with the object model's), menus 128, 129 and 131 and accelerators
// 128. Registering again changes nothing.
void KytRegisterResources();

#endif
