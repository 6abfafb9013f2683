// The statement runner over the cursor cache and the client library.
#include "exuqry.h"

#include <cerrno>

#include "exucur.h"
#include "exuerr.h"

namespace {

constexpr int kSession = 0;

// A call of the client library that fails is EXP-00008. The library's own use of the system
// (its database file) may leave errno set without any failure of the export: only the
// export's own calls count for report 222.
void check(int code) {
  if (code != 0) exuerr(EXU_DBERROR, EXU_FATAL);
}

}  // namespace

uaddef exu_text(char* buf, int size, short* ind) {
  uaddef d{};
  d.uadbufp = buf;
  d.uadbufl = size;
  d.uaddtype = TVX72_EXT_STRING;
  d.uadindp = ind;
  return d;
}

uaddef exu_int(int32_t* value, short* ind) {
  uaddef d{};
  d.uadbufp = value;
  d.uadbufl = sizeof *value;
  d.uaddtype = TVX72_EXT_INT32;
  d.uadindp = ind;
  return d;
}

uaddef exu_long(char* buf, int size, short* ind, unsigned short* len) {
  uaddef d{};
  d.uadbufp = buf;
  d.uadbufl = size;
  d.uaddtype = TVX72_EXT_LONG;
  d.uadindp = ind;
  d.uadfclp = len;
  return d;
}

int exu_run(int sno, const uaddef* binds, int nbinds, const uaddef* defs, int ndefs) {
  const int saved_errno = errno;
  const int cursor = exufcp(sno);
  if (nbinds > 0) check(upiab1(kSession, cursor, nbinds, binds));
  check(upiexe(kSession, cursor));
  check(upiad1(kSession, cursor, ndefs, defs));
  errno = saved_errno;
  return cursor;
}

bool exu_fetch(int cursor) {
  const int saved_errno = errno;
  const int code = upifch(kSession, cursor);
  if (code == TVX72_NO_MORE_ROWS) {
    errno = saved_errno;
    return false;
  }
  check(code);
  errno = saved_errno;
  return true;
}
