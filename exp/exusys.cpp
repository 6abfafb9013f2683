// The system objects of a whole-database export: tablespaces (statements 26, 38), profiles
// (72, 73), system privileges (59), default roles (58), quotas (39), resource costs (103) and
// rollback segments (29).
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exulst.h"
#include "exumod.h"
#include "exuqry.h"
#include "exusts.h"
#include "exutbd.h"

namespace {

// Rebuilds the statements for objects that belong to the database rather than to one schema. Each
// exporter runs a dictionary statement, turns its rows into text with exuput and finishes with
// exumcf on the same number. Tablespaces and profiles run a second statement per row, bound to
// that row's id. Default roles and quotas fold neighbouring rows of one user into a single ALTER
// USER. Block counts become bytes through exuenv.blksz, which must be set beforehand.
constexpr int kPathSize = 258;
constexpr int kPrivilegeSize = 41;
// The largest int32_t, which exuepr writes as UNLIMITED.
constexpr int32_t kUnlimited = 2147483647;

// With 2048-byte blocks, 100 blocks give 204800. Markers such as -1 must be handled before the
// call, because the cast would turn them into huge sizes.
uint32_t bytes_of(int32_t blocks) { return static_cast<uint32_t>(blocks) * exuenv.blksz; }

}  // namespace

void exuets() {
  exucgn("SYSTEM");
  int32_t id = 0, dflinit = 0, dflincr = 0, dflminext = 0, dflmaxext = 0, dflpctinc = 0;
  char name[EXU_NAMESZ];
  const uaddef defs[] = {exu_int(&id),       exu_text(name, sizeof name), exu_int(&dflinit),
                         exu_int(&dflincr),  exu_int(&dflminext),         exu_int(&dflmaxext),
                         exu_int(&dflpctinc)};
  const int cursor = exu_run(EXU_S_TABLESPACES, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    exuput("\nCREATE TABLESPACE \"%s\" DATAFILE", exu_quote_name(name).c_str());
    char path[kPathSize];
    int32_t blocks = 0;
    // Binds the id just fetched, so the files listed are those of the current tablespace.
    const uaddef bind = exu_int(&id);
    const uaddef file_defs[] = {exu_text(path, sizeof path), exu_int(&blocks)};
    // Uses another statement number than the outer loop, whose cursor stays open meanwhile.
    const int files = exu_run(EXU_S_TABLESPACE_FILES, &bind, 1, file_defs, std::size(file_defs));
    char separator = ' ';
    while (exu_fetch(files)) {
      // The first file follows a blank and later ones a comma: files a and b of 100 and 50 blocks
      // of 2048 bytes give 'a' SIZE 204800 REUSE, 'b' SIZE 102400 REUSE.
      exuput("%c '%s' SIZE %lu REUSE", separator, exu_quote_text(path).c_str(),
             static_cast<unsigned long>(bytes_of(blocks)));
      separator = ',';
    }
    // Ends the inner statement in each round, before the next tablespace runs it again.
    exumcf(EXU_S_TABLESPACE_FILES);
    // Only INITIAL and NEXT are counted in blocks and need converting; the extent counts and the
    // percentage go out as fetched.
    exuput(
        " DEFAULT STORAGE (INITIAL %lu NEXT %lu MINEXTENTS %lu MAXEXTENTS %lu PCTINCREASE %lu)"
        " ONLINE",
        static_cast<unsigned long>(bytes_of(dflinit)),
        static_cast<unsigned long>(bytes_of(dflincr)), static_cast<unsigned long>(dflminext),
        static_cast<unsigned long>(dflmaxext), static_cast<unsigned long>(dflpctinc));
  }
  exumcf(EXU_S_TABLESPACES);
}

void exuepr() {
  int32_t profile = 0;
  char name[EXU_NAMESZ];
  const uaddef defs[] = {exu_int(&profile), exu_text(name, sizeof name)};
  const int cursor = exu_run(EXU_S_PROFILES, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    exuput("\nCREATE PROFILE \"%s\" LIMIT", exu_quote_name(name).c_str());
    char resource[33];
    int32_t limit = 0;
    const uaddef bind = exu_int(&profile);
    const uaddef limit_defs[] = {exu_text(resource, sizeof resource), exu_int(&limit)};
    const int limits = exu_run(EXU_S_PROFILE_LIMITS, &bind, 1, limit_defs, std::size(limit_defs));
    while (exu_fetch(limits)) {
      // Written bare, because a resource name is a keyword here and not an identifier.
      exuput(" %s ", resource);
      // The two markers are sorted out before a number is printed: 2147483647 gives UNLIMITED, -1
      // and 0 give DEFAULT, and 5 gives 5.
      if (limit == kUnlimited) {
        exuput("UNLIMITED");
      } else if (limit == -1 || limit == 0) {
        exuput("DEFAULT");
      } else {
        exuput("%ld", static_cast<long>(limit));
      }
    }
    exumcf(EXU_S_PROFILE_LIMITS);
  }
  exumcf(EXU_S_PROFILES);
}

void exuesp() {
  char grantee[EXU_NAMESZ], privilege[kPrivilegeSize];
  int32_t wgo = 0;
  const uaddef defs[] = {exu_text(grantee, sizeof grantee), exu_text(privilege, sizeof privilege),
                         exu_int(&wgo)};
  const int cursor = exu_run(EXU_S_SYSTEM_PRIVILEGES, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // The privilege is a keyword phrase and stays unquoted, while the grantee is an identifier and
    // is quoted.
    exuput("\nGRANT %s to \"%s\" %s", privilege, exu_quote_name(grantee).c_str(),
           wgo ? " WITH ADMIN OPTION" : "");
  }
  exumcf(EXU_S_SYSTEM_PRIVILEGES);
}

void exuedr() {
  char user[EXU_NAMESZ], role[EXU_NAMESZ], previous[EXU_NAMESZ] = "";
  const uaddef defs[] = {exu_text(user, sizeof user), exu_text(role, sizeof role)};
  const int cursor = exu_run(EXU_S_DEFAULT_ROLES, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // previous starts empty, so the first row opens a statement. Rows (A,R1), (A,R2), (B,R3) give
    // one statement for A with two roles and one for B. This relies on a user's rows arriving
    // together; a user who came back later would get a second statement.
    if (std::strcmp(user, previous) != 0) {
      exuput("\nALTER USER \"%s\" DEFAULT ROLES \"%s\"", exu_quote_name(user).c_str(),
             exu_quote_name(role).c_str());
      std::memcpy(previous, user, sizeof previous);
    } else {
      exuput(", \"%s\"", exu_quote_name(role).c_str());
    }
  }
  exumcf(EXU_S_DEFAULT_ROLES);
}

void exuetq() {
  exucgn("SYSTEM");
  char user[EXU_NAMESZ], space[EXU_NAMESZ], previous[EXU_NAMESZ] = "";
  int32_t maxblocks = 0;
  const uaddef defs[] = {exu_text(user, sizeof user), exu_text(space, sizeof space),
                         exu_int(&maxblocks)};
  const int cursor = exu_run(EXU_S_QUOTAS, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // Opens a statement when the user changes; the QUOTA clauses that follow need no separator but
    // a blank.
    if (std::strcmp(user, previous) != 0) {
      exuput("\nALTER USER \"%s\"", exu_quote_name(user).c_str());
      std::memcpy(previous, user, sizeof previous);
    }
    // -1 means no limit and must not reach bytes_of. A quota of 50 blocks of 2048 bytes is written
    // as 102400.
    if (maxblocks == -1) {
      exuput(" QUOTA UNLIMITED ON \"%s\"", exu_quote_name(space).c_str());
    } else {
      exuput(" QUOTA %lu ON \"%s\"", static_cast<unsigned long>(bytes_of(maxblocks)),
             exu_quote_name(space).c_str());
    }
  }
  exumcf(EXU_S_QUOTAS);
}

void exuerc() {
  char resource[33];
  int32_t cost = 0;
  const uaddef defs[] = {exu_text(resource, sizeof resource), exu_int(&cost)};
  const int cursor = exu_run(EXU_S_RESOURCE_COSTS, nullptr, 0, defs, std::size(defs));
  bool first = true;
  while (exu_fetch(cursor)) {
    // Written with the first row only, so all costs share one statement and an empty result writes
    // nothing.
    if (first) exuput("\nALTER RESOURCE COST ");
    first = false;
    exuput(" %s %lu ", resource, static_cast<unsigned long>(cost));
  }
  exumcf(EXU_S_RESOURCE_COSTS);
}

void exuers() {
  char name[EXU_NAMESZ], space[EXU_NAMESZ];
  int32_t fileno = 0, blockno = 0, is_public = 0;
  const uaddef defs[] = {exu_text(name, sizeof name), exu_text(space, sizeof space),
                         exu_int(&fileno), exu_int(&blockno), exu_int(&is_public)};
  const int cursor = exu_run(EXU_S_ROLLBACK_SEGMENTS, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    exustd storage{};
    storage.file = static_cast<uint32_t>(fileno);
    storage.block = static_cast<uint32_t>(blockno);
    // Takes the segment's file and block from storage and fills in the extent figures that the
    // statement below prints, so both must be set first.
    exudst(storage, false);
    // The sizes are printed as exudst leaves them, without bytes_of. The segment name goes through
    // exu_bare_name and gets no quotes here, unlike the tablespace name.
    exuput(
        "\nCREATE %sROLLBACK SEGMENT %s STORAGE (INITIAL %lu NEXT %lu MINEXTENTS %lu "
        "MAXEXTENTS %lu) TABLESPACE \"%s\"",
        is_public ? "PUBLIC " : "", exu_bare_name(name).c_str(),
        static_cast<unsigned long>(storage.ini), static_cast<unsigned long>(storage.next),
        static_cast<unsigned long>(storage.minext), static_cast<unsigned long>(storage.maxext),
        exu_quote_name(space).c_str());
  }
  exumcf(EXU_S_ROLLBACK_SEGMENTS);
}
