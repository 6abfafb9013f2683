// CKytDocM, the document of the Vistrel window. It holds no data and is never saved: it tells
// the Vistrel views that an object is being added to or removed from the Vistrel (the mode,
// with the object as hint) and deletes a removed object once every view has let go of it.
#ifndef KYT_DOC_M_H
#define KYT_DOC_M_H

#include <cstdint>

#include "classlib/docview.h"

class CKytObj;

class CKytDocM : public CDocument {
  CL_DECLARE_DYNCREATE(CKytDocM)
 public:
  // What the hint of an update means; read by the views in OnUpdate.
  enum Mode : int32_t { kIdle = 0, kAdding = 1, kRemoving = 2 };

  // Save (ID_FILE_SAVE) is disabled: the document is never stored.
  CKytDocM();

  // Tells every view that `pObject` is added; the view that keeps it owns it.
  void AddObject(CKytObj* pObject);
  // Tells every view that `pObject` leaves, then deletes it. Does nothing while a removal is
  // under way (a view that removes another object while handling one).
  void RemoveObject(CKytObj* pObject);

  // The class library's step, then the title "Vistrel".
  bool OnNewDocument() override;
  // Clears the main frame's pointer to this document, then closes it.
  void OnCloseDocument() override;
  // Writes and reads nothing.
  void Serialize(CArchive& ar) override;

  int32_t m_nMode = kIdle;
};

// The title of the Vistrel document.
inline constexpr unsigned kIdsVistrelTitle = 61446;  // "Vistrel"

#endif
