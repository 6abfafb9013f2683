/*
 * Turns a return code into a message by searching a constant table, and wraps the message in the
 * engine's error type. ClientError takes its text from GeneralText, so a thrown error and a text
 * looked up by code read the same.
 */
#include "client_messages.h"

#include <cstdio>

#include "tvx72.h"

namespace tvx::client {
namespace {

struct CodeText {
  int code;
  const char* text;
};

constexpr CodeText kTexts[] = {
    {0, "successful completion"},
    {TVX72_INTERNAL_ERROR, "internal error in the client library"},
    {TVX72_TYPE_MISMATCH, "the value cannot be converted to the type asked for"},
    {TVX72_NO_SUCH_TABLE, "no such table or view"},
    {TVX72_CURSOR_NOT_OPEN, "the cursor is not open"},
    {TVX72_FETCH_OUT_OF_SEQUENCE, "fetch out of sequence"},
    {TVX72_NO_STATEMENT, "no statement has been parsed on the cursor"},
    {TVX72_NO_SUCH_ITEM, "no such item in the select list"},
    {TVX72_BAD_ARGUMENT, "invalid argument to a client library call"},
    {TVX72_NOT_LOGGED_ON, "not logged on"},
    {TVX72_LOGON_DENIED, "user name or password refused; log-on denied"},
    {TVX72_NO_MORE_ROWS, "no more rows"},
    {TVX72_NULL_FETCHED, "a fetched value is null"},
    {1406, "a fetched value was cut to its buffer"},
    {TVX72_OVERFLOW, "the number does not fit the type asked for"},
    {TVX72_INVALID_NUMBER, "invalid number"},
    {TVX72_NO_LOCAL_DATABASE, "No local host is found."},
};

}  // namespace

std::string GeneralText(int code) {
  // This text stays in place when no entry matches, so an unknown code still gives a whole
  // message.
  const char* text = "no message text for this code";
  for (const CodeText& entry : kTexts) {
    if (entry.code == code) text = entry.text;
  }
  char prefix[32];
  // The code is padded with zeros to five places, so 1406 gives "TVX-01406: ". Even the longest
  // 32-bit int, 11 characters with its sign, fits the 32 bytes.
  std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", code);
  return prefix + std::string(text);
}

engine::EngineError ClientError(int code) { return engine::EngineError(code, GeneralText(code)); }

}  // namespace tvx::client
