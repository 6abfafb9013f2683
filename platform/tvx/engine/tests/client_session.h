// A session through the client library (libtvx72), as KYT holds one: log-on area, one
// cursor, statements parsed and executed, rows fetched as text. Failures come back as the
// Tarvex7 code the library returns, with the message it gives for it.
#ifndef TVX_ENGINE_TESTS_CLIENT_SESSION_H
#define TVX_ENGINE_TESTS_CLIENT_SESSION_H

#include <string>
#include <vector>

namespace tvx::engine::testing {

class ClientSession {
 public:
  ClientSession() = default;
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // Logs on as `user` to the database `connect`; 0 or the log-on's code.
  int LogOn(const std::string& user, const std::string& password, const std::string& connect);
  // Parses and executes `sql` and, for a query, fetches every row into rows(); 0 or the
  // first failing call's code.
  int Run(const std::string& sql);
  // The rows of the last query run, a value as text, null as "~".
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  // The library's message for the last failure.
  std::string Message();

 private:
  int Fetch();

  alignas(8) unsigned char lda_[64] = {};
  alignas(8) unsigned char hda_[256] = {};
  alignas(8) unsigned char cda_[64] = {};
  bool logged_on_ = false;
  int last_code_ = 0;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace tvx::engine::testing

#endif
