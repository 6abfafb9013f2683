// The export library's calls (tvx72_upi.h): the default session, its numbered cursors with
// their input variables, and the status block. A statement with input variables is checked
// at parse with nulls in their places and prepared again at each execute with the bound
// values as literals.
#include "tvx72_upi.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bind_text.h"
#include "c_text.h"
#include "caught_call.h"
#include "client_messages.h"
#include "cursor.h"
#include "tvx_engine.h"
#include "winsys/ascii.h"

// Each exported call hands its work as a lambda to Call, which takes the one lock, turns failures
// into codes and records the outcome in this status block and in the session's last error text;
// upigml takes the lock by itself. Calls on a cursor look it up by number with Find, then work on
// its state through Parse, BindAt, DefineAll and Execute. The order for a caller is log on, open,
// parse, bind and define, execute, fetch, and a new parse drops the earlier binds and defines.
// Binds keep the caller's pointers, not the values, so those variables must outlive every execute
// that uses them.
upi_status upi_last_status;

namespace tvx::client {
namespace {

constexpr const char* kVersionText = "Tarvex7 Server Release 7.2.2 - Production";

// A caller's input variable, read at execute.
// The caller's buffer of an input variable; an output variable's value is written back.
struct Bind {
  void* buffer = nullptr;
  int length = 0;
  int external_type = 0;
  // Null when the caller tracks no nulls. On input only -1 has a meaning; any other value sends
  // the buffer's contents.
  short* indicator = nullptr;
};

// The vectors placeholders and binds run in parallel: binds[i] belongs to placeholders[i], and
// Parse resizes both together. An empty bind goes into the statement as NULL.
struct UpiCursor {
  explicit UpiCursor(engine::Session& session, int area) : cursor(session), area_size(area) {}
  Cursor cursor;
  // Used only as a limit that Parse checks the statement against; it is set at open and does not
  // change afterwards.
  int area_size;
  std::string text;  // as parsed, with its place holders
  std::vector<Placeholder> placeholders;
  std::vector<std::optional<Bind>> binds;  // by place holder
  std::vector<std::pair<int, Define>> defines;  // by position, applied again at each prepare
  bool parsed = false;
};

// All state behind the calls. Everything except the mutex itself is read and changed with the
// mutex held.
struct DefaultSession {
  std::mutex mutex;
  std::unique_ptr<engine::Session> session;
  std::map<int, std::unique_ptr<UpiCursor>> cursors;  // closed before the session
  // Not reset at logoff or a new logon, so a number kept from an earlier session finds no cursor
  // instead of somebody else's.
  int next_cursor = 1;
  std::string last_error;

  // Each cursor was built on a reference to the session, so it must go first. Reverse member order
  // already gives that; the explicit clear keeps it true if the members are rearranged.
  ~DefaultSession() { cursors.clear(); }
};

DefaultSession& TheSession() {
  // Built on the first call from any thread, which the language makes safe for a local static.
  static DefaultSession state;
  return state;
}

// The user name "internal", in any case.
bool IsInternal(std::string_view name) {
  return winsys::ascii_iequals(name, "INTERNAL");
}

// Runs `body` under the lock, turns failures into codes, keeps the text of a failure and
// fills the status block with `cursor` and the code.
template <typename Body>
int Call(int session, int cursor, Body&& body) {
  DefaultSession& state = TheSession();
  std::lock_guard lock(state.mutex);
  upi_last_status.cursor = static_cast<unsigned short>(cursor & 0xFFFF);  // upiopn sets its own
  CallOutcome out = CatchFailure([&] { return session != 0 ? TVX72_BAD_ARGUMENT : body(state); });
  int code = out.code;
  std::string& text = out.text;
  // Running out of rows is a normal end of a fetch loop, so it gets no general text, and without a
  // text of its own it leaves the last error message in place.
  if (code != 0 && text.empty() && code != TVX72_NO_MORE_ROWS) text = GeneralText(code);
  if (!text.empty()) state.last_error = text;
  // The status fields are 16 bits wide, so only the low half of the code is kept there; the return
  // value carries the whole code.
  upi_last_status.code = static_cast<unsigned short>(code & 0xFFFF);
  if (out.error_offset >= 0)
    upi_last_status.error_offset = static_cast<unsigned int>(out.error_offset);
  return code;
}

// The session is checked first, so after a logoff the caller hears that it is not logged on, not
// that the cursor is closed. The reference is good until the cursor is erased.
UpiCursor& Find(DefaultSession& state, int cursor) {
  if (state.session == nullptr) throw ClientError(TVX72_NOT_LOGGED_ON);
  auto found = state.cursors.find(cursor);
  if (found == state.cursors.end()) throw ClientError(TVX72_CURSOR_NOT_OPEN);
  return *found->second;
}

void ShowCursor(const UpiCursor& upi) {
  upi_last_status.rows = static_cast<unsigned int>(upi.cursor.RowsProcessed());
  upi_last_status.statement_type = upi.parsed && upi.cursor.IsQuery() ? TVX72_STMT_QUERY : 0;
}

// The literal of one bound value.
std::string Literal(const std::optional<Bind>& bind) {
  // This test comes before any read of the buffer, so a null indicator makes the buffer's contents
  // irrelevant.
  if (!bind || (bind->indicator != nullptr && *bind->indicator == -1)) return "NULL";
  const char* bytes = static_cast<const char*>(bind->buffer);
  switch (bind->external_type) {
    case UPI_EXT_VARCHAR2:
      return QuoteLiteral(std::string_view(bytes, static_cast<size_t>(bind->length)));
    case TVX72_EXT_STRING:
      // A bounded string ends at its NUL or at the length, whichever comes first: "AB" and a NUL
      // in a 10-byte buffer gives 'AB', while ten bytes without a NUL are all taken.
      return QuoteLiteral(bind->length < 0
                              ? std::string_view(bytes)
                              : std::string_view(bytes, strnlen(bytes, bind->length)));
    case TVX72_EXT_INT32: {
      int32_t value;
      // Copied, not read through a cast pointer, because the caller's buffer need not be aligned.
      std::memcpy(&value, bytes, sizeof value);
      return std::to_string(value);
    }
    // Only a float reaches this case, since BindAt admits no other types. Nine significant digits
    // are enough to give the same float back: 0.1 is written as 0.100000001.
    default: {
      float value;
      std::memcpy(&value, bytes, sizeof value);
      char text[32];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
      return text;
    }
  }
}

void Parse(UpiCursor& upi, std::string_view text) {
  // Cleared first and set again only at the end, so a parse that fails anywhere leaves a cursor
  // that Execute and DefineAll refuse.
  upi.parsed = false;
  upi.defines.clear();
  upi.text.assign(text);
  upi.placeholders = FindPlaceholders(upi.text);
  upi.binds.assign(upi.placeholders.size(), std::nullopt);
  // Syntax and names are checked now, with nulls where the values will go.
  std::vector<std::string> nulls(upi.placeholders.size(), "NULL");
  upi.cursor.Parse(Substitute(upi.text, upi.placeholders, nulls));
  size_t items = upi.cursor.ItemCount();
  // The area must hold the text, one byte more, and a fixed share for each item: 40 characters
  // with 3 items need 41 + 3 * UPI_AREA_PER_ITEM. The check has to follow the cursor's parse,
  // which is what makes the item count known.
  if (upi.text.size() + 1 + UPI_AREA_PER_ITEM * items > static_cast<size_t>(upi.area_size)) {
    throw ClientError(UPI_GROW_AREA);
  }
  upi.parsed = true;
}

// Writes the values a block gave its output variables into their bound buffers, as a fetch
// would (text NUL-ended or cut, the indicator -1 for null).
void ReturnOutputs(UpiCursor& upi) {
  for (const auto& [name, value] : upi.cursor.Outputs()) {
    // No break after a match: when a name stands at several place holders, each bound one receives
    // the value.
    for (size_t i = 0; i < upi.placeholders.size(); ++i) {
      const std::optional<Bind>& bind = upi.binds[i];
      if (!upi.placeholders[i].output || upi.placeholders[i].name != name || !bind) continue;
      // An input string may have length -1 for NUL-ended, but writing needs a real bound.
      if (bind->length < 0) throw ClientError(TVX72_BAD_ARGUMENT);
      ConvertResult result =
          ConvertValue(value, OutputBuffer{bind->buffer, bind->length, bind->external_type});
      if (result.code != 0) throw ClientError(result.code);
      // A null leaves the buffer untouched, so the indicator is the only sign of it. Cut text
      // reports its full length: 12 characters into a 10-byte string buffer store 9 and a NUL,
      // with indicator 12. The next execute reads the same indicator, so a -1 left here sends NULL
      // until the caller changes it.
      if (bind->indicator != nullptr) *bind->indicator = result.indicator;
    }
  }
}

void Execute(UpiCursor& upi) {
  if (!upi.parsed) throw ClientError(TVX72_NO_STATEMENT);
  // Without place holders the statement prepared by Parse runs as it is, and its defines are still
  // in force.
  if (!upi.placeholders.empty()) {
    std::vector<std::string> literals;
    // The variables are read here, so a caller can bind once, change the variable from 7 to 8
    // between executes, and send 7 and then 8.
    for (const std::optional<Bind>& bind : upi.binds) literals.push_back(Literal(bind));
    upi.cursor.Parse(Substitute(upi.text, upi.placeholders, literals));
    for (const auto& [position, define] : upi.defines) upi.cursor.Define(position, define);
  }
  upi.cursor.Execute();
  ReturnOutputs(upi);
}

void DefineAll(UpiCursor& upi, int count, const uaddef* defines) {
  if (!upi.parsed) throw ClientError(TVX72_NO_STATEMENT);
  if (count < 0 || (count > 0 && defines == nullptr)) throw ClientError(TVX72_BAD_ARGUMENT);
  // Collected apart and recorded only after the cursor has accepted all of them; if one throws,
  // the list that Execute applies again is unchanged.
  std::vector<std::pair<int, Define>> made;
  for (int i = 0; i < count; ++i) {
    const uaddef& d = defines[i];
    Define define;
    define.buffer = {d.uadbufp, d.uadbufl, d.uaddtype};
    define.indicator = d.uadindp;
    define.returned_length = d.uadfclp;
    define.column_code = d.uadrcdp;
    upi.cursor.Define(i + 1, define);
    made.emplace_back(i + 1, define);
  }
  for (auto& entry : made) {
    // A position defined again replaces its old entry, and others stay: after five defines, a call
    // with a count of 2 replaces positions 1 and 2 and keeps 3 to 5.
    std::erase_if(upi.defines, [&](const auto& old) { return old.first == entry.first; });
    upi.defines.push_back(entry);
  }
}

// The checks let Literal read the buffer without testing it again: it is not null, the type is one
// of four, and the numeric types have exactly 4 bytes. A refused bind leaves the earlier one in
// place.
int BindAt(UpiCursor& upi, size_t index, const Bind& bind) {
  if (bind.buffer == nullptr) return TVX72_BAD_ARGUMENT;
  switch (bind.external_type) {
    case UPI_EXT_VARCHAR2:
      if (bind.length < 0) return TVX72_BAD_ARGUMENT;
      break;
    case TVX72_EXT_STRING:  // a length of -1: NUL-ended without a bound
      if (bind.length < -1) return TVX72_BAD_ARGUMENT;
      break;
    case TVX72_EXT_INT32:
    case TVX72_EXT_FLOAT:
      if (bind.length != 4) return TVX72_BAD_ARGUMENT;
      break;
    default:
      return TVX72_BAD_ARGUMENT;
  }
  upi.binds[index] = bind;
  return 0;
}

}  // namespace
}  // namespace tvx::client

using tvx::client::ClientError;
using tvx::client::DefaultSession;
using tvx::client::Find;
using tvx::client::UpiCursor;

extern "C" {

int upilon(int session, const char* user, int user_len, const char* password, int password_len,
           const char* connect, int connect_len) {
  return tvx::client::Call(session, 0, [&](DefaultSession& state) {
    // The old session is ended before the new logon is tried, so a logon that fails leaves the
    // caller with no session.
    state.cursors.clear();
    if (state.session != nullptr) {
      state.session->Commit();
      state.session.reset();
    }
    std::string_view name = tvx::client::CText(user, user_len);
    std::string_view secret = tvx::client::CText(password, password_len);
    std::string_view database = tvx::client::CText(connect, connect_len);
    // The '@' is split off before the '/', so "ann/pw@db1" gives database "db1", then password
    // "pw" and name "ann". A database or password passed as its own argument wins over the one in
    // the name.
    if (size_t at = name.find('@'); at != std::string_view::npos) {
      if (database.empty()) database = name.substr(at + 1);
      name = name.substr(0, at);
    }
    if (size_t slash = name.find('/'); slash != std::string_view::npos) {
      if (secret.empty()) secret = name.substr(slash + 1);
      name = name.substr(0, slash);
    }
    bool internal = tvx::client::IsInternal(name);
    // Only a password without a name is refused here; with both empty, the logon goes to the
    // engine with an empty name. "internal" may come without a password.
    if (name.empty() && !secret.empty()) throw ClientError(UPI_NO_DEFAULT_USER);
    if (!name.empty() && !internal && secret.empty()) throw ClientError(UPI_NULL_PASSWORD);
    state.session = tvx::engine::LogOn(database, name, secret);
    return 0;
  });
}

int upilof(int session) {
  return tvx::client::Call(session, 0, [&](DefaultSession& state) {
    if (state.session == nullptr) return TVX72_NOT_LOGGED_ON;
    // Cursors go before the commit, so if the commit throws, the session remains logged on but its
    // cursors are gone.
    state.cursors.clear();
    state.session->Commit();
    state.session.reset();
    return 0;
  });
}

// Unlike upilof, this ends the session without a commit and succeeds even when there is none.
int upidhs(int session) {
  return tvx::client::Call(session, 0, [&](DefaultSession& state) {
    state.cursors.clear();
    state.session.reset();
    return 0;
  });
}

int upicom(int session) {
  return tvx::client::Call(session, 0, [&](DefaultSession& state) {
    if (state.session == nullptr) return TVX72_NOT_LOGGED_ON;
    state.session->Commit();
    return 0;
  });
}

int upiopn(int session, int* cursor, int area_size) {
  return tvx::client::Call(session, 0, [&](DefaultSession& state) {
    if (cursor == nullptr) return TVX72_BAD_ARGUMENT;
    if (state.session == nullptr) return TVX72_NOT_LOGGED_ON;
    int area = area_size > 0 ? area_size : UPI_DEFAULT_AREA_SIZE;
    int number = state.next_cursor++;
    state.cursors[number] = std::make_unique<UpiCursor>(*state.session, area);
    *cursor = number;
    // Replaces the 0 that Call stored, as the number was not known then.
    upi_last_status.cursor = static_cast<unsigned short>(number & 0xFFFF);
    return 0;
  });
}

int upicls(int session, int cursor) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    // Called for its checks alone; erasing an unknown number would otherwise pass as success.
    Find(state, cursor);
    state.cursors.erase(cursor);
    return 0;
  });
}

int upiosq(int session, int cursor, const char* text, int text_len) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    if (text == nullptr || text_len < -1) return TVX72_BAD_ARGUMENT;
    tvx::client::Parse(upi, tvx::client::CText(text, text_len));
    tvx::client::ShowCursor(upi);
    return 0;
  });
}

int upipse(int session, int cursor, const char* text, int text_len) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    if (text == nullptr || text_len < -1) return TVX72_BAD_ARGUMENT;
    tvx::client::Parse(upi, tvx::client::CText(text, text_len));
    // Parse has just emptied the binds, so any place holders in the text are executed as NULL.
    tvx::client::Execute(upi);
    tvx::client::ShowCursor(upi);
    return 0;
  });
}

int upibrn(int session, int cursor, int position, void* buffer, int buffer_len,
           int external_type, short* indicator) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    // Positions count from 1. Before the first parse there are no place holders, so every position
    // is refused.
    if (position < 1 || static_cast<size_t>(position) > upi.placeholders.size()) {
      return TVX72_BAD_ARGUMENT;
    }
    return tvx::client::BindAt(upi, static_cast<size_t>(position - 1),
                               {buffer, buffer_len, external_type, indicator});
  });
}

int upibra(int session, int cursor, const char* name, int name_len, void* buffer,
           int buffer_len, int external_type, short* indicator) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    std::string wanted = winsys::ascii_upper(std::string(tvx::client::CText(name, name_len)));
    // ":dept" and "DEPT" both become "DEPT" and find the same place holders.
    if (!wanted.empty() && wanted.front() == ':') wanted.erase(0, 1);
    bool bound = false;
    for (size_t i = 0; i < upi.placeholders.size(); ++i) {
      if (upi.placeholders[i].name != wanted) continue;
      // The checks do not depend on the index, so a bad bind is refused at the first match, before
      // any place holder has changed.
      if (int code = tvx::client::BindAt(upi, i, {buffer, buffer_len, external_type, indicator});
          code != 0) {
        return code;
      }
      bound = true;
    }
    return bound ? 0 : TVX72_BAD_ARGUMENT;
  });
}

int upiad1(int session, int cursor, int count, const uaddef* defines) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    tvx::client::DefineAll(Find(state, cursor), count, defines);
    return 0;
  });
}

int upiab1(int session, int cursor, int count, const uaddef* binds) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    if (count < 0 || static_cast<size_t>(count) > upi.placeholders.size() ||
        (count > 0 && binds == nullptr)) {
      return TVX72_BAD_ARGUMENT;
    }
    // Entries go to place holders 1 to count in order, and those beyond keep their binds. A
    // refused entry stops the loop with the ones before it already bound.
    for (int i = 0; i < count; ++i) {
      const uaddef& b = binds[i];
      if (int code = tvx::client::BindAt(upi, static_cast<size_t>(i),
                                         {b.uadbufp, b.uadbufl, b.uaddtype, b.uadindp});
          code != 0) {
        return code;
      }
    }
    return 0;
  });
}

int upiexe(int session, int cursor) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    tvx::client::Execute(upi);
    tvx::client::ShowCursor(upi);
    return 0;
  });
}

// Does not use Call itself, as upifcn takes the lock.
int upifch(int session, int cursor) { return upifcn(session, cursor, 1); }

int upifcn(int session, int cursor, unsigned int count) {
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    int code = 0;
    for (unsigned int i = 0; i < count && code != TVX72_NO_MORE_ROWS; ++i) {
      code = upi.cursor.Fetch(i);
      // A null in a row is no failure of the fetch, so the loop goes on to the next row.
      if (code == TVX72_NULL_FETCHED) code = 0;
    }
    // Reached at the end of the rows too: a count of 3 with 2 rows left stops at the third fetch,
    // and the status block is still brought up to date before that code is returned.
    tvx::client::ShowCursor(upi);
    return code;
  });
}

int upilgt(int session, int cursor, int position, void* buffer, int buffer_len, int datatype,
           unsigned int* returned_len, int offset) {
  // Zeroed before anything can fail, so an error never leaves an old length behind.
  if (returned_len != nullptr) *returned_len = 0;
  return tvx::client::Call(session, cursor, [&](DefaultSession& state) {
    UpiCursor& upi = Find(state, cursor);
    if (datatype != TVX72_TYPE_LONG && datatype != TVX72_TYPE_LONG_RAW) {
      return TVX72_BAD_ARGUMENT;
    }
    unsigned int count =
        upi.cursor.ReadLongPiece(position, buffer, buffer_len, TVX72_EXT_LONG, offset);
    if (returned_len != nullptr) *returned_len = count;
    return 0;
  });
}

// Bypasses Call so that asking for the message does not overwrite the cursor and code in the
// status block. The text is that of the last failure that had one; later successes do not clear
// it.
int upigml(char* buffer, int buffer_size) {
  DefaultSession& state = tvx::client::TheSession();
  std::lock_guard lock(state.mutex);
  if (buffer == nullptr || buffer_size < 1) return TVX72_BAD_ARGUMENT;
  tvx::client::CopyCText(state.last_error, buffer, buffer_size);
  return 0;
}

int upiver(int session, char* buffer, int buffer_size) {
  // Needs no logon, only session number 0.
  return tvx::client::Call(session, 0, [&](DefaultSession&) {
    if (buffer == nullptr || buffer_size < 1) return TVX72_BAD_ARGUMENT;
    tvx::client::CopyCText(tvx::client::kVersionText, buffer, buffer_size);
    return 0;
  });
}

}  // extern "C"
