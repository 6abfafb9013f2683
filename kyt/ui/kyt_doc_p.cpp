// The project window's document; see kyt_doc_p.h.
#include "kyt_doc_p.h"

#include "classlib/archive.h"
#include "classlib/file.h"
#include "classlib/ui_seam.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"

// Holds and owns the objects of one project, tells the views about each arrival and removal
// through m_nMode, and reads and writes them as a project file. A new document asks for its file
// at once, and saving to the same file first takes in members found only on disk.
CL_IMPLEMENT_DYNCREATE(CKytDocP, CDocument)

CKytDocP::CKytDocP() {
  MapCommand(ID_FILE_SAVE, [this] { DoSave(GetPathName()); });
}

CKytDocP::~CKytDocP() { DeleteContents(); }

void CKytDocP::AddObject(CKytObj* pObject) {
  m_nMode = kAdding;
  m_objects.AddTail(pObject);
  UpdateAllViews(nullptr, 0, pObject);
  m_nMode = kIdle;
}

void CKytDocP::RemoveObject(CKytObj* pObject) {
  // A view may call back here during the update; the outer call finishes the removal.
  if (m_nMode == kRemoving) return;
  m_nMode = kRemoving;
  UpdateAllViews(nullptr, 0, pObject);
  // Only an object held in the list is deleted.
  if (POSITION pos = m_objects.Find(pObject)) {
    delete pObject;
    m_objects.RemoveAt(pos);
  }
  m_nMode = kIdle;
}

bool CKytDocP::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  classlib::FilePrompt prompt;
  prompt.bOpen = false;
  prompt.title.LoadString(kIdsCreateProject);
  if (CDocTemplate* tmpl = GetDocTemplate()) {
    CString filter, ext;
    tmpl->GetDocString(filter, CDocTemplate::filterName);
    tmpl->GetDocString(ext, CDocTemplate::filterExt);
    if (!filter.IsEmpty()) prompt.filter = filter + "|*" + ext + "|";
    prompt.defaultExt = ext;
  }
  std::optional<CString> chosen = classlib::Ui().PromptFile(prompt);
  // Cancelling the prompt or failing to save makes the new document fail.
  return chosen && DoSave(*chosen);
}

bool CKytDocP::OnSaveDocument(const CString& path) {
  // Another path is written without reading what it holds.
  if (!GetPathName().IsEmpty() && path == GetPathName()) {
    CObList onDisk;
    try {
      CFile file(path, CFile::modeRead);
      CArchive ar(&file, CArchive::load);
      KytReadProject(ar, onDisk);
    } catch (const CException&) {
      // Nothing readable to take in: the window's members are written as they are.
    }
    for (POSITION pos = onDisk.GetHeadPosition(); pos;) {
      auto* member = static_cast<CKytObj*>(onDisk.GetNext(pos));
      bool held = false;
      for (POSITION at = m_objects.GetHeadPosition(); at && !held;)
        held = KytSameMember(*static_cast<CKytObj*>(m_objects.GetNext(at)), *member);
      // The read members belong to this function: a duplicate is deleted, and the others pass to
      // m_objects.
      if (held) {
        delete member;
      } else {
        AddObject(member);
      }
    }
  }
  return CDocument::OnSaveDocument(path);
}

void CKytDocP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    KytWriteProject(ar, kKytProjectWindowVersion, m_objects);
  } else {
    KytReadProject(ar, m_objects);
  }
}

void CKytDocP::DeleteContents() {
  // The list stores bare pointers, so the objects are deleted before it is emptied.
  for (POSITION pos = m_objects.GetHeadPosition(); pos;) delete m_objects.GetNext(pos);
  m_objects.RemoveAll();
}
