// Sequences (see sequences.h): CREATE, ALTER and DROP SEQUENCE with their options, and the
// functions behind NEXTVAL and CURRVAL. A sequence keeps the next number it will give
// (last_number), which is what the export writes as its START WITH.
#include "sequences.h"

#include "catalog.h"
#include "errors.h"
#include "object_ast.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Sequence numbers reach 27 digits: more than 64 bits hold.
using Big = __int128;

// Leading zeros count towards this limit. Even 28 nines stay far below the 128-bit maximum of
// about 1.7e38, so neither ParseBig's running total nor the difference of two limits can overflow.
constexpr int kMaxDigits = 28;

Big Pow10(int n) {
  Big v = 1;
  while (n-- > 0) v *= 10;
  return v;
}
const Big kAscendingMax = Pow10(27) - 1;
const Big kDescendingMin = -(Pow10(26) - 1);

// Reads statement options as well as catalog values. An empty text, a lone minus, a plus sign or a
// blank fails with kInvalidNumber.
Big ParseBig(const std::string& text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  if (at == text.size() || text.size() - at > kMaxDigits) Fail(kInvalidNumber);
  Big v = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') Fail(kInvalidNumber);
    v = v * 10 + (text[at] - '0');
  }
  return negative ? -v : v;
}

// Peels digits from the low end. A negative value leaves negative remainders, so each digit is
// flipped rather than the whole number: -42 gives -2, then -4, and becomes "-42".
std::string BigText(Big v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string out;
  for (; v != 0; v /= 10) {
    const int digit = static_cast<int>(v % 10);
    out.insert(out.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
  }
  return negative ? "-" + out : out;
}

// `last` is the next number to give, not the latest one given. Without CYCLE it may lie beyond
// `min` or `max`, which marks the sequence as exhausted.
struct Sequence {
  Big min = 1, max = kAscendingMax, increment = 1, last = 1;
  bool cycle = false, order = false;
  int64_t cache = 20;
};

std::optional<Sequence> ReadSequence(sqlite3* db, int64_t id) {
  SqlStmt s(db,
            "SELECT min_value, max_value, increment_by, cycle_flag, order_flag, cache_size, "
            "last_number FROM tvx_sequences WHERE obj_id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  Sequence q;
  q.min = ParseBig(s.Text(0));
  q.max = ParseBig(s.Text(1));
  q.increment = ParseBig(s.Text(2));
  q.cycle = s.Text(3) == "Y";
  q.order = s.Text(4) == "Y";
  q.cache = s.Int(5);
  q.last = ParseBig(s.Text(6));
  return q;
}

// One statement serves both CREATE and ALTER. The four big numbers are bound as text because
// SQLite integers hold only 64 bits.
void WriteSequence(Db& db, int64_t id, const Sequence& q) {
  db.Prepare(
        "INSERT OR REPLACE INTO tvx_sequences(obj_id, min_value, max_value, increment_by, "
        "cycle_flag, order_flag, cache_size, last_number) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, id)
      .Bind(2, BigText(q.min))
      .Bind(3, BigText(q.max))
      .Bind(4, BigText(q.increment))
      .Bind(5, q.cycle ? "Y" : "N")
      .Bind(6, q.order ? "Y" : "N")
      .Bind(7, q.cache)
      .Bind(8, BigText(q.last))
      .Run();
}

// Applies the options of `s` to `q`; the limits a statement leaves out follow the direction.
void Apply(const SequenceStmt& s, Sequence& q, bool create) {
  // The increment comes first because its sign selects the default limits below. In an ALTER, an
  // option left out keeps its value, so reversing the direction alone does not reset the limits.
  if (s.increment) q.increment = ParseBig(*s.increment);
  if (q.increment == 0) Fail(kZeroIncrement);
  const bool up = q.increment > 0;
  if (s.maxvalue) {
    q.max = ParseBig(*s.maxvalue);
  } else if (s.nomaxvalue || create) {
    q.max = up ? kAscendingMax : -1;
  }
  if (s.minvalue) {
    q.min = ParseBig(*s.minvalue);
  } else if (s.nominvalue || create) {
    q.min = up ? 1 : kDescendingMin;
  }
  if (s.cycle) q.cycle = *s.cycle;
  if (s.order) q.order = *s.order;
  // NOCACHE is kept as 0, which also turns off the cycle check below.
  if (s.nocache) q.cache = 0;
  if (s.cache) {
    const Big cache = ParseBig(*s.cache);
    if (cache < 2 || cache > 2147483647) Fail(kCacheTooSmall);
    q.cache = static_cast<int64_t>(cache);
  }
  if (q.min >= q.max) Fail(kMinNotBelowMax);
  // The span is measured in steps, whatever the direction. MINVALUE 1 MAXVALUE 10 CYCLE gives 9 /
  // 1 = 9, so the default cache of 20 is refused while CACHE 9 passes.
  const Big step = up ? q.increment : -q.increment;
  if (q.cycle && q.cache > 0 && (q.max - q.min) / step < q.cache) Fail(kCacheOverCycle);
}

// A name that belongs to another type of object fails just like a missing one.
ObjectInfo FindSequence(const StampingContext& ctx, const ObjectName& name) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, name), name.object().text);
  if (!o || o->type != "SEQUENCE") Fail(kNoSuchSequence, {}, name.pos);
  return *o;
}

void CreateSequence(const StampingContext& ctx, const SequenceStmt& s) {
  const std::string owner = OwnerOf(ctx, s.name);
  RequireCreate(ctx, owner, "SEQUENCE");
  RequireOwner(ctx, owner);
  RequireFree(ctx, owner, s.name.object().text, kTableSpace);
  Sequence q;
  Apply(s, q, true);
  // Without START WITH, an ascending sequence begins at its minimum and a descending one at its
  // maximum: INCREMENT BY -1 alone starts at -1. The range checks run before anything is added to
  // the catalog.
  q.last = s.start ? ParseBig(*s.start) : q.increment > 0 ? q.min : q.max;
  if (q.last < q.min) Fail(kStartBelowMin);
  if (q.last > q.max) Fail(kStartAboveMax);
  const int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "SEQUENCE", "");
  WriteSequence(ctx.db, id, q);
}

void AlterSequence(const StampingContext& ctx, const SequenceStmt& s) {
  const ObjectInfo o = FindSequence(ctx, s.name);
  if (o.owner != ctx.user && !ctx.rights.HasOn(o.id, o.owner, "ALTER") &&
      !ctx.rights.Has("ALTER ANY SEQUENCE"))
    Denied(ctx, o);
  Sequence q = *ReadSequence(ctx.db.raw(), o.id);
  Apply(s, q, false);
  // The next number must stay within the new limits: with `last` at 50, MAXVALUE 49 is refused and
  // 50 is accepted.
  if (q.max < q.last) Fail(kMaxBelowCurrent);
  if (q.min > q.last) Fail(kMinAboveCurrent);
  WriteSequence(ctx.db, o.id, q);
  ctx.StampChanged(o);
}

void DropSequence(const StampingContext& ctx, const SequenceStmt& s) {
  const ObjectInfo o = FindSequence(ctx, s.name);
  // Unlike ALTER, no grant on the single sequence is enough here.
  if (o.owner != ctx.user && !ctx.rights.Has("DROP ANY SEQUENCE")) Denied(ctx, o);
  catalog::RemoveObject(ctx.db, o.id);
}

// --- NEXTVAL and CURRVAL

void Result(sqlite3_context* fn, const std::string& number) {
  // SQLite takes its own copy, since a later draw overwrites the session's string.
  sqlite3_result_text(fn, number.c_str(), static_cast<int>(number.size()), SQLITE_TRANSIENT);
}

std::string NameOf(sqlite3* db, int64_t id) {
  SqlStmt s(db, "SELECT name FROM tvx_objects WHERE obj_id = ?1");
  s.Bind(1, id);
  return s.Step() ? s.Text(0) : std::string();
}

void NextVal(sqlite3_context* fn, int, sqlite3_value** args) {
  auto* values = static_cast<SequenceValues*>(sqlite3_user_data(fn));
  sqlite3* db = sqlite3_context_db_handle(fn);
  const int64_t id = sqlite3_value_int64(args[0]);
  // Engine errors are turned into SQL errors here, because an exception must not unwind through
  // SQLite's C frames.
  try {
    std::optional<Sequence> q = ReadSequence(db, id);
    if (!q) Fail(kNoSuchSequence);
    const Big value = q->last;
    // The limit is tested on the number being given, not on the next one. With a maximum of 10,
    // the draw of 10 succeeds and stores 11, and the following draw fails.
    if (value > q->max || value < q->min) Fail(kSequenceExhausted, NameOf(db, id));
    Big next = value + q->increment;
    // A cycle restarts at the limit, not at START WITH: 1 to 10 by 3 gives 1, 4, 7, 10, then 13
    // wraps to 1.
    if (q->cycle && (next > q->max || next < q->min)) next = q->increment > 0 ? q->min : q->max;
    SqlStmt update(db, "UPDATE tvx_sequences SET last_number = ?2 WHERE obj_id = ?1");
    update.Bind(1, id).Bind(2, BigText(next));
    update.Run();
    values->current[id] = BigText(value);
    Result(fn, values->current[id]);
  } catch (const EngineError& e) {
    sqlite3_result_error(fn, e.what(), -1);
  }
}

// Answers from the session's memory alone, so draws by other sessions do not show. Before this
// session's first NEXTVAL of the sequence it is an error.
void CurrVal(sqlite3_context* fn, int, sqlite3_value** args) {
  auto* values = static_cast<SequenceValues*>(sqlite3_user_data(fn));
  const int64_t id = sqlite3_value_int64(args[0]);
  auto it = values->current.find(id);
  if (it != values->current.end()) return Result(fn, it->second);
  try {
    Fail(kCurrvalUndefined, NameOf(sqlite3_context_db_handle(fn), id));
  } catch (const EngineError& e) {
    sqlite3_result_error(fn, e.what(), -1);
  }
}

}  // namespace

// `values` is passed without a destructor, so SQLite never frees it.
void RegisterSequenceFunctions(sqlite3* db, SequenceValues* values) {
  // Neither is deterministic: each row draws its own number.
  sqlite3_create_function_v2(db, "tvx_nextval", 1, SQLITE_UTF8, values, NextVal, nullptr,
                             nullptr, nullptr);
  sqlite3_create_function_v2(db, "tvx_currval", 1, SQLITE_UTF8, values, CurrVal, nullptr,
                             nullptr, nullptr);
}

// `type` is written only on success. The SQL carries the object id, not the name: id 57 gives
// tvx_nextval(57).
std::optional<std::string> SequenceValueSql(Db& db, const Rights& rights, const std::string& owner,
                                            const std::string& name, bool next, TypeInfo* type) {
  auto o = catalog::FindObject(db, owner, name);
  if (!o || o->type != "SEQUENCE") return std::nullopt;
  // A missing privilege reads as a missing sequence, so the error does not reveal that it exists.
  if (!rights.HasOn(o->id, o->owner, "SELECT") && !rights.Has("SELECT ANY SEQUENCE"))
    Fail(kNoSuchSequence);
  *type = TypeInfo{kNumber, 22, 0, 0, false};
  return std::string(next ? "tvx_nextval(" : "tvx_currval(") + std::to_string(o->id) + ")";
}

void ExecSequence(const StampingContext& ctx, const Stmt& stmt) {
  const auto& s = static_cast<const SequenceStmt&>(stmt);
  switch (stmt.kind) {
    case StmtKind::kCreateSequence:
      return CreateSequence(ctx, s);
    case StmtKind::kAlterSequence:
      return AlterSequence(ctx, s);
    // Any other kind would be treated as a drop, so callers must pass only the three sequence
    // statements, as StatementImpl::Execute does.
    default:
      return DropSequence(ctx, s);
  }
}

}  // namespace tvx::engine
