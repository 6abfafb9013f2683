// The fields of the dialogs and property sheets that the objects run: what the caller sets
// before the modal run and reads after it. Each class is a dialog of its template that runs
// as it stands (tests script its answers through the UI seam); the window layer derives the
// full dialog, with its controls and statements, from it (kyt_window_layer.h). The objects
// create them with KytNewDialog<T>() and run them with DoModal.
#ifndef KYT_DIALOG_DATA_H
#define KYT_DIALOG_DATA_H

#include <cstdint>
#include <vector>

#include "classlib/collections.h"
#include "classlib/cstring.h"
#include "classlib/dialog.h"

class CKytObj;
class CKytOSess;

// Creation dialogs: each runs its own statements on m_pConnection and ends with OK only when
// they succeeded; the caller then reads the names entered.

// The table designer (create and design mode).
class CKytTableDesignData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 155;
  CKytTableDesignData() : CDialog(kTemplate) {}

  int32_t m_bCreate = 1;                // 1 create mode, 0 design mode; set by the caller
  CKytOSess* m_pConnection = nullptr;   // borrowed
  int32_t m_bFixedOwner = 0;            // the owner is fixed and shown as text
  CString m_strOwner;
  CString m_strTable;
};

// Create Index.
class CKytCreateIndexData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 156;
  CKytCreateIndexData() : CDialog(kTemplate) {}

  int32_t m_bFixedOwner = 0;
  CKytOSess* m_pConnection = nullptr;  // borrowed
  CString m_strName;
  CString m_strOwner;
};

// Create Synonym.
class CKytCreateSynonymData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 157;
  CKytCreateSynonymData() : CDialog(kTemplate) {}

  int32_t m_bFixedOwner = 0;
  CKytOSess* m_pConnection = nullptr;  // borrowed
  CString m_strName;
  CString m_strOwner;
  int32_t m_bPublic = 0;
};

// Create Database Link.
class CKytCreateDBLinkData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 158;
  CKytCreateDBLinkData() : CDialog(kTemplate) {}

  CKytOSess* m_pConnection = nullptr;  // borrowed
  int32_t m_bPublic = 0;
  CString m_strName;    // the link name
  CString m_strDomain;  // its domain
};

// Create View.
class CKytCreateViewData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 159;
  CKytCreateViewData() : CDialog(kTemplate) {}

  int32_t m_bFixedOwner = 0;
  CKytOSess* m_pConnection = nullptr;  // borrowed
  CString m_strName;
  CString m_strOwner;
};

// Create User.
class CKytCreateUserData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 214;
  CKytCreateUserData() : CDialog(kTemplate) {}

  CKytOSess* m_pConnection = nullptr;  // borrowed
  CString m_strUser;
};

// Create Role.
class CKytCreateRoleData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 215;
  CKytCreateRoleData() : CDialog(kTemplate) {}

  CKytOSess* m_pConnection = nullptr;  // borrowed
  CString m_strName;
};

// Dialogs that run no statement.

// The password prompt: OK only with a password.
class CKytPasswordData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 224;
  CKytPasswordData() : CDialog(kTemplate) {}

  CString m_strPassword;
  CString m_strPrompt;  // the question shown above the edit
};

// Paste Table As.
class CKytPasteTableData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 153;
  CKytPasteTableData() : CDialog(kTemplate) {}

  int32_t m_bFixedOwner = 0;
  int32_t m_nPasteOption = 0;  // 0 structure only, 1 structure and data, -1 none chosen
  CString m_strOwner;
  CString m_strTable;
};

// Create Snapshot: the options of a snapshot made by dropping a table on the Snapshots folder.
class CKytCreateSnapshotData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 160;
  CKytCreateSnapshotData() : CDialog(kTemplate) {}

  int32_t m_nSnapshotType = 0;  // 0 updatable, 1 read-only, -1 none chosen
  int32_t m_nHours = 0;         // the next refresh after this many hours (0 to 24)
  int32_t m_nMinutes = 0;       // and minutes (0 to 60)
};

// Delete Object, which the project asks before it deletes members.
class CKytDeleteObjectData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 4003;
  CKytDeleteObjectData() : CDialog(kTemplate) {}

  int32_t m_nDeleteFrom = 0;  // 0 the project only, 1 the project and the database, -1 none
};

// The property sheet of every Properties command, captioned with the object's name, with its
// pages in order. The pages' own fields follow.

enum class KytPage {
  kFolder,     // the folder page
  kObject,     // the general page of tables, views and snapshots
  kSynonym,    // synonym page
  kIndex,      // index page
  kDbLink,     // database link page
  kUser,       // user page: KytUserPageData
  kRole,       // role page: KytRolePageData
  kPrivilege,  // privilege page: KytPrivilegePageData
  kProject,    // project page: KytProjectPageData
  kRoot,         // the root page
  kProjects,     // the Projects folder's page
  kConnections,  // the Database Connections folder's page
  kLocalDb,      // local database page: KytConnectionPageData
  kTablespace,   // tablespace page of the local database
  kRemoteDb,     // remote connection page: KytConnectionPageData
};

struct KytUserPageData {
  int32_t m_bNoPrivilege = 1;  // set by the caller: the password edits are hidden
  int32_t m_bChanged = 0;      // set by the page when either password edit changed
  CString m_strConfirm;
  CString m_strPassword;  // the new password
};

struct KytRolePageData {
  int32_t m_bChanged = 0;  // set by the page when protection or password changed
  CString m_strPassword;
  int32_t m_bPasswordProtected = 0;
};

struct KytPrivilegePageData {
  int32_t m_bReadOnly = 0;    // set by the caller: the lists are only shown
  CStringList m_initial;      // filled by the caller: the roles granted when the sheet opened
  CStringList m_granted;      // filled by the caller; changed by Grant and Revoke
  CStringList m_remaining;    // filled by the caller; changed by Grant and Revoke
};

struct KytProjectPageData {
  CString m_strDescription;  // set by the caller; the user's text after OK
};

// The settings of a connection record that its page edits; the local database's page edits
// the view and the two show flags only.
struct KytConnectionPageData {
  int32_t m_nViewBy = 0;  // 0 by object type, 1 by object owner
  int32_t m_bShowSys = 0;
  int32_t m_bShowSystem = 0;
  CString m_strUser;
  CString m_strPassword;  // starts empty, meaning "unchanged"; a typed one replaces it
  CString m_strDatabase;
  CString m_strDescription;
};

class CKytPshtData : public CDialog {
 public:
  static constexpr unsigned kTemplate = 0;  // a sheet has no template of its own
  CKytPshtData() : CDialog(kTemplate) {}

  CString m_strCaption;
  CKytObj* m_pObject = nullptr;  // set by the caller; given to every page; not owned
  std::vector<KytPage> m_pages;  // in the order they show
  KytUserPageData m_user;
  KytRolePageData m_role;
  KytPrivilegePageData m_privilege;
  KytProjectPageData m_project;
  KytConnectionPageData m_connection;
};

// Runs a sheet captioned with `pObject`'s name holding the one page `page`; nothing is read
// back.
void KytRunObjectSheet(CKytObj* pObject, KytPage page);

#endif
