// tvxadm: the engine's admin command. Creates a database (SYS, SYSTEM, the predefined roles,
// tablespaces and the dictionary), adds the sample schema and manages the alias file.
// Passwords come from the environment (TVX_SYS_PASSWORD, TVX_SYSTEM_PASSWORD,
// TVX_SAMPLE_PASSWORD) or from a prompt without echo; none is built in.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "sample_schema.h"
#include "tvx_engine.h"
#include "winsys/env.h"

namespace {

using namespace tvx::engine;

// Dispatches the first argument to a handler that checks the remaining ones, gathers passwords and
// calls the engine. AddSampleSchema serves two commands: create runs it as a callback on the
// database still being built, sample runs it directly on an existing one. The alias handler
// changes the list in memory and writes it back whole. Exit status is 0 for success, 1 for a
// failure and 2 for wrong usage or no usable password.
void Usage() {
  std::fprintf(stderr,
               "usage: tvxadm create [--sample] [--domain D] [--global-name N] [DIRECTORY]\n"
               "       tvxadm sample [CONNECT]\n"
               "       tvxadm alias list | add NAME DIRECTORY | remove NAME\n"
               "DIRECTORY and CONNECT default to the local database (%s).\n",
               LocalDatabaseDirectory().c_str());
}

// The value of `env`, else a password typed at the terminal (asked twice when `confirm`).
std::string Password(const char* env, const char* what, bool confirm) {
  const std::optional<std::string> v = winsys::env_get(env);
  // A variable that is set but empty counts as missing and leads to the prompt.
  if (v && !v->empty()) return *v;
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) {
    std::fprintf(stderr, "tvxadm: no terminal to ask for the %s password; set %s\n", what, env);
    std::exit(2);
  }
  auto ask = [&](const char* prompt) {
    std::fprintf(tty, "%s", prompt);
    std::fflush(tty);
    struct termios old_t, quiet;
    // Echo is switched off only when the old settings could be read, since they are what gets
    // restored afterwards.
    bool have = tcgetattr(fileno(tty), &old_t) == 0;
    if (have) {
      quiet = old_t;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      tcsetattr(fileno(tty), TCSAFLUSH, &quiet);
    }
    char buf[256] = {0};
    bool got = std::fgets(buf, sizeof buf, tty) != nullptr;
    if (have) tcsetattr(fileno(tty), TCSAFLUSH, &old_t);
    std::fprintf(tty, "\n");
    // End of input or a read error becomes an empty password, which is refused below; two empty
    // answers match, so the comparison alone would let them pass.
    std::string s = got ? buf : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    std::memset(buf, 0, sizeof buf);
    return s;
  };
  std::string prompt = std::string("Password for ") + what + ": ";
  std::string first = ask(prompt.c_str());
  if (confirm && ask("Again: ") != first) {
    std::fprintf(tty, "The two passwords differ.\n");
    std::fclose(tty);
    std::exit(2);
  }
  std::fclose(tty);
  if (first.empty()) {
    std::fprintf(stderr, "tvxadm: the %s password may not be empty\n", what);
    std::exit(2);
  }
  return first;
}

// Arguments are checked before the first password is asked for. An option lacking its value, an
// unknown option and a second directory all end in the usage text.
int Create(const std::vector<std::string>& args) {
  CreateOptions o;
  bool sample = false;
  std::optional<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--sample") {
      sample = true;
    } else if (args[i] == "--domain" && i + 1 < args.size()) {
      // Steps over the value too: in "--domain D DIR", i moves from 0 to 1 here and the loop goes
      // on at 2 with DIR.
      o.domain = args[++i];
    } else if (args[i] == "--global-name" && i + 1 < args.size()) {
      o.global_name = args[++i];
    } else if (!given && (args[i].empty() || args[i][0] != '-')) {
      given = args[i];
    } else {
      Usage();
      return 2;
    }
  }
  // Only a missing DIRECTORY means the local database; an empty one is a mistake.
  if (given && given->empty()) {
    std::fprintf(stderr, "tvxadm: the database directory may not be empty\n");
    return 2;
  }
  std::string dir = given ? *given : LocalDatabaseDirectory();
  o.os_user = CurrentOsUser();
  o.sys_password = Password("TVX_SYS_PASSWORD", "SYS", true);
  o.system_password = Password("TVX_SYSTEM_PASSWORD", "SYSTEM", true);
  std::string sample_password;
  if (sample) {
    // The sample goes in before the database is put in place: a kill on the way leaves
    // no half-made database.
    sample_password = Password("TVX_SAMPLE_PASSWORD", "the sample users", true);
    // The callback refers to o, sample_password and dir by reference, so they must live until
    // CreateDatabase returns. The log-ons and the snapshot use building, while dir becomes the
    // link's final target.
    o.fill = [&](const std::string& building) {
      AddSampleSchema(building, o.system_password, sample_password, dir);
    };
  }
  CreateDatabase(dir, o);
  std::printf("Created the database in %s\n", dir.c_str());
  if (sample) std::printf("Added the sample schema ORCHARD\n");
  return 0;
}

int Sample(const std::vector<std::string>& args) {
  if (args.size() > 1) {
    Usage();
    return 2;
  }
  std::string connect = args.empty() ? LocalDatabaseDirectory() : args[0];
  // Asked for once, since a mistyped password for an existing account just fails at log-on; the
  // new sample password is asked for twice.
  std::string system = Password("TVX_SYSTEM_PASSWORD", "SYSTEM", false);
  AddSampleSchema(connect, system, Password("TVX_SAMPLE_PASSWORD", "the sample users", true));
  std::printf("Added the sample schema ORCHARD\n");
  return 0;
}

int AliasCommand(const std::vector<std::string>& args) {
  std::vector<Alias> aliases = ReadAliases();
  if (args.size() == 1 && args[0] == "list") {
    for (const Alias& a : aliases) std::printf("%s = %s\n", a.name.c_str(), a.directory.c_str());
    return 0;
  }
  if (args.size() == 3 && args[0] == "add") {
    for (Alias& a : aliases) {
      if (IsAliasNamed(a, args[1])) {
        // An existing entry keeps its place and its spelling: adding LAB over lab changes only the
        // directory.
        a.directory = args[2];
        WriteAliases(aliases);
        return 0;
      }
    }
    aliases.push_back({args[1], args[2]});
    WriteAliases(aliases);
    return 0;
  }
  if (args.size() == 2 && args[0] == "remove") {
    size_t before = aliases.size();
    std::erase_if(aliases, [&](const Alias& a) { return IsAliasNamed(a, args[1]); });
    if (aliases.size() == before) {
      std::fprintf(stderr, "tvxadm: no alias %s\n", args[1].c_str());
      return 1;
    }
    WriteAliases(aliases);
    return 0;
  }
  Usage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string command = argv[1];
  // At least two arguments are present here, so the range is valid, and it is empty when only a
  // command is given.
  std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "create") return Create(args);
    if (command == "sample") return Sample(args);
    if (command == "alias") return AliasCommand(args);
  } catch (const EngineError& e) {
    std::fprintf(stderr, "tvxadm: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tvxadm: %s\n", e.what());
    return 1;
  }
  Usage();
  return 2;
}
