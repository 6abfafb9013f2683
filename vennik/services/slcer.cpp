// Message files at the operating-system layer: names from configuration, whole-count reads
// and writes at offsets, and the texts of failed calls.
#include "slcer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "pelin.h"
#include "pelin_lms.h"
#include "slctb.h"
#include "sslglobal.h"

namespace {

constexpr size_t kFacilityChars = 5;
constexpr size_t kLanguageChars = 3;
constexpr size_t kVariableBuffer = 257;
constexpr size_t kTextMax = 128;

void fail(sloserr* err, uint32_t code, uint32_t oserr, uint32_t loc) {
  err->code = code;
  err->oserr = oserr;
  err->loc = loc;
}

bool ends_in_separator(const std::string& dir) {
  if (dir.empty()) return false;
  char last = dir.back();
  return last == '/' || last == '\\' || last == ':';
}

// Appends the directory's own separator unless it already ends in one.
void end_directory(std::string& dir) {
  if (dir.empty() || ends_in_separator(dir)) return;
  bool windows_form = dir.find('\\') != std::string::npos && dir.find('/') == std::string::npos;
  dir += windows_form ? '\\' : '/';
}

// A facility or language may not lead the name out of its directory.
bool safe_part(const char* part) {
  return std::strpbrk(part, "/\\") == nullptr && std::strstr(part, "..") == nullptr;
}

// The value of a configuration variable, empty when it is not set or holds nothing.
std::string variable(const char* name) {
  sloserr local{};
  char buf[kVariableBuffer];
  int32_t len = slctbev(&local, name, static_cast<uint32_t>(std::strlen(name)), buf,
                        kVariableBuffer - 1, 0);
  return len > 0 ? std::string(buf, static_cast<size_t>(len)) : std::string();
}

std::string default_home() {
  if (dwWin32OS == SSL_WIN32S) return "\\TVXWIN\\";
  if (dwWin32OS == 1) return "\\TVXxx\\";
  return "\\TVXNT\\";
}

// Appends facility, language and ".MSB" to `dir` and copies the name into buf.
size_t finish_name(sloserr* err, std::string dir, char* buf, size_t bufsize,
                   const char* facility, const char* language) {
  err->code = 0;
  if (facility == nullptr || language == nullptr || !safe_part(facility) ||
      !safe_part(language)) {
    fail(err, SLCER_ENAME, 0, SLCER_LOC_NAME);
    return 0;
  }
  end_directory(dir);
  std::string name = dir;
  name.append(facility, strnlen(facility, kFacilityChars));
  if (std::strcmp(language, "<language>") == 0)
    name += '*';
  else
    name.append(language, strnlen(language, kLanguageChars));
  name += ".MSB";
  if (name.size() >= SLCER_NAMEMAX || name.size() >= bufsize || buf == nullptr) {
    fail(err, SLCER_ENAME, 0, SLCER_LOC_NAME);
    return 0;
  }
  std::memcpy(buf, name.c_str(), name.size() + 1);
  return name.size();
}

void close_handle(sloserr* err, slcerfh* fh) {
  if (*fh == -1) return;
  int result = ::close(*fh);
  *fh = -1;
  if (result != 0) fail(err, SLCER_ECLOSE, static_cast<uint32_t>(errno), SLCER_LOC_CLOSE);
}

}  // namespace

extern "C" {

size_t slcerbfn(sloserr* err, char* buf, size_t bufsize, const char* var, const char* facility,
                const char* language) {
  std::string dir;
  if (var != nullptr && *var != '\0') dir = variable(var);
  if (dir.empty()) dir = variable("UTILITY_MSG");
  if (dir.empty()) {
    dir = variable("TARVEX_HOME");
    if (dir.empty()) dir = default_home();
    end_directory(dir);
    std::string dbs = variable("TARVEX_DBS");
    if (dbs.empty()) {
      dir += "DBS";
      end_directory(dir);
    } else {
      dir += dbs;
    }
  }
  return finish_name(err, dir, buf, bufsize, facility, language);
}

size_t slcerbdf(sloserr* err, char* buf, size_t bufsize, const char* dir, const char* facility,
                const char* language) {
  return finish_name(err, dir != nullptr ? dir : "", buf, bufsize, facility, language);
}

size_t slcertr(sloserr* err, const char* name, char* buf, size_t bufsize) {
  err->code = 0;
  size_t len = name != nullptr ? std::strlen(name) : 0;
  if (name == nullptr || buf == nullptr || len >= bufsize) {
    fail(err, SLCER_ENAME, 0, SLCER_LOC_NAME);
    return 0;
  }
  std::memcpy(buf, name, len + 1);
  return len;
}

void slcerop(sloserr* err, slcerfh* fh, const char* name) {
  *fh = ::open(name, O_RDONLY | O_CLOEXEC);
  if (*fh < 0) {
    *fh = -1;
    fail(err, SLCER_EOPEN, static_cast<uint32_t>(errno), SLCER_LOC_OPEN);
  }
}

void slcercr(sloserr* err, slcerfh* fh, const char* name) {
  *fh = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (*fh < 0) {
    *fh = -1;
    fail(err, SLCER_ECREATE, static_cast<uint32_t>(errno), SLCER_LOC_CREATE);
  }
}

void slcercl(sloserr* err, slcerfh* fh) { close_handle(err, fh); }

void slcercc(sloserr* err, slcerfh* fh) { close_handle(err, fh); }

size_t slcerrd(sloserr* err, const slcerfh* fh, uint32_t offset, void* buf, void** where,
               size_t count) {
  err->code = 0;
  if (where != nullptr) *where = buf;
  if (count == 0) return 0;
  if (::lseek(*fh, static_cast<off_t>(offset), SEEK_SET) < 0) {
    fail(err, SLCER_EREAD, static_cast<uint32_t>(errno), SLCER_LOC_SEEK);
    return 0;
  }
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(*fh, static_cast<char*>(buf) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(err, SLCER_EREAD, static_cast<uint32_t>(errno), SLCER_LOC_READ);
      return 0;
    }
    if (n == 0) {
      fail(err, SLCER_EREAD, static_cast<uint32_t>(errno), SLCER_LOC_SHORTREAD);
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  return count;
}

size_t slcercw(sloserr* err, const slcerfh* fh, uint32_t offset, const void* buf, size_t count) {
  err->code = 0;
  if (::lseek(*fh, static_cast<off_t>(offset), SEEK_SET) < 0) {
    fail(err, SLCER_EWRITE, static_cast<uint32_t>(errno), SLCER_LOC_SEEK);
    return 0;
  }
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(*fh, static_cast<const char*>(buf) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(err, SLCER_EWRITE, static_cast<uint32_t>(errno), SLCER_LOC_WRITE);
      return 0;
    }
    if (n == 0) {
      fail(err, SLCER_EWRITE, static_cast<uint32_t>(errno), SLCER_LOC_SHORTWRITE);
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  return count;
}

size_t slcgems(const sloserr* err, char* buf, size_t bufsize) {
  if (buf == nullptr || bufsize == 0) return 0;
  char message[kTextMax + 1] = "";
  alignas(lxglo) unsigned char glo_block[LXGLO_SIZE];
  alignas(lxhnd) unsigned char hnd_block[LXHND_SIZE];
  alignas(lmshdl) unsigned char msg_block[LMSHDL_SIZE];
  lxglo* glo = lxinitc(reinterpret_cast<lxglo*>(glo_block), lxlinit(nullptr, LXLINIT_BUILTIN));
  if (glo != nullptr) {
    lxhnd* lang = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block), glo);
    auto* file = reinterpret_cast<lmshdl*>(msg_block);
    if (lang != nullptr) {
      lmsaip(file, "KESTO72", "SOSD", 0, lang, glo, nullptr);
      lmsagbf(file, err->loc, message, sizeof message, glo);
      lmsacls(file, glo);
    }
    lxlterm(glo);
  }
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "OSD-%.5u: ", err->loc);
  std::string text = prefix;
  text.append(message, std::min(std::strlen(message), kTextMax - std::min(kTextMax, text.size())));
  if (err->oserr != 0 && kTextMax - text.size() > 10) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, " (OS %u)", err->oserr);
    text += suffix;
  }
  size_t len = std::min(text.size(), bufsize - 1);
  std::memcpy(buf, text.data(), len);
  buf[len] = '\0';
  return len;
}

}  // extern "C"
