// A password check made ahead of the log-on that will need it: its hashing runs on a thread of
// its own while the caller does other work, and the log-on takes the result instead of
// hashing again. The result of checking a password against a verifier depends on nothing
// else, so a log-on takes it only for that same verifier and that same password; the check
// keeps its full cost.
#ifndef TVX_ENGINE_PREPARED_CHECK_H
#define TVX_ENGINE_PREPARED_CHECK_H

#include <functional>
#include <optional>
#include <string>

namespace tvx::engine {

// Starts the check of `password` against the verifier that `read_verifier` gives (empty
// optional: there is none, and nothing is checked), both on a thread of its own. Nothing when
// a check is still running.
void StartPreparedCheck(std::function<std::optional<std::string>()> read_verifier,
                        std::string password);

// The result of the check started for exactly `verifier` and `password`, taken: a second
// call gives nothing. Waits for a check still running once its verifier is that one; empty
// optional for any other verifier or password, or when no check was started.
std::optional<bool> TakePreparedCheck(const std::string& verifier, const std::string& password);

}  // namespace tvx::engine

#endif
