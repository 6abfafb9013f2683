// The C entry points of libtvx72. The library's state is one registry of log-on areas (each
// with its session and last error) and cursor areas (each with its cursor), keyed by the
// areas' addresses; every call takes the registry's lock, turns errors into return codes and
// stores the code in the area it was given.
#include "tvx72.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "c_text.h"
#include "caught_call.h"
#include "client_messages.h"
#include "cursor.h"
#include "tvx_engine.h"

// The library hands the engine's codes on as they are: what tvx72.h publishes must match.
static_assert(TVX72_NO_MORE_ROWS == tvx::engine::kNoMoreRows);
static_assert(TVX72_NULL_FETCHED == tvx::engine::kNullFetched);
static_assert(TVX72_NO_SUCH_ITEM == tvx::engine::kNoSuchItem);
static_assert(TVX72_LOGON_DENIED == tvx::engine::kLogonDenied);
static_assert(TVX72_NO_SUCH_TABLE == tvx::engine::kNoSuchTable);
static_assert(TVX72_NO_LOCAL_DATABASE == tvx::engine::kNoLocalDatabase);
// tvx_describe passes a column's type number on unchanged, so these must agree as well. A
// difference stops the build instead of giving callers wrong types.
static_assert(TVX72_TYPE_VARCHAR2 == tvx::engine::kVarchar2);
static_assert(TVX72_TYPE_NUMBER == tvx::engine::kNumber);
static_assert(TVX72_TYPE_LONG == tvx::engine::kLong);
static_assert(TVX72_TYPE_ROWID == tvx::engine::kRowid);
static_assert(TVX72_TYPE_DATE == tvx::engine::kDate);
static_assert(TVX72_TYPE_RAW == tvx::engine::kRaw);
static_assert(TVX72_TYPE_LONG_RAW == tvx::engine::kLongRaw);
static_assert(TVX72_TYPE_CHAR == tvx::engine::kChar);

namespace tvx::client {
namespace {

// Byte offsets inside the caller's areas; part of the interface (see tvx72.h).
constexpr size_t kReturnCodeOffset = 12;
constexpr size_t kStatementTypeOffset = 2;

// Writes the low byte first whatever the machine's own order, and needs no alignment. Code 1001 is
// 0x03E9, stored as E9 then 03. Only the low 16 bits are kept.
void StoreWord(unsigned char* area, size_t offset, int value) {
  area[offset] = static_cast<unsigned char>(value & 0xFF);
  area[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The entry outlives a failed log-on so that tvx_error_text can still find the message. Having an
// entry therefore does not mean being logged on; callers test `session` as well.
struct LogonArea {
  std::unique_ptr<engine::Session> session;  // null after a failed log-on
  int last_code = 0;
  std::string last_text;  // whole message of the last failure
};

struct CursorArea {
  // The key of the log-on the cursor was opened under, used to find its error slot and to close
  // the cursor at log-off.
  const unsigned char* lda = nullptr;
  std::unique_ptr<Cursor> cursor;
};

class Registry {
 public:
  // Guards both maps and is held while the engine works, so a long execute on one cursor holds up
  // calls on the others. It is not recursive: the entry points and WithCursor lock it, while
  // CloseCursorsOf and LogOff expect it to be held already and must not lock it again.
  std::mutex mutex;
  // Declared before the cursors so that cursors, which use their sessions, go first.
  std::unordered_map<const unsigned char*, LogonArea> logons;
  std::unordered_map<const unsigned char*, CursorArea> cursors;

  // The cursors are destroyed, but the callers' areas are not touched. A later call on one of them
  // finds no entry and gets 1001.
  void CloseCursorsOf(const unsigned char* lda) {
    std::erase_if(cursors, [lda](const auto& entry) { return entry.second.lda == lda; });
  }
};

Registry& TheRegistry() {
  // Made on the first call, and the language makes that first use sound even from several threads.
  static Registry registry;
  return registry;
}

// A log-on's "name@connect": the connect string after the first '@' ("" for none).
struct LogonUser {
  // Both parts are views into the text that was passed in, so that text must outlive them.
  std::string_view name;
  std::string_view connect;
};
LogonUser SplitLogonUser(std::string_view user) {
  // "system@/tmp/db" gives the name "system" and the connect string "/tmp/db". Later '@' signs
  // stay in the connect string, so "a@b@c" gives "a" and "b@c".
  size_t at = user.find('@');
  if (at == std::string_view::npos) return {user, {}};
  return {user.substr(0, at), user.substr(at + 1)};
}

// Runs `body`, turning what it throws into a code recorded as the last error of `logon`
// (when known). Returns the code of `body` or of the failure.
template <typename Body>
int Guarded(LogonArea* logon, Body&& body) {
  CallOutcome out = CatchFailure(body);
  // The last error is replaced only when there is a message. A call that succeeds, or a body that
  // returns a code without a message, leaves the earlier text in place.
  if (!out.text.empty() && logon != nullptr) {
    logon->last_code = out.code;
    logon->last_text = out.text;
  }
  return out.code;
}

int Finish(unsigned char* area, int code) {
  // Stores 0 on success too, so the area shows the result of the latest call and not of the latest
  // failure. A null area gets the return value only.
  if (area != nullptr) StoreWord(area, kReturnCodeOffset, code);
  return code;
}

// Ends the session of `lda` after a commit; on a failed commit the session stays.
int LogOff(Registry& registry, unsigned char* lda) {
  auto found = registry.logons.find(lda);
  if (found == registry.logons.end() || found->second.session == nullptr) {
    return TVX72_NOT_LOGGED_ON;
  }
  // The cursors use the session, so they go before it. They are gone even if the commit then fails
  // and the session stays. `found` remains valid because only the other map is changed.
  registry.CloseCursorsOf(lda);
  int code = Guarded(&found->second, [&] {
    found->second.session->Commit();
    return 0;
  });
  // Erasing the entry drops its last error as well. After a failed commit the entry stays, with
  // the message for tvx_error_text and the session for another try.
  if (code == 0) registry.logons.erase(found);
  return code;
}

// Runs `body` on the cursor of `cda`; 1001 when it is not open.
template <typename Body>
int WithCursor(unsigned char* cda, Body&& body) {
  // There is no area to store the code in, so Finish is not needed.
  if (cda == nullptr) return TVX72_CURSOR_NOT_OPEN;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.cursors.find(cda);
  if (found == registry.cursors.end()) return Finish(cda, TVX72_CURSOR_NOT_OPEN);
  // A cursor has no error text of its own: its failures are recorded in the log-on it was opened
  // under, and that is the area to pass to tvx_error_text.
  auto logon = registry.logons.find(found->second.lda);
  LogonArea* errors = logon == registry.logons.end() ? nullptr : &logon->second;
  // The reference holds for the whole body because the lock is kept and nothing else can erase the
  // entry. For the same reason a body must not call an entry point that locks the registry.
  Cursor& cursor = *found->second.cursor;
  return Finish(cda, Guarded(errors, [&] { return body(cursor); }));
}

}  // namespace
}  // namespace tvx::client

using tvx::client::Cursor;
using tvx::client::Finish;
using tvx::client::Guarded;
using tvx::client::Registry;
using tvx::client::CText;
using tvx::client::TheRegistry;
using tvx::client::WithCursor;

extern "C" {

// The hda and the mode are accepted for the interface and have no effect.
int tvx_logon(unsigned char* lda, unsigned char* /*hda*/, const char* user, int user_len,
              const char* password, int password_len, int /*mode*/) {
  if (lda == nullptr) return TVX72_BAD_ARGUMENT;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.logons.find(lda);
  // Logging on with an area already in use first ends its old session, including the commit. If
  // that commit fails, the old session stays and no new log-on is tried.
  if (found != registry.logons.end() && found->second.session != nullptr) {
    if (int code = tvx::client::LogOff(registry, lda); code != 0) return Finish(lda, code);
  }
  // Takes over the entry a failed log-on left behind, or makes a new one.
  tvx::client::LogonArea& logon = registry.logons[lda];
  logon.session.reset();
  tvx::client::LogonUser named = tvx::client::SplitLogonUser(CText(user, user_len));
  std::string_view secret = CText(password, password_len);
  // If LogOn throws, the assignment never happens: the session stays null while the entry keeps
  // the error, and the next calls on this area answer that it is not logged on.
  return Finish(lda, Guarded(&logon, [&] {
                  logon.session = tvx::engine::LogOn(named.connect, named.name, secret);
                  return 0;
                }));
}

void tvx_prepare_logon(const char* user, int user_len, const char* password, int password_len) {
  tvx::client::LogonUser logon = tvx::client::SplitLogonUser(CText(user, user_len));
  // A failure is dropped here since there is no area to report it in. Catching it still matters,
  // because no exception may leave through the C interface. The registry is not used, so no lock
  // is taken.
  tvx::client::CatchFailure([&] {
    tvx::engine::PrepareLogOn(logon.connect, logon.name, CText(password, password_len));
    return 0;
  });
}

int tvx_logoff(unsigned char* lda) {
  if (lda == nullptr) return TVX72_NOT_LOGGED_ON;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The code is stored in the area even when it was never logged on, so it must point to writable
  // memory in any case.
  return Finish(lda, tvx::client::LogOff(registry, lda));
}

int tvx_open_cursor(unsigned char* cda, unsigned char* lda, const char* /*dbn*/,
                    int /*dbn_len*/, int /*area_size*/, const char* /*uid*/, int /*uid_len*/) {
  if (cda == nullptr) return TVX72_BAD_ARGUMENT;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // A null lda needs no check of its own: it is no key in the map and ends as not logged on.
  auto logon = registry.logons.find(lda);
  if (logon == registry.logons.end() || logon->second.session == nullptr) {
    return Finish(cda, TVX72_NOT_LOGGED_ON);
  }
  // Opening an area again replaces its cursor without a close first. The old one is dropped before
  // the new one is made, so a failure below leaves the area closed.
  registry.cursors.erase(cda);
  return Finish(cda, Guarded(&logon->second, [&] {
                  // The cursor is made before its map entry. If the constructor throws, no entry
                  // with a null cursor is left behind for WithCursor to dereference.
                  auto cursor = std::make_unique<Cursor>(*logon->second.session);
                  registry.cursors[cda] = tvx::client::CursorArea{lda, std::move(cursor)};
                  return 0;
                }));
}

int tvx_close_cursor(unsigned char* cda) {
  if (cda == nullptr) return TVX72_CURSOR_NOT_OPEN;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The number of entries erased tells whether the cursor was open, so closing it twice gives 1001
  // the second time. The session is not affected.
  bool open = registry.cursors.erase(cda) != 0;
  return Finish(cda, open ? 0 : TVX72_CURSOR_NOT_OPEN);
}

int tvx_parse(unsigned char* cda, const char* text, int text_len, int /*deferred*/,
              int /*language*/) {
  return WithCursor(cda, [&](Cursor& cursor) {
    // Cleared before anything can fail, so a refused statement does not leave the type of the one
    // before it in the area.
    tvx::client::StoreWord(cda, tvx::client::kStatementTypeOffset, 0);
    // A length of -1 is let through and anything lower is refused. Throwing instead of returning
    // the code lets Guarded record a message with it.
    if (text == nullptr || text_len < -1) throw tvx::client::ClientError(TVX72_BAD_ARGUMENT);
    cursor.Parse(CText(text, text_len));
    tvx::client::StoreWord(cda, tvx::client::kStatementTypeOffset,
                           cursor.IsQuery() ? TVX72_STMT_QUERY : 0);
    return 0;
  });
}

int tvx_describe(unsigned char* cda, int position, int* size, short* type, char* name,
                 int* name_len, int* display_size, short* precision, short* scale,
                 short* null_ok) {
  return WithCursor(cda, [&](Cursor& cursor) {
    // Comes before the first write, so the caller's variables keep their values if it throws.
    const tvx::engine::ColumnDesc& column = cursor.Describe(position);
    if (size != nullptr) *size = column.size;
    if (type != nullptr) *type = static_cast<short>(column.type);
    // The length goes both ways: the room in `name` on the way in, the column name's full length
    // on the way out. For SINCE with room for 3, three letters are copied without a NUL and the
    // length reads 5, which tells the caller that the name was cut. Without this pointer the room
    // is unknown and `name` is not written.
    if (name_len != nullptr) {
      size_t capacity = *name_len < 0 ? 0 : static_cast<size_t>(*name_len);
      size_t copied = column.name.size() < capacity ? column.name.size() : capacity;
      if (name != nullptr) {
        std::memcpy(name, column.name.data(), copied);
        // The NUL is added only if there is room left, so a name that exactly fills the buffer has
        // none and must be read by its length.
        if (copied < capacity) name[copied] = '\0';
      }
      *name_len = static_cast<int>(column.name.size());
    }
    if (display_size != nullptr) *display_size = tvx::client::DisplaySize(column);
    if (precision != nullptr) *precision = static_cast<short>(column.precision);
    if (scale != nullptr) *scale = static_cast<short>(column.scale);
    if (null_ok != nullptr) *null_ok = column.nullable ? 1 : 0;
    return 0;
  });
}

int tvx_define(unsigned char* cda, int position, void* buffer, int buffer_len,
               int external_type, int /*scale*/, short* indicator, const char* /*format*/,
               int /*format_len*/, int /*format_type*/, unsigned short* returned_len,
               unsigned short* column_code) {
  return WithCursor(cda, [&](Cursor& cursor) {
    tvx::client::Define define;
    // The caller's addresses are handed on, not the contents behind them. The scale and format
    // arguments have no effect.
    define.buffer = {buffer, buffer_len, external_type};
    define.indicator = indicator;
    define.returned_length = returned_len;
    define.column_code = column_code;
    cursor.Define(position, define);
    return 0;
  });
}

int tvx_execute(unsigned char* cda) {
  return WithCursor(cda, [&](Cursor& cursor) {
    cursor.Execute();
    return 0;
  });
}

int tvx_fetch(unsigned char* cda) {
  // Fetch's own result becomes the return code, where the other bodies return 0, so a code can
  // reach the caller without an error having been thrown.
  return WithCursor(cda, [&](Cursor& cursor) { return cursor.Fetch(); });
}

int tvx_fetch_long(unsigned char* cda, int position, void* buffer, int buffer_len,
                   int external_type, unsigned int* returned_len, int offset) {
  // Set before the cursor is looked up, so the count reads 0 after every failure, a closed cursor
  // included.
  if (returned_len != nullptr) *returned_len = 0;
  return WithCursor(cda, [&](Cursor& cursor) {
    unsigned int count =
        cursor.ReadLongPiece(position, buffer, buffer_len, external_type, offset);
    if (returned_len != nullptr) *returned_len = count;
    return 0;
  });
}

int tvx_error_text(unsigned char* lda, int code, char* buffer, int buffer_size) {
  if (buffer == nullptr || buffer_size < 1) return Finish(lda, TVX72_BAD_ARGUMENT);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::string text;
  auto found = registry.logons.find(lda);
  // The stored message is used only if it belongs to the code asked about. For any other code, or
  // for an area without an entry, the general text of that code is given.
  if (found != registry.logons.end() && found->second.last_code == code &&
      !found->second.last_text.empty()) {
    text = found->second.last_text;
  } else {
    text = tvx::client::GeneralText(code);
  }
  tvx::client::CopyCText(text, buffer, buffer_size);
  // This stores 0 over the return code in the log-on area, so a caller must read the failed call's
  // code from there before asking for its text. The registry's own copy stays, and the same
  // question can be asked again.
  return Finish(lda, 0);
}

}  // extern "C"
