// The data-dictionary views (all_*, user_*, sys.dba_*, role_role_privs, v$*, global_name,
// dual): each is an SQLite query over the catalog tables with the columns and Tarvex7 types
// a describe reports, filtered by what the logged-on user may see (the tvx_* functions of
// functions.h). They belong to SYS and every user reaches them without the owner as well.
// The export views come as further entries of the same table.
#ifndef TVX_ENGINE_DICTIONARY_H
#define TVX_ENGINE_DICTIONARY_H

#include <string>
#include <vector>

namespace tvx::engine {

struct DictColumn {
  const char* name;
  int type;  // tvx_engine.h TypeCode
  int size;
};

struct DictView {
  const char* name;
  bool dba_only;  // sys.dba_* and the like: other users get 942
  std::vector<DictColumn> columns;
  const char* sql;  // selects the columns in order, named as above
};

// The view of that (upper-case) name, or null.
const DictView* FindDictView(const std::string& name);

// The views of sequences, stored code, triggers and profiles (object_dictionary.cpp), or null.
const DictView* FindObjectDictView(const std::string& name);

}  // namespace tvx::engine

#endif
