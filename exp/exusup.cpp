// Start-up look-ups: the log-on user, a user by name, the full-export role, the export-extension
// flag and the block size.
#include "exusup.h"

#include <cstring>
#include <iterator>

#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulst.h"
#include "exunls.h"
#include "exuqry.h"
#include "exusts.h"
#include "pelin.h"

namespace {

constexpr int EXU_NOBLOCKSIZE = 27;
constexpr int EXU_NOEXTENSION = 39;

// Runs a statement of one number in its select list and fetches its one row; false when
// there is none.
bool single_number(int sno, int32_t* value) {
  const uaddef def = exu_int(value);
  const int cursor = exu_run(sno, nullptr, 0, &def, 1);
  const bool found = exu_fetch(cursor);
  exumcf(sno);
  return found;
}

}  // namespace

int exugus(int specd, char* usrnam, uint32_t* uid, char* psswd) {
  psswd[0] = '\0';
  int sno = EXU_S_LOGON_USER;
  uaddef bind{};
  char wanted[EXU_NAMESZ] = "";
  if (specd) {
    if (usrnam[0] == '\0') return 1;
    usrnam[EXU_NAMESZ - 1] = '\0';
    lxncpu(wanted, sizeof wanted, usrnam, exu_lxhnd(), exu_lxglo());
    std::memcpy(usrnam, wanted, sizeof wanted);
    bind = exu_text(wanted, sizeof wanted);
    sno = EXU_S_USER_BY_NAME;
  }
  char name[EXU_NAMESZ] = "";
  int32_t id = 0;
  short pwind = 0;
  char password[EXU_NAMESZ] = "";
  const uaddef defs[] = {exu_text(name, sizeof name), exu_int(&id),
                         exu_text(password, sizeof password, &pwind)};
  const int cursor = exu_run(sno, &bind, specd ? 1 : 0, defs, std::size(defs));
  const bool found = exu_fetch(cursor);
  exumcf(sno);
  if (!found) return 1;
  std::memcpy(usrnam, name, sizeof name);
  *uid = static_cast<uint32_t>(id);
  if (pwind != -1) std::memcpy(psswd, password, sizeof password);
  return 0;
}

char IsDBA() {
  int32_t count = 0;
  if (!single_number(EXU_S_FULL_DATABASE_ROLE, &count)) return 0;
  return count > 0 ? 1 : 0;
}

uint8_t exucpo() {
  int32_t value = 0;
  if (!single_number(EXU_S_EXTENSION_FLAG, &value) || value == 2)
    exuerr(EXU_NOEXTENSION, EXU_FATAL);
  return static_cast<uint8_t>(value);
}

uint32_t exudbz() {
  int32_t value = 0;
  if (!single_number(EXU_S_BLOCK_SIZE, &value)) exuerr(EXU_NOBLOCKSIZE, EXU_FATAL);
  return static_cast<uint32_t>(value);
}
