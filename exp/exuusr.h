// Users, roles and role grants: the writers that the library's user and role lists and the
// command-line tool's whole-database export share.
#ifndef EXP_EXUUSR_H
#define EXP_EXUUSR_H

#include <cstdint>
#include <functional>

#include "dumvek_export.h"
#include "exulst.h"
#include "exuqry.h"

// Password forms are the database's verifiers, longer than a name: they are kept whole, since
// a cut one could never log on after the import.
inline constexpr int EXU_PASSWORDSZ = 129;

// A user row of statement 13.
struct exuusd {
  char name[EXU_NAMESZ];
  int32_t userid;
  char passwd[EXU_PASSWORDSZ];
  short passwd_ind;
  char datats[EXU_NAMESZ];
  char tempts[EXU_NAMESZ];
  int32_t defrole;
  int32_t profile;
  char profname[EXU_NAMESZ];
};

// Calls `proc` for every user row of statement 13, in user-id order; a row with a value cut
// in its buffer is reported (EXP-00035) and skipped.
void exueau(const std::function<void(const exuusd&)>& proc);

// CREATE USER, or ALTER USER for SYS and SYSTEM, with the password form, tablespaces and
// profile.
void exugcu(const exuusd& u);

// GRANT of the roles granted to `grantee` (null: every role grant), in grant order.
void exugrg(const char* grantee);

// CREATE ROLE for the roles in `list` (null: every role) and their REVOKE from the
// importing SYSTEM.
void exuerl(const object_list* list);

#endif
