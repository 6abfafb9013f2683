// Translation of Tarvex7 queries and expressions onto SQLite over the catalog. Table
// references resolve through resolve.h; views and dictionary views become common table
// expressions of the statement, tables of another database temporary tables filled by the
// caller's remote reader. Each output column carries the Tarvex7 type a describe reports.
#ifndef TVX_ENGINE_TRANSLATE_H
#define TVX_ENGINE_TRANSLATE_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ast.h"
#include "rights.h"
#include "tvx_engine.h"

namespace tvx::engine {

class Db;

struct TypeInfo {
  int type = kVarchar2;
  int size = 0;
  int precision = 0;
  int scale = 0;
  bool nullable = true;
};

struct OutColumn {
  std::string name;
  TypeInfo type;
};

// A relation a FROM item reads: SQL to put after FROM, and its columns.
struct Relation {
  std::string from_sql;
  std::vector<OutColumn> columns;
};

struct Translated {
  std::string sql;  // one complete SQLite statement
  std::vector<OutColumn> columns;
};

// Reads `parts` ([owner,] name) of the database behind `link` into a temporary table.
using RemoteReader =
    std::function<Relation(const std::string& link, const std::vector<std::string>& parts)>;

class Translator {
 public:
  // `schema` resolves bare names. Every call fails by EngineError only.
  Translator(Db& db, const Rights& rights, std::string schema, RemoteReader remote);

  Translated Query(const ast::Select& select);

  // A WHERE condition or value over the one table `relation` known as `alias` (DML).
  std::string Expression(const ast::Expr& e, const Relation& relation, const std::string& alias,
                         TypeInfo* type);
  // A constant expression (defaults, snapshot intervals, block arguments).
  std::string Constant(const ast::Expr& e, TypeInfo* type);
  // The CTE prefix ("WITH ... ") the translated pieces need; empty when none.
  std::string Prefix() const;

  // The relation of a table reference, after rights are checked (942 otherwise).
  Relation Table(const ast::ObjectName& name, std::string* owner, std::string* object);

  // A table, view or snapshot that the text of a view read directly.
  struct ViewRead {
    int64_t id = 0;
    std::string owner;
    std::string name;
  };
  // What the texts of the views translated so far read at their own level (not through
  // views inside them).
  const std::vector<ViewRead>& view_reads() const { return view_reads_; }

 private:
  struct Source {
    std::string sql_alias;
    std::string alias;  // as written, or the object name
    bool has_alias = false;
    std::string owner;  // owner as written or resolved
    std::string link;
    std::vector<OutColumn> columns;
  };
  struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
  };

  std::string Select(const ast::Select& s, const Scope* parent, std::vector<OutColumn>* out);
  std::string SimpleSelect(const ast::Select& s, const Scope* parent, std::vector<OutColumn>* out,
                           Scope* scope_out);
  std::string Expr(const ast::Expr& e, const Scope& scope, TypeInfo* type);
  std::string Column(const ast::Expr& e, const Scope& scope, TypeInfo* type);
  std::string Function(const ast::Expr& e, const Scope& scope, TypeInfo* type);
  std::string Binary(const ast::Expr& e, const Scope& scope, TypeInfo* type);
  static bool HasAggregate(const ast::Expr& e);
  // Fails with `code` (937 or 979) when `e` uses a column of this query outside the groups.
  void CheckGrouped(const ast::Expr& e, const Scope& scope, const std::vector<std::string>& groups,
                    int code);
  std::string AddCte(const std::string& name, const std::vector<OutColumn>& cols,
                     const std::string& sql);
  // A view's text, translated in the rights its owner holds directly; 4063 when it no
  // longer resolves within them.
  Relation ViewRelation(int64_t obj_id, const std::string& owner, const std::string& name);
  std::string NewAlias() { return "s" + std::to_string(++alias_count_); }

  // Bounds how deep translation recurses, so that no statement exhausts the stack.
  struct Nest {
    explicit Nest(Translator& t);
    ~Nest() { --t_.nesting_; }
    Translator& t_;
  };

  // Keeps (+) out of a sub-query while its condition is translated.
  struct OuterPause {
    explicit OuterPause(Translator& t) : t_(t), allow_(t.allow_outer_), alias_(t.outer_alias_) {
      t_.allow_outer_ = false;
    }
    ~OuterPause() {
      t_.allow_outer_ = allow_;
      t_.outer_alias_ = alias_;
    }
    Translator& t_;
    bool allow_;
    std::string alias_;
  };

  Db& db_;
  const Rights* rights_;  // the session's, or a view owner's while its text is translated
  std::map<std::string, Rights> owner_rights_;  // of the owners of views met, by name
  std::string schema_;
  RemoteReader remote_;
  std::vector<ViewRead> view_reads_;
  int alias_count_ = 0;
  int depth_ = 0;
  int nesting_ = 0;  // expressions and queries being translated, one inside the other
  std::vector<std::string> cte_order_;
  std::map<std::string, std::string> ctes_;  // name -> "name(cols) AS (sql)"
  bool allow_outer_ = false;                 // translating a WHERE condition of the current query
  std::string outer_alias_;                  // the table the condition's (+) columns belong to
};

// The name Tarvex7 gives a select item without an alias: its text, upper-cased outside
// quotes, without blanks.
std::string ItemName(const std::string& source_text);

}  // namespace tvx::engine

#endif
