// Clipboard and drag and drop of the program's own formats.
//
// Formats are registered by name; the same name gives the same id for the whole run. A data
// source offers formats, each either given at once (CacheData) or rendered when a receiver
// asks (DelayRenderFileData and OnRenderFileData). It goes on the clipboard, which keeps
// copies of every format rendered at that moment, or into a drag. A data object is the
// receiving side: attached to the clipboard, or to the source of a drag.
//
// A drag started in this process is read from its source directly, so a drop target sees
// every format's data from the moment the drag enters. A drag from another process shows
// its formats (those registered here by the same names) as it enters, and their data only
// at the drop.
#ifndef CLASSLIB_CLIPBOARD_H
#define CLASSLIB_CLIPBOARD_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "classlib/cstring.h"
#include "classlib/geometry.h"

class CFile;
class CWnd;
class wxDropTarget;

using CLIPFORMAT = unsigned;
using DROPEFFECT = unsigned;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
// Key state bits given to drop targets.
constexpr unsigned MK_SHIFT = 0x04;
constexpr unsigned MK_CONTROL = 0x08;

namespace classlib {

// The id of the format named `name` (from 0xC000 on); 0 for an empty name.
CLIPFORMAT RegisterClipboardFormat(const char* name);
// The name of a registered format, empty for an unknown id.
CString GetClipboardFormatName(CLIPFORMAT format);

}  // namespace classlib

class COleDataSource {
 public:
  COleDataSource() = default;
  virtual ~COleDataSource();
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Offers `format` with these bytes.
  void CacheData(CLIPFORMAT format, std::vector<uint8_t> bytes);
  // Offers `format`, written by OnRenderFileData when a receiver asks.
  void DelayRenderFileData(CLIPFORMAT format);
  // Writes `format` into pFile; false when it cannot. The default renders nothing.
  virtual bool OnRenderFileData(CLIPFORMAT format, CFile* pFile);
  // Withdraws every format.
  void Empty();

  // The formats offered, in the order they were offered.
  std::vector<CLIPFORMAT> GetFormats() const;
  // The bytes of `format`: cached, or rendered now; empty optional when it is not offered or
  // rendering failed.
  std::optional<std::vector<uint8_t>> GetData(CLIPFORMAT format);

  // Puts the formats on the clipboard, each rendered now; the clipboard keeps copies, so this
  // object may go afterwards. REQUIRES: the wx application runs. False when the clipboard
  // could not be opened.
  bool SetClipboard();

  // Runs a drag of these formats from `pSource`'s window with the effects allowed (copy and,
  // with DROPEFFECT_MOVE, move); returns the effect of the drop, DROPEFFECT_NONE when it was
  // refused or cancelled. REQUIRES: the wx application runs and a mouse button is down.
  DROPEFFECT DoDragDrop(CWnd* pSource, DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

  // The source of the drag running in this process, or null.
  static COleDataSource* GetCurrentDrag();

 private:
  struct Offer {
    CLIPFORMAT format;
    std::optional<std::vector<uint8_t>> cached;  // empty: rendered on request
  };
  std::vector<Offer> m_offers;
};

class COleDataObject {
 public:
  COleDataObject() = default;

  // Attaches to what the clipboard holds in the registered formats: its formats now (those
  // this process put there, or another program's, learnt once per change of the clipboard's
  // owner), their bytes read when asked for. False when it cannot be opened. REQUIRES: the wx
  // application runs.
  bool AttachClipboard();
  // The same without waiting for the display, for update-UI, which asks at every idle time:
  // just after another program took the clipboard its formats are not known yet, and this
  // offers none until the display's answer comes (as an event, so update-UI runs again).
  bool AttachClipboardAsKnown();
  // Reads from a data source of this process (a drag's, or a test's); not owned.
  void Attach(COleDataSource* pSource);
  // A data object that knows formats and bytes given outright (a drop from another process).
  void AttachData(std::vector<CLIPFORMAT> formats, std::map<CLIPFORMAT, std::vector<uint8_t>> data);
  void Release();

  std::vector<CLIPFORMAT> GetFormats() const;
  bool IsDataAvailable(CLIPFORMAT format) const;
  // The bytes of `format`, or an empty optional when they are not available (yet); read from
  // the clipboard, when attached to it, at the first call.
  std::optional<std::vector<uint8_t>> GetData(CLIPFORMAT format) const;
  // The bytes as a memory file at its start (caller owns it), or null.
  std::unique_ptr<CFile> GetFileData(CLIPFORMAT format) const;

 private:
  static std::optional<std::vector<uint8_t>> ReadClipboard(CLIPFORMAT format);

  COleDataSource* m_pSource = nullptr;
  bool m_bClipboard = false;  // attached to the clipboard: m_data holds what was read so far
  std::vector<CLIPFORMAT> m_formats;
  mutable std::map<CLIPFORMAT, std::vector<uint8_t>> m_data;
};

// A window that accepts drops. Derived classes answer the callbacks; the data object they
// get lives for the call.
class COleDropTarget {
 public:
  COleDropTarget();
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // Accepts drops on pWnd's window (until Revoke or the target's end). False without a window.
  bool Register(CWnd* pWnd);
  void Revoke();

  // The effect the drop would have at the point (client coordinates of the window).
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, unsigned keyState,
                                 CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, unsigned keyState,
                                CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  // True when the data was taken.
  virtual bool OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

 private:
  class Adapter;
  CWnd* m_pWnd = nullptr;
  Adapter* m_pAdapter = nullptr;  // owned by the window once registered
};

#endif
