// The dialogs' and sheets' fields; see kyt_dialog_data.h.
#include "kyt_dialog_data.h"

#include "kyt_obj.h"
#include "kyt_window_layer.h"

void KytRunObjectSheet(CKytObj* pObject, KytPage page) {
  std::unique_ptr<CKytPshtData> sheet = KytNewDialog<CKytPshtData>();
  sheet->m_strCaption = pObject->m_strName;
  sheet->m_pObject = pObject;
  sheet->m_pages.push_back(page);
  sheet->DoModal();
}
