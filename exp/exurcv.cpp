// The depth of the recovery points in use.
#include "exurcv.h"

#include <stdexcept>

namespace {
int innermost = -1;
}

int exu_level() { return innermost; }

exulevel::exulevel() : level_(innermost + 1) {
  if (level_ >= EXU_MAXLEVELS) throw std::logic_error("more than three recovery levels");
  innermost = level_;
}

exulevel::~exulevel() { innermost = level_ - 1; }
