// The CONNECT record of the dump.
#include "exucgn.h"

#include "dumpfile.h"
#include "exuenv.h"
#include "pelin.h"

void exucgn(const char* name) {
  if (name[0] == '\0') {
    exuenv.ename[0] = '\0';
    return;
  }
  if (lxscmp(name, exuenv.ename, exuenv.handle, exuenv.gloptr) == 0) return;
  lxncop(exuenv.ename, sizeof exuenv.ename, name, exuenv.handle, exuenv.gloptr);
  exuput("\nCONNECT %s", exuenv.ename);
}
