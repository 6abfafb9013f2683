// The steps of a configuration-variable lookup, each over the lookup state of one call. Only
// slctb.cpp and the tests use them.
#ifndef VENNIK_SLCTBINT_H
#define VENNIK_SLCTBINT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace vennik::slctb {

constexpr size_t kValueBuffer = 261;  // a value of 260 characters and a NUL
constexpr size_t kLineBuffer = 293;   // a line piece of 292 bytes and a NUL

// The configuration file of one lookup: opened at most once per call, closed on return.
struct ConfigFile {
  int fd = -1;
  bool open = false;
  std::string path;  // at most 260 characters
};

// Name normalisation of n bytes (stopping at a NUL): white space around dropped, inner runs
// one blank. `out` holds n + 1 bytes; returns the length written before the NUL.
size_t slctbtrim(const char* in, size_t n, char* out);

// Value normalisation of n bytes (stopping at a NUL): leading white space dropped, every
// other white byte a blank, except a white last byte, which is dropped.
size_t slctbnorm(const char* in, size_t n, char* out);

// The environment (and on Win32s the Windows ini file): the value's length, 0 for none.
uint32_t slctbenv(const char* name, char* value, uint32_t& code);

// The registry key "software\tarvex" (with SLCTB_SUBKEY + "\" + the text in value), 95/NT.
uint32_t slctbreg(const char* name, char* value, uint32_t flags, uint32_t& code);

// The chain of values in one registry key from `start`, counting steps in *counter.
uint32_t slctbchain(const char* start, char* out, const std::string& key, int& counter,
                    uint32_t& code);

// The chain through "software\tarvex" and then through each of its subkeys.
uint32_t slctbwalk(const char* name, char* value, uint32_t& code);

// The configuration file, Win32s only.
uint32_t slctbini(const char* name, char* value, ConfigFile& file, uint32_t& code);

// Reads the next line piece of fd into buf (kLineBuffer bytes): the bytes taken, 0 at the
// end. The text in buf ends at its NUL.
size_t slctbline(char* buf, int fd);

// Closes the configuration file when it is open.
void slctbcls(ConfigFile& file);

}  // namespace vennik::slctb

#endif
