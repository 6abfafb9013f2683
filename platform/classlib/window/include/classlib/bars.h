// The toolbar and the status bar of a frame.
//
// The toolbar is a row of slots: buttons (a command and a picture of the toolbar's image
// strip) and separators. A separator may be given a width, and a drop-down arrow may cover
// a separator: the arrow sends a command of its own, whose handler shows a menu at the
// arrow's rectangle (GetItemRect) and may change the button beside it (SetButtonInfo).
// Buttons are enabled by update-UI; their tool tip is the second line of the string of their
// command ("prompt\ntip"), whose first line shows in the status bar while a menu item or
// button is pointed at.
//
// The status bar has panes: index 0 the message pane (id 0), stretched; the others with an
// id and a width, whose text update-UI of that id sets.
#ifndef CLASSLIB_BARS_H
#define CLASSLIB_BARS_H

#include <vector>

#include "classlib/geometry.h"
#include "classlib/image_list.h"
#include "classlib/window.h"

class CFrameWnd;

// Slot styles.
constexpr unsigned TBBS_BUTTON = 0x00;
constexpr unsigned TBBS_SEPARATOR = 0x01;
constexpr unsigned ID_SEPARATOR = 0;

class CToolBar : public CWnd {
  CL_DECLARE_DYNAMIC(CToolBar)

 public:
  // The toolbar of `pFrame`, at its top.
  bool Create(CFrameWnd* pFrame, unsigned nID = 59392);
  // The pictures of the buttons, as one strip of equal pictures (copied).
  void SetImages(const CImageList& images);
  // One slot per id; ID_SEPARATOR makes a separator; the n-th button gets picture n.
  bool SetButtons(const unsigned* lpIDArray, int nIDCount);
  // Replaces slot nIndex. For a separator iImage is its width in pixels (0: the toolkit's
  // separator). REQUIRES: 0 <= nIndex < GetCount().
  void SetButtonInfo(int nIndex, unsigned nID, unsigned nStyle, int iImage);
  void GetButtonInfo(int nIndex, unsigned& nID, unsigned& nStyle, int& iImage) const;
  unsigned GetItemID(int nIndex) const { return m_slots.at(size_t(nIndex)).nID; }
  int GetCount() const { return static_cast<int>(m_slots.size()); }
  // Covers separator nIndex with a drop-down arrow (as wide as the separator, else 12
  // pixels) that sends nArrowID to the frame and is enabled by update-UI of nArrowID.
  // REQUIRES: slot nIndex is a separator.
  void SetDropDownArrow(int nIndex, unsigned nArrowID);
  // The rectangle of slot nIndex in the toolbar's client coordinates, as the toolkit laid it
  // out; empty while the toolbar is not laid out. REQUIRES: 0 <= nIndex < GetCount().
  void GetItemRect(int nIndex, CRect* lpRect) const;

 private:
  struct Slot {
    unsigned nID;
    unsigned nStyle;
    int iImage;  // a separator's width
    unsigned nArrowID = 0;
  };
  // Makes the toolkit's items anew from the slots.
  void Rebuild();
  // Makes the toolkit's item of slot `index` anew.
  void ReplaceSlot(size_t index);
  void InsertSlot(size_t index);

  CFrameWnd* m_pFrame = nullptr;
  CImageList m_images;
  std::vector<Slot> m_slots;
};

class CStatusBar : public CWnd {
  CL_DECLARE_DYNAMIC(CStatusBar)

 public:
  // The status bar of `pFrame`, at its bottom.
  bool Create(CFrameWnd* pFrame, unsigned nID = 59393);
  // One pane per id: ID_SEPARATOR for the message pane; others 100 pixels wide at first.
  bool SetIndicators(const unsigned* lpIDArray, int nIDCount);
  void SetPaneInfo(int nIndex, unsigned nID, unsigned nStyle, int cxWidth);
  unsigned GetItemID(int nIndex) const { return m_panes.at(size_t(nIndex)).nID; }
  int GetPaneWidth(int nIndex) const { return m_panes.at(size_t(nIndex)).cx; }
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  // The index of the pane of nID, or -1.
  int CommandToIndex(unsigned nID) const;
  bool SetPaneText(int nIndex, const CString& text);
  CString GetPaneText(int nIndex) const;

 private:
  struct Pane {
    unsigned nID;
    int cx;  // -1: stretched
    CString text;
  };
  void Apply();

  std::vector<Pane> m_panes;
};

#endif
