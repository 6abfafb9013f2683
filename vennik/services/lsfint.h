// The formatting service's own records, shared by the lists and the formatter.
#ifndef VENNIK_LSFINT_H
#define VENNIK_LSFINT_H

#include "lem.h"
#include "lpm.h"
#include "lsf.h"
#include "pelin.h"

// The component's private block: the context it was loaded in and its interface.
struct lsfpriv {
  lpmctx* ctx;
  lpmiface* iface;
};

struct lsfstate {
  lsfpriv* priv;
  lemfacrec* facility;   // "LSF" of "QUARN3"
  alignas(8) unsigned char glo[LXGLO_SIZE];    // the national-language work area
  alignas(8) unsigned char block[LXHND_SIZE];  // the instance's language
};

struct lsfinst {
  lpmiface* iface;
  lsfstate* state;
};

#endif
