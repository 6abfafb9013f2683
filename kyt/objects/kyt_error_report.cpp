// The report of a database failure to the user; see CKytDbContext::ReportError.
#include <cstring>

#include "classlib/ui_seam.h"
#include "kyt_db_context.h"
#include "kyt_error_dlg.h"
#include "kyt_obj_strings.h"
#include "tvx72.h"

namespace {

// The client library fills at most 511 bytes of the 512-byte message buffer.
constexpr int kMessageBufferSize = 512;

}  // namespace

void CKytDbContext::ReportError(int code, CWnd* pParentWnd) {
  if (code == TVX72_NO_LOCAL_DATABASE) {
    classlib::Ui().MessageBox(KytLoadString(kIdsNoLocalHost), classlib::AppTitle(),
                              MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (code == kKytStatementRefused) {
    // Nothing reached the database, so it has no text and no help topic for this.
    classlib::Ui().MessageBox(GetRefusalText(), classlib::AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The result is not examined: a failed call leaves the message empty.
  char message[kMessageBufferSize] = "";
  {
    CWaitCursor wait;
    tvx_error_text(m_lda, code, message, kMessageBufferSize - 1);
  }
  CKytErrorDlg dlg(pParentWnd);
  dlg.m_nErrorCode = code;
  dlg.m_strMessage = message;
  dlg.DoModal();
}
