// The statement runner over the cursor cache and the client library.
#include "exuqry.h"

#include <cerrno>
#include <map>
#include <vector>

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

// Per cursor, the column codes of its defined items (1406: cut) and which are LONG.
struct exucodes {
  std::vector<unsigned short> codes;
  std::vector<bool> is_long;
};
std::map<int, exucodes> defined;

constexpr unsigned short kCut = 1406;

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
  // Every item reports whether it was cut: the caller's descriptors with column codes.
  exucodes& c = defined[cursor];
  c.codes.assign(static_cast<std::size_t>(ndefs), 0);
  c.is_long.assign(static_cast<std::size_t>(ndefs), false);
  std::vector<uaddef> items(defs, defs + ndefs);
  for (int i = 0; i < ndefs; ++i) {
    items[i].uadrcdp = &c.codes[static_cast<std::size_t>(i)];
    c.is_long[static_cast<std::size_t>(i)] =
        items[i].uaddtype == TVX72_EXT_LONG || items[i].uaddtype == TVX72_EXT_LONG_RAW;
  }
  check(upiad1(kSession, cursor, ndefs, items.data()));
  errno = saved_errno;
  return cursor;
}

int exu_cut_item(int cursor) {
  const auto found = defined.find(cursor);
  if (found == defined.end()) return 0;
  const exucodes& c = found->second;
  for (std::size_t i = 0; i < c.codes.size(); ++i) {
    if (c.codes[i] == kCut && !c.is_long[i]) return static_cast<int>(i + 1);
  }
  return 0;
}

void exu_report_cut(const char* object, int item) {
  exuerr(EXU_CUTVALUE, EXU_NONFATAL, object, item);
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
