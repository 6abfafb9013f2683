// Name resolution as Tarvex7 does it: owner.name names the owner's object; a bare name is
// the schema's own object, else a dictionary view, else a public synonym; synonyms are
// followed (also onto a database link), and name@link is an object of another database.
#ifndef TVX_ENGINE_RESOLVE_H
#define TVX_ENGINE_RESOLVE_H

#include <string>
#include <vector>

#include "ast.h"
#include "catalog.h"
#include "dictionary.h"

namespace tvx::engine {

struct Target {
  enum class Kind { kObject, kDictionary, kRemote };
  Kind kind = Kind::kObject;
  ObjectInfo object;                      // kObject: a TABLE, VIEW or SNAPSHOT
  const DictView* dict = nullptr;         // kDictionary
  std::string link;                       // kRemote: the link name as written
  std::vector<std::string> remote_parts;  // kRemote: [owner,] name on the other side
};

// Resolves a table reference seen from `schema`. Throws EngineError 942 when nothing of
// that name exists, 1775 for a loop of synonyms.
Target ResolveTable(Db& db, const std::string& schema, const ast::ObjectName& name);

}  // namespace tvx::engine

#endif
