// The row export: fetch plan, define array, array-fetch loop and row values.
#include "exudmr.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exualc.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulng.h"
#include "exulog.h"
#include "exunls.h"
#include "exuout.h"
#include "morvo.h"
#include "pelin.h"

// Writes the rows of one table to the dump. exudmr parses a SELECT on the row cursor, has alcbuf
// size the column buffers and exudfn define them, then fetches arrays of rows that dmpdta writes
// value by value. The steps share exurow: alcbuf sets the rows per fetch and the list of long
// columns, and the fetch loop keeps there the count of rows already written. An exurowbufs frees
// the buffers however the table ends.
exurowplan exurow;

namespace {

constexpr int kSession = 0;
constexpr int kSnapshotLogLine = 234;
constexpr int kRowsLine = 205;
constexpr int kRowsDotsLine = 241;
constexpr int EXU_VALUECUT = 1;
constexpr int EXU_FETCHFAILED = 14;
constexpr int EXU_BADVALUE = 15;
constexpr int EXU_ROWADDRESS = 34;
constexpr int kSnapshotTooOld = 1555;
constexpr int kAreaGrowth = 4096;
constexpr uint32_t kDotsPerLine = 75;

bool is_long(int type) { return type == TVX72_TYPE_LONG || type == TVX72_TYPE_LONG_RAW; }

// Bytes one value takes in the fetch buffer. The listed types have a fixed width, whatever their
// collen.
uint16_t width_of(const exucld& c) {
  switch (c.coldty) {
    case 2: return 22;
    case 12: return 20;
    case 69: return 20;
    case 105:
    case 106: return 256;
    default: return static_cast<uint16_t>(c.collen);
  }
}

int external_type(int type) {
  return type == 69 || type == 105 || type == 106 ? TVX72_EXT_VARCHAR2 : type;
}

void release(void* block) {
  if (block != nullptr) morvo_free(block, __FILE__, __LINE__);
}

// Client calls may touch errno through the database file; only the export's own failures
// count for report 222.
template <typename Call>
int quietly(Call&& call) {
  const int saved = errno;
  const int code = call();
  errno = saved;
  return code;
}

// The bytes of a value; a short write is EXP-00015 then EXP-00002.
void value_bytes(const void* data, std::size_t size, uint32_t rownum, const exutbd& tabd,
                 const exucld& c) {
  if (exuwrt(data, size) >= 0) return;
  exuerr(EXU_BADVALUE, EXU_NONFATAL, rownum, tabd.tname, c.colnam.c_str(), c.coldty);
  exuerr(EXU_WRITEFAILED, EXU_FATAL);
}

// The status block's address of the failing row, for EXP-00034.
void report_row_address() {
  // The offsets follow the layout of the status block and must change with it.
  const auto* status = reinterpret_cast<const unsigned char*>(&upi_last_status);
  uint16_t a = 0, c = 0;
  uint32_t b = 0;
  std::memcpy(&a, status + 24, sizeof a);
  std::memcpy(&b, status + 28, sizeof b);
  std::memcpy(&c, status + 32, sizeof c);
  exuerr(EXU_ROWADDRESS, EXU_FATAL, static_cast<unsigned>(a), static_cast<unsigned>(b),
         static_cast<unsigned>(c));
}

// Frees the plan, the buffers and the define array of one table when its rows end, also
// when a fatal report abandons them.
class exurowbufs {
 public:
  explicit exurowbufs(std::vector<exucld>& coldta) : coldta_(coldta) {}
  ~exurowbufs() {
    frebuf(coldta_);
    release(defines);
  }
  exurowbufs(const exurowbufs&) = delete;
  exurowbufs& operator=(const exurowbufs&) = delete;
  uaddef* defines = nullptr;

 private:
  std::vector<exucld>& coldta_;
};

}  // namespace

// A row costs its widths plus 4 bytes a column. With arraysz 4096, a type 2 column and a plain one
// of collen 30 make 26 + 34 = 60, so 68 rows a fetch before the EXU_MAXROWBFS cap.
int alcbuf(std::vector<exucld>& coldta) {
  uint32_t row_width = 0;
  bool has_long = false;
  for (const exucld& c : coldta) {
    if (is_long(c.coldty)) {
      has_long = true;
    } else {
      row_width += width_of(c);
    }
    row_width += 4;
  }
  uint32_t rows = exuenv.arraysz / (row_width == 0 ? 1 : row_width);
  if (rows < 1) rows = 1;
  if (rows > EXU_MAXROWBFS) rows = EXU_MAXROWBFS;
  // exu_long_pieces is given a cursor and a column but no row, so with a long column a fetch must
  // bring just one row.
  exurow.rowbfs = has_long ? 1 : rows;

  // Signed, so a row wider than arraysz leaves a negative rest, which ends as EXU_LONGMIN below,
  // and not a huge unsigned one.
  long long_size = static_cast<long>(exuenv.arraysz) - static_cast<long>(row_width) - 10;
  if (long_size <= 0) long_size = 0;
  if (long_size < 256) long_size = EXU_LONGMIN;
  if (long_size > static_cast<long>(EXU_LONGMAX)) long_size = EXU_LONGMAX;

  exurow.la.clear();
  for (std::size_t i = 0; i < coldta.size(); ++i) {
    exucld& c = coldta[i];
    auto* d = static_cast<exubfd*>(exualc(sizeof(exubfd)));
    *d = exubfd{external_type(c.coldty), nullptr, 0, nullptr, nullptr};
    // Hooked in with its pointers still null, so frebuf can free a half-built column if one of the
    // next allocations is fatal.
    c.bdesc = d;
    if (is_long(c.coldty)) {
      d->bsize = static_cast<uint16_t>(long_size + 2);
      exurow.la.push_back(static_cast<int>(i));
    } else {
      d->bsize = width_of(c);
    }
    // A zero-width buffer cannot be defined: such a column still gets one byte a row.
    if (d->bsize == 0) d->bsize = 1;
    d->bindic = static_cast<int16_t*>(exualc(sizeof(int16_t) * exurow.rowbfs));
    d->flen = static_cast<uint16_t*>(exualc(sizeof(uint16_t) * exurow.rowbfs));
    d->storge = static_cast<unsigned char*>(exualc(static_cast<std::size_t>(d->bsize) *
                                                   exurow.rowbfs));
  }
  return static_cast<int>(coldta.size());
}

void frebuf(std::vector<exucld>& coldta) {
  for (exucld& c : coldta) {
    if (c.bdesc == nullptr) continue;
    release(c.bdesc->storge);
    release(c.bdesc->bindic);
    release(c.bdesc->flen);
    release(c.bdesc);
    c.bdesc = nullptr;
  }
  exurow.la.clear();
}

// Needs the buffers of alcbuf in place, and they must outlast the fetches that write into them.
// The caller owns the array; null means the define failed.
uaddef* exudfn(int cursor, std::vector<exucld>& coldta, int size) {
  auto* defines = static_cast<uaddef*>(exualc(sizeof(uaddef) * static_cast<std::size_t>(size)));
  for (int i = 0; i < size; ++i) {
    const exubfd& d = *coldta[static_cast<std::size_t>(i)].bdesc;
    defines[i] = uaddef{};
    defines[i].uadbufp = d.storge;
    defines[i].uadbufl = d.bsize;
    defines[i].uaddtype = d.btype;
    defines[i].uadindp = d.bindic;
    defines[i].uadfclp = d.flen;
  }
  if (quietly([&] { return upiad1(kSession, cursor, size, defines); }) != 0) {
    release(defines);
    return nullptr;
  }
  return defines;
}

// The status block counts rows from the start of the query, while exurow.rowcnt still holds the
// count before this fetch. With 150 and 100, i runs from 100 to 149 and at from 0 to 49.
void dmpdta(const exutbd& tabd, int cursor, uint32_t& rownum) {
  const uint32_t fetched = upi_last_status.rows;
  for (uint32_t i = exurow.rowcnt; i < fetched; ++i) {
    // The buffers hold this fetch's rows only.
    const uint32_t at = i - exurow.rowcnt;
    ++rownum;
    // Checks the row before any of it is written, so a cut value closes the dump's rows after the
    // last complete one; report_row_address does not return.
    for (const exucld& c : tabd.coldta) {
      const int16_t ind = c.bdesc->bindic[at];
      if (is_long(c.coldty) || ind == 0 || ind == -1) continue;
      exuerr(EXU_BADVALUE, EXU_NONFATAL, rownum, tabd.tname, c.colnam.c_str(), c.coldty);
      exuwrl(EXU_WRL_ENDROWS);
      exuerr(EXU_VALUECUT, EXU_NONFATAL, static_cast<int>(c.collen),
             static_cast<int>(c.bdesc->bsize), static_cast<int>(ind));
      report_row_address();
    }
    int position = 0;
    for (const exucld& c : tabd.coldta) {
      // Counted before the null test, so it stays the column's place in the SELECT.
      ++position;
      const exubfd& d = *c.bdesc;
      const int16_t ind = d.bindic[at];
      const uint16_t flen = d.flen[at];
      unsigned char* value = d.storge + static_cast<std::size_t>(d.bsize) * at;
      const bool long_column = is_long(c.coldty);
      if (ind == -1) {
        exuwrl(EXU_WRL_NULLCOL);
        continue;
      }
      if (!long_column) {
        if (exuwcv(value, flen)) continue;
        exuwrl(flen);
        value_bytes(value, flen, rownum, tabd, c);
        continue;
      }
      // A positive ind goes out as the length ahead of the bytes. With -2 no such length is
      // written: the first piece carries its own, flen, and a 0 closes the pieces.
      if (ind == -2) {
        exuwrl(EXU_WRL_PIECES);
        exuwri(flen);
      } else if (ind > 0) {
        exuwrl(ind);
      } else {
        exuwrl(flen);
      }
      value_bytes(value, flen, rownum, tabd, c);
      if (ind > 0 || ind == -2) {
        // The first piece must be written by now, as its buffer is handed over here.
        exu_long_pieces(cursor, c.coldty, position, reinterpret_cast<char*>(value), d.bsize,
                        flen, ind == -2);
        if (ind == -2) exuwri(0);
      }
    }
  }
}

void exugis(const exutbd& tabd) {
  std::vector<exuinscol> cols;
  cols.reserve(tabd.coldta.size());
  for (const exucld& c : tabd.coldta) cols.push_back({c.colnam.c_str(), c.coldty, c.collen});
  exuwin(tabd.tname, cols.data(), cols.size());
}

bool exudmr(const char* uname, exutbd& tabd) {
  // Tables whose names start with MLOG$_ get the end mark but no rows, and count as done.
  if (lxhsncmp(tabd.tname, "MLOG$_", 6, exu_lxhnd(), exu_lxglo()) == 0) {
    exu_summary(kSnapshotLogLine);
    exuwrl(EXU_WRL_ENDROWS);
    return true;
  }
  const std::string query = "SELECT * FROM \"" + exu_quote_name(uname) + "\".\"" +
                            exu_quote_name(tabd.tname) + "\"";
  int code = 0;
  for (;;) {
    code = quietly([&] { return upipse(kSession, exuenv.dmpcrs, query.c_str(), -1); });
    if (code != UPI_GROW_AREA) break;
    // The area size is given at open, so the cursor is reopened 4096 bytes larger, say 16384 to
    // 20480. Later cursors of the cache get the new size too. If the open fails, code is still
    // UPI_GROW_AREA and the report below is fatal.
    exu_set_cursor_area(exu_cursor_area() + kAreaGrowth);
    quietly([&] { return upicls(kSession, exuenv.dmpcrs); });
    if (quietly([&] { return upiopn(kSession, &exuenv.dmpcrs, exu_cursor_area()); }) != 0) break;
  }
  if (code != 0) {
    exuwrl(EXU_WRL_ENDROWS);
    exuerr(EXU_DBERROR, EXU_FATAL);
  }

  exurowbufs buffers(tabd.coldta);
  const int count = alcbuf(tabd.coldta);
  buffers.defines = exudfn(exuenv.dmpcrs, tabd.coldta, count);
  if (buffers.defines == nullptr) {
    exuwrl(EXU_WRL_ENDROWS);
    exuerr(EXU_DBERROR, EXU_FATAL);
  }

  uint32_t rownum = 0;
  exurow.rowcnt = 0;
  do {
    for (const int i : exurow.la) {
      const exubfd& d = *tabd.coldta[static_cast<std::size_t>(i)].bdesc;
      std::memset(d.storge, 0, d.bsize);
    }
    code = quietly([&] { return exucli.fetch(kSession, exuenv.dmpcrs, exurow.rowbfs); });
    // Tested before code, since a fetch that ends the query may still bring rows: of 150 rows at
    // 100 a fetch, the last 50 can come with the no-more-rows code.
    if (upi_last_status.rows == exurow.rowcnt) break;
    dmpdta(tabd, exuenv.dmpcrs, rownum);
    exurow.rowcnt = upi_last_status.rows;
    exufbk(rownum, false);
  } while (code == 0);
  exuwrl(EXU_WRL_ENDROWS);

  if (code == TVX72_NO_MORE_ROWS) {
    exu_summary(exuenv.feedback > 0 ? kRowsDotsLine : kRowsLine, rownum);
    exufbk(0, true);
    return true;
  }
  // The fetch's return code stays in the status block for EXP-00008.
  upi_last_status.code = static_cast<unsigned short>(code);
  exuerr(EXU_FETCHFAILED, EXU_NONFATAL, rownum + 1, tabd.tname);
  // Error 1555 is survived only when the export is not consistent; the caller then gets false for
  // a table with part of its rows.
  const bool tolerated = code == kSnapshotTooOld && !exuenv.consistent;
  exuerr(EXU_DBERROR, tolerated ? EXU_NONFATAL : EXU_FATAL);
  return false;
}

// nrows is the table's running total. With feedback 1000 and a total of 2500 from a zero start,
// two dots are written and rowcnt stands at 2000; the next dot is due at 3000.
void exufbk(uint32_t nrows, bool reset) {
  if (reset) {
    exuenv.fdbk_st = {0, 0};
    return;
  }
  const uint32_t every = exuenv.feedback;
  if (every == 0) return;
  while (nrows >= exuenv.fdbk_st.rowcnt + every) {
    exuenv.fdbk_st.rowcnt += every;
    // The line breaks only when a 76th dot is due, so exactly 75 dots are not followed by a break
    // here.
    if (exuenv.fdbk_st.curpos > 0 && exuenv.fdbk_st.curpos % kDotsPerLine == 0) {
      WOutput(EXU_CONSOLE, "\n");
      if (exu_log_handle() > 0) WOutput(exu_log_handle(), "\n");
    }
    WOutput(EXU_CONSOLE, ".");
    if (exu_log_handle() > 0) WOutput(exu_log_handle(), ".");
    ++exuenv.fdbk_st.curpos;
  }
}
