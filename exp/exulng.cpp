// Writing one LONG value of a dictionary row.
#include "exulng.h"

#include "dumpfile.h"
#include "exuerr.h"
#include "tvx72_upi.h"

namespace {

// The session argument of the piece read in exu_long_pieces.
constexpr int kSession = 0;

}  // namespace

// Each pass reads at the current offset, so the caller passes the count of bytes it has already
// written. With a buffer of 100 and a value of 250 bytes, a call from offset 100 writes pieces of
// 100 and 50 and stops at the short one. A value of exactly 200 bytes takes one more read, which
// gets 0 bytes and writes nothing.
void exu_long_pieces(int cursor, int datatype, int position, char* buffer, unsigned length,
                     unsigned long offset, bool prefixed) {
  for (;;) {
    unsigned got = 0;
    if (upilgt(kSession, cursor, position, buffer, static_cast<int>(length), datatype, &got,
               static_cast<int>(offset)) != 0) {
      exuerr(EXU_DBERROR, EXU_NONFATAL);
      exuerr(EXU_WRITEFAILED, EXU_FATAL);
    }
    if (got == 0) return;
    if (prefixed) exuwri(got);
    if (exuwrt(buffer, got) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
    offset += got;
    if (got < length) return;
  }
}

namespace {

void bytes(const char* buffer, unsigned long count) {
  if (exuwrt(buffer, count) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
}

}  // namespace

// The order of the tests matters. With `length` 65525 and `startlen` 70000 the second case writes
// 70000 as the length, then the 65525 bytes of the buffer, and exu_long_pieces reads the other
// 4475 from offset 65525.
void exulng(int cursor, int datatype, int position, short indicator, char* buffer, unsigned length,
            unsigned long startlen) {
  if (indicator == -1) {
    exuwrl(EXU_WRL_NULLCOL);
  } else if (startlen > length) {
    // The known total decides before the indicator, which cannot hold a length this long.
    exuwrl(static_cast<long>(startlen));
    bytes(buffer, length);
    exu_long_pieces(cursor, datatype, position, buffer, length, length, false);
  } else if (indicator == 0) {
    exuwrl(static_cast<long>(startlen));
    bytes(buffer, startlen);
  } else if (indicator == -2) {
    exuwrl(EXU_WRL_PIECES);
    exuwri(length);
    bytes(buffer, length);
    exu_long_pieces(cursor, datatype, position, buffer, length, length, true);
    // This 0 is what ends a value written in pieces, so no piece before it may have length 0.
    exuwri(0);
  } else {
    exuwrl(indicator);
    bytes(buffer, length);
    exu_long_pieces(cursor, datatype, position, buffer, length, length, false);
  }
}
