// The program's command, menu and window ids, each named once: the menus, toolbar,
// accelerators, context menus and views refer to them by these names.
#ifndef KYT_IDS_H
#define KYT_IDS_H

// Commands the objects' context menus and the views handle.
inline constexpr unsigned kIdShowVistrel = 101;
inline constexpr unsigned kIdOpen = 104;
inline constexpr unsigned kIdProperties = 105;
inline constexpr unsigned kIdNewObject = 106;  // New on a folder: an object of its kind
inline constexpr unsigned kIdLargeIcons = 107;
inline constexpr unsigned kIdSmallIcons = 108;
inline constexpr unsigned kIdList = 109;
inline constexpr unsigned kIdDetails = 110;
inline constexpr unsigned kIdDesign = 111;
inline constexpr unsigned kIdExport = 113;
inline constexpr unsigned kIdExplore = 116;
inline constexpr unsigned kIdDisconnect = 118;
inline constexpr unsigned kIdRefresh = 119;

// New of one kind, from the New popups and the New Object button.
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
inline constexpr unsigned kIdNewProject = 32771;
inline constexpr unsigned kIdNewConnection = 32772;

// Help and the status bar.
inline constexpr unsigned kIdContentsPane = 211;  // the status bar's second pane
inline constexpr unsigned kIdCustomerSupport = 212;
inline constexpr unsigned kIdHelpTopics = 213;
inline constexpr unsigned kIdAppAbout = 57664;
inline constexpr unsigned kIdContextHelp = 57668;  // Shift+F1
inline constexpr unsigned kIdHelpIndex = 57669;    // F1

// The class library's standard commands the program uses beyond those it names itself.
inline constexpr unsigned kIdFilePrint = 57607;
inline constexpr unsigned kIdFilePrintPreview = 57608;
inline constexpr unsigned kIdEditDelete = 57632;
inline constexpr unsigned kIdEditCopy = 57634;
inline constexpr unsigned kIdEditCut = 57635;
inline constexpr unsigned kIdEditPaste = 57637;
inline constexpr unsigned kIdEditUndo = 57643;
inline constexpr unsigned kIdNextPane = 57680;      // F6
inline constexpr unsigned kIdPreviousPane = 57681;  // Shift+F6

// Child windows: the Vistrel tree, the lists and the grids of dialogs and pages.
inline constexpr unsigned kKytTreeId = 103;
inline constexpr unsigned kKytListId = 117;
inline constexpr unsigned kKytGridId = 118;

#endif
