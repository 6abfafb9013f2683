// A session through the client library (see client_session.h).
#include "client_session.h"

#include "tvx72.h"

namespace tvx::engine::testing {

namespace {

// Drives the client library through one log-on area and one cursor, and keeps the last code and
// the last query's rows. LogOn has to succeed before Run; Run parses, executes and passes a query
// on to Fetch, which binds one text buffer to each column and copies the rows out. Message turns
// the kept code into text.
constexpr int kValueSize = 4001;

}  // namespace

ClientSession::~ClientSession() {
  if (!logged_on_) return;
  tvx_close_cursor(cda_);
  tvx_logoff(lda_);
}

int ClientSession::LogOn(const std::string& user, const std::string& password,
                         const std::string& connect) {
  std::string who = user + "@" + connect;
  last_code_ = tvx_logon(lda_, hda_, who.c_str(), -1, password.c_str(), -1, 0);
  if (last_code_ != 0) return last_code_;
  last_code_ = tvx_open_cursor(cda_, lda_, nullptr, -1, -1, nullptr, -1);
  logged_on_ = last_code_ == 0;
  return last_code_;
}

int ClientSession::Run(const std::string& sql) {
  rows_.clear();
  last_code_ = tvx_parse(cda_, sql.c_str(), -1, 1, 1);
  if (last_code_ == 0) last_code_ = tvx_execute(cda_);
  if (last_code_ == 0 && cda_[2] == TVX72_STMT_QUERY) last_code_ = Fetch();
  return last_code_;
}

int ClientSession::Fetch() {
  int columns = 0;
  // Positions count from 1 and the first nonzero code ends the count: with three columns, the call
  // for position 4 stops it.
  while (tvx_describe(cda_, columns + 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr) == 0)
    ++columns;
  // The vectors keep their size from here on, because tvx_fetch gets only the cursor and fills the
  // buffers through the pointers given to tvx_define.
  std::vector<std::string> buffers(static_cast<size_t>(columns), std::string(kValueSize, '\0'));
  std::vector<short> indicators(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    int code = tvx_define(cda_, i + 1, buffers[static_cast<size_t>(i)].data(), kValueSize,
                          TVX72_EXT_STRING, -1, &indicators[static_cast<size_t>(i)], nullptr, -1,
                          -1, nullptr, nullptr);
    if (code != 0) return code;
  }
  for (;;) {
    int code = tvx_fetch(cda_);
    if (code == TVX72_NO_MORE_ROWS) return 0;
    // TVX72_NULL_FETCHED still delivers a row; its null columns are told by an indicator of -1.
    if (code != 0 && code != TVX72_NULL_FETCHED) return code;
    std::vector<std::string> row;
    for (size_t i = 0; i < buffers.size(); ++i)
      row.push_back(indicators[i] == -1 ? "~" : std::string(buffers[i].c_str()));
    rows_.push_back(std::move(row));
  }
}

std::string ClientSession::Message() {
  char buffer[512] = "";
  tvx_error_text(lda_, last_code_, buffer, sizeof buffer);
  return buffer;
}

}  // namespace tvx::engine::testing
