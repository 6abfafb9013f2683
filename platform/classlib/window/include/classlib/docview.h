// Documents, views and document templates: the document holds the data and tells its views
// what changed; a view shows a document inside a frame; a template makes the three together.
//
// Ownership: a template lists its open documents and closes them when it goes; a document
// deletes itself when its last view goes (m_bAutoDelete) or when it is closed; frames and
// views made by a template delete themselves when their windows go.
#ifndef CLASSLIB_DOCVIEW_H
#define CLASSLIB_DOCVIEW_H

#include <vector>

#include "classlib/cmd_target.h"
#include "classlib/cstring.h"
#include "classlib/window.h"

class CArchive;
class CDocTemplate;
class CDocument;
class CFrameWnd;
struct CCreateContext;
class wxWindow;

// Command ids the document and template classes answer.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;

class CView : public CWnd {
  CL_DECLARE_DYNAMIC(CView)

 public:
  ~CView() override;

  // Creates the view's window as a child of `pParent`, joins the context's document and runs
  // OnCreate; false (no window) when that fails.
  virtual bool Create(wxWindow* pParent, unsigned nID, CCreateContext* pContext);

  CDocument* GetDocument() const { return m_pDocument; }
  // The frame that holds the view (also through a splitter), or null.
  CFrameWnd* GetParentFrame() const;

  // Overridables.
  virtual int OnCreate() { return 0; }  // builds the view's controls; -1 fails creation
  virtual void OnSize(int, int) {}      // the client area's new size
  virtual void OnSetFocus() {}
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  // The document changed: lHint and pHint say how (the document's own codes).
  virtual void OnUpdate(CView* pSender, long lHint, CObject* pHint);
  virtual void OnActivateView(bool, CView*, CView*) {}

  // The view first, then its document.
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
  void OnDestroy() override;

 protected:
  CView() = default;

 private:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};

class CDocument : public CCmdTarget {
  CL_DECLARE_DYNAMIC(CDocument)

 public:
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const CString& title);
  const CString& GetPathName() const { return m_strPathName; }
  // Sets the path and the title (the file name); adds the path to the recent-file list.
  virtual void SetPathName(const CString& path, bool bAddToMRU = true);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

  // Views
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_views; }
  // Calls OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, long lHint = 0, CObject* pHint = nullptr);

  // Overridables of the life cycle.
  virtual bool OnNewDocument();  // empties the document; true
  // Reads the file through a loading archive into Serialize; a failure is reported in a
  // message box and gives false (the document is then emptied).
  virtual bool OnOpenDocument(const CString& path);
  // Writes through a storing archive, replacing the file only when the whole write worked.
  virtual bool OnSaveDocument(const CString& path);
  // Destroys the frames of the views, then the document when m_bAutoDelete.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  void Serialize(CArchive& ar) override;
  // Asks whether to save a modified document (Yes, No, Cancel); false on Cancel or a failed
  // save.
  virtual bool SaveModified();
  virtual bool CanCloseFrame(CFrameWnd*) { return SaveModified(); }
  // Saves to `path`, or with empty path asks for a name with the Save As prompt.
  virtual bool DoSave(const CString& path, bool bReplace = true);

  bool m_bAutoDelete = true;

 protected:
  CDocument();

 private:
  friend class CDocTemplate;
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  bool m_bModified = false;
  bool m_bClosing = false;
  std::vector<CView*> m_views;
};

// A multi-document template: resource id, document class, frame class (an MDI child frame)
// and view class, all creatable by name.
class CDocTemplate : public CCmdTarget {
  CL_DECLARE_DYNAMIC(CDocTemplate)

 public:
  // The parts of the template's document string (string nIDResource, lines split at "\n").
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  CDocTemplate(unsigned nIDResource, const CRuntimeClass* pDocClass,
               const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
  ~CDocTemplate() override;

  unsigned GetResourceID() const { return m_nIDResource; }
  // False and empty when the string has no such part.
  bool GetDocString(CString& rString, DocStringIndex index) const;

  // Opens `path` as a new document in a new frame, or a new empty document with a null
  // path; null when creation, OnNewDocument or OnOpenDocument fails (nothing is left).
  virtual CDocument* OpenDocumentFile(const char* lpszPathName, bool bMakeVisible = true);
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  void RemoveDocument(CDocument* pDoc);

  // Parts of OpenDocumentFile, for derived templates.
  CDocument* CreateNewDocument();
  CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);

 private:
  unsigned m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::vector<CDocument*> m_docs;
  int m_nUntitledCount = 0;
};

using CMultiDocTemplate = CDocTemplate;

#endif
