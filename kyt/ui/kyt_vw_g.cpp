// The view base with its clipboard and drag-and-drop machinery; see kyt_vw_g.h.
#include "kyt_vw_g.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "classlib/archive.h"
#include "classlib/image_list.h"
#include "classlib/mem_file.h"
#include "classlib/ui_seam.h"
#include "kyt_ids.h"
#include "kyt_obj.h"
#include "kyt_obj_strings.h"

// Carries objects between views and programs by clipboard and by drag-and-drop. A copy renders the
// selection's formats at once, while a drag only announces them and renders on request; both end
// in OnRenderFileData, which writes the drag record itself and leaves other formats to the view.
// On the receiving side CanPasteFrom decides by formats alone, and ReadObjects rebuilds the
// objects from their archives. The record carries the source view's identity, by which a drop
// target knows a drag that began in its own view.
CL_IMPLEMENT_DYNAMIC(CKytVwG, CView)

namespace {

// Payloads are written and read through archives with this buffer.
constexpr int kArchiveBuffer = 512;
// Clipboard renderings grow their memory files in these steps.
constexpr unsigned kRenderGrowth = 4096;
// The record's two values at four bytes each.
constexpr size_t kDragRecordSize = 8;

// The system clipboard.
class SystemClipboard : public CKytClipboard {
 public:
  bool Put(COleDataSource& source) override { return source.SetClipboard(); }
  bool Attach(COleDataObject& data) override { return data.AttachClipboard(); }
  bool AttachAsKnown(COleDataObject& data) override { return data.AttachClipboardAsKnown(); }
};

SystemClipboard g_systemClipboard;
// Null selects the system clipboard. KytSetClipboard returns the previous pointer so that a caller
// can put it back; nothing here deletes either one.
CKytClipboard* g_pClipboard = nullptr;

// The process id in the high 22 bits (the largest process id the system hands out fits) and
// in the low 10 a number that no living view of this process holds: unique across running
// programs however many views come and go (up to 1023 at one time).
std::set<uint32_t>& LiveViewNumbers() {
  static std::set<uint32_t> numbers;
  return numbers;
}

uint32_t NewViewIdentity() {
  // Counting on from the last number delays the reuse of one just released.
  static uint32_t s_nLast = 0;
  std::set<uint32_t>& live = LiveViewNumbers();
  uint32_t number = s_nLast;
  for (uint32_t tries = 0; tries < 0x3FF; ++tries) {
    // Runs from 1 to 1023 and wraps: 5 gives 6, and 1023 gives 0 + 1 = 1. Zero is never handed
    // out, so it can mean "no view" in a drag record.
    number = (number % 0x3FF) + 1;
    if (!live.count(number)) break;
  }
  s_nLast = number;
  live.insert(number);
  // Process 5 with number 3 gives 5 * 1024 + 3 = 5123; masking with 0x3FF in ReleaseViewIdentity
  // gets the 3 back.
  return (uint32_t(getpid()) << 10) | number;
}

void ReleaseViewIdentity(uint32_t identity) { LiveViewNumbers().erase(identity & 0x3FF); }

void AddUnique(std::vector<CLIPFORMAT>& formats, CLIPFORMAT format) {
  // Zero is no format and is skipped; the others keep the order of their first appearance.
  if (format && std::find(formats.begin(), formats.end(), format) == formats.end())
    formats.push_back(format);
}

void DeleteAll(CObList& objects) {
  // GetNext moves pos on before the returned object is deleted.
  for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
  objects.RemoveAll();
}

}  // namespace

CLIPFORMAT KytPrivateFormat() { return classlib::RegisterClipboardFormat(kKytPrivateFormatName); }

CLIPFORMAT KytTypeFormat(const CString& typeName) {
  return classlib::RegisterClipboardFormat(typeName);
}

void KytRegisterTypeFormats() {
  // Called only for the registration; the number is dropped because later callers ask again by
  // name.
  KytPrivateFormat();
  for (unsigned nID : {kIdsTypeProject, kIdsTypeRoot, kIdsTypeProjects, kIdsTypeRemoteDb,
                       kIdsTypeLocalDb, kIdsTypeTable, kIdsTypeView, kIdsTypeSynonym,
                       kIdsTypeDbLink, kIdsTypeIndex, kIdsTypeSnapshot, kIdsTypeUser,
                       kIdsTypeRole})
    KytTypeFormat(KytLoadString(nID));
}

std::vector<uint8_t> KytWriteDragRecord(const KytDragRecord& record) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    ar << record.dragImage << record.sourceView;
    // Closing flushes the archive's buffer into the file; without it Detach could return too few
    // bytes.
    ar.Close();
  }
  return file.Detach();
}

std::optional<KytDragRecord> KytReadDragRecord(const std::vector<uint8_t>& bytes) {
  // Any other length is refused before reading, so the two reads below find exactly their bytes.
  if (bytes.size() != kDragRecordSize) return std::nullopt;
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load, kArchiveBuffer);
  KytDragRecord record;
  ar >> record.dragImage >> record.sourceView;
  return record;
}

void KytArchiveObjects(CFile* pFile, const CObList& objects) {
  CArchive ar(pFile, CArchive::store, kArchiveBuffer);
  // Serialize both loads and stores and so is not const; a storing archive only reads the list.
  const_cast<CObList&>(objects).Serialize(ar);
  ar.Close();
}

std::vector<uint8_t> KytWriteObjectPayload(const CObList& objects) {
  CMemFile file(kRenderGrowth);
  KytArchiveObjects(&file, objects);
  return file.Detach();
}

CKytClipboard& KytClipboard() { return g_pClipboard ? *g_pClipboard : g_systemClipboard; }

CKytClipboard* KytSetClipboard(CKytClipboard* clipboard) {
  CKytClipboard* before = g_pClipboard;
  g_pClipboard = clipboard;
  return before;
}

// The data source.

bool CKytDataSource::OnRenderFileData(CLIPFORMAT format, CFile* pFile) {
  if (format == KytPrivateFormat()) {
    // Without a view the identity is 0, which matches no living view.
    KytDragRecord record{m_pDragImage ? 1u : 0u, m_pView ? m_pView->GetIdentity() : 0u};
    std::vector<uint8_t> bytes = KytWriteDragRecord(record);
    pFile->Write(bytes.data(), unsigned(bytes.size()));
    return true;
  }
  return m_pView && m_pView->RenderFormat(format, pFile);
}

// The drop target.

DROPEFFECT CKytDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, unsigned,
                                       CPoint point) {
  // Both flags belong to one drag and are reset to the case of a foreign one: no picture, dropping
  // allowed. They stay so when the record cannot be read.
  m_bDragImage = 0;
  m_bAllowed = 1;
  if (!pDataObject->IsDataAvailable(KytPrivateFormat())) return DROPEFFECT_NONE;
  // A drag of another running program shows its record only at the drop: it is foreign.
  if (std::optional<std::vector<uint8_t>> bytes = pDataObject->GetData(KytPrivateFormat())) {
    if (std::optional<KytDragRecord> record = KytReadDragRecord(*bytes)) {
      m_bDragImage = record->dragImage;
      // A view refuses a drag that started in itself; OnDragOver then skips the format test and
      // reports no effect.
      m_bAllowed = record->sourceView == m_pView->GetIdentity() ? 0 : 1;
    }
  }
  // Only a drag image of this process is shown; another program's does nothing here.
  if (m_bDragImage) CImageList::DragEnter(pWnd, point);
  return DROPEFFECT_NONE;
}

DROPEFFECT CKytDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, unsigned keyState,
                                      CPoint point) {
  DROPEFFECT effect = DROPEFFECT_NONE;
  if (m_bAllowed) {
    CWordArray formats;
    m_pView->GetDropFormats(point, formats);
    if (CKytVwG::CanPasteFrom(*pDataObject, formats))
      effect = (keyState & MK_CONTROL) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  }
  bool accept = effect != DROPEFFECT_NONE;
  if (m_pView->NeedsHighlightChange(&point, accept)) {
    // Hidden while the highlight is redrawn, so that it leaves no trace in the control.
    if (m_bDragImage) CImageList::DragShowNolock(false);
    m_pView->SetDropHighlight(&point, accept);
    if (m_bDragImage) {
      // Moved while still hidden, so that the picture reappears at the new point.
      CImageList::DragMove(point);
      CImageList::DragShowNolock(true);
    }
  } else if (m_bDragImage) {
    CImageList::DragMove(point);
  }
  return effect;
}

void CKytDropTarget::OnDragLeave(CWnd* pWnd) {
  if (m_bDragImage) CImageList::DragLeave(pWnd);
  m_pView->SetDropHighlight(nullptr, false);
}

bool CKytDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                            CPoint) {
  if (dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE) {
    OnDragLeave(pWnd);
    return false;
  }
  CObList objects;
  bool accepted = false;
  // The view must take out of the list whatever it keeps, because the next line deletes the rest.
  if (CKytVwG::ReadObjects(*pDataObject, objects)) accepted = m_pView->DropObjects(objects);
  DeleteAll(objects);  // what nobody took
  OnDragLeave(pWnd);
  return dropEffect == DROPEFFECT_COPY || accepted;
}

// The view base.

CKytVwG::CKytVwG() : m_dropTarget(this), m_dataSource(this), m_nIdentity(NewViewIdentity()) {}

CKytVwG::~CKytVwG() {
  // Revoked first, since the drop target calls back into this view.
  m_dropTarget.Revoke();
  ReleaseViewIdentity(m_nIdentity);
}

// The defaults describe a view that offers and accepts nothing: its empty drop formats make
// CanPasteFrom refuse any data. Derived views override what they support.
bool CKytVwG::RenderFormat(CLIPFORMAT, CFile*) { return false; }
CKytObj* CKytVwG::CommandObject() { return nullptr; }
bool CKytVwG::DropObjects(CObList&) { return false; }
bool CKytVwG::NeedsHighlightChange(const CPoint*, bool) { return false; }
void CKytVwG::SetDropHighlight(const CPoint*, bool) {}
void CKytVwG::GetSelectionFormats(std::vector<CLIPFORMAT>&) {}
void CKytVwG::GetDropFormats(CPoint, CWordArray&) {}

// Every format except the private one must be accepted, not just one of them. Data holding tables
// and views is refused by a target that takes only tables, and data with the private format alone
// is refused too, since any stays false.
bool CKytVwG::CanPasteFrom(const COleDataObject& data, const CWordArray& accepted) {
  CLIPFORMAT privateFormat = KytPrivateFormat();
  bool any = false;
  for (CLIPFORMAT format : data.GetFormats()) {
    if (format == privateFormat) continue;
    bool found = false;
    for (int i = 0; i < accepted.GetSize() && !found; ++i) found = accepted[i] == format;
    if (!found) return false;
    any = true;
  }
  return any;
}

bool CKytVwG::ReadObjects(const COleDataObject& data, CObList& objects) {
  objects.RemoveAll();
  CLIPFORMAT privateFormat = KytPrivateFormat();
  try {
    for (CLIPFORMAT format : data.GetFormats()) {
      if (format == privateFormat) continue;
      std::unique_ptr<CFile> file = data.GetFileData(format);
      // Missing data is reported like an archive that ends early, so it shares the handler below.
      if (!file) throw CArchiveException(CArchiveException::endOfFile);
      CObList read;
      CArchive ar(file.get(), CArchive::load, kArchiveBuffer);
      read.Serialize(ar);
      bool allObjects = true;
      for (POSITION pos = read.GetHeadPosition(); pos && allObjects;)
        allObjects = read.GetNext(pos)->IsKindOf(CL_RUNTIME_CLASS(CKytObj));
      // Added before the class check can throw, so that the handler's DeleteAll reaches these
      // objects as well.
      objects.AddTail(&read);
      if (!allObjects) throw CArchiveException(CArchiveException::badClass);
    }
  } catch (const CException& e) {
    // All or nothing: one bad format also discards the objects read from the formats before it.
    DeleteAll(objects);
    classlib::AppMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CKytVwG::RenderSelection(CKytDataSource& source) {
  std::vector<CLIPFORMAT> formats, unique;
  GetSelectionFormats(formats);
  // Several selected objects of one type name the same format, which must be rendered once only.
  for (CLIPFORMAT format : formats) AddUnique(unique, format);
  for (CLIPFORMAT format : unique) {
    CMemFile file(kRenderGrowth);
    // A format that the view cannot render is left out of the data.
    if (source.OnRenderFileData(format, &file)) source.CacheData(format, file.Detach());
  }
}

bool CKytVwG::CopyToClipboard() {
  CKytDataSource source(this);
  // Rendered in full now, because source is a local object and is gone when this method returns.
  RenderSelection(source);
  return KytClipboard().Put(source);
}

void CKytVwG::OfferDragFormats(CKytDataSource& source) {
  std::vector<CLIPFORMAT> formats, unique;
  GetSelectionFormats(formats);
  for (CLIPFORMAT format : formats) AddUnique(unique, format);
  // Only drags carry the private format; a drop target finds the image flag and the source view
  // through it.
  AddUnique(unique, KytPrivateFormat());
  for (CLIPFORMAT format : unique) source.DelayRenderFileData(format);
}

bool CKytVwG::ReadClipboard(CObList& objects) {
  COleDataObject data;
  if (!KytClipboard().Attach(data)) return false;
  return ReadObjects(data, objects);
}

bool CKytVwG::CanPasteInto(const CKytObj* pTarget) {
  if (!pTarget) return false;
  COleDataObject data;
  if (!KytClipboard().AttachAsKnown(data)) return false;
  CWordArray accepted;
  pTarget->GetAcceptedFormats(accepted);
  return CanPasteFrom(data, accepted);
}

DROPEFFECT CKytVwG::RunDrag(CWnd* pSource, CImageList* pDragImage, CPoint hotSpot) {
  bool bImage = pDragImage && pDragImage->BeginDrag(0, hotSpot);
  // OnRenderFileData reads this pointer during DoDragDrop to fill in the image flag, so it is set
  // before the drag and cleared after. If BeginDrag failed, the drag runs without a picture.
  m_dataSource.m_pDragImage = bImage ? pDragImage : nullptr;
  // The source is a member used again for each drag, so the formats of the previous one must go
  // first.
  m_dataSource.Empty();
  OfferDragFormats(m_dataSource);
  DROPEFFECT effect = m_dataSource.DoDragDrop(pSource, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  m_dataSource.m_pDragImage = nullptr;
  if (bImage) CImageList::EndDrag();
  return effect;
}
