// CKytObj: the base of every Vistrel object (tree node, list row, project member, clipboard
// object). The windows know objects only through the seventeen virtual operations declared
// here, in this slot order after CObject's own (the context menu's entries as data follow), and through their name (and, for schema
// objects, owner). Each class's defaults are those below unless its own header says more.
//
// Ownership rules every override keeps: objects appended by GetChildren and the object
// returned by NewObject are new and belong to the caller; objects offered to AcceptObjects
// that it refuses or drops as duplicates it deletes and takes out of the list; DeleteObjects
// and RemoveObjects never delete the objects of their list.
#ifndef KYT_OBJ_H
#define KYT_OBJ_H

#include <cstdint>

#include "classlib/collections.h"
#include "classlib/cstring.h"
#include "classlib/object.h"
#include "kyt_window_layer.h"

class CMenu;  // the class library's popup menu (window layer)

// The kind of an object: its image index in both image lists, the kind of NewObject and of
// the New commands, and the selector of the export lists. Objects that are never shown
// answer -1. These values are shared with the image lists and cannot change.
enum KytObjectKind : int {
  KIND_TABLE = 0,
  KIND_VIEW = 1,
  KIND_SYNONYM = 2,
  KIND_INDEX = 3,
  KIND_DBLINK = 4,
  KIND_SNAPSHOT = 5,
  KIND_USER = 6,
  KIND_ROLE = 7,
  KIND_ROOT = 9,
  KIND_TOPFOLDER = 10,
  KIND_PROJECT = 12,
  KIND_LOCALDB = 13,
  KIND_REMOTEDB = 14,
  KIND_FOLDER = 16,
  KIND_OWNER = 18,
};

// The archive schema of every object class.
inline constexpr uint16_t kKytObjSchema = 1;

class CKytObj : public CObject {
  CL_DECLARE_SERIAL(CKytObj)
 public:
  CKytObj() = default;
  explicit CKytObj(const CString& name) : m_strName(name) {}

  // Writes or reads the name.
  void Serialize(CArchive& ar) override;

  // 1. Appends this object's context-menu items to pMenu. Default: the entries of
  //    GetContextMenu, through the window layer (nothing when none is installed).
  virtual void BuildContextMenu(CMenu* pMenu);
  // 2. Shows the object's property sheet. Default: nothing.
  virtual void ShowProperties();
  // 3. Opens the object. Default: nothing.
  virtual void OpenObject();
  // 4. The object's KytObjectKind, or -1. Default: -1.
  virtual int GetImage() const;
  // 5. The type name (a string-table text), which also names the type's clipboard format.
  //    Default: empty.
  virtual CString GetTypeName() const;
  // 6. Adds the clipboard formats the object accepts. Default: none.
  virtual void GetAcceptedFormats(CWordArray& formats) const;
  // 7-9. Nonzero when the Delete, Cut or Copy command applies. Default: 0.
  virtual int CanDelete() const;
  virtual int CanCut() const;
  virtual int CanCopy() const;
  // 10. Takes objects pasted or dropped on this object; nonzero when accepted. Default: 0,
  //     and the objects stay the caller's.
  virtual int AcceptObjects(CObList& objects);
  // 11. Drops or removes the object itself; nonzero when done. Default: 0.
  virtual int DeleteSelf();
  // 12. Deletes children: DeleteSelf on each in list order, stopping at the first that fails
  //     (result 0); 1 when all (or none) were deleted. The objects themselves stay.
  virtual int DeleteObjects(CObList& objects);
  // 13. Removes children without dropping them; nonzero on success. Default: 0.
  virtual int RemoveObjects(CObList& objects);
  // 14. Nonzero for objects shown only in the list pane. Default: 0.
  virtual int IsLeaf() const;
  // 15. Creates a child of `kind` (-1: the folder's own kind). Default: null.
  virtual CKytObj* NewObject(int kind);
  // 16. Appends new child objects. Default: nothing.
  virtual void GetChildren(CObList& children);
  // 17. Appends the list-pane column headings of the children. Default: "Name", "Type".
  virtual void GetColumnHeadings(CStringList& headings) const;

  // The entries of the object's context menu, as data. Default: none.
  virtual KytMenu GetContextMenu();

  CString m_strName;
};

// Registers the forty object classes with the class library (so that an archive can create
// any of them by name) and the texts they use with the string table. Call at program start;
// calling again changes nothing.
void KytRegisterObjects();

#endif
