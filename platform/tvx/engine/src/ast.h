// The syntax tree of Tarvex7 SQL statements, as the parser builds it and the translation
// and the statement executors read it. Names are already folded (see lexer.h).
#ifndef TVX_ENGINE_AST_H
#define TVX_ENGINE_AST_H

#include <memory>
#include <string>
#include <vector>

namespace tvx::engine::ast {

struct Name {
  std::string text;
  bool quoted = false;
  int pos = 0;
};

// [owner.]name[@link]; `link` is the dotted link name, folded, or empty.
struct ObjectName {
  std::vector<Name> parts;  // one or two parts
  std::string link;
  int pos = 0;
  const Name& object() const { return parts.back(); }
  bool has_owner() const { return parts.size() > 1; }
};

struct Select;

struct Expr {
  enum class Kind {
    kNull,
    kString,    // text
    kNumber,    // text as written
    kColumn,    // names: [owner.][table.]column
    kStar,      // names: qualifier parts (empty for a bare *)
    kUnary,     // text "-", "+" or "NOT"; args[0]
    kBinary,    // text: operator (AND OR = <> < > <= >= + - * / ||); args[0], args[1]
    kFunction,  // text: upper-case name; args; star_arg for COUNT(*); distinct
    kCase,      // has_operand: args[0] is it; then WHEN/THEN pairs; has_else: last arg
    kIn,        // args[0] IN (args[1..]) or IN (sub); negated
    kBetween,   // args[0] BETWEEN args[1] AND args[2]; negated
    kLike,      // args[0] LIKE args[1] [ESCAPE args[2]]; negated
    kIsNull,    // args[0] IS [NOT] NULL; negated
    kExists,    // EXISTS (sub)
    kSubquery,  // (sub) as a value
    kPseudo,    // text: SYSDATE, USER, ROWNUM, UID
  };
  Kind kind = Kind::kNull;
  int pos = 0;
  std::string text;
  std::vector<Name> names;
  std::vector<std::unique_ptr<Expr>> args;
  std::unique_ptr<Select> sub;
  bool negated = false;
  bool distinct = false;
  bool star_arg = false;
  bool has_operand = false;
  bool has_else = false;
  bool outer_join = false;  // column followed by (+)
  int height = 1;           // levels of this expression down to its deepest operand
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
  ExprPtr expr;
  Name alias;               // empty text when none
  std::string source_text;  // the item as written, for its default name
};

struct FromItem {
  ObjectName table;             // when no sub-query
  std::unique_ptr<Select> sub;  // FROM (SELECT ...)
  Name alias;
  int pos = 0;
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
};

struct Select {
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<FromItem> from;
  ExprPtr where;
  std::vector<ExprPtr> group_by;
  ExprPtr having;
  std::string set_op;  // "UNION", "UNION ALL", "INTERSECT", "MINUS" before `next`
  std::unique_ptr<Select> next;
  std::vector<OrderItem> order_by;  // of the whole compound query
  bool for_update = false;
  int pos = 0;
};

// One constraint, inline (on a column) or out of line.
struct Constraint {
  enum class Kind { kNotNull, kNull, kCheck, kPrimaryKey, kUnique, kForeignKey };
  Kind kind = Kind::kCheck;
  Name name;                  // empty when the engine names it
  std::vector<Name> columns;  // out of line; inline ones get the column filled in
  std::string check_text;     // the condition as typed
  ExprPtr check;
  ObjectName ref_table;
  std::vector<Name> ref_columns;
  bool on_delete_cascade = false;
  bool disabled = false;  // DISABLE: kept in the dictionary, not enforced
  int pos = 0;
};

struct DataType {
  std::string name;    // CHAR, VARCHAR2, NUMBER, DATE, LONG, RAW, LONG RAW, ROWID
  int length = -1;     // text and raw
  int precision = -1;  // NUMBER
  int scale = -1;
  int pos = 0;
};

struct ColumnDef {
  Name name;
  bool has_type = false;
  DataType type;
  std::string default_text;  // as typed, empty when none
  ExprPtr default_expr;
  std::vector<Constraint> constraints;
};

enum class StmtKind {
  kSelect,
  kInsert,
  kUpdate,
  kDelete,
  kCommit,
  kRollback,
  kSetTransactionReadOnly,  // reads see one snapshot and writes are refused until the commit
  kCreateTable,
  kAlterTable,
  kDropTable,
  kCreateView,
  kDropView,
  kCreateIndex,
  kDropIndex,
  kCreateCluster,
  kDropCluster,
  kCreateSynonym,
  kDropSynonym,
  kCreateLink,
  kDropLink,
  kCreateSnapshot,
  kDropSnapshot,
  kCreateUser,
  kAlterUser,
  kDropUser,
  kCreateRole,
  kAlterRole,
  kDropRole,
  kGrant,
  kRevoke,
  kBlock,
  kComment,
  // Sequences, profiles, stored code and triggers (object_ast.h).
  kCreateSequence,
  kAlterSequence,
  kDropSequence,
  kCreateProfile,
  kAlterProfile,
  kDropProfile,
  kCreateStoredCode,
  kAlterStoredCode,
  kDropStoredCode,
  kCreateTrigger,
  kDropTrigger,
};

struct Stmt {
  explicit Stmt(StmtKind k) : kind(k) {}
  virtual ~Stmt() = default;
  StmtKind kind;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct SelectStmt : Stmt {
  SelectStmt() : Stmt(StmtKind::kSelect) {}
  std::unique_ptr<Select> query;
};

struct InsertStmt : Stmt {
  InsertStmt() : Stmt(StmtKind::kInsert) {}
  ObjectName table;
  std::vector<Name> columns;
  std::vector<ExprPtr> values;
  std::unique_ptr<Select> query;
};

struct UpdateStmt : Stmt {
  UpdateStmt() : Stmt(StmtKind::kUpdate) {}
  ObjectName table;
  Name alias;
  std::vector<std::pair<Name, ExprPtr>> sets;
  ExprPtr where;
};

struct DeleteStmt : Stmt {
  DeleteStmt() : Stmt(StmtKind::kDelete) {}
  ObjectName table;
  Name alias;
  ExprPtr where;
};

struct CreateTableStmt : Stmt {
  CreateTableStmt() : Stmt(StmtKind::kCreateTable) {}
  ObjectName name;
  std::vector<ColumnDef> columns;
  std::vector<Constraint> constraints;
  std::unique_ptr<Select> as_query;
  std::string as_query_text;
  ObjectName cluster;               // CLUSTER c (a, b): empty unless the table is clustered
  std::vector<Name> cluster_columns;
};

// CREATE CLUSTER c (key columns) [SIZE n] [HASHKEYS n [HASH IS expression]].
struct CreateClusterStmt : Stmt {
  CreateClusterStmt() : Stmt(StmtKind::kCreateCluster) {}
  ObjectName name;
  std::vector<ColumnDef> columns;
  int64_t size = 0;
  int64_t hashkeys = 0;
  std::string hash_text;  // HASH IS: the expression as typed
};

struct AlterAction {
  enum class Kind { kAdd, kModify, kDropConstraint, kDropPrimaryKey, kDropUnique, kBackup };
  Kind kind = Kind::kAdd;
  std::vector<ColumnDef> columns;       // ADD / MODIFY columns
  std::vector<Constraint> constraints;  // ADD constraints
  Name constraint;                      // DROP CONSTRAINT
  std::vector<Name> unique_columns;     // DROP UNIQUE (...)
  bool cascade = false;
};

struct AlterTableStmt : Stmt {
  AlterTableStmt() : Stmt(StmtKind::kAlterTable) {}
  ObjectName name;
  std::vector<AlterAction> actions;
};

struct DropStmt : Stmt {  // TABLE, VIEW, INDEX, SYNONYM, SNAPSHOT, CLUSTER
  explicit DropStmt(StmtKind k) : Stmt(k) {}
  ObjectName name;
  bool is_public = false;            // DROP PUBLIC SYNONYM
  bool cascade_constraints = false;  // DROP TABLE (or CLUSTER) ... CASCADE CONSTRAINTS
  bool including_tables = false;     // DROP CLUSTER ... INCLUDING TABLES
};

struct CreateViewStmt : Stmt {
  CreateViewStmt() : Stmt(StmtKind::kCreateView) {}
  bool or_replace = false;
  ObjectName name;
  std::vector<Name> columns;
  std::unique_ptr<Select> query;
  std::string query_text;
};

struct CreateIndexStmt : Stmt {
  CreateIndexStmt() : Stmt(StmtKind::kCreateIndex) {}
  bool unique = false;
  ObjectName name;
  ObjectName table;  // or the cluster of ON CLUSTER
  bool on_cluster = false;
  std::vector<Name> columns;
};

struct CreateSynonymStmt : Stmt {
  CreateSynonymStmt() : Stmt(StmtKind::kCreateSynonym) {}
  bool is_public = false;
  ObjectName name;
  ObjectName target;
};

struct CreateLinkStmt : Stmt {
  CreateLinkStmt() : Stmt(StmtKind::kCreateLink) {}
  bool is_public = false;
  std::string link;  // folded dotted name
  bool has_user = false;
  Name user;
  Name password;
  bool has_using = false;
  std::string using_text;
};

struct DropLinkStmt : Stmt {
  DropLinkStmt() : Stmt(StmtKind::kDropLink) {}
  bool is_public = false;
  std::string link;
};

struct CreateSnapshotStmt : Stmt {
  CreateSnapshotStmt() : Stmt(StmtKind::kCreateSnapshot) {}
  ObjectName name;
  std::string refresh_method;  // FAST, COMPLETE, FORCE or empty
  ExprPtr start_with;
  ExprPtr next;
  std::string next_text;
  bool for_update = false;
  std::unique_ptr<Select> query;
  std::string query_text;
};

// CREATE / ALTER USER and ROLE.
struct UserRoleStmt : Stmt {
  explicit UserRoleStmt(StmtKind k) : Stmt(k) {}
  Name name;
  enum class Auth { kUnchanged, kPassword, kNotIdentified, kExternally };
  Auth auth = Auth::kUnchanged;
  Name password;
  Name default_tablespace;
  Name temporary_tablespace;
  Name profile;          // PROFILE: empty when not given
  bool cascade = false;  // DROP USER ... CASCADE
};

// GRANT and REVOKE of system privileges and roles (object empty) or object privileges.
struct GrantStmt : Stmt {
  explicit GrantStmt(StmtKind k) : Stmt(k) {}
  std::vector<std::string> privileges;  // "CREATE SESSION", "DBA" (a role), "SELECT", ...
  std::vector<int> privilege_pos;
  std::vector<std::vector<Name>> columns;  // per privilege: UPDATE (a, b) names its columns
  bool on_object = false;
  ObjectName object;
  std::vector<Name> grantees;
  bool with_option = false;
};

struct BlockCall {
  std::string target;           // output variable that receives a function's result, or ""
  std::vector<Name> procedure;  // PACKAGE.PROCEDURE
  std::vector<ExprPtr> args;
  int pos = 0;
};

struct BlockStmt : Stmt {
  BlockStmt() : Stmt(StmtKind::kBlock) {}
  std::vector<BlockCall> calls;
};

struct CommentStmt : Stmt {
  CommentStmt() : Stmt(StmtKind::kComment) {}
  bool on_column = false;
  ObjectName table;
  Name column;
  std::string text;
};

}  // namespace tvx::engine::ast

#endif
