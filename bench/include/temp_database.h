// An engine database for one benchmark run, in a temporary directory of its own that goes
// when the run ends, and the step of main() that builds a benchmark's databases or says why
// it could not.
#ifndef BENCH_TEMP_DATABASE_H
#define BENCH_TEMP_DATABASE_H

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "tvx_engine.h"

namespace bench {

// The passwords of every benchmark database: settings of a throw-away database, no secrets.
inline constexpr const char* kSysPassword = "bench-sys-pw";
inline constexpr const char* kSystemPassword = "bench-system-pw";
// The password of a user that a benchmark creates to own its tables.
inline constexpr const char* kOwnerPassword = "bench7";

class TempDatabase {
 public:
  // Makes the directory /tmp/<prefix>_XXXXXX and creates a database in its folder "db" with
  // the passwords above and verifiers of `hash_cost`. Throws std::system_error when the
  // directory cannot be made, EngineError when the database cannot; either way nothing is
  // left behind.
  TempDatabase(std::string_view prefix, tvx::engine::PasswordHashCost hash_cost)
      : root_(prefix), directory_((root_.path() / "db").string()) {
    tvx::engine::CreateOptions options;
    options.sys_password = kSysPassword;
    options.system_password = kSystemPassword;
    options.hash_cost = hash_cost;
    tvx::engine::CreateDatabase(directory_, options);
  }
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // The temporary directory, where a benchmark may keep files of its own.
  const std::filesystem::path& root() const { return root_.path(); }
  // The database's directory, also its connect string.
  const std::string& directory() const { return directory_; }
  // "system@<directory>", SYSTEM's log-on through the client library.
  std::string system_logon() const { return "system@" + directory_; }
  // A session of SYSTEM, for building the benchmark's schema and data.
  std::unique_ptr<tvx::engine::Session> LogOnSystem() const {
    return tvx::engine::LogOn(directory_, "SYSTEM", kSystemPassword);
  }

 private:
  // Removed with everything in it when destroyed, also when the database's creation throws.
  class Directory {
   public:
    explicit Directory(std::string_view prefix) {
      std::string pattern = "/tmp/";
      pattern.append(prefix).append("_XXXXXX");
      std::string made = pattern;
      if (mkdtemp(made.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
      path_ = made;
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
  };

  Directory root_;
  std::string directory_;
};

// Runs `build`, which makes a benchmark's databases. When it throws, prints "cannot build the
// <what>: <reason>" on stderr and returns false, for main() to stop with 1.
inline bool BuildOrReport(const std::function<void()>& build, const char* what = "database") {
  try {
    build();
    return true;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot build the %s: %s\n", what, error.what());
    return false;
  }
}

}  // namespace bench

#endif
