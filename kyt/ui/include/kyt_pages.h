// The pages of the property sheets. Every page shows the object's kind icon (kIdcPageIcon),
// its name (kIdcPageName) and type (kIdcPageType) as static texts, is filled from the object
// (m_pObject, set before the sheet runs, never owned) when it is first shown, and moves its
// fields to its controls and back by data exchange. Pages whose fields the caller reads after
// OK keep them in the sheet's data (kyt_dialog_data.h), given at construction.
#ifndef KYT_PAGES_H
#define KYT_PAGES_H

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/property_sheet.h"
#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"
#include "kyt_pie_chart.h"

class CKytObj;
class CImageList;
class CKytDataTbl;

// The pages' 32 x 32 icon resources.
inline constexpr int kIconRoot = 128;
inline constexpr int kIconProject = 129;
inline constexpr int kIconRemoteDb = 130;
inline constexpr int kIconLocalDb = 132;
inline constexpr int kIconTable = 138;
inline constexpr int kIconView = 139;
inline constexpr int kIconFolder = 143;
inline constexpr int kIconSynonym = 144;
inline constexpr int kIconIndex = 145;
inline constexpr int kIconDbLink = 146;
inline constexpr int kIconSnapshot = 147;
inline constexpr int kIconRole = 148;
inline constexpr int kIconUser = 149;
inline constexpr int kIconOwnerFolder = 191;
inline constexpr int kIconTopFolder = 192;

class CKytPage : public CPropertyPage {
 public:
  CKytPage(unsigned nIDTemplate, const char* caption);
  ~CKytPage() override;

  // Fill(), then the base initialisation (members into controls); true.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CKytObj* m_pObject = nullptr;
  int m_nIconID = 0;  // the 32 x 32 icon resource the page shows, set by Fill
  CString m_strName;
  CString m_strType;

 protected:
  // Sets the name, type and icon from the object; pages add their own fields.
  virtual void Fill();
  // Adds the icon, name and type controls at the top; the page's own start at kTop.
  void AddHeader(bool bOwner);
  // Draws m_nIconID's picture in the icon control (when the page has windows).
  void ShowIcon();
  static constexpr int kTop = 124;
  static constexpr int kWidth = 330;

 private:
  std::unique_ptr<CImageList> m_pPictures;  // the kind pictures the icon is drawn from
};

// Folders under a connection: icon 143 for object folders, 191 for owner folders.
class CKytPgen : public CKytPage {
 public:
  static constexpr unsigned IDD = 142;
  CKytPgen();

 protected:
  void Fill() override;
};

// The root: its two fixed lines.
class CKytProt : public CKytPage {
 public:
  static constexpr unsigned IDD = 4009;
  CKytProt();

 protected:
  void Fill() override;
};

// Tables, views and snapshots, with their owner.
class CKytPobj : public CKytPage {
 public:
  static constexpr unsigned IDD = 4015;
  CKytPobj();
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strOwner;

 protected:
  void Fill() override;
};

// The Projects folder, with its Sort By group (starts with no button chosen; not read back).
class CKytPpjf : public CKytPage {
 public:
  static constexpr unsigned IDD = 4010;
  CKytPpjf();
  void DoDataExchange(CDataExchange* pDX) override;

  int32_t m_nSortBy = -1;

 protected:
  void Fill() override;
};

// A project: its description is the page's one edit.
class CKytPprj : public CKytPage {
 public:
  static constexpr unsigned IDD = 4011;
  explicit CKytPprj(KytProjectPageData& data);
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strCreated;       // not filled
  CString m_strLastModified;  // not filled

 protected:
  void Fill() override;

 private:
  KytProjectPageData& m_data;
};

// The Database Connections folder, with its View By group (starts with none; not read back).
class CKytPsnf : public CKytPage {
 public:
  static constexpr unsigned IDD = 4012;
  CKytPsnf();
  void DoDataExchange(CDataExchange* pDX) override;

  int32_t m_nViewBy = -1;

 protected:
  void Fill() override;
};

// The local database (bRemote false) or a remote connection: view by, show flags and the
// state at the sheet's start; a remote one also its log-on, connect string and description.
class CKytPsnx : public CKytPage {
 public:
  static constexpr unsigned IDD_LOCAL = 4013;
  static constexpr unsigned IDD_REMOTE = 4014;
  CKytPsnx(bool bRemote, KytConnectionPageData& data);
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strStatus;

 protected:
  void Fill() override;

 private:
  bool m_bRemote;
  KytConnectionPageData& m_data;
};

// An index: its table and, in a read-only grid (kKytGridId) over the frame kIdcGridFrame, every
// column of the table in dictionary order with the indexed ones' positions (Order), blank
// elsewhere.
class CKytPidx : public CKytPage {
 public:
  static constexpr unsigned IDD = 4004;
  struct Row {
    CString column;
    int order = -1;  // -1: not in the index (shown blank)
  };

  CKytPidx();
  ~CKytPidx() override;
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strOwner;
  CString m_strTable;  // table owner "." table name
  std::vector<Row> m_rows;
  int m_nIndexed = 0;  // rows with an Order

 protected:
  void Fill() override;

 private:
  std::unique_ptr<CKytDataTbl> m_pGrid;
};

// A synonym: the table it stands for and its database.
class CKytPsym : public CKytPage {
 public:
  static constexpr unsigned IDD = 4005;
  CKytPsym();
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strDatabase;
  CString m_strOwner;
  CString m_strTable;

 protected:
  void Fill() override;
};

// A database link: its user, database and the name split at the domain.
class CKytPlnk : public CKytPage {
 public:
  static constexpr unsigned IDD = 4006;
  CKytPlnk();
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strDatabase;
  CString m_strOwner;
  CString m_strUser;
  CString m_strDomain;

 protected:
  void Fill() override;
};

// A user's new password; the password controls are hidden, and kIdcNoPrivilege shows, when the
// connected user may not change it.
class CKytPusr : public CKytPage {
 public:
  static constexpr unsigned IDD = 4007;
  explicit CKytPusr(KytUserPageData& data);
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Either password edit changed: the changed flag.
  void OnEditChange(int nID) override;

 protected:
  void Fill() override;

 private:
  KytUserPageData& m_data;
};

// A role's password protection.
class CKytProl : public CKytPage {
 public:
  static constexpr unsigned IDD = 4008;
  explicit CKytProl(KytRolePageData& data);
  // Also reads whether the role is password-protected; the focus goes to the password then
  // (result false).
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnEditChange(int nID) override;

 private:
  KytRolePageData& m_data;
};

// The local database's tablespaces (kIdcTablespaceList): the chosen one's free and used space
// as a chart and in K (free, used, capacity), all hidden until the first choice.
class CKytPtsp : public CPropertyPage {
 public:
  static constexpr unsigned IDD = 150;
  CKytPtsp();
  bool OnInitDialog() override;
  void OnSelChange(int nID) override;

  CKytObj* m_pObject = nullptr;  // the connection record
  CKytPieChart m_pie;
  CString m_strUsed = "?K";
  CString m_strCapacity;
  CString m_strFree;

 private:
  void ShowFigures(bool bShow);
};

// The roles granted and remaining, moved between the two by Grant and Revoke; the initially
// granted list never changes. In read-only mode only the granted roles show, and neither
// button nor the remaining list can be used.
class CKytPpvg : public CPropertyPage {
 public:
  static constexpr unsigned IDD = 151;
  explicit CKytPpvg(KytPrivilegePageData& data);
  bool OnInitDialog() override;

 private:
  // Moves the selected items of list view `from` (names in `fromList`) to the other side.
  void Move(int from, CStringList& fromList, int to, CStringList& toList);

  KytPrivilegePageData& m_data;
};

#endif
