// Name resolution of table references (see resolve.h).
#include "resolve.h"

#include "errors.h"

namespace tvx::engine {
namespace {

// Turns a table reference into a local object, a dictionary view or a remote name. ResolveTable
// settles links itself and hands other names to Lookup; FromObject passes any synonym to
// FollowSynonym, which calls Lookup again on its target. The depth carried round this cycle is
// what ends a loop of synonyms.
constexpr int kSynonymDepth = 16;

Target FollowSynonym(Db& db, const ObjectInfo& syn, int depth);

Target FromObject(Db& db, const ObjectInfo& obj, int depth) {
  if (obj.type == "SYNONYM") return FollowSynonym(db, obj, depth + 1);
  Target t;
  t.kind = Target::Kind::kObject;
  t.object = obj;
  return t;
}

Target Lookup(Db& db, const std::string& owner, const std::string& name, bool bare,
              const std::string& schema, int depth) {
  // The reference itself is looked up at depth 0 and each synonym adds one, so a chain of 16
  // resolves and a 17th synonym fails.
  if (depth > kSynonymDepth) Fail(kSynonymLoop);
  if (!bare) {
    if (auto obj = catalog::FindObject(db, owner, name)) return FromObject(db, *obj, depth);
    // A catalog object owned by SYS wins over a dictionary view of the same name.
    if (owner == "SYS") {
      if (const DictView* v = FindDictView(name)) {
        Target t;
        t.kind = Target::Kind::kDictionary;
        t.dict = v;
        return t;
      }
    }
    // A qualified name stops here and never falls back to PUBLIC.
    Fail(kNoSuchTable);
  }
  if (auto obj = catalog::FindObject(db, schema, name)) return FromObject(db, *obj, depth);
  if (const DictView* v = FindDictView(name)) {
    Target t;
    t.kind = Target::Kind::kDictionary;
    t.dict = v;
    return t;
  }
  if (auto obj = catalog::FindObject(db, "PUBLIC", name)) return FromObject(db, *obj, depth);
  Fail(kNoSuchTable);
}

Target FollowSynonym(Db& db, const ObjectInfo& syn, int depth) {
  SqlStmt s =
      db.Prepare("SELECT table_owner, table_name, db_link FROM tvx_synonyms WHERE obj_id = ?1");
  s.Bind(1, syn.id);
  if (!s.Step()) Fail(kNoSuchTable);
  std::string owner = s.Text(0), name = s.Text(1), link = s.Text(2);
  // A linked synonym ends the search, with its target's existence not checked here.
  if (!link.empty()) {
    Target t;
    t.kind = Target::Kind::kRemote;
    t.link = link;
    if (!owner.empty()) t.remote_parts.push_back(owner);
    t.remote_parts.push_back(name);
    return t;
  }
  // The target counts as qualified, so it is sought only under its stored owner, not in the schema
  // of whoever used the synonym.
  return Lookup(db, owner, name, false, owner, depth);
}

}  // namespace

Target ResolveTable(Db& db, const std::string& schema, const ast::ObjectName& name) {
  if (!name.link.empty()) {
    Target t;
    t.kind = Target::Kind::kRemote;
    t.link = name.link;
    for (const ast::Name& p : name.parts) t.remote_parts.push_back(p.text);
    return t;
  }
  if (name.has_owner()) return Lookup(db, name.parts[0].text, name.parts[1].text, false, schema, 0);
  return Lookup(db, {}, name.parts[0].text, true, schema, 0);
}

}  // namespace tvx::engine
