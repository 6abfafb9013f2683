// CKytDocP, the document of a project window: the members of one project file, in file
// order, owned by the document. It tells its view what is added or removed (the mode, with
// the object as hint). It is never marked modified, so closing its window asks nothing;
// Save (Ctrl+S) writes the file with the window's version string.
#ifndef KYT_DOC_P_H
#define KYT_DOC_P_H

#include <cstdint>

#include "classlib/collections.h"
#include "classlib/docview.h"

class CKytObj;

class CKytDocP : public CDocument {
  CL_DECLARE_DYNCREATE(CKytDocP)
 public:
  // What the hint of an update means; read by the view in OnUpdate.
  enum Mode : int32_t { kIdle = 0, kAdding = 1, kRemoving = 2 };

  // Save (ID_FILE_SAVE) saves to the document's path.
  CKytDocP();
  // Deletes the members.
  ~CKytDocP() override;

  // Appends `pObject` (the document owns it from now on) and tells the views.
  void AddObject(CKytObj* pObject);
  // Tells the views that `pObject` leaves, then unlinks and deletes it. Does nothing while a
  // removal is under way.
  void RemoveObject(CKytObj* pObject);

  // A new project: the Save As prompt titled "Create Project" with the project filter, and
  // an empty project written there; false, and no document, when either fails or the user
  // cancels.
  bool OnNewDocument() override;
  // Saving over the document's own file first takes in the members that were added to that
  // file elsewhere since it was read (through the Vistrel window), so nothing is lost.
  bool OnSaveDocument(const CString& path) override;
  // The project file: kKytProjectWindowVersion, then m_objects (kyt_oproj.h).
  void Serialize(CArchive& ar) override;
  // Deletes the members.
  void DeleteContents() override;

  CObList m_objects;  // the members, in file order; owned
  int32_t m_nMode = kIdle;
};

#endif
