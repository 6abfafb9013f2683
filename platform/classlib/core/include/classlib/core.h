// The class-library core in one include: run-time classes, strings and the string table,
// files, archives, collections and exceptions. It holds no window code.
#ifndef CLASSLIB_CORE_H
#define CLASSLIB_CORE_H

#include "classlib/archive.h"
#include "classlib/collections.h"
#include "classlib/cstring.h"
#include "classlib/exceptions.h"
#include "classlib/file.h"
#include "classlib/mem_file.h"
#include "classlib/object.h"
#include "classlib/string_table.h"

#endif
