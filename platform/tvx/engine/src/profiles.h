// Profiles of resource limits: their statements (profiles.cpp, through ExecProfile of
// session_context.h) and the profile a user is given. A user without one has DEFAULT.
#ifndef TVX_ENGINE_PROFILES_H
#define TVX_ENGINE_PROFILES_H

#include <string>

#include "ast.h"

namespace tvx::engine {

struct StatementContext;
class Db;

// Gives `user` the profile `profile` (CREATE or ALTER USER ... PROFILE); 2380 when there is
// no such profile.
void SetUserProfile(const StatementContext& ctx, const std::string& user, const ast::Name& profile);
// Forgets the profile of a user that is dropped.
void ForgetUserProfile(Db& db, const std::string& user);

}  // namespace tvx::engine

#endif
