// Sessions and statements: log-on with its rules, the statement life cycle (parse and
// translate at Prepare, run at Execute, rows at Fetch) and the conversion of SQLite values
// to the Tarvex7 values of tvx_engine.h.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "catalog.h"
#include "errors.h"
#include "export_views.h"
#include "functions.h"
#include "lnxdtn.h"
#include "parser.h"
#include "prepared_check.h"
#include "session_context.h"
#include "winsys/ascii.h"

namespace tvx::engine {

Translator StatementContext::MakeTranslator(const std::string& schema) const {
  return Translator(db, rights, schema,
                    [ctx = *this](const std::string& link, const std::vector<std::string>& parts) {
                      return ctx.links.Read(ctx, link, parts);
                    });
}

namespace {

// A number that changes whenever another connection commits to the database.
int64_t DataVersion(Db& db) {
  SqlStmt s = db.Prepare("PRAGMA data_version");
  s.Step();
  return s.Int(0);
}

bool IsDml(ast::StmtKind kind) {
  return kind == ast::StmtKind::kInsert || kind == ast::StmtKind::kUpdate ||
         kind == ast::StmtKind::kDelete;
}

// A recorded export reads the number after the last one FOR UPDATE of SYS.INCVID.
bool ReadsExportNumberForUpdate(const StatementContext& ctx, const ast::Select& q) {
  if (!q.for_update || q.from.size() != 1 || q.from[0].sub) return false;
  const ast::ObjectName& t = q.from[0].table;
  return t.link.empty() && OwnerOf(ctx, t) == "SYS" && t.object().text == "INCVID";
}

}  // namespace

SessionContext::SessionContext(const std::string& directory)
    : directory_(directory),
      db_(std::make_unique<Db>(directory + "/" + kDatabaseFile, false)),
      links_(directory) {}

void SessionContext::Refresh() {
  rights_.Load(*db_, user_, internal_);
  rights_version_ = DataVersion(*db_);
  stamps_.Clear();
}

void SessionContext::RefreshIfChanged() {
  if (DataVersion(*db_) != rights_version_) Refresh();
}

std::vector<std::pair<std::string, Value>> SessionContext::TakeBlockOutputs() {
  return std::move(block_outputs_);
}

void ChangeStamps::Stamp(Db& db, const ObjectInfo& o) {
  if (o.owner == "SYS" && o.name == "INCVID") {
    stamped_.clear();
    catalog::ReleaseExportNumber(db);
    catalog::MarkChanged(db, o.id);
  } else if (stamped_.insert(o.id).second) {
    catalog::MarkChanged(db, o.id);
  }
}

std::string OwnerOf(const StatementContext& ctx, const ast::ObjectName& name) {
  return name.has_owner() ? name.parts[0].text : ctx.user;
}

void Denied(const StatementContext& ctx, const ObjectInfo& o, int position) {
  Fail(ctx.rights.Sees(o.id, o.owner) ? static_cast<int>(kInsufficientPrivileges) : kNoSuchTable,
       {}, position);
}

Relation TableRelation(const std::vector<ColumnInfo>& cols) {
  Relation r;
  for (const ColumnInfo& c : cols) {
    TypeInfo t;
    t.type = TypeCodeOf(c.data_type);
    r.columns.push_back({c.name, t});
  }
  return r;
}

std::string NotNullText(const std::string& column) { return "\"" + column + "\" IS NOT NULL"; }

namespace {

class StatementImpl : public Statement {
 public:
  StatementImpl(SessionContext& ctx, ast::StmtPtr stmt) : ctx_(ctx), stmt_(std::move(stmt)) {
    if (stmt_->kind == ast::StmtKind::kSelect) {
      Translator tr = ctx_.ForStatement().MakeTranslator(ctx_.user());
      translated_ = tr.Query(*static_cast<const ast::SelectStmt&>(*stmt_).query);
      ctx_.links().SwapTemporaries(temps_);
      for (const OutColumn& c : translated_.columns) {
        ColumnDesc d;
        d.name = c.name;
        d.type = c.type.type;
        d.size = c.type.size;
        d.precision = c.type.precision;
        d.scale = c.type.scale;
        d.nullable = c.type.nullable;
        columns_.push_back(std::move(d));
      }
    }
  }
  ~StatementImpl() override {
    query_.reset();
    ctx_.links().SwapTemporaries(temps_);
    ctx_.links().DropTemporaries(ctx_.db());
  }

  bool IsQuery() const override { return stmt_->kind == ast::StmtKind::kSelect; }
  const std::vector<ColumnDesc>& Columns() const override { return columns_; }
  std::vector<std::pair<std::string, Value>> Outputs() const override { return outputs_; }

  void Execute() override {
    rows_ = 0;
    if (IsQuery()) {
      if (!ctx_.read_only() &&
          ReadsExportNumberForUpdate(ctx_.ForStatement(),
                                     *static_cast<const ast::SelectStmt&>(*stmt_).query))
        catalog::ClaimExportNumber(ctx_.db());
      query_ = std::make_unique<SqlStmt>(ctx_.db().raw(), translated_.sql);
      return;
    }
    if (ReadOnlyTransaction()) return;
    // Rows change no rights; any other statement may, and the rights are read again after it.
    bool dml = IsDml(stmt_->kind);
    try {
      Transaction tx(ctx_.db());
      ctx_.RefreshIfChanged();
      switch (stmt_->kind) {
        case ast::StmtKind::kInsert:
        case ast::StmtKind::kUpdate:
        case ast::StmtKind::kDelete:
          rows_ = ExecDml(ctx_.ForStamping(), *stmt_);
          break;
        case ast::StmtKind::kCommit:
        case ast::StmtKind::kRollback:
          break;
        case ast::StmtKind::kCreateUser:
        case ast::StmtKind::kAlterUser:
        case ast::StmtKind::kDropUser:
        case ast::StmtKind::kCreateRole:
        case ast::StmtKind::kAlterRole:
        case ast::StmtKind::kDropRole:
        case ast::StmtKind::kGrant:
        case ast::StmtKind::kRevoke:
          ExecSecurity(ctx_.ForSecurity(), *stmt_);
          break;
        case ast::StmtKind::kCreateLink:
        case ast::StmtKind::kDropLink:
        case ast::StmtKind::kCreateSnapshot:
        case ast::StmtKind::kDropSnapshot:
          ExecDistributed(ctx_.ForDistributed(), *stmt_);
          break;
        case ast::StmtKind::kCreateSequence:
        case ast::StmtKind::kAlterSequence:
        case ast::StmtKind::kDropSequence:
          ExecSequence(ctx_.ForStamping(), *stmt_);
          break;
        case ast::StmtKind::kCreateProfile:
        case ast::StmtKind::kAlterProfile:
        case ast::StmtKind::kDropProfile:
          ExecProfile(ctx_.ForStatement(), *stmt_);
          break;
        case ast::StmtKind::kCreateStoredCode:
        case ast::StmtKind::kAlterStoredCode:
        case ast::StmtKind::kDropStoredCode:
          ExecStoredCode(ctx_.ForStamping(), *stmt_);
          break;
        case ast::StmtKind::kCreateTrigger:
        case ast::StmtKind::kDropTrigger:
          ExecTrigger(ctx_.ForStamping(), *stmt_);
          break;
        case ast::StmtKind::kBlock:
          ctx_.ClearBlockOutputs();
          ExecDistributed(ctx_.ForDistributed(), *stmt_);
          outputs_ = ctx_.TakeBlockOutputs();
          break;
        default:
          ExecTableDdl(ctx_.ForStatement(), *stmt_);
      }
      // The rights as this statement leaves them (a grant counts for what runs next).
      if (!dml) ctx_.Refresh();
      tx.Commit();
    } catch (...) {
      ctx_.stamps().Clear();  // the statement's stamps were rolled back with it
      ctx_.links().DropTemporaries(ctx_.db());
      if (!dml) ctx_.Refresh();
      throw;
    }
    ctx_.links().DropTemporaries(ctx_.db());
  }

  // SET TRANSACTION READ ONLY pins one snapshot of the database for the session's reads;
  // COMMIT or ROLLBACK ends it, and any other statement but a query is refused meanwhile.
  // True when the statement was handled here.
  bool ReadOnlyTransaction() {
    const ast::StmtKind kind = stmt_->kind;
    if (kind == ast::StmtKind::kSetTransactionReadOnly) {
      if (!ctx_.read_only()) {
        ctx_.db().Exec("BEGIN");
        ctx_.db().Exec("SELECT count(*) FROM sqlite_master");  // the first read takes the snapshot
        ctx_.SetReadOnly(true);
      }
      return true;
    }
    if (!ctx_.read_only()) return false;
    if (kind != ast::StmtKind::kCommit && kind != ast::StmtKind::kRollback)
      Fail(kReadOnlyTransaction);
    ctx_.SetReadOnly(false);
    ctx_.db().Exec("COMMIT");
    return true;
  }

  bool Fetch(std::vector<Value>& row) override {
    if (!query_) return false;
    int rc = sqlite3_step(query_->raw());
    if (rc == SQLITE_DONE) {
      query_.reset();
      return false;
    }
    if (rc != SQLITE_ROW) {
      try {
        FailFromSqlite(ctx_.db().raw(), rc);
      } catch (...) {
        query_.reset();
        throw;
      }
    }
    // The caller's values are reused, so a row of an array fetch costs no allocation.
    row.resize(columns_.size());
    sqlite3_stmt* st = query_->raw();
    for (size_t i = 0; i < columns_.size(); ++i) {
      int col = static_cast<int>(i);
      Value& v = row[i];
      v.kind = Value::Kind::kNull;
      v.bytes.clear();
      v.date = DateValue{};
      v.number_length = 0;
      // One look-up of the column's value serves its type, bytes and text.
      sqlite3_value* sv = sqlite3_column_value(st, col);
      int stype = sqlite3_value_type(sv);
      if (stype == SQLITE_NULL) continue;
      int type = columns_[i].type;
      if (type == kNumber && (stype == SQLITE_INTEGER || stype == SQLITE_FLOAT)) {
        // Arithmetic past the largest number gives no value but an error.
        if (stype == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(sv)))
          Fail(kNumericOverflow);
        v.kind = Value::Kind::kNumber;
        NumberTextOf(sv, v.bytes);
        if (stype == SQLITE_INTEGER)
          v.number_length = static_cast<unsigned char>(lnxdti(sqlite3_value_int64(sv), v.number));
        continue;
      }
      if (type == kRaw || type == kLongRaw || stype == SQLITE_BLOB) {
        const void* b = sqlite3_value_blob(sv);
        v.kind = Value::Kind::kBinary;
        v.bytes.assign(static_cast<const char*>(b ? b : ""),
                       static_cast<size_t>(sqlite3_value_bytes(sv)));
        continue;
      }
      std::string& text = v.bytes;
      std::string_view chars;
      if (stype == SQLITE_FLOAT || stype == SQLITE_INTEGER) {
        NumberTextOf(sv, text);
        chars = text;
      } else {
        // SQLite's own text is read in place; only a value that stays text is copied.
        const auto* stored = reinterpret_cast<const char*>(sqlite3_value_text(sv));
        if (stored != nullptr)
          chars = std::string_view(stored, static_cast<size_t>(sqlite3_value_bytes(sv)));
      }
      if (chars.empty()) continue;  // Tarvex7 has no empty text
      if (type == kDate && ParseStoredDate(chars, v.date)) {
        v.kind = Value::Kind::kDate;
        text.clear();
        continue;
      }
      if (chars.data() != text.data()) text.assign(chars);
      v.kind = type == kNumber ? Value::Kind::kNumber : Value::Kind::kText;
    }
    ++rows_;
    return true;
  }

  uint64_t RowsProcessed() const override { return rows_; }

 private:
  SessionContext& ctx_;
  ast::StmtPtr stmt_;
  Translated translated_;
  std::vector<ColumnDesc> columns_;
  std::vector<std::pair<std::string, Value>> outputs_;
  std::unique_ptr<SqlStmt> query_;
  std::vector<std::string> temps_;
  uint64_t rows_ = 0;
};

class SessionImpl : public Session {
 public:
  explicit SessionImpl(std::unique_ptr<SessionContext> ctx) : ctx_(std::move(ctx)) {}

  std::unique_ptr<Statement> Prepare(std::string_view sql) override {
    ast::StmtPtr stmt = Parse(sql);
    ReadTransaction reads(ctx_->db());
    ctx_->RefreshIfChanged();
    return std::make_unique<StatementImpl>(*ctx_, std::move(stmt));
  }
  std::string UserName() const override { return ctx_->user(); }
  // Ends a read-only transaction; every other statement commits as it runs.
  void Commit() override {
    if (!ctx_->read_only()) return;
    ctx_->SetReadOnly(false);
    ctx_->db().Exec("COMMIT");
  }

 private:
  std::unique_ptr<SessionContext> ctx_;
};

bool HasDatabase(const std::string& dir) {
  struct stat st;
  return !dir.empty() && ::stat((dir + "/" + kDatabaseFile).c_str(), &st) == 0 &&
         S_ISREG(st.st_mode);
}

// A log-on name: "quoted" keeps its case, anything else folds to upper case.
std::string LogonName(std::string_view user) {
  if (user.size() >= 2 && user.front() == '"' && user.back() == '"')
    return std::string(user.substr(1, user.size() - 2));
  return winsys::ascii_upper(std::string(user));
}

// The directory of the database that a connect string names.
std::string DatabaseDirectory(const std::string& connect) {
  std::string dir;
  if (connect.empty()) {
    dir = LocalDatabaseDirectory();
    if (!HasDatabase(dir)) Fail(kNoLocalDatabase);
  } else {
    for (const Alias& a : ReadAliases())
      if (IsAliasNamed(a, connect)) dir = a.directory;
    if (dir.empty() && HasDatabase(connect)) dir = connect;
    if (!HasDatabase(dir)) Fail(kUnresolvedConnect);
  }
  return dir;
}

constexpr const char* kVerifierOfUser =
    "SELECT verifier FROM tvx_users WHERE name = ?1 AND external = 0";

}  // namespace

void PrepareLogOn(std::string_view connect_string, std::string_view user,
                  std::string_view password) {
  std::string name = LogonName(user);
  // Those log-ons check no password.
  if (name.empty() || name == "INTERNAL") return;
  StartPreparedCheck(
      [connect = std::string(connect_string), name]() -> std::optional<std::string> {
        Db db(DatabaseDirectory(connect) + "/" + kDatabaseFile, false);
        return db.QueryText(kVerifierOfUser, name);
      },
      std::string(password));
}

std::unique_ptr<Session> LogOn(std::string_view connect_string, std::string_view user,
                               std::string_view password) {
  std::string connect(connect_string);
  bool local = connect.empty();
  std::string dir = DatabaseDirectory(connect);
  auto ctx = std::make_unique<SessionContext>(dir);
  RegisterFunctions(ctx->db().raw(), &ctx->rights());
  RegisterExportFunctions(ctx->db().raw(), &ctx->directory());
  RegisterSequenceFunctions(ctx->db().raw(), &ctx->sequences());
  ctx->db().Exec("PRAGMA case_sensitive_like = ON; PRAGMA legacy_alter_table = ON;");
  // An SQLite file of another program, or of another catalog layout, is not misread.
  std::string file = dir + "/" + kDatabaseFile;
  if (!ctx->db().QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1",
                           "tvx_meta") ||
      catalog::Meta(ctx->db(), "catalog_version") != kCatalogVersion)
    Fail(kForeignFile, file);
  catalog::EnsureChangeTable(ctx->db());
  catalog::EnsureObjectTables(ctx->db());
  ctx->SetCost(HashCostOfText(catalog::Meta(ctx->db(), "hash_cost")));
  std::string os_user = catalog::Meta(ctx->db(), "os_user");
  bool os_match = local && !os_user.empty() && CurrentOsUser() == os_user;
  std::string name = LogonName(user);
  if (name.empty()) {
    // The operating-system user who created the local database, through its own account.
    if (!os_match || !password.empty()) Fail(kLogonDenied);
    std::string account = winsys::ascii_upper(os_user);
    if (!catalog::UserExists(ctx->db(), account)) Fail(kLogonDenied);
    ctx->SetUser(std::move(account), false);
  } else if (name == "INTERNAL" && local) {
    if (!os_match) Fail(kLogonDenied);
    ctx->SetUser("SYS", true);
  } else {
    auto verifier = ctx->db().QueryText(kVerifierOfUser, name);
    // An unknown user costs the same check as a wrong password: the time tells nothing.
    bool known = verifier.has_value();
    std::string secret(password);
    std::optional<bool> prepared = known ? TakePreparedCheck(*verifier, secret) : std::nullopt;
    bool matches = prepared ? *prepared
                            : CheckVerifier(known ? *verifier : DummyVerifier(ctx->cost()), secret);
    if (!matches || !known) Fail(kLogonDenied);
    ctx->SetUser(name, false);
    ctx->links().KeepLogonPassword(password);
  }
  ctx->Refresh();
  if (!ctx->rights().Has("CREATE SESSION")) Fail(kNoCreateSession, ctx->user());
  return std::make_unique<SessionImpl>(std::move(ctx));
}

}  // namespace tvx::engine
