// Documents, views and templates.
#include "classlib/docview.h"

#include <wx/panel.h>

#include <algorithm>

#include "classlib/app.h"
#include "classlib/archive.h"
#include "classlib/exceptions.h"
#include "classlib/file.h"
#include "classlib/frame.h"
#include "classlib/menu.h"
#include "classlib/ui_seam.h"

// Ties documents, views and templates together so that each side drops its pointer to the other
// when either goes. A template creates the document first, then a frame whose view joins the
// document through the create context, then loads or resets the contents, and only then sends the
// first update. Closing runs the other way: the document destroys its views' frames, detaches
// remaining views and, if m_bAutoDelete is set, deletes itself. RemoveView can start that closing,
// so a document pointer may be dead after it returns.
CL_IMPLEMENT_DYNAMIC(CView, CWnd)
CL_IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
CL_IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

// Views

CView::~CView() {
  // The pointer is null if OnDestroy has already detached the view, so the document is not told
  // twice.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

bool CView::Create(wxWindow* pParent, unsigned nID, CCreateContext* pContext) {
  auto* panel = new wxPanel(pParent, classlib::WxCommandId(nID));
  Attach(panel);
  panel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    OnSize(event.GetSize().x, event.GetSize().y);
  });
  // Focus on a control inside the view makes the view active, so commands from the frame reach it
  // first.
  panel->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
    event.Skip();
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  });
  panel->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    OnSetFocus();
  });
  // The view joins its document before OnCreate runs, so OnCreate can already use it. On failure,
  // destroying the window takes it out again through OnDestroy.
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
  if (OnCreate() != 0) {
    DestroyWindow();
    return false;
  }
  return true;
}

CFrameWnd* CView::GetParentFrame() const {
  // The search starts at the parent and stops after the first top-level window, so a frame beyond
  // that window is not found.
  for (wxWindow* w = GetWindow() ? GetWindow()->GetParent() : nullptr; w; w = w->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(w))) {
      return frame;
    }
    if (w->IsTopLevel()) break;
  }
  return nullptr;
}

void CView::OnUpdate(CView*, long, CObject*) {
  if (GetWindow()) GetWindow()->Refresh();
}

bool CView::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) {
  return OwnCmdMsg(nID, pCmdUI) || (m_pDocument && m_pDocument->OnCmdMsg(nID, pCmdUI));
}

void CView::OnDestroy() {
  // Otherwise the frame would keep routing commands to a view whose window is gone.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
    frame->SetActiveView(nullptr);
  }
  if (m_pDocument) m_pDocument->RemoveView(this);
}

// Documents

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views may outlive the document; with the pointer cleared, their destructors do not call into
  // it.
  for (CView* view : m_views) view->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const CString& title) { m_strTitle = title; }

void CDocument::SetPathName(const CString& path, bool bAddToMRU) {
  m_strPathName = path;
  int slash = path.ReverseFind('/');
  // The title is the part after the last slash: "/tmp/a.txt" gives "a.txt". With no slash the
  // search gives -1, and the whole path is kept.
  SetTitle(path.Mid(slash + 1));
  if (bAddToMRU && GetApp()) GetApp()->AddToRecentFileList(path);
}

void CDocument::AddView(CView* pView) {
  if (std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
  // A view belongs to one document at a time. Taking the last view from an auto-deleting document
  // closes that document.
  if (pView->m_pDocument) pView->m_pDocument->RemoveView(pView);
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_views.begin(), m_views.end(), pView);
  if (it == m_views.end()) return;
  m_views.erase(it);
  // Must be cleared before the close below, which may delete this document.
  pView->m_pDocument = nullptr;
  // The last view gone: the document goes too, unless it is closing already.
  if (m_views.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, long lHint, CObject* pHint) {
  std::vector<CView*> views = m_views;  // a view may go while it updates
  for (CView* view : views) {
    // The list is checked again by pointer value alone, so a view removed by an earlier update is
    // skipped without being touched.
    if (view != pSender && std::find(m_views.begin(), m_views.end(), view) != m_views.end()) {
      view->OnUpdate(pSender, lHint, pHint);
    }
  }
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const CString& path) {
  DeleteContents();
  try {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
  } catch (const CException& e) {
    // Drops whatever was read before the failure, so no half-loaded contents remain.
    DeleteContents();
    classlib::AppMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const CString& path) {
  try {
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::modeReplace);
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    // Both closes stay inside the try, so a CException from them also counts as a failed save and
    // the modified flag stays set.
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    classlib::AppMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CDocument::OnCloseDocument() {
  if (m_bClosing) return;
  // Destroying the frames brings each view back through RemoveView; this flag stops the last one
  // from starting a second close.
  m_bClosing = true;
  // The frames are gathered first because destroying them changes m_views, and each is listed once
  // even when it holds several views.
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_views) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
      frames.push_back(frame);
    }
  }
  for (CFrameWnd* frame : frames) frame->DestroyWindow();
  std::vector<CView*> rest = m_views;
  for (CView* view : rest) RemoveView(view);
  DeleteContents();
  if (m_bAutoDelete) {
    // The object is gone after this, so callers must not use the document once OnCloseDocument
    // returns.
    delete this;
  } else {
    m_bClosing = false;
  }
}

void CDocument::Serialize(CArchive&) {}

// True means the caller may go on: nothing to save, saved, or declined. Cancel, a cancelled file
// prompt and a failed save all give false, which stops a frame's closing.
bool CDocument::SaveModified() {
  if (!IsModified()) return true;
  CString text;
  text.Format("Save changes to %s?", static_cast<const char*>(m_strTitle));
  switch (classlib::AppMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
      return DoSave(m_strPathName);
    case IDNO:
      return true;
    default:
      return false;
  }
}

bool CDocument::DoSave(const CString& path, bool bReplace) {
  CString name = path;
  if (name.IsEmpty()) {
    classlib::FilePrompt prompt;
    prompt.bOpen = false;
    if (m_pDocTemplate) {
      CString filter, ext;
      m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
      m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
      // A filter name "Text" with extension ".txt" becomes "Text|*.txt|".
      if (!filter.IsEmpty()) prompt.filter = filter + "|*" + ext + "|";
      prompt.defaultExt = ext;
    }
    prompt.fileName = m_strTitle;
    std::optional<CString> chosen = classlib::Ui().PromptFile(prompt);
    if (!chosen) return false;
    name = *chosen;
  }
  if (!OnSaveDocument(name)) return false;
  // With bReplace false the file is written, but the document keeps its own path and title.
  if (bReplace) SetPathName(name);
  return true;
}

// Templates

CDocTemplate::CDocTemplate(unsigned nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() {
  // A copy is needed, since each document's destructor takes it out of m_docs through
  // RemoveDocument.
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* doc : docs) {
    doc->m_bAutoDelete = true;
    doc->OnCloseDocument();
  }
}

// The resource string holds fields parted by newlines. In "Main\nDoc\nText", index 1 skips past
// the newline at 4 and takes the three characters from 5, "Doc". A missing or empty field gives
// false.
bool CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  CString all;
  if (!all.LoadString(m_nIDResource)) return false;
  int start = 0;
  for (int i = 0; i < index; ++i) {
    start = all.Find('\n', start);
    if (start < 0) return false;
    ++start;
  }
  int end = all.Find('\n', start);
  rString = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
  return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* doc = dynamic_cast<CDocument*>(object);
  if (!doc) {
    delete object;
    return nullptr;
  }
  doc->m_pDocTemplate = this;
  m_docs.push_back(doc);
  return doc;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  std::erase(m_docs, pDoc);
  if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*) {
  CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  // Once its window exists, the frame object goes with it; LoadFrame suspends this on failure,
  // leaving the delete to this method.
  frame->m_bAutoDelete = true;
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewDocTemplate = this;
  CWnd* main = GetApp() ? GetApp()->m_pMainWnd : nullptr;
  if (!frame->LoadFrame(m_nIDResource, main, &context)) {
    delete frame;  // LoadFrame left no window
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CDocTemplate::OpenDocumentFile(const char* lpszPathName, bool bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  // The document stays while the frame is made, even if a view comes and goes.
  doc->m_bAutoDelete = false;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = true;
  if (!frame) {
    // The destructor also takes the document off this template's list.
    delete doc;
    return nullptr;
  }
  bool opened;
  if (lpszPathName) {
    opened = doc->OnOpenDocument(lpszPathName);
    // The path is set only after a successful load, so a file that fails to open does not enter
    // the recent list.
    if (opened) doc->SetPathName(lpszPathName);
  } else {
    CString name;
    if (!GetDocString(name, docName)) name = "Untitled";
    CString title;
    // The counter rises before use, so the first new document is "Untitled1" when no name is
    // given.
    title.Format("%s%d", static_cast<const char*>(name), ++m_nUntitledCount);
    doc->SetTitle(title);
    opened = doc->OnNewDocument();
  }
  if (!opened) {
    doc->OnCloseDocument();  // its frame and views, then the document
    return nullptr;
  }
  // Comes after loading, so OnInitialUpdate sees the finished contents.
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}
