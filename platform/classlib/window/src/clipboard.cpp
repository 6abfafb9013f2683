// Formats by name, data sources and objects, the clipboard and drag and drop over wx.
#include "classlib/clipboard.h"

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
  for (const Offer& offer : m_offers) {
    std::optional<std::vector<uint8_t>> bytes = GetData(offer.format);
    if (!bytes) continue;
    auto* item = new wxCustomDataObject(classlib::WxFormat(offer.format));
    item->SetData(bytes->size(), bytes->data());
    composite->Add(item);
  }
  wxClipboardLocker locker(wxTheClipboard);
  if (!locker) return false;
  return wxTheClipboard->SetData(composite.release());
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
  wxClipboardLocker locker(wxTheClipboard);
  if (!locker) return false;
  for (CLIPFORMAT format : classlib::RegisteredFormats()) {
    wxDataFormat wxFormat = classlib::WxFormat(format);
    if (!wxTheClipboard->IsSupported(wxFormat)) continue;
    wxCustomDataObject item(wxFormat);
    if (!wxTheClipboard->GetData(item)) continue;
    const auto* p = static_cast<const uint8_t*>(item.GetData());
    m_formats.push_back(format);
    m_data[format] = std::vector<uint8_t>(p, p + item.GetSize());
  }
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
  if (it == m_data.end()) return std::nullopt;
  return it->second;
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
