// CKytVwG, the base of every view that shows Vistrel objects, with its drop target and data
// source: the view operations through which the clipboard and drag and drop work on objects.
//
// Formats (all registered by name when first used):
// - one per object type, named by the type's GetTypeName ("Table", "View", ...), holding the
//   class library's archive of an object list (count, then each object with its class);
// - the private drag format "Wendle Tarvex7", offered in drags only, never on the clipboard:
//   exactly 8 bytes, two little-endian u32 words: nonzero when the source shows a drag image,
//   and the identity of the source view, unique across running programs.
// Payloads are outside input: they are read with the archive's bounds checks and only
// Vistrel objects are taken; a payload that cannot be read is reported and adds nothing.
#ifndef KYT_VW_G_H
#define KYT_VW_G_H

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "classlib/clipboard.h"
#include "classlib/collections.h"
#include "classlib/docview.h"

class CFile;
class CImageList;
class CKytObj;
class CKytVwG;

// The private drag format's name; a stored format, it cannot change.
inline constexpr const char* kKytPrivateFormatName = "Wendle Tarvex7";
CLIPFORMAT KytPrivateFormat();
// The format of objects whose GetTypeName is `typeName`.
CLIPFORMAT KytTypeFormat(const CString& typeName);
// Registers the private format and every type name's format, in one order, so that every
// running copy of the program knows them all before it reads a clipboard. Start-up calls it.
void KytRegisterTypeFormats();

// The private format's record: 8 bytes, a file format of drags between running programs.
struct KytDragRecord {
  uint32_t dragImage = 0;   // nonzero while the source shows a drag image
  uint32_t sourceView = 0;  // CKytVwG::GetIdentity of the source view
};
std::vector<uint8_t> KytWriteDragRecord(const KytDragRecord& record);
// Empty when the bytes are not exactly one record.
std::optional<KytDragRecord> KytReadDragRecord(const std::vector<uint8_t>& bytes);

// Writes `objects` (not owned) as an object-list payload; its bytes.
std::vector<uint8_t> KytWriteObjectPayload(const CObList& objects);
// The same payload written into `pFile`, as a view renders a format.
void KytArchiveObjects(CFile* pFile, const CObList& objects);

// Where Copy puts data and Paste reads it: the system clipboard, unless a test installs its
// own.
class CKytClipboard {
 public:
  virtual ~CKytClipboard() = default;
  // Puts every format of `source` on the clipboard, rendered now; false when it cannot.
  virtual bool Put(COleDataSource& source) = 0;
  // Attaches `data` to what the clipboard holds; false when it cannot be read.
  virtual bool Attach(COleDataObject& data) = 0;
  // The same for update-UI, without waiting: formats as known so far.
  virtual bool AttachAsKnown(COleDataObject& data) { return Attach(data); }
};
CKytClipboard& KytClipboard();
// Installs `clipboard` (not owned; null: the system clipboard again); the one before.
CKytClipboard* KytSetClipboard(CKytClipboard* clipboard);

class CKytDataSource : public COleDataSource {
 public:
  explicit CKytDataSource(CKytVwG* pView) : m_pView(pView) {}

  // The private format: the 8-byte record of this drag; any other: the view's RenderFormat.
  bool OnRenderFileData(CLIPFORMAT format, CFile* pFile) override;

  CKytVwG* m_pView;                      // the view whose objects it offers
  CImageList* m_pDragImage = nullptr;    // the drag image while a drag runs, else null
};

class CKytDropTarget : public COleDropTarget {
 public:
  explicit CKytDropTarget(CKytVwG* pView) : m_pView(pView) {}

  // Reads the private record: whether the drag shows an image and whether it comes from
  // this very view (then it is refused everywhere in the view). No effect yet.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, unsigned keyState,
                         CPoint point) override;
  // Copy, or move with Ctrl held, when allowed and the view accepts every per-type format at
  // the point; moves the drop highlight as the view says.
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, unsigned keyState,
                        CPoint point) override;
  // Clears the drop highlight.
  void OnDragLeave(CWnd* pWnd) override;
  // Reads the objects and hands them to the view. True for a copy; for a move only when the
  // view took the objects, so that the source keeps objects a target refused.
  bool OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
              CPoint point) override;

  uint32_t m_bDragImage = 0;  // the first word of the current drag's record
  CKytVwG* m_pView;           // the view that owns the target
  int32_t m_bAllowed = 1;     // 0 when the drag comes from m_pView itself
};

class CKytVwG : public CView {
  CL_DECLARE_DYNAMIC(CKytVwG)
 public:
  ~CKytVwG() override;

  // The view's identity in private records: unique among the views of every running copy
  // of the program (the process id with a counter of this process's views).
  uint32_t GetIdentity() const { return m_nIdentity; }

  // View operations, in this order; the defaults do nothing.
  // Writes the objects of `format` into pFile; true when it wrote any.
  virtual bool RenderFormat(CLIPFORMAT format, CFile* pFile);
  // Takes over the dropped objects; true when the target object accepted them (else they
  // have been deleted by the refusing object, or stay in `objects` for the caller).
  virtual bool DropObjects(CObList& objects);
  // Whether the drop highlight must be redrawn for the point (null: the drag left).
  virtual bool NeedsHighlightChange(const CPoint* pPoint, bool bAccept);
  virtual void SetDropHighlight(const CPoint* pPoint, bool bAccept);
  // The formats of the selected objects.
  virtual void GetSelectionFormats(std::vector<CLIPFORMAT>& formats);
  // The formats that the object under the point (or the view's container) accepts.
  virtual void GetDropFormats(CPoint point, CWordArray& formats);

  // The object the view's next object command would act on, or null; nothing changes.
  virtual CKytObj* CommandObject();

  // True when `data` offers a format besides the private one and each such format is in
  // `accepted`.
  static bool CanPasteFrom(const COleDataObject& data, const CWordArray& accepted);
  // Empties `objects`, then appends the objects of every per-type format of `data` in its
  // order; they are new and the caller's. A payload that cannot be read, or that holds
  // anything but Vistrel objects, is reported to the user; then nothing is added (false).
  static bool ReadObjects(const COleDataObject& data, CObList& objects);
  // Renders every selection format into a new data source now and puts it on the clipboard
  // (never the private format). False when the clipboard could not take it.
  bool CopyToClipboard();
  // Renders the selection formats into `source` at once (what Copy puts on the clipboard).
  void RenderSelection(CKytDataSource& source);
  // Offers the selection formats and the private format on `source` for delayed rendering.
  void OfferDragFormats(CKytDataSource& source);
  // Paste: the clipboard's objects into `objects`; false when there is nothing to read.
  static bool ReadClipboard(CObList& objects);
  // Whether the clipboard can be pasted into `pTarget`.
  static bool CanPasteInto(const CKytObj* pTarget);

  CKytDropTarget m_dropTarget;
  CKytDataSource m_dataSource;

 protected:
  CKytVwG();
  // A drag of the selection from pSource (the view's control): starts pDragImage (may be
  // null) with the pointer at hotSpot of its picture, prepares m_dataSource, runs the drag,
  // ends the drag image and returns the drag's effect.
  // REQUIRES: the toolkit runs and a mouse button is down.
  DROPEFFECT RunDrag(CWnd* pSource, CImageList* pDragImage, CPoint hotSpot);

 private:
  uint32_t m_nIdentity;
};

#endif
