// The window layer as the object model sees it; see kyt_window_layer.h.
#include "kyt_window_layer.h"

namespace {
CKytWindowLayer* g_pLayer = nullptr;
}  // namespace

unsigned CKytWindowLayer::TypeClipboardFormat(const CString&) { return 0; }

CKytWindowLayer* KytWindowLayer() { return g_pLayer; }

CKytWindowLayer* KytSetWindowLayer(CKytWindowLayer* layer) {
  CKytWindowLayer* before = g_pLayer;
  g_pLayer = layer;
  return before;
}
