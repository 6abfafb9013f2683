// Test support for the environment: a setting a test makes for one scope, through the
// process-wide lock of winsys/env.h like every other access, and put back as it was found
// when the scope ends. Tests never call the C library's getenv, setenv or unsetenv.
#ifndef WINSYS_ENV_TESTING_H
#define WINSYS_ENV_TESTING_H

#include <optional>
#include <string>
#include <utility>

#include "winsys/env.h"

namespace winsys::testing {

class ScopedEnv {
 public:
  // Sets `name` to `value`, or removes it when `value` is empty (std::nullopt).
  ScopedEnv(std::string name, std::optional<std::string> value)
      : m_name(std::move(name)), m_saved(env_get(m_name)) {
    Set(std::move(value));
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { Set(m_saved); }

  // Another value for the rest of the scope; the one found at the start still comes back.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      env_set(m_name, *value);
    } else {
      env_unset(m_name);
    }
  }

 private:
  std::string m_name;
  std::optional<std::string> m_saved;
};

}  // namespace winsys::testing

#endif
