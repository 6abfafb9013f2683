// The installed UI seam, the wait-cursor count and the application's message boxes.
#include "classlib/ui_seam.h"

#include <stdexcept>

namespace classlib {
namespace {

// Holds the one UI object that the library's boxes and cursor go through, and the title for
// AppMessageBox. SetUi must install an object before Ui is called, which throws otherwise; it
// returns the previous one so that a caller can restore it.
UiSeam* g_pUi = nullptr;
CString g_appTitle;

}  // namespace

MessageBoxButtons ButtonsOf(unsigned type) {
  MessageBoxButtons b;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      b = {{IDOK, IDCANCEL, 0}, 2, 0};
      break;
    case MB_YESNOCANCEL:
      b = {{IDYES, IDNO, IDCANCEL}, 3, 0};
      break;
    case MB_YESNO:
      b = {{IDYES, IDNO, 0}, 2, 0};
      break;
    default:
      b = {{IDOK, 0, 0}, 1, 0};
      break;
  }
  // The default button's bits become an index: MB_YESNO with MB_DEFBUTTON2 gives 1, so IDNO. An
  // index past the last button falls back to the first.
  int which = static_cast<int>((type & MB_DEFMASK) >> 8);
  b.defaultId = b.ids[which < b.count ? which : 0];
  return b;
}

void UiSeam::BeginWaitCursor() {
  if (++m_nWaitCount == 1) ShowWaitCursor(true);
}

void UiSeam::EndWaitCursor() {
  // An extra call is ignored, so the count cannot wrap below zero.
  if (m_nWaitCount == 0) return;
  if (--m_nWaitCount == 0) ShowWaitCursor(false);
}

UiSeam& Ui() {
  if (!g_pUi) throw std::logic_error("no UI seam is installed");
  return *g_pUi;
}

UiSeam* SetUi(UiSeam* seam) {
  UiSeam* before = g_pUi;
  g_pUi = seam;
  return before;
}

void SetAppTitle(const CString& title) { g_appTitle = title; }
const CString& AppTitle() { return g_appTitle; }

int AppMessageBox(const CString& text, unsigned type) {
  return Ui().MessageBox(text, g_appTitle, type);
}

}  // namespace classlib
