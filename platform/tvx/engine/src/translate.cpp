// Translation of Tarvex7 SQL onto SQLite (see translate.h).
#include "translate.h"

#include <cctype>
#include <set>
#include <stdexcept>

#include "catalog.h"
#include "dictionary.h"
#include "errors.h"
#include "parser.h"
#include "resolve.h"
#include "rights.h"
#include "sequences.h"
#include "sqlite_db.h"
#include "winsys/ascii.h"

namespace tvx::engine {
namespace {

// A view that reads itself ends here too: its key enters ctes_ only once its text is translated,
// so each round goes one level deeper until the limit stops it.
constexpr int kMaxViewDepth = 32;
// Counts open calls of Select and Expr together, also through view texts, so it bounds this
// translator's own recursion. A left-deep chain such as a + b + c costs one level for each
// operator.
constexpr int kMaxNesting = 1000;

// Runs a translation step: a standard exception from a conversion inside it becomes the
// Tarvex7 error of a bad number, never an internal error.
template <typename Step>
auto Guarded(Step step) {
  try {
    return step();
  } catch (const std::invalid_argument&) {
    Fail(kInvalidNumber);
  } catch (const std::out_of_range&) {
    Fail(kInvalidNumber);
  }
}

// The select-list position an ORDER BY number names (1-based), or 0 when the number is not
// a whole number from 1 to `items`.
size_t OrderPosition(const std::string& number, size_t items) {
  // At most nine digits, so the largest value, 999999999, fits an unsigned long of 32 bits and
  // stoul cannot throw. A text such as "2.5" or "1E3" fails the digit test and gives 0.
  if (number.empty() || number.size() > 9 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  size_t pos = static_cast<size_t>(std::stoul(number));
  return pos >= 1 && pos <= items ? pos : 0;
}

// The sizes of these three agree with those TypeOfColumn gives to columns. The last field is
// nullable, set because a computed value may be null.
TypeInfo NumberType() { return TypeInfo{kNumber, 22, 0, 0, true}; }
TypeInfo TextType(int size) { return TypeInfo{kVarchar2, size, 0, 0, true}; }
TypeInfo DateType() { return TypeInfo{kDate, 7, 0, 0, true}; }

// CHAR values and text literals compare blank-padded: trailing blanks do not count.
bool BlankPadded(const ast::Expr& e, const TypeInfo& t) {
  // The node kind has to be tested as well: Expr types a literal as VARCHAR2, so its type alone
  // would not tell it from a VARCHAR2 column, which compares exactly.
  return t.type == kChar || e.kind == ast::Expr::Kind::kString;
}

// `sql`, the left operand of a comparison, made to compare blank-padded.
std::string PaddedOperand(const std::string& sql) { return "(" + sql + ") COLLATE RTRIM"; }

// Describes a catalog column as the type of a result column. A negative precision or scale is
// given out as 0, and types without a case of their own take the column's declared length.
TypeInfo TypeOfColumn(const ColumnInfo& c) {
  TypeInfo t;
  t.type = TypeCodeOf(c.data_type);
  t.nullable = c.nullable;
  switch (t.type) {
    case kNumber:
      t.size = 22;
      t.precision = c.precision < 0 ? 0 : c.precision;
      t.scale = c.scale < 0 ? 0 : c.scale;
      break;
    case kDate:
      t.size = 7;
      break;
    case kLong:
    case kLongRaw:
      t.size = 0;
      break;
    case kRowid:
      t.size = 18;
      break;
    default:
      t.size = c.length;
  }
  return t;
}

}  // namespace

// Makes the heading of a select item that has neither an alias nor a plain column name. Outside
// quotes blanks go and letters become upper case; a literal keeps its quotes, blanks and case, so
// nvl(a, 'x y') becomes NVL(A,'x y'). A doubled quote inside a literal closes and reopens it,
// which copies both. The result is cut at 30 bytes.
std::string ItemName(const std::string& text) {
  std::string out;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
      if (c != '"') out += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      if (c == '\'') out += c;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    out += winsys::ascii_upper(c);
  }
  return out.substr(0, 30);
}

// Keeps the address of `rights`, not a copy, because ViewRelation points rights_ at a view owner's
// rights for a while. The caller's object must therefore outlive the translator.
Translator::Translator(Db& db, const Rights& rights, std::string schema, RemoteReader remote)
    : db_(db), rights_(&rights), schema_(std::move(schema)), remote_(std::move(remote)) {}

// Gives the WITH clause of the views and dictionary tables met so far, with a blank after it, or
// nothing when there were none. Call it after the body is translated, since translating is what
// fills ctes_.
std::string Translator::Prefix() const {
  if (cte_order_.empty()) return {};
  std::string out = "WITH ";
  for (size_t i = 0; i < cte_order_.size(); ++i) {
    if (i) out += ", ";
    out += ctes_.at(cte_order_[i]);
  }
  return out + " ";
}

// The count is taken back before the throw because a constructor that throws gets no destructor
// call; without that the translator would stay one level too deep for good.
Translator::Nest::Nest(Translator& t) : t_(t) {
  if (++t_.nesting_ > kMaxNesting) {
    --t_.nesting_;
    Fail(kTooComplex);
  }
}

// The body comes first and the prefix second: Select registers the common table expressions that
// Prefix then writes out. Taken in the other order, the statement would name relations it does not
// define.
Translated Translator::Query(const ast::Select& select) {
  return Guarded([&] {
    Translated t;
    std::string body = Select(select, nullptr, &t.columns);
    t.sql = Prefix() + body;
    return t;
  });
}

// Registers `sql` under `name` once and returns the quoted name to use in FROM. For v7 with
// columns A and B the definition is "v7"("A", "B") AS (...). The list renames the columns by
// position, so `cols` must match the select list of `sql` in number and order. A second call with
// the same name keeps the first definition.
std::string Translator::AddCte(const std::string& name, const std::vector<OutColumn>& cols,
                               const std::string& sql) {
  std::string quoted = SqlIdent(name);
  if (!ctes_.count(name)) {
    std::string def = quoted + "(";
    for (size_t i = 0; i < cols.size(); ++i) {
      if (i) def += ", ";
      def += ColumnIdent(cols[i].name);
    }
    def += ") AS (" + sql + ")";
    ctes_[name] = def;
    cte_order_.push_back(name);
  }
  return quoted;
}

// Turns a view into a common table expression named after its object id, so a view used several
// times in a statement is translated once. Its text is parsed and translated as its owner would
// run it, with schema_, rights_ and depth_ switched for that time and put back on success and on
// an EngineError alike.
Relation Translator::ViewRelation(int64_t obj_id, const std::string& owner,
                                  const std::string& name) {
  std::string key = "v" + std::to_string(obj_id);
  std::vector<ColumnInfo> cols = catalog::Columns(db_, obj_id);
  Relation r;
  // Already defined in this statement: the name is enough, and the column types come from the
  // catalog instead of from a new translation.
  if (ctes_.count(key)) {
    r.from_sql = SqlIdent(key);
    for (const ColumnInfo& c : cols) r.columns.push_back({c.name, TypeOfColumn(c)});
    return r;
  }
  if (depth_ >= kMaxViewDepth) Fail(kViewErrors, owner + "." + name);
  std::string text =
      db_.QueryText("SELECT text FROM tvx_views WHERE obj_id = ?1", std::to_string(obj_id))
          .value_or("");
  // Names inside the view are checked against the owner's rights, loaded once for each owner. The
  // reader needs a right on the view itself, which Table has checked before calling here, and none
  // on the tables beneath it.
  auto found = owner_rights_.find(owner);
  if (found == owner_rights_.end()) {
    found = owner_rights_.emplace(owner, Rights()).first;
    found->second.LoadDirect(db_, owner);
  }
  std::string saved_schema = schema_;
  const Rights* saved_rights = rights_;
  schema_ = owner;
  rights_ = &found->second;
  ++depth_;
  std::vector<OutColumn> out;
  std::string sql;
  try {
    auto query = ParseQuery(text);
    // No parent scope is passed, so the text cannot pick up columns of the query that uses the
    // view.
    sql = Select(*query, nullptr, &out);
  } catch (const EngineError& e) {
    schema_ = saved_schema;
    rights_ = saved_rights;
    --depth_;
    // A query too deep for the translator is reported as such. Other errors in the text become an
    // error of this view, and as each enclosing view catches and renames it in turn, the user sees
    // the outermost one.
    if (e.code() == kTooComplex) throw;
    Fail(kViewErrors, owner + "." + name);
  }
  schema_ = saved_schema;
  rights_ = saved_rights;
  --depth_;
  // The catalog's column names replace those of the select list, as a view may name its columns
  // itself. This must come before AddCte, which writes the names into the definition.
  for (size_t i = 0; i < out.size() && i < cols.size(); ++i) out[i].name = cols[i].name;
  r.from_sql = AddCte(key, out, sql);
  r.columns = out;
  return r;
}

// Resolves a FROM name to SQL text and columns, and tells the caller through `owner` and `object`
// what it found, for use in qualified column names. Names are looked up in schema_, which is the
// view owner's while a view text is being translated.
Relation Translator::Table(const ast::ObjectName& name, std::string* owner, std::string* object) {
  Target t = ResolveTable(db_, schema_, name);
  Relation r;
  switch (t.kind) {
    case Target::Kind::kRemote:
      *owner = t.remote_parts.size() > 1 ? t.remote_parts[0] : "";
      *object = t.remote_parts.back();
      return remote_(t.link, t.remote_parts);
    case Target::Kind::kDictionary: {
      // Missing rights give the same error as a missing table, here and for ordinary objects
      // below, so the answer does not reveal that the object exists.
      if (t.dict->dba_only && !rights_->ReadsDbaViews()) Fail(kNoSuchTable);
      *owner = "SYS";
      *object = t.dict->name;
      for (const DictColumn& c : t.dict->columns)
        r.columns.push_back({c.name, TypeInfo{c.type, c.size, 0, 0, true}});
      // The d_ in front keeps dictionary names apart from the keys of views, which are a v and a
      // number. The columns listed for the dictionary table must stand in the order its SQL
      // selects them.
      r.from_sql = AddCte(std::string("d_") + t.dict->name, r.columns, t.dict->sql);
      return r;
    }
    case Target::Kind::kObject:
      break;
  }
  const ObjectInfo& o = t.object;
  if (!rights_->HasOn(o.id, o.owner, "SELECT") && !rights_->Has("SELECT ANY TABLE"))
    Fail(kNoSuchTable);
  *owner = o.owner;
  *object = o.name;
  // Depth 1 is the text of a view that the query itself names, so this records what such views
  // read directly, not what deeper views read. Dictionary and remote tables have returned before
  // this point, and an object read twice is listed twice.
  if (depth_ == 1) view_reads_.push_back({o.id, o.owner, o.name});
  if (o.type == "VIEW") return ViewRelation(o.id, o.owner, o.name);
  // The SQLite table is named from the object id, so the Tarvex7 name does not appear in the SQL.
  r.from_sql = SqlIdent(PhysicalName(o.id));
  for (const ColumnInfo& c : catalog::Columns(db_, o.id))
    r.columns.push_back({c.name, TypeOfColumn(c)});
  return r;
}

// Translates a whole query: the first select, those joined to it by set operators, then ORDER BY.
// Names and types in `out` are those of the first select; later ones only have to agree in the
// number of columns.
std::string Translator::Select(const ast::Select& s, const Scope* parent,
                               std::vector<OutColumn>* out) {
  Nest nest(*this);
  Scope first_scope;
  // The first select hands its scope back because an ORDER BY expression may use columns of its
  // tables that are not selected.
  std::string sql = SimpleSelect(s, parent, out, &first_scope);
  for (const ast::Select* part = &s; part->next; part = part->next.get()) {
    std::vector<OutColumn> more;
    // SQLite spells MINUS as EXCEPT; the other operators go through as written.
    std::string op = part->set_op == "MINUS" ? "EXCEPT" : part->set_op;
    std::string next_sql = SimpleSelect(*part->next, parent, &more, nullptr);
    if (more.size() != out->size()) Fail(kSetColumnsDiffer);
    sql += " " + op + " " + next_sql;
  }
  if (!s.order_by.empty()) {
    sql += " ORDER BY ";
    for (size_t i = 0; i < s.order_by.size(); ++i) {
      const ast::OrderItem& item = s.order_by[i];
      if (i) sql += ", ";
      const ast::Expr& e = *item.expr;
      bool done = false;
      if (e.kind == ast::Expr::Kind::kNumber) {
        size_t pos = OrderPosition(e.text, out->size());
        if (pos == 0) Fail(kBadOrderBy, {}, e.pos);
        sql += std::to_string(pos);
        done = true;
      } else if (e.kind == ast::Expr::Kind::kColumn && e.names.size() == 1) {
        // A bare name is tried as an output column before it is looked up in the tables. With
        // SELECT A + 1 B, ORDER BY B thus sorts by the sum even if a table has a column B as well.
        for (const OutColumn& c : *out) {
          if (c.name == e.names[0].text) {
            sql += ColumnIdent(c.name);
            done = true;
            break;
          }
        }
      }
      if (!done) {
        // The rows of a set operation belong to no single select, so nothing but a position or an
        // output name can order them.
        if (s.next) Fail(kBadOrderBy, {}, e.pos);
        TypeInfo t;
        sql += Expr(e, first_scope, &t);
      }
      if (item.desc) sql += " DESC";
    }
  }
  return sql;
}

// Translates one select without set operators or ORDER BY. FROM comes first, as it fills the scope
// in which every later clause looks up its columns; the text is put together in SQLite's order at
// the end. `scope_out` may be null when the caller has no use for the scope.
std::string Translator::SimpleSelect(const ast::Select& s, const Scope* parent,
                                     std::vector<OutColumn>* out, Scope* scope_out) {
  Scope scope;
  scope.parent = parent;
  std::vector<std::string> from_items;  // "<relation> AS sN", in FROM order
  for (const ast::FromItem& f : s.from) {
    Source src;
    src.sql_alias = NewAlias();
    Relation rel;
    if (f.sub) {
      std::vector<OutColumn> cols;
      // The sub-query gets `parent`, not `scope`: it sees the enclosing queries but not the tables
      // beside it in this FROM.
      rel.from_sql = "(" + Select(*f.sub, parent, &cols) + ")";
      rel.columns = cols;
    } else {
      std::string owner, object;
      rel = Table(f.table, &owner, &object);
      src.alias = f.table.object().text;
      src.owner = f.table.has_owner() ? f.table.parts[0].text : owner;
      src.link = f.table.link;
    }
    // An alias replaces the table's name. has_alias then makes Column and the star expansion
    // refuse the form owner.table, which would no longer name this source.
    if (!f.alias.text.empty()) {
      src.alias = f.alias.text;
      src.has_alias = true;
    }
    src.columns = rel.columns;
    from_items.push_back(rel.from_sql + " AS " + src.sql_alias);
    scope.sources.push_back(std::move(src));
  }
  // WHERE splits into its AND-ed conditions; one that marks columns of a table with (+)
  // joins that table outer, as a LEFT JOIN whose ON holds all such conditions.
  std::vector<const ast::Expr*> conditions;
  // A stack instead of recursion, so a long AND chain uses up no nesting. The right side is pushed
  // before the left one, which makes conditions come out as written: ((a AND b) AND c) gives a, b,
  // c.
  if (s.where) {
    std::vector<const ast::Expr*> pending = {s.where.get()};
    while (!pending.empty()) {
      const ast::Expr* c = pending.back();
      pending.pop_back();
      if (c->kind == ast::Expr::Kind::kBinary && c->text == "AND") {
        pending.push_back(c->args[1].get());
        pending.push_back(c->args[0].get());
      } else {
        conditions.push_back(c);
      }
    }
  }
  std::vector<std::string> inner;
  std::map<std::string, std::vector<std::string>> outer;  // sql alias -> ON conditions
  for (const ast::Expr* c : conditions) {
    TypeInfo t;
    // Expr reports back through outer_alias_: it stays empty for a plain condition and holds the
    // SQL alias of the table marked with (+) otherwise. It must be cleared for each condition, or
    // the next one would be taken for part of the same join.
    outer_alias_.clear();
    allow_outer_ = true;
    std::string sql;
    // The flag is cleared on a throw too, so that a (+) outside WHERE is still refused if the
    // translator is used again.
    try {
      sql = Expr(*c, scope, &t);
    } catch (...) {
      allow_outer_ = false;
      throw;
    }
    allow_outer_ = false;
    if (outer_alias_.empty()) {
      inner.push_back(sql);
    } else {
      outer[outer_alias_].push_back(sql);
    }
  }
  std::string from;
  std::string joins;
  // Tables without a (+) condition go first, joined by commas, and the outer ones follow, so their
  // ON can name the plain tables wherever those stood in FROM. For FROM b, a WHERE a.id = b.id(+)
  // the result reads a LEFT JOIN b ON the condition.
  for (size_t i = 0; i < from_items.size(); ++i) {
    auto it = outer.find(scope.sources[i].sql_alias);
    if (it == outer.end()) {
      from += (from.empty() ? "" : ", ") + from_items[i];
      continue;
    }
    joins += " LEFT JOIN " + from_items[i] + " ON ";
    for (size_t k = 0; k < it->second.size(); ++k) joins += (k ? " AND " : "") + it->second[k];
  }
  // Empty when every table of the FROM is marked with (+): no table is left to join them to.
  if (from.empty()) Fail(kOuterJoinAll, {}, s.pos);
  from += joins;
  std::string items;
  // Adds to the SQL text and to `out` in one step, so that column i of the statement is entry i of
  // the description.
  auto add_item = [&](const std::string& sql, const std::string& name, const TypeInfo& t) {
    if (!items.empty()) items += ", ";
    items += sql + " AS " + ColumnIdent(name);
    out->push_back({name, t});
  };
  for (const ast::SelectItem& item : s.items) {
    const ast::Expr& e = *item.expr;
    if (e.kind == ast::Expr::Kind::kStar) {
      bool matched = false;
      // Goes through the sources in FROM order, which the regrouping for outer joins has left
      // alone, so a star gives its columns in the order the user wrote the tables.
      for (const Source& src : scope.sources) {
        if (!e.names.empty()) {
          const std::string& q = e.names.back().text;
          bool hit = src.alias == q &&
                     (e.names.size() == 1 || (!src.has_alias && src.owner == e.names[0].text));
          if (!hit) continue;
        }
        matched = true;
        for (const OutColumn& c : src.columns)
          add_item(src.sql_alias + "." + ColumnIdent(c.name), c.name, c.type);
      }
      if (!matched) Fail(kInvalidColumn, {}, e.pos);
      continue;
    }
    TypeInfo t;
    std::string sql = Expr(e, scope, &t);
    std::string name;
    if (!item.alias.text.empty()) {
      name = item.alias.text;
    } else if (e.kind == ast::Expr::Kind::kColumn) {
      name = e.names.back().text;
    } else {
      name = ItemName(item.source_text);
    }
    add_item(sql, name, t);
  }
  std::string sql =
      std::string("SELECT ") + (s.distinct ? "DISTINCT " : "") + items + " FROM " + from;
  // Only plain conditions go here. A (+) condition in WHERE would throw out the rows that the LEFT
  // JOIN filled up with nulls.
  for (size_t i = 0; i < inner.size(); ++i) sql += (i ? " AND " : " WHERE ") + inner[i];
  std::vector<std::string> groups;
  if (!s.group_by.empty()) {
    sql += " GROUP BY ";
    for (size_t i = 0; i < s.group_by.size(); ++i) {
      TypeInfo t;
      // The translated text of each group is kept because CheckGrouped recognises a grouped
      // expression by comparing texts.
      groups.push_back(Expr(*s.group_by[i], scope, &t));
      sql += (i ? ", " : "") + groups.back();
    }
  }
  if (s.having) {
    TypeInfo t;
    sql += " HAVING " + Expr(*s.having, scope, &t);
  }
  // A grouped query selects only what its groups and group functions give.
  bool grouped = !s.group_by.empty() || s.having;
  for (const ast::SelectItem& item : s.items) grouped = grouped || HasAggregate(*item.expr);
  // SQLite itself accepts a column that is neither grouped nor aggregated and takes its value from
  // some row of the group, so the error has to be raised here.
  if (grouped) {
    int code = s.group_by.empty() ? kNotSingleGroup : kNotGroupBy;
    for (const ast::SelectItem& item : s.items) {
      if (item.expr->kind == ast::Expr::Kind::kStar) Fail(code, {}, item.expr->pos);
      CheckGrouped(*item.expr, scope, groups, code);
    }
    if (s.having) CheckGrouped(*s.having, scope, groups, code);
  }
  // Done last, since moving the scope away empties the one the checks above still use.
  if (scope_out) *scope_out = std::move(scope);
  return sql;
}

namespace {

bool IsAggregate(const ast::Expr& e) {
  return e.kind == ast::Expr::Kind::kFunction &&
         (e.text == "COUNT" || e.text == "SUM" || e.text == "AVG" || e.text == "MIN" ||
          e.text == "MAX");
}

}  // namespace

bool Translator::HasAggregate(const ast::Expr& e) {
  if (IsAggregate(e)) return true;
  for (const auto& a : e.args)
    if (HasAggregate(*a)) return true;
  return false;  // sub-queries group on their own
}

// Accepts an expression if it is a group function, a sub-query, the same as a GROUP BY item, or
// built from parts that pass. With GROUP BY SUBSTR(A, 1, 2), the item SUBSTR(A, 1, 2) || 'x' fails
// as a whole but passes by its parts, while a bare A is refused with `code`.
void Translator::CheckGrouped(const ast::Expr& e, const Scope& scope,
                              const std::vector<std::string>& groups, int code) {
  using K = ast::Expr::Kind;
  if (IsAggregate(e) || e.kind == K::kSubquery || e.kind == K::kExists) return;
  if (!groups.empty()) {
    TypeInfo t;
    // Translating again in the same scope gives the same aliases, so equal expressions give equal
    // text and differences of spacing in the source do not matter.
    std::string sql = Expr(e, scope, &t);
    for (const std::string& g : groups)
      if (g == sql) return;
  }
  if (e.kind == K::kColumn) {
    // A column of an enclosing query is one value for the whole group.
    TypeInfo t;
    std::string sql = Column(e, scope, &t);
    // Column returns alias.column, so the part before the first dot tells which source it came
    // from. An alias that is not in this scope belongs to an enclosing query.
    std::string alias = sql.substr(0, sql.find('.'));
    for (const Source& src : scope.sources)
      if (src.sql_alias == alias) Fail(code, {}, e.pos);
    return;
  }
  for (const auto& a : e.args) CheckGrouped(*a, scope, groups, code);
}

// Looks for a column from the innermost query outwards and stops at the first query that has it,
// so an inner column hides an outer one of the same name. Two matches within one query are
// ambiguous, except for the preference for local tables below. For a column, e.text holds the link
// name, empty when none was given.
std::string Translator::Column(const ast::Expr& e, const Scope& scope, TypeInfo* type) {
  const std::vector<ast::Name>& n = e.names;
  const std::string& col = n.back().text;
  for (const Scope* sc = &scope; sc; sc = sc->parent) {
    const Source* found = nullptr;
    const OutColumn* found_col = nullptr;
    bool found_same_link = false;
    for (const Source& src : sc->sources) {
      if (n.size() >= 2) {
        const std::string& q = n[n.size() - 2].text;
        if (src.alias != q) continue;
        // A three-part name needs the table's owner to match and is refused for a table with an
        // alias.
        if (n.size() == 3 && (src.has_alias || src.owner != n[0].text)) continue;
      }
      if (!e.text.empty() && src.link != e.text) continue;
      // A qualified column without a link names the local table before a table of the same
      // name over a link, which it reaches only when no local one is in the query.
      const bool same_link = src.link == e.text;
      for (const OutColumn& c : src.columns) {
        if (c.name != col) continue;
        // The preference works in either order of the sources: a local match found first makes a
        // remote one be skipped, and a remote match found first is overwritten by the local one.
        // Bare names do not get it and are ambiguous.
        if (found && n.size() >= 2 && same_link != found_same_link) {
          if (found_same_link) continue;
        } else if (found) {
          Fail(kAmbiguousColumn, {}, e.pos);
        }
        found = &src;
        found_col = &c;
        found_same_link = same_link;
      }
    }
    if (found) {
      *type = found_col->type;
      return found->sql_alias + "." + ColumnIdent(col);
    }
  }
  // [owner.]sequence.NEXTVAL or .CURRVAL, when no column has the name.
  if (e.text.empty() && n.size() >= 2 && (col == "NEXTVAL" || col == "CURRVAL")) {
    // A bare sequence name belongs to schema_, which inside a view text is the view owner's
    // schema.
    const std::string owner = n.size() == 3 ? n[0].text : schema_;
    if (auto sql = SequenceValueSql(db_, *rights_, owner, n[n.size() - 2].text, col == "NEXTVAL",
                                    type))
      return *sql;
  }
  Fail(kInvalidColumn, {}, e.pos);
}

namespace {

// Operators whose left-deep chains need no parentheses around their left operand: SQLite's
// parser nests only about 90 parentheses deep.
bool ChainsWith(const std::string& op, const std::string& left_op) {
  // Only the left operand may lose its parentheses, because SQLite groups these operators from the
  // left: (a - b) + c equals a - b + c, but a - (b + c) must keep them.
  if (op == "AND" || op == "OR" || op == "*") return left_op == op;
  if (op == "+" || op == "-") return left_op == "+" || left_op == "-";
  return false;
}

}  // namespace

// Translates both operands first, as their types decide the form: dates go through functions, CHAR
// values get a collation, and the rest stay SQLite operators. Results in operator form are wrapped
// in parentheses, so the caller can embed them anywhere.
std::string Translator::Binary(const ast::Expr& e, const Scope& scope, TypeInfo* type) {
  TypeInfo lt, rt;
  std::string l = Expr(*e.args[0], scope, &lt);
  std::string r = Expr(*e.args[1], scope, &rt);
  const std::string& op = e.text;
  // "((a + b) + c)" becomes "(a + b + c)"; a date sum is a function call and keeps its form.
  const ast::Expr& left = *e.args[0];
  if (left.kind == ast::Expr::Kind::kBinary && ChainsWith(op, left.text) && lt.type == kNumber &&
      rt.type != kDate && l.size() > 2 && l.front() == '(' && l.back() == ')')
    l = l.substr(1, l.size() - 2);
  if (op == "AND" || op == "OR") {
    *type = NumberType();
    return "(" + l + " " + op + " " + r + ")";
  }
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    // A text literal compared with a date is read in the default date format.
    if (lt.type == kDate && e.args[1]->kind == ast::Expr::Kind::kString)
      r = "tvx_to_date(" + r + ")";
    if (rt.type == kDate && e.args[0]->kind == ast::Expr::Kind::kString)
      l = "tvx_to_date(" + l + ")";
    // Padding applies when one side is CHAR and the other is CHAR or a literal; against a VARCHAR2
    // column the comparison stays exact. Marking the left operand is enough, since SQLite uses its
    // explicit collation for the whole comparison.
    if ((lt.type == kChar || rt.type == kChar) && BlankPadded(*e.args[0], lt) &&
        BlankPadded(*e.args[1], rt))
      l = PaddedOperand(l);
    *type = NumberType();
    return "(" + l + " " + op + " " + r + ")";
  }
  if (op == "||") {
    *type = TextType(lt.size + rt.size);
    auto text = [](const std::string& s, const TypeInfo& t) {
      if (t.type == kNumber) return "tvx_to_char(" + s + ", 'N')";
      if (t.type == kDate) return "tvx_to_char(" + s + ", 'D')";
      return s;
    };
    // Null counts as empty text in a concatenation, and an empty result is null again: 'A' || NULL
    // gives 'A', NULL || NULL gives NULL. Without coalesce SQLite would return NULL for both.
    return "nullif(coalesce(" + text(l, lt) + ", '') || coalesce(" + text(r, rt) + ", ''), '')";
  }
  if (op == "+" || op == "-") {
    if (lt.type == kDate && rt.type == kDate && op == "-") {
      *type = NumberType();
      return "tvx_date_diff(" + l + ", " + r + ")";
    }
    if (lt.type == kDate) {
      *type = DateType();
      // Subtracting days is adding their negative: D - 3 becomes tvx_date_add(D, -(3)). The
      // parentheses keep an operand that starts with a minus from forming --, which opens a
      // comment in SQL.
      return "tvx_date_add(" + l + ", " + (op == "-" ? "-(" + r + ")" : r) + ")";
    }
    if (rt.type == kDate && op == "+") {
      *type = DateType();
      // The date is the function's first argument, so 3 + D has its operands swapped.
      return "tvx_date_add(" + r + ", " + l + ")";
    }
    *type = NumberType();
    return "(" + l + " " + op + " " + r + ")";
  }
  if (op == "*") {
    *type = NumberType();
    return "(" + l + " * " + r + ")";
  }
  *type = NumberType();
  // Reached by the operator not handled above, division. SQLite's own / would drop the fraction of
  // two integers, making 7 / 2 give 3.
  return "tvx_divide(" + l + ", " + r + ")";
}

// Translates the arguments before it looks at the function name, so an error inside an argument is
// reported ahead of a wrong count or an unknown function. a and t run in parallel: the SQL and the
// type of each argument.
std::string Translator::Function(const ast::Expr& e, const Scope& scope, TypeInfo* type) {
  const std::string& f = e.text;
  std::vector<std::string> a;
  std::vector<TypeInfo> t;
  for (const auto& arg : e.args) {
    TypeInfo ti;
    a.push_back(Expr(*arg, scope, &ti));
    t.push_back(ti);
  }
  auto need = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi) Fail(kWrongArguments, {}, e.pos);
  };
  auto list = [&](size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? ", " : "") + a[i];
    return s;
  };
  if (f == "COUNT") {
    *type = NumberType();
    // The star form has no argument in `a`, so it must return before the count is checked.
    if (e.star_arg) return "count(*)";
    need(1, 1);
    return std::string("count(") + (e.distinct ? "DISTINCT " : "") + a[0] + ")";
  }
  if (f == "SUM" || f == "AVG" || f == "MIN" || f == "MAX") {
    need(1, 1);
    *type = (f == "MIN" || f == "MAX") ? t[0] : NumberType();
    std::string fn = f == "SUM" ? "sum" : f == "AVG" ? "avg" : f == "MIN" ? "min" : "max";
    return fn + "(" + (e.distinct ? "DISTINCT " : "") + a[0] + ")";
  }
  if (f == "TO_CHAR") {
    need(1, 2);
    // The letter tells tvx_to_char whether it gets a number, a date or text, as known from the
    // translated type. It stands second, ahead of the optional format.
    const char* kind = t[0].type == kNumber ? "'N'" : t[0].type == kDate ? "'D'" : "'T'";
    *type = TextType(t[0].type == kDate ? 75 : 40);
    return "tvx_to_char(" + a[0] + ", " + kind + (a.size() > 1 ? ", " + a[1] : "") + ")";
  }
  if (f == "TO_NUMBER") {
    need(1, 1);
    *type = NumberType();
    return "tvx_to_number(" + a[0] + ")";
  }
  if (f == "TO_DATE") {
    need(1, 2);
    *type = DateType();
    return "tvx_to_date(" + list(0) + ")";
  }
  if (f == "NVL") {
    need(2, 2);
    *type = t[0];
    return "coalesce(" + a[0] + ", " + a[1] + ")";
  }
  if (f == "DECODE") {
    if (a.size() < 3) Fail(kNotEnoughArguments, {}, e.pos);
    *type = t[2];
    std::string s = "CASE";
    size_t i = 1;
    // Takes the arguments in pairs, and one left over is the default: DECODE(A, 1, 'x', 2, 'y',
    // 'z') uses indexes 1 to 4 as two pairs and 5 as ELSE. IS is used rather than = so that a null
    // matches a null. Without a default the CASE yields null.
    for (; i + 1 < a.size(); i += 2) s += " WHEN " + a[0] + " IS " + a[i] + " THEN " + a[i + 1];
    if (i < a.size()) s += " ELSE " + a[i];
    return s + " END";
  }
  if (f == "UPPER" || f == "LOWER") {
    need(1, 1);
    *type = t[0];
    return (f == "UPPER" ? "upper(" : "lower(") + a[0] + ")";
  }
  if (f == "LENGTH") {
    need(1, 1);
    *type = NumberType();
    return "length(" + a[0] + ")";
  }
  if (f == "SUBSTR") {
    need(2, 3);
    *type = t[0];
    // An empty result is turned into null, as Tarvex7 has no empty text; the same wrapper stands
    // around replace and the trims.
    return "nullif(substr(" + list(0) + "), '')";
  }
  if (f == "INSTR") {
    need(2, 2);
    *type = NumberType();
    return "instr(" + list(0) + ")";
  }
  if (f == "REPLACE") {
    need(2, 3);
    *type = t[0];
    return "nullif(replace(" + a[0] + ", " + a[1] + ", " + (a.size() > 2 ? a[2] : "''") + "), '')";
  }
  if (f == "LTRIM" || f == "RTRIM") {
    need(1, 2);
    *type = t[0];
    return "nullif(" + std::string(f == "LTRIM" ? "ltrim(" : "rtrim(") + list(0) + "), '')";
  }
  if (f == "LPAD" || f == "RPAD") {
    need(2, 3);
    *type = TextType(40);
    // A missing fill text is passed as NULL, and the last argument picks the side: 1 pads on the
    // left, 0 on the right.
    return "tvx_pad(" + a[0] + ", " + a[1] + ", " + (a.size() > 2 ? a[2] : "NULL") + ", " +
           (f == "LPAD" ? "1" : "0") + ")";
  }
  if (f == "ABS") {
    need(1, 1);
    *type = NumberType();
    return "abs(" + a[0] + ")";
  }
  if (f == "ROUND") {
    need(1, 2);
    *type = NumberType();
    return "round(" + list(0) + ")";
  }
  if (f == "TRUNC") {
    need(1, 2);
    *type = t[0].type == kDate ? DateType() : NumberType();
    return "tvx_trunc(" + list(0) + ")";
  }
  if (f == "MOD") {
    need(2, 2);
    *type = NumberType();
    return "tvx_mod(" + list(0) + ")";
  }
  if (f == "GREATEST" || f == "LEAST") {
    if (a.empty()) Fail(kNotEnoughArguments, {}, e.pos);
    *type = t[0];
    // With a single argument SQLite's max and min are group functions and would fold all rows into
    // one, so the value is returned as it is.
    if (a.size() == 1) return a[0];
    return (f == "GREATEST" ? "max(" : "min(") + list(0) + ")";
  }
  Fail(kInvalidColumn, {}, e.pos);
}

// Translates one expression and sets *type to its result type. Column, Binary and Function do the
// larger cases and call back here for their operands, so the nesting count taken at the top covers
// them as well.
std::string Translator::Expr(const ast::Expr& e, const Scope& scope, TypeInfo* type) {
  using K = ast::Expr::Kind;
  Nest nest(*this);
  switch (e.kind) {
    case K::kNull:
      *type = TextType(0);
      return "NULL";
    case K::kString:
      *type = TextType(static_cast<int>(e.text.size()));
      // Tarvex7 has no empty text: '' is null.
      return e.text.empty() ? "NULL" : SqlQuote(e.text);
    case K::kNumber:
      *type = NumberType();
      return e.text[0] == '.' ? "0" + e.text : e.text;
    case K::kColumn: {
      if (!e.outer_join) return Column(e, scope, type);
      // (+) marks a column of this query's own FROM, in a WHERE condition, one table a condition.
      if (!allow_outer_) Fail(kOuterJoinPlace, {}, e.pos);
      std::string sql = Column(e, scope, type);
      std::string alias = sql.substr(0, sql.find('.'));
      bool own = false;
      for (const Source& src : scope.sources) own = own || src.sql_alias == alias;
      // Refuses (+) on a column of an enclosing query, and a condition that marks two different
      // tables, since each condition goes into the ON of exactly one join.
      if (!own || (!outer_alias_.empty() && outer_alias_ != alias))
        Fail(kOuterJoinPlace, {}, e.pos);
      outer_alias_ = alias;
      return sql;
    }
    case K::kStar:
      Fail(kMissingExpression, {}, e.pos);
    case K::kPseudo:
      if (e.text == "SYSDATE") {
        *type = DateType();
        return "tvx_sysdate()";
      }
      if (e.text == "USER") {
        *type = TextType(30);
        return "tvx_user()";
      }
      if (e.text == "UID") {
        *type = NumberType();
        return "(SELECT user_id FROM tvx_users WHERE name = tvx_user())";
      }
      Fail(kInvalidColumn, {}, e.pos);
    case K::kUnary: {
      std::string a = Expr(*e.args[0], scope, type);
      if (e.text == "NOT") {
        *type = NumberType();
        return "(NOT " + a + ")";
      }
      // The parentheses keep two minus signs apart: a nested minus gives (-(-1)), where --1 would
      // be a comment. The type stays that of the operand.
      return "(" + e.text + a + ")";
    }
    case K::kBinary:
      return Binary(e, scope, type);
    case K::kFunction:
      return Function(e, scope, type);
    case K::kCase: {
      std::string s = "CASE";
      size_t i = 0;
      TypeInfo t;
      // With an operand the pairs start at index 1, else at 0, and a final ELSE is left out of
      // them. CASE A WHEN 1 THEN 'x' ELSE 'y' END has four arguments and stop = 3, so there is one
      // pair, at 1 and 2. The first THEN gives the type of the whole.
      if (e.has_operand) s += " " + Expr(*e.args[i++], scope, &t);
      size_t stop = e.args.size() - (e.has_else ? 1 : 0);
      bool first = true;
      for (; i + 1 < stop; i += 2) {
        s += " WHEN " + Expr(*e.args[i], scope, &t);
        TypeInfo rt;
        s += " THEN " + Expr(*e.args[i + 1], scope, &rt);
        if (first) *type = rt;
        first = false;
      }
      if (e.has_else) s += " ELSE " + Expr(*e.args.back(), scope, &t);
      return s + " END";
    }
    case K::kIn: {
      TypeInfo t;
      std::string left = Expr(*e.args[0], scope, &t);
      std::string list;
      // One collation serves the whole list, so it is used only if the left side is CHAR and each
      // element is CHAR or a literal; a single VARCHAR2 column among them makes the comparison
      // exact.
      bool padded = t.type == kChar && !e.sub;
      if (e.sub) {
        // The sub-query's own WHERE sets outer_alias_ and allow_outer_ too, while the enclosing
        // condition may still need them, so the pause has to be in place before Select runs.
        // EXISTS and scalar sub-queries do the same.
        OuterPause pause(*this);
        std::vector<OutColumn> cols;
        list = Select(*e.sub, &scope, &cols);
      } else {
        for (size_t i = 1; i < e.args.size(); ++i) {
          TypeInfo it;
          list += (i > 1 ? ", " : "") + Expr(*e.args[i], scope, &it);
          padded = padded && BlankPadded(*e.args[i], it);
        }
      }
      *type = NumberType();
      return "(" + (padded ? PaddedOperand(left) : left) + (e.negated ? " NOT IN (" : " IN (") +
             list + "))";
    }
    case K::kBetween: {
      TypeInfo t;
      std::string s =
          "(" + Expr(*e.args[0], scope, &t) + (e.negated ? " NOT BETWEEN " : " BETWEEN ");
      s += Expr(*e.args[1], scope, &t) + " AND " + Expr(*e.args[2], scope, &t) + ")";
      *type = NumberType();
      return s;
    }
    case K::kLike: {
      TypeInfo t;
      std::string s = "(" + Expr(*e.args[0], scope, &t) + (e.negated ? " NOT LIKE " : " LIKE ") +
                      Expr(*e.args[1], scope, &t);
      if (e.args.size() > 2) s += " ESCAPE " + Expr(*e.args[2], scope, &t);
      *type = NumberType();
      return s + ")";
    }
    case K::kIsNull: {
      TypeInfo t;
      std::string s =
          "(" + Expr(*e.args[0], scope, &t) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      *type = NumberType();
      return s;
    }
    case K::kExists: {
      OuterPause pause(*this);
      std::vector<OutColumn> cols;
      *type = NumberType();
      return "EXISTS (" + Select(*e.sub, &scope, &cols) + ")";
    }
    case K::kSubquery: {
      OuterPause pause(*this);
      std::vector<OutColumn> cols;
      std::string s = "(" + Select(*e.sub, &scope, &cols) + ")";
      // Used as a value, a sub-query must give exactly one column, whose type becomes the
      // expression's. EXISTS has no such limit.
      if (cols.size() != 1) Fail(kTooManyValues, {}, e.pos);
      *type = cols[0].type;
      return s;
    }
  }
  Fail(kInvalidStatement, {}, e.pos);
}

// Translates an expression over the rows of one relation that the caller's SQL names `alias`. Only
// that relation's columns are in scope. The text comes without a WITH clause, so views read by a
// sub-query in it are defined only in what Prefix returns.
std::string Translator::Expression(const ast::Expr& e, const Relation& relation,
                                   const std::string& alias, TypeInfo* type) {
  Scope scope;
  Source src;
  src.sql_alias = SqlIdent(alias);
  src.alias = alias;
  src.columns = relation.columns;
  scope.sources.push_back(src);
  return Guarded([&] { return Expr(e, scope, type); });
}

// With an empty scope a column name fails as invalid, while literals, functions, SYSDATE and
// sequence values still translate.
std::string Translator::Constant(const ast::Expr& e, TypeInfo* type) {
  Scope scope;
  return Guarded([&] { return Expr(e, scope, type); });
}

}  // namespace tvx::engine
