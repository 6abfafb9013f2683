// Profiles (see profiles.h): CREATE, ALTER and DROP PROFILE with their resource limits.
#include "profiles.h"

#include <set>

#include "catalog.h"
#include "errors.h"
#include "object_ast.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Carries out the profile statements and records which profile a user has. ExecProfile picks the
// action by statement kind; each action checks its privilege before it looks up the name through
// ProfileId. Creating and altering share SetLimits, which only updates rows, so creation must
// insert a row for each resource first. Profile id 0 is DEFAULT: it cannot be dropped, and a user
// who has it gets no row in tvx_user_profiles.
std::optional<int64_t> ProfileId(Db& db, const std::string& name) {
  SqlStmt s = db.Prepare("SELECT profile_id FROM tvx_profiles WHERE name = ?1");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

// The limit a statement gives: 0 DEFAULT, kUnlimited, or a count from 1 (PRIVATE_SGA in bytes).
int64_t LimitValue(const Name& resource, const std::string& text) {
  if (text == "UNLIMITED") return kUnlimited;
  if (text == "DEFAULT") return 0;
  int64_t unit = 1;
  std::string digits = text;
  // A K or M suffix scales the number: "64K" gives 64 * 1024 = 65536.
  if (digits.back() == 'K' || digits.back() == 'M') {
    unit = digits.back() == 'K' ? 1024 : 1024 * 1024;
    digits.pop_back();
  }
  // The dictionary keeps a limit in 32 bits, its highest value meaning UNLIMITED.
  if (digits.size() > 10) Fail(kInvalidResourceLimit, {}, resource.pos);
  // With at most ten characters left, neither the conversion nor the product with 1024 * 1024 can
  // overflow 64 bits, so the range check below sees the true value.
  const int64_t value = std::stoll(digits) * unit;
  if (value < 1 || value >= kUnlimited) Fail(kInvalidResourceLimit, {}, resource.pos);
  return value;
}

// Resources the statement does not name keep their stored limit, while one given as DEFAULT is set
// to 0.
void SetLimits(Db& db, int64_t profile, const ProfileStmt& s) {
  std::set<std::string> seen;
  SqlStmt update = db.Prepare(
      "UPDATE tvx_profile_limits SET limit_value = ?3 WHERE profile_id = ?1 AND resource = ?2");
  for (const auto& [resource, text] : s.limits) {
    // Naming a resource twice in one statement is an error, reported at the second mention.
    if (!seen.insert(resource.text).second) Fail(kInvalidResource, {}, resource.pos);
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    sqlite3_reset(update.raw());
    update.Bind(1, profile).Bind(2, resource.text).Bind(3, LimitValue(resource, text));
    update.Run();
  }
}

void CreateProfile(const StatementContext& ctx, const ProfileStmt& s) {
  if (!ctx.rights.Has("CREATE PROFILE")) Fail(kInsufficientPrivileges);
  if (ProfileId(ctx.db, s.name.text)) Fail(kProfileExists, s.name.text, s.name.pos);
  // DEFAULT holds id 0, so the first profile created beside it gets 1. An id can come back: with
  // 0, 1 and 2 present, dropping 2 makes the next profile 2 again.
  SqlStmt next = ctx.db.Prepare("SELECT max(profile_id) + 1 FROM tvx_profiles");
  next.Step();
  const int64_t id = next.Int(0);
  ctx.db.Prepare("INSERT INTO tvx_profiles(profile_id, name) VALUES(?1, ?2)")
      .Bind(1, id)
      .Bind(2, s.name.text)
      .Run();
  // Every resource has its row, in the dictionary's order; those not named are DEFAULT.
  SqlStmt limit = ctx.db.Prepare(
      "INSERT INTO tvx_profile_limits(profile_id, resource, limit_value) VALUES(?1, ?2, 0)");
  for (const char* resource : kProfileResources) {
    sqlite3_reset(limit.raw());
    limit.Bind(1, id).Bind(2, resource);
    limit.Run();
  }
  // Must follow the loop above, as an UPDATE without a matching row would lose the limit silently.
  SetLimits(ctx.db, id, s);
}

void AlterProfile(const StatementContext& ctx, const ProfileStmt& s) {
  if (!ctx.rights.Has("ALTER PROFILE")) Fail(kInsufficientPrivileges);
  auto id = ProfileId(ctx.db, s.name.text);
  if (!id) Fail(kNoSuchProfile, s.name.text, s.name.pos);
  SetLimits(ctx.db, *id, s);
}

void DropProfile(const StatementContext& ctx, const ProfileStmt& s) {
  if (!ctx.rights.Has("DROP PROFILE")) Fail(kInsufficientPrivileges);
  auto id = ProfileId(ctx.db, s.name.text);
  if (!id) Fail(kNoSuchProfile, s.name.text, s.name.pos);
  if (*id == 0) Fail(kDefaultProfile, {}, s.name.pos);
  SqlStmt users = ctx.db.Prepare("SELECT 1 FROM tvx_user_profiles WHERE profile_id = ?1");
  users.Bind(1, *id);
  // All three tables are cleared of the id, since a later profile may receive it and would inherit
  // leftover users or limits.
  if (users.Step() && !s.cascade) Fail(kProfileInUse, s.name.text, s.name.pos);
  // With CASCADE its users go back to DEFAULT.
  for (const char* table : {"tvx_user_profiles", "tvx_profile_limits", "tvx_profiles"})
    ctx.db.Prepare(std::string("DELETE FROM ") + table + " WHERE profile_id = ?1").Bind(1, *id).Run();
}

}  // namespace

void SetUserProfile(const StatementContext& ctx, const std::string& user, const Name& profile) {
  auto id = ProfileId(ctx.db, profile.text);
  if (!id) Fail(kNoSuchProfile, profile.text, profile.pos);
  // The old row goes only after the new name is found, so an unknown profile leaves the user's
  // assignment as it was. Deleting before inserting keeps one row per user.
  ForgetUserProfile(ctx.db, user);
  if (*id == 0) return;
  ctx.db.Prepare("INSERT INTO tvx_user_profiles(user_name, profile_id) VALUES(?1, ?2)")
      .Bind(1, user)
      .Bind(2, *id)
      .Run();
}

void ForgetUserProfile(Db& db, const std::string& user) {
  db.Prepare("DELETE FROM tvx_user_profiles WHERE user_name = ?1").Bind(1, user).Run();
}

void ExecProfile(const StatementContext& ctx, const Stmt& stmt) {
  const auto& s = static_cast<const ProfileStmt&>(stmt);
  switch (stmt.kind) {
    case StmtKind::kCreateProfile:
      return CreateProfile(ctx, s);
    case StmtKind::kAlterProfile:
      return AlterProfile(ctx, s);
    // Every kind other than create and alter ends in a drop, so callers must pass only profile
    // statements.
    default:
      return DropProfile(ctx, s);
  }
}

}  // namespace tvx::engine
