// Configuration variables: the lookup of slctbev through environment, registry file, Windows
// ini file and configuration file, with chains of indirection, and the setting of slctbes.
#include "slctb.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "morvo.h"
#include "slctbint.h"
#include "sslglobal.h"
#include "winsys/env.h"
#include "winsys/profile.h"
#include "winsys/registry.h"
#include "winsys/windir.h"

namespace vennik::slctb {

namespace {

constexpr const char* kSection = "Tarvex";
constexpr const char* kRootKey = "HKEY_LOCAL_MACHINE\\software\\tarvex";
constexpr size_t kKeyPathMax = 259;    // of the path below the local machine
constexpr size_t kRootKeyLength = 15;  // "software\tarvex"

bool white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool win32s() { return dwWin32OS == SSL_WIN32S; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare without regard to case by ASCII rules, never by the locale.
bool iequal(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
  }
  return *a == *b;
}

// Copies a found text into the value buffer; its length, or 0 with 21001 when it does not fit.
uint32_t take(const std::string& text, char* value, uint32_t& code) {
  if (text.size() > SLCTB_MAXVALUE) {
    code = SLCTB_TOOLONG;
    return 0;
  }
  std::memcpy(value, text.c_str(), text.size() + 1);
  code = 0;
  return static_cast<uint32_t>(text.size());
}

}  // namespace

size_t slctbtrim(const char* in, size_t n, char* out) {
  size_t len = 0;
  for (size_t i = 0; i < n && in[i] != '\0'; ++i) {
    if (!white(in[i])) {
      out[len++] = in[i];
    } else if (len > 0 && i + 1 < n && !white(in[i + 1]) && in[i + 1] != '\0') {
      out[len++] = ' ';
    }
  }
  out[len] = '\0';
  return len;
}

size_t slctbnorm(const char* in, size_t n, char* out) {
  size_t len = 0;
  for (size_t i = 0; i < n && in[i] != '\0'; ++i) {
    if (!white(in[i])) {
      out[len++] = in[i];
    } else if (len > 0 && i + 1 < n && in[i + 1] != '\0') {
      out[len++] = ' ';
    }
  }
  out[len] = '\0';
  return len;
}

uint32_t slctbenv(const char* name, char* value, uint32_t& code) {
  std::string found = winsys::env_get(name).value_or(std::string());
  if (found.empty() && win32s()) {
    // The ini reader hands back at most 260 characters, as into a buffer of 261.
    found = winsys::profile_string(winsys::windows_ini_path(), kSection, name, "");
    if (found.size() > SLCTB_MAXVALUE) found.resize(SLCTB_MAXVALUE);
  }
  if (found.empty()) {
    code = SLCTB_NOTFOUND;
    return 0;
  }
  return take(found, value, code);
}

uint32_t slctbreg(const char* name, char* value, uint32_t flags, uint32_t& code) {
  if (win32s()) return 0;
  std::string key = kRootKey;
  if ((flags & SLCTB_SUBKEY) != 0) key += std::string("\\") + value;
  winsys::Registry registry = winsys::Registry::load();
  if (!registry.has_key(key)) return 0;
  std::optional<std::string> found = registry.value(key, name);
  if (!found) {
    code = SLCTB_NOTFOUND;
    return 0;
  }
  return take(*found, value, code);
}

uint32_t slctbchain(const char* start, char* out, const std::string& key, int& counter,
                    uint32_t& code) {
  winsys::Registry registry = winsys::Registry::load();
  if (!registry.has_key(key)) return 0;
  std::string current = start;
  std::memcpy(out, current.c_str(), std::min<size_t>(current.size(), SLCTB_MAXVALUE) + 1);
  code = 0;
  uint32_t len = 0;
  while (counter < SLCTB_MAXSTEPS) {
    std::optional<std::string> found = registry.value(key, out);
    if (!found) break;
    if (found->size() > SLCTB_MAXNAME) {  // too long to name the next value
      code = SLCTB_TOOLONG;
      break;
    }
    std::memcpy(out, found->c_str(), found->size() + 1);
    len = static_cast<uint32_t>(found->size());
    ++counter;
  }
  return len;
}

uint32_t slctbwalk(const char* name, char* value, uint32_t& code) {
  if (win32s()) return 0;
  int counter = -1;
  uint32_t len = slctbchain(name, value, kRootKey, counter, code);
  if (counter >= SLCTB_MAXSTEPS || code != 0 || len == 0) return len;
  for (const std::string& subkey : winsys::Registry::load().subkeys(kRootKey)) {
    std::string current = value;
    len = slctbchain(current.c_str(), value, std::string(kRootKey) + "\\" + subkey, counter, code);
    if (counter >= SLCTB_MAXSTEPS || code != 0 || len == 0) break;
  }
  return len;
}

size_t slctbline(char* buf, int fd) {
  ssize_t got;
  do {
    got = read(fd, buf, kLineBuffer - 1);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return 0;
  size_t read_bytes = static_cast<size_t>(got);
  buf[read_bytes] = '\0';
  size_t taken = read_bytes;
  for (size_t i = 0; i < read_bytes; ++i) {
    if (buf[i] == '\n') {
      if (i > 0 && buf[i - 1] == '\r') {
        buf[i - 1] = '\n';
        buf[i] = '\0';
      } else {
        buf[i + 1] = '\0';
      }
      taken = i + 1;
      break;
    }
    if (buf[i] == '\x1a') {
      buf[i] = '\0';
      taken = i + 1;
      break;
    }
  }
  if (taken < read_bytes) {
    lseek(fd, -static_cast<off_t>(read_bytes - taken), SEEK_CUR);
  }
  return taken;
}

void slctbcls(ConfigFile& file) {
  if (file.open) close(file.fd);
  file.fd = -1;
  file.open = false;
}

uint32_t slctbini(const char* name, char* value, ConfigFile& file, uint32_t& code) {
  if (!win32s()) return 0;
  if (!file.open) {
    std::string path;
    if (uint32_t len = slctbenv("TVX_CONFIG", value, code); len > 0) {
      char normal[kValueBuffer];
      path.assign(normal, slctbnorm(value, len, normal));
    } else {
      path = winsys::configuration_file_path();
    }
    bool usable = !path.empty() && path.size() <= SLCTB_MAXVALUE;
    int fd = usable ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
      code = SLCTB_NOTFOUND;
      return 0;
    }
    file.fd = fd;
    file.open = true;
    file.path = path;
  }

  std::string entry = winsys::profile_string(file.path, kSection, name, "");
  if (entry.size() > SLCTB_MAXVALUE) entry.resize(SLCTB_MAXVALUE);
  if (!entry.empty()) {
    code = 0;
    return static_cast<uint32_t>(slctbnorm(entry.c_str(), entry.size(), value));
  }

  char line[kLineBuffer];
  while (slctbline(line, file.fd) > 0) {
    char* eq = std::strchr(line, '=');
    if (eq == nullptr) continue;
    char key[kLineBuffer];
    size_t key_len = slctbtrim(line, static_cast<size_t>(eq - line), key);
    if (key_len > SLCTB_MAXNAME || !iequal(key, name)) continue;
    char normal[kLineBuffer];
    size_t len = slctbnorm(eq + 1, std::strlen(eq + 1), normal);
    return take(std::string(normal, len), value, code);
  }
  slctbcls(file);
  code = SLCTB_NOTFOUND;
  return 0;
}

}  // namespace vennik::slctb

using namespace vennik::slctb;

namespace {

// Writes the outcome into the caller's record: the code alone on success, all three words on
// a failure.
void report(sloserr* err, uint32_t code) {
  if (err == nullptr) return;
  err->code = code;
  if (code != 0) {
    err->oserr = 0;
    err->loc = SLCTB_LOCATION;
  }
}

// The lookup loop of slctbev once the arguments are checked; its result and code.
int32_t lookup(const char* name, char* buf, uint32_t bufsize, uint32_t flags,
               const std::string& subkey, ConfigFile& file, uint32_t& code) {
  char current[SLCTB_MAXNAME + 1];
  std::strcpy(current, name);
  char value[kValueBuffer] = {};
  std::string previous;
  std::string result;
  for (int steps = 0;;) {
    uint32_t len = slctbenv(current, value, code);
    if (len == 0) {
      if ((flags & SLCTB_SUBKEY) != 0) std::strcpy(value, subkey.c_str());
      len = (flags & SLCTB_WALK) != 0 ? slctbwalk(current, value, code)
                                      : slctbreg(current, value, flags, code);
      value[len] = '\0';
    }
    if (len == 0) len = slctbini(current, value, file, code);
    if (len == 0) {
      if (steps == 0) {
        // A registry walk that ends in a subkey without the name leaves the code 0; the
        // caller must still learn that nothing was found.
        if (code == 0) code = SLCTB_NOTFOUND;
        return -1;
      }
      result = previous;
      break;
    }
    if ((flags & SLCTB_INDIRECT) == 0) {
      result.assign(value, len);
      break;
    }
    if (++steps > SLCTB_MAXSTEPS) {
      code = SLCTB_BADARG;
      return -2;
    }
    previous.assign(value, len);
    char next[kValueBuffer];
    if (slctbtrim(value, len, next) > SLCTB_MAXNAME) {
      result = previous;
      break;
    }
    std::strcpy(current, next);
  }
  char normal[kValueBuffer];
  size_t len = slctbnorm(result.c_str(), result.size(), normal);
  std::memcpy(buf, normal, std::min<size_t>(len, bufsize));
  if (len > bufsize) {
    code = SLCTB_OVERSIZE;
    return -2;
  }
  code = 0;
  return static_cast<int32_t>(len);
}

}  // namespace

extern "C" {

int32_t slctbev(sloserr* err, const char* name, uint32_t namelen, char* buf, uint32_t bufsize,
                uint32_t flags) {
  report(err, 0);
  if (name == nullptr || namelen == 0 || buf == nullptr || bufsize == 0) {
    report(err, SLCTB_BADARG);
    return -2;
  }
  if (namelen > SLCTB_MAXNAME) {
    report(err, SLCTB_OVERSIZE);
    return -2;
  }
  char current[SLCTB_MAXNAME + 1];
  if (slctbtrim(name, namelen, current) == 0) {
    report(err, SLCTB_BADARG);
    return -2;
  }
  std::string subkey;
  if ((flags & SLCTB_SUBKEY) != 0) {
    size_t given = strnlen(buf, bufsize);
    std::vector<char> text(given + 1);
    subkey.assign(text.data(), slctbtrim(buf, given, text.data()));
    // "software\tarvex\" and the subkey must fit a key path of 259 characters.
    if (kRootKeyLength + 1 + subkey.size() > kKeyPathMax) {
      report(err, SLCTB_BADARG);
      return -2;
    }
  }
  if ((flags & SLCTB_INDIRECT) != 0 && (flags & SLCTB_WALK) != 0) flags &= ~SLCTB_INDIRECT;

  ConfigFile file;
  uint32_t code = 0;
  int32_t result = lookup(current, buf, bufsize, flags, subkey, file, code);
  slctbcls(file);
  report(err, code);
  return result;
}

uint32_t slctbes(sloserr* err, const char* name, uint32_t namelen, const char* value,
                 uint32_t valuelen) {
  report(err, 0);
  if (name == nullptr || namelen == 0 || name[0] == '\0' ||
      ((value == nullptr || value[0] == '\0') && valuelen != 0)) {
    report(err, SLCTB_BADARG);
    return 0;
  }
  if (namelen > SLCTB_MAXNAME || valuelen > SLCTB_MAXVALUE) {
    report(err, SLCTB_OVERSIZE);
    return 0;
  }
  size_t name_len = strnlen(name, namelen);
  size_t value_len = value != nullptr ? strnlen(value, valuelen) : 0;

  char* name_copy = static_cast<char*>(morvo_alloc(name_len + 1, __FILE__, __LINE__));
  char* value_copy =
      value_len > 0 ? static_cast<char*>(morvo_alloc(value_len + 1, __FILE__, __LINE__)) : nullptr;
  if (name_copy == nullptr || (value_len > 0 && value_copy == nullptr)) {
    morvo_free(name_copy, __FILE__, __LINE__);
    morvo_free(value_copy, __FILE__, __LINE__);
    report(err, SLCTB_NOSET);
    return 0;
  }
  std::memcpy(name_copy, name, name_len);
  name_copy[name_len] = '\0';
  if (value_copy != nullptr) {
    std::memcpy(value_copy, value, value_len);
    value_copy[value_len] = '\0';
  }

  uint32_t code = 0;
  if (!win32s()) {
    bool done = value_copy != nullptr ? winsys::env_set(name_copy, value_copy)
                                      : winsys::env_unset(name_copy);
    if (!done) code = SLCTB_BADARG;
  } else {
    char path[SLCTB_MAXVALUE];
    int32_t len = slctbev(nullptr, "TVX_CONFIG", 10, path, sizeof path, 0);
    std::string file = len > 0 ? std::string(path, static_cast<size_t>(len))
                               : winsys::windows_ini_path();
    std::optional<std::string_view> entry;
    if (value_copy != nullptr) entry = value_copy;
    if (!winsys::profile_write(file, kSection, name_copy, entry)) code = SLCTB_NOSET;
  }
  morvo_free(name_copy, __FILE__, __LINE__);
  morvo_free(value_copy, __FILE__, __LINE__);
  report(err, code);
  return code == 0 ? 1 : 0;
}

}  // extern "C"
