// CKytLVwP, the view of a project window: the list of the project's members (CKytLVwG's
// modes, columns, sorting, menus and drags), with paste, drop, delete, cut and the New
// commands carried out by a project record of the document's file, which rewrites the file;
// the document then adds or removes the rows' objects.
#ifndef KYT_LVW_P_H
#define KYT_LVW_P_H

#include "kyt_lvw_g.h"
#include "kyt_oproj.h"

class CKytDocP;

class CKytLVwP : public CKytLVwG {
  CL_DECLARE_DYNCREATE(CKytLVwP)
 public:
  // New Object's arrow (kIdNewObjectArrow) enabled, the status pane (kIdContentsPane) empty, Paste
  // (kIdEditPaste) enabled when the clipboard holds only what the project accepts.
  CKytLVwP();

  // The project record takes the document's path; the columns are its headings; every
  // member gets a row.
  void OnInitialUpdate() override;
  // An added object (mode 1) gets a row at the end, whoever sent the update; otherwise the
  // object's row goes.
  void OnUpdate(CView* pSender, long lHint, CObject* pHint) override;

  // What the project accepts, wherever the point is.
  void GetDropFormats(CPoint point, CWordArray& formats) override;
  bool DropObjects(CObList& objects) override;
  // The project takes the objects: what it accepts joins the document, the rest is deleted;
  // the list is emptied. Nonzero when accepted.
  int PasteObjects(CObList& objects) override;
  // The project's Delete Object dialog, then the document drops the rows it removed.
  void DeleteObjects(CObList& objects) override;
  // The project removes the objects from its file; the document drops their rows.
  void CutObjects(CObList& objects) override;
  // A new object in the local database, added as a member.
  void NewObject(int kind) override;
  // Every kind may be made.
  void UpdateNewObject(CCmdUI& ui, int kind) override;
  // Double click: tables, views and snapshots open, other members show their properties.
  void OnDoubleClick() override;

  CKytDocP* GetProjectDocument() const;

  CKytOProj m_project;  // the document's file; never one of the application's records
};

#endif
