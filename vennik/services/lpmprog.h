// Lookup of a program or component name in the host's component table.
#ifndef VENNIK_LPMPROG_H
#define VENNIK_LPMPROG_H

#include <cstddef>

#include "lpm.h"

// The first descriptor of the table naming the `len` bytes of `name` without regard to case;
// null when none does.
const lpmcompdesc* lpm_descriptor(const char* name, size_t len);

// The static entry function the table gives for the `len` bytes of `name` (compared without regard
// to case); null when no descriptor names it or its entry cannot be had.
lpmprogentry lpm_resolve(const char* name, size_t len);

#endif
