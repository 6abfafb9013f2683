// Formats by name, data sources and objects, the clipboard and drag and drop over wx.
#include "classlib/clipboard.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "classlib/mem_file.h"
#include "classlib/window.h"
#include "classlib/wx_ui.h"

namespace classlib {
namespace {

// Ids of formats registered by name; these are the class library's, from 0xC000 on.
constexpr CLIPFORMAT kFirstFormat = 0xC000;

std::mutex g_formatLock;
std::vector<CString>& FormatNames() {
  static std::vector<CString> names;
  return names;
}

std::vector<CLIPFORMAT> RegisteredFormats() {
  std::lock_guard lock(g_formatLock);
  std::vector<CLIPFORMAT> all;
  for (size_t i = 0; i < FormatNames().size(); ++i) all.push_back(kFirstFormat + CLIPFORMAT(i));
  return all;
}

wxDataFormat WxFormat(CLIPFORMAT format) {
  return wxDataFormat(ToWx(GetClipboardFormatName(format)));
}

// What the clipboard offers of the registered formats, learnt once per change of its owner:
// asking the display is a blocking round trip per format, and update-UI asks at every idle
// time. What this process put there is known without asking. Needs the toolkit's notice of
// owner changes; without it every question goes to the display.
class ClipboardWatch {
 public:
  static ClipboardWatch& Get() {
    static ClipboardWatch* watch = new ClipboardWatch;  // lives as long as the display
    return *watch;
  }

  // This process put `formats` there, with their bytes.
  void TookOwnership(std::vector<CLIPFORMAT> formats, std::map<CLIPFORMAT, std::vector<uint8_t>> data) {
    m_bOurs = true;
    m_known = std::move(formats);
    m_ownData = std::move(data);
  }
  bool Ours() const { return m_bOurs && m_bWatching; }
  std::optional<std::vector<uint8_t>> OwnData(CLIPFORMAT format) const {
    auto it = m_ownData.find(format);
    if (it == m_ownData.end()) return std::nullopt;
    return it->second;
  }

  // Whether changes of the owner are seen; without, nothing can be known for later.
  bool Watching() const { return m_bWatching; }
  // The formats as known, without waiting; when they are not known yet, none, and the display
  // is asked in the background (its answer comes as an event, so update-UI runs again).
  // REQUIRES: Watching().
  std::vector<CLIPFORMAT> Known() {
    if (!m_known) Ask();
    return m_known.value_or(std::vector<CLIPFORMAT>{});
  }
  // The formats now: as known, or asked of the display one by one and then known.
  // REQUIRES: the clipboard is open.
  std::vector<CLIPFORMAT> Now() {
    if (m_bWatching && m_known) return *m_known;
    std::vector<CLIPFORMAT> offered;
    for (CLIPFORMAT format : RegisteredFormats()) {
      if (wxTheClipboard->IsSupported(WxFormat(format))) offered.push_back(format);
    }
    if (m_bWatching) m_known = offered;
    return offered;
  }

 private:
  ClipboardWatch() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !gdk_display_supports_selection_notification(display)) return;
    g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change",
                     G_CALLBACK(&ClipboardWatch::OnOwnerChange), this);
    m_answers.Bind(wxEVT_CLIPBOARD_CHANGED, &ClipboardWatch::OnAnswer, this);
    m_bWatching = true;
  }

  static void OnOwnerChange(GtkClipboard*, GdkEvent* event, ClipboardWatch* self) {
    ++self->m_generation;
    // Our own copy also changes the owner (to a window of ours); it still holds what we put.
    GdkWindow* owner = event->owner_change.owner;
    if (self->m_bOurs && owner && gdk_window_get_window_type(owner) != GDK_WINDOW_FOREIGN) return;
    self->m_bOurs = false;
    self->m_ownData.clear();
    self->m_known.reset();
  }

  // The toolkit takes one such question at a time and refuses the others until it has the
  // answer; a refused one is asked again at the next call.
  void Ask() {
    if (wxTheClipboard->IsSupportedAsync(&m_answers)) m_askedGeneration = m_generation;
  }

  void OnAnswer(wxClipboardEvent& event) {
    // An answer to a question asked before the owner changed again may be the old owner's.
    if (m_askedGeneration != m_generation || m_bOurs) return;
    std::vector<CLIPFORMAT> offered;
    for (CLIPFORMAT format : RegisteredFormats()) {
      if (event.SupportsFormat(WxFormat(format))) offered.push_back(format);
    }
    m_known = std::move(offered);
  }

  bool m_bWatching = false;
  wxEvtHandler m_answers;  // where the toolkit sends the formats asked for in the background
  unsigned m_generation = 0;  // changes of the owner seen
  unsigned m_askedGeneration = 0;  // of the question last asked
  bool m_bOurs = false;
  std::optional<std::vector<CLIPFORMAT>> m_known;  // of the current owner
  std::map<CLIPFORMAT, std::vector<uint8_t>> m_ownData;
};

COleDataSource* g_pCurrentDrag = nullptr;
// The effect a target of this process took the current drag with (none until a drop).
DROPEFFECT g_droppedEffect = DROPEFFECT_NONE;

// One format of a drag: rendered by its source when the toolkit asks, or received.
class FormatData : public wxDataObjectSimple {
 public:
  FormatData(CLIPFORMAT format, COleDataSource* pSource)
      : wxDataObjectSimple(WxFormat(format)), m_format(format), m_pSource(pSource) {}
  size_t GetDataSize() const override { return Bytes().size(); }
  bool GetDataHere(void* buf) const override {
    const std::vector<uint8_t>& bytes = Bytes();
    if (!bytes.empty()) std::memcpy(buf, bytes.data(), bytes.size());
    return true;
  }
  bool SetData(size_t len, const void* buf) override {
    const auto* p = static_cast<const uint8_t*>(buf);
    m_bytes.assign(p, p + len);
    m_bHave = true;
    return true;
  }
  CLIPFORMAT Format() const { return m_format; }
  const std::vector<uint8_t>& Received() const { return m_bytes; }

 private:
  const std::vector<uint8_t>& Bytes() const {
    if (!m_bHave && m_pSource) {
      if (std::optional<std::vector<uint8_t>> bytes = m_pSource->GetData(m_format)) {
        m_bytes = std::move(*bytes);
      }
      m_bHave = true;
    }
    return m_bytes;
  }

  CLIPFORMAT m_format;
  COleDataSource* m_pSource;
  mutable std::vector<uint8_t> m_bytes;
  mutable bool m_bHave = false;
};

unsigned KeyState() {
  return (wxGetKeyState(WXK_CONTROL) ? MK_CONTROL : 0) | (wxGetKeyState(WXK_SHIFT) ? MK_SHIFT : 0);
}

wxDragResult ToDragResult(DROPEFFECT effect) {
  if (effect & DROPEFFECT_MOVE) return wxDragMove;
  if (effect & DROPEFFECT_COPY) return wxDragCopy;
  return wxDragNone;
}

// What a target tells the toolkit when it takes a drag with `effect`: the action the toolkit
// suggests, the one it surely allows. Its modifier keys differ from ours (Ctrl allows copy
// only, Shift move only), and an answer outside what it allows makes it refuse the drop; the
// target's own effect reaches the target's drop and, in this process, the drag's source.
wxDragResult AnswerFor(DROPEFFECT effect, wxDragResult suggested) {
  if (effect == DROPEFFECT_NONE) return wxDragNone;
  return suggested == wxDragCopy || suggested == wxDragMove ? suggested : ToDragResult(effect);
}

DROPEFFECT FromDragResult(wxDragResult result) {
  switch (result) {
    case wxDragCopy:
      return DROPEFFECT_COPY;
    case wxDragMove:
      return DROPEFFECT_MOVE;
    default:
      return DROPEFFECT_NONE;
  }
}

}  // namespace

CLIPFORMAT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  std::lock_guard lock(g_formatLock);
  std::vector<CString>& names = FormatNames();
  auto it = std::find(names.begin(), names.end(), CString(name));
  if (it != names.end()) return kFirstFormat + CLIPFORMAT(it - names.begin());
  names.push_back(name);
  return kFirstFormat + CLIPFORMAT(names.size() - 1);
}

CString GetClipboardFormatName(CLIPFORMAT format) {
  std::lock_guard lock(g_formatLock);
  if (format < kFirstFormat || format - kFirstFormat >= FormatNames().size()) return CString();
  return FormatNames()[format - kFirstFormat];
}

}  // namespace classlib

// Data source

COleDataSource::~COleDataSource() {
  if (classlib::g_pCurrentDrag == this) classlib::g_pCurrentDrag = nullptr;
}

void COleDataSource::CacheData(CLIPFORMAT format, std::vector<uint8_t> bytes) {
  std::erase_if(m_offers, [format](const Offer& o) { return o.format == format; });
  m_offers.push_back({format, std::move(bytes)});
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT format) {
  std::erase_if(m_offers, [format](const Offer& o) { return o.format == format; });
  m_offers.push_back({format, std::nullopt});
}

bool COleDataSource::OnRenderFileData(CLIPFORMAT, CFile*) { return false; }

void COleDataSource::Empty() { m_offers.clear(); }

std::vector<CLIPFORMAT> COleDataSource::GetFormats() const {
  std::vector<CLIPFORMAT> formats;
  for (const Offer& offer : m_offers) formats.push_back(offer.format);
  return formats;
}

std::optional<std::vector<uint8_t>> COleDataSource::GetData(CLIPFORMAT format) {
  for (const Offer& offer : m_offers) {
    if (offer.format != format) continue;
    if (offer.cached) return offer.cached;
    CMemFile file(4096);
    if (!OnRenderFileData(format, &file)) return std::nullopt;
    return file.Detach();
  }
  return std::nullopt;
}

bool COleDataSource::SetClipboard() {
  auto composite = std::make_unique<wxDataObjectComposite>();
  std::vector<CLIPFORMAT> formats;
  std::map<CLIPFORMAT, std::vector<uint8_t>> data;
  for (const Offer& offer : m_offers) {
    std::optional<std::vector<uint8_t>> bytes = GetData(offer.format);
    if (!bytes) continue;
    auto* item = new wxCustomDataObject(classlib::WxFormat(offer.format));
    item->SetData(bytes->size(), bytes->data());
    composite->Add(item);
    formats.push_back(offer.format);
    data[offer.format] = std::move(*bytes);
  }
  classlib::ClipboardWatch& watch = classlib::ClipboardWatch::Get();
  wxClipboardLocker locker(wxTheClipboard);
  if (!locker || !wxTheClipboard->SetData(composite.release())) return false;
  watch.TookOwnership(std::move(formats), std::move(data));
  return true;
}

DROPEFFECT COleDataSource::DoDragDrop(CWnd* pSource, DROPEFFECT allowed) {
  if (!pSource || !pSource->GetWindow() || m_offers.empty()) return DROPEFFECT_NONE;
  wxDataObjectComposite composite;
  for (const Offer& offer : m_offers) composite.Add(new classlib::FormatData(offer.format, this));
  wxDropSource source(composite, pSource->GetWindow());
  classlib::g_pCurrentDrag = this;
  classlib::g_droppedEffect = DROPEFFECT_NONE;
  wxDragResult result =
      source.DoDragDrop((allowed & DROPEFFECT_MOVE) ? wxDrag_AllowMove : wxDrag_CopyOnly);
  if (classlib::g_pCurrentDrag == this) classlib::g_pCurrentDrag = nullptr;
  DROPEFFECT effect = classlib::FromDragResult(result);
  // A target of this process says which effect it took; the toolkit knows only its answer.
  if (effect != DROPEFFECT_NONE && classlib::g_droppedEffect != DROPEFFECT_NONE)
    effect = (classlib::g_droppedEffect & allowed) ? classlib::g_droppedEffect : DROPEFFECT_COPY;
  classlib::g_droppedEffect = DROPEFFECT_NONE;
  return effect;
}

COleDataSource* COleDataSource::GetCurrentDrag() { return classlib::g_pCurrentDrag; }

// Data object

bool COleDataObject::AttachClipboard() {
  Release();
  classlib::ClipboardWatch& watch = classlib::ClipboardWatch::Get();
  if (watch.Ours()) {
    m_formats = watch.Known();
  } else {
    wxClipboardLocker locker(wxTheClipboard);
    if (!locker) return false;
    m_formats = watch.Now();
  }
  m_bClipboard = true;
  return true;
}

bool COleDataObject::AttachClipboardAsKnown() {
  Release();
  classlib::ClipboardWatch& watch = classlib::ClipboardWatch::Get();
  if (!watch.Watching()) return AttachClipboard();
  m_formats = watch.Known();
  m_bClipboard = true;
  return true;
}

void COleDataObject::Attach(COleDataSource* pSource) {
  Release();
  m_pSource = pSource;
}

void COleDataObject::AttachData(std::vector<CLIPFORMAT> formats,
                                std::map<CLIPFORMAT, std::vector<uint8_t>> data) {
  Release();
  m_formats = std::move(formats);
  m_data = std::move(data);
}

void COleDataObject::Release() {
  m_pSource = nullptr;
  m_bClipboard = false;
  m_formats.clear();
  m_data.clear();
}

std::vector<CLIPFORMAT> COleDataObject::GetFormats() const {
  return m_pSource ? m_pSource->GetFormats() : m_formats;
}

bool COleDataObject::IsDataAvailable(CLIPFORMAT format) const {
  std::vector<CLIPFORMAT> formats = GetFormats();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::optional<std::vector<uint8_t>> COleDataObject::GetData(CLIPFORMAT format) const {
  if (m_pSource) return m_pSource->GetData(format);
  auto it = m_data.find(format);
  if (it != m_data.end()) return it->second;
  if (!m_bClipboard || !IsDataAvailable(format)) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = ReadClipboard(format);
  if (bytes) m_data[format] = *bytes;
  return bytes;
}

std::optional<std::vector<uint8_t>> COleDataObject::ReadClipboard(CLIPFORMAT format) {
  classlib::ClipboardWatch& watch = classlib::ClipboardWatch::Get();
  if (watch.Ours()) return watch.OwnData(format);
  wxClipboardLocker locker(wxTheClipboard);
  if (!locker) return std::nullopt;
  wxCustomDataObject item(classlib::WxFormat(format));
  if (!wxTheClipboard->GetData(item)) return std::nullopt;
  const auto* p = static_cast<const uint8_t*>(item.GetData());
  return std::vector<uint8_t>(p, p + item.GetSize());
}

std::unique_ptr<CFile> COleDataObject::GetFileData(CLIPFORMAT format) const {
  std::optional<std::vector<uint8_t>> bytes = GetData(format);
  if (!bytes) return nullptr;
  return std::make_unique<CMemFile>(bytes->data(), bytes->size());
}

// Drop target

class COleDropTarget::Adapter : public wxDropTarget {
 public:
  explicit Adapter(COleDropTarget& owner) : m_owner(owner) { SetDataObject(AnyFormat()); }
  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override {
    COleDataObject data = Current();
    m_lastEffect = m_owner.OnDragEnter(m_owner.m_pWnd, &data, classlib::KeyState(), {x, y});
    m_lastAnswer = classlib::AnswerFor(m_lastEffect, suggested);
    return m_lastAnswer;
  }
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override {
    COleDataObject data = Current();
    m_lastEffect = m_owner.OnDragOver(m_owner.m_pWnd, &data, classlib::KeyState(), {x, y});
    m_lastAnswer = classlib::AnswerFor(m_lastEffect, suggested);
    return m_lastAnswer;
  }
  void OnLeave() override { m_owner.OnDragLeave(m_owner.m_pWnd); }
  // The toolkit can hand a drop to a target whose last answer was no effect (a drag that
  // some other window under the pointer took): such a target is only told that the drag
  // left, and the source learns that nothing was dropped.
  bool OnDrop(wxCoord, wxCoord) override {
    if (m_lastAnswer != wxDragNone) return true;
    m_owner.OnDragLeave(m_owner.m_pWnd);
    return false;
  }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
    COleDataObject data;
    if (COleDataSource* source = COleDataSource::GetCurrentDrag()) {
      data.Attach(source);
    } else {
      // Each offered format in turn, through a data object of that format alone.
      std::vector<CLIPFORMAT> formats = OfferedFormats();
      std::map<CLIPFORMAT, std::vector<uint8_t>> bytes;
      for (CLIPFORMAT format : formats) {
        auto* item = new classlib::FormatData(format, nullptr);
        SetDataObject(item);
        if (GetData()) bytes[format] = item->Received();
      }
      SetDataObject(AnyFormat());
      data.AttachData(formats, std::move(bytes));
    }
    // The effect of the target's last answer, as the toolkit's action may differ from it.
    DROPEFFECT effect = (m_lastEffect & DROPEFFECT_MOVE)   ? DROPEFFECT_MOVE
                        : (m_lastEffect & DROPEFFECT_COPY) ? DROPEFFECT_COPY
                        : def == wxDragMove                ? DROPEFFECT_MOVE
                                                           : DROPEFFECT_COPY;
    const bool inProcess = COleDataSource::GetCurrentDrag() != nullptr;
    if (!m_owner.OnDrop(m_owner.m_pWnd, &data, effect, {x, y})) return wxDragNone;
    if (inProcess) classlib::g_droppedEffect = effect;
    return def;
  }

 private:
  // A data object that takes any registered format, so that every drag of ours is offered.
  static wxDataObject* AnyFormat() {
    auto* composite = new wxDataObjectComposite;
    for (CLIPFORMAT format : classlib::RegisteredFormats()) {
      composite->Add(new classlib::FormatData(format, nullptr));
    }
    return composite;
  }

  // The registered formats a drag of another process offers, found one by one.
  std::vector<CLIPFORMAT> OfferedFormats() {
    std::vector<CLIPFORMAT> offered;
    for (CLIPFORMAT format : classlib::RegisteredFormats()) {
      SetDataObject(new classlib::FormatData(format, nullptr));
      if (GetMatchingPair() == classlib::WxFormat(format)) offered.push_back(format);
    }
    SetDataObject(AnyFormat());
    return offered;
  }

  // The drag as known while it hovers: all of an in-process drag, the formats of another's.
  COleDataObject Current() {
    COleDataObject data;
    if (COleDataSource* source = COleDataSource::GetCurrentDrag()) {
      data.Attach(source);
    } else {
      data.AttachData(OfferedFormats(), {});
    }
    return data;
  }

  COleDropTarget& m_owner;
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;  // the target's, at the last enter or move
  wxDragResult m_lastAnswer = wxDragNone;     // the toolkit's, of the last enter or move
};

COleDropTarget::COleDropTarget() = default;
COleDropTarget::~COleDropTarget() { Revoke(); }

bool COleDropTarget::Register(CWnd* pWnd) {
  Revoke();
  if (!pWnd || !pWnd->GetWindow()) return false;
  m_pWnd = pWnd;
  m_pAdapter = new Adapter(*this);
  pWnd->GetWindow()->SetDropTarget(m_pAdapter);  // the window owns it
  return true;
}

void COleDropTarget::Revoke() {
  // Only while the window still lives; a window that went has deleted the adapter.
  if (m_pWnd && m_pWnd->GetWindow() && m_pWnd->GetWindow()->GetDropTarget() == m_pAdapter) {
    m_pWnd->GetWindow()->SetDropTarget(nullptr);
  }
  m_pWnd = nullptr;
  m_pAdapter = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, unsigned, CPoint) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, unsigned, CPoint) {
  return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

bool COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return false; }
