// The process environment with Windows' rules: names are matched without regard to case, and
// every call is safe from any thread. All of the system's environment access goes through
// these functions, which take one process-wide lock around the C library's getenv, setenv and
// unsetenv; code that calls those directly while other threads run is not covered.
#ifndef WINSYS_ENV_H
#define WINSYS_ENV_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

// The value of the variable `name`: a variable of exactly that name first, else the first one
// whose name differs only in case. Empty optional when none is set.
std::optional<std::string> env_get(std::string_view name);

// Sets `name` to `value` after removing every variable whose name differs from it only in
// case, so one spelling remains. False (nothing changed) for an empty name, a name holding
// "=" or NUL, a value holding NUL, or when the C library refuses.
bool env_set(std::string_view name, std::string_view value);

// Removes every variable named `name` in any case. False only for a name env_set refuses.
bool env_unset(std::string_view name);

// Every variable as "NAME=value", copied under the lock: the environment to hand to a program
// this process starts while other threads may change its own.
std::vector<std::string> env_snapshot();

}  // namespace winsys

#endif
