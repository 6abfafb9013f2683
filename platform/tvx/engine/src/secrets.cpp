// Password verifiers and sealed link passwords (see secrets.h).
#include "secrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "errors.h"
#include "winsys/ascii.h"
#include "winsys/replace_file.h"

namespace tvx::engine {
namespace {

// Turns passwords into two stored forms: one-way hashes that can be checked but not read back, and
// ciphertext that can be decrypted again. MakeVerifier and CheckVerifier both pass the password
// through the same upper-casing, so a change to that folding would stop existing verifiers from
// matching. Seal and Open share one key file in the database directory; LoadKey reads it and
// creates it on behalf of Seal alone. Callers of libsodium run InitSodium first.
std::string Folded(const std::string& password) {
  return winsys::ascii_upper(password);
}

// sodium_init returns 1 when the library is already set up, so repeated calls do no harm and a
// negative result alone is a failure.
void InitSodium() {
  if (sodium_init() < 0) Fail(kEngineFailure, "libsodium");
}

std::vector<unsigned char> LoadKey(const std::string& directory, bool create) {
  std::string path = directory + "/link.key";
  std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    // A read error (-1) and a short read both differ from the key length, so a truncated file is
    // not taken for a key padded with zeros.
    if (n != static_cast<ssize_t>(key.size())) Fail(kEngineFailure, "link key file is damaged");
    return key;
  }
  // Open comes here with `create` false: a new random key could not decrypt anything sealed
  // earlier.
  if (!create) Fail(kEngineFailure, "link key file is missing");
  randombytes_buf(key.data(), key.size());
  // Created, never replaced: a key another session made first has sealed its passwords.
  if (!winsys::CreateFileContents(
          path, std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), 0600)) {
    // The second call passes false, so it reads the other session's key or fails, and cannot
    // recurse again.
    if (errno == EEXIST) return LoadKey(directory, false);
    Fail(kEngineFailure, "cannot write the link key file");
  }
  return key;
}

}  // namespace

const char* HashCostText(PasswordHashCost cost) {
  return cost == PasswordHashCost::kMinimum ? "minimum" : "interactive";
}

PasswordHashCost HashCostOfText(std::string_view text) {
  return text == HashCostText(PasswordHashCost::kMinimum) ? PasswordHashCost::kMinimum
                                                          : PasswordHashCost::kInteractive;
}

std::string MakeVerifier(const std::string& password, PasswordHashCost cost) {
  InitSodium();
  std::string p = Folded(password);
  char out[crypto_pwhash_STRBYTES];
  unsigned long long ops = cost == PasswordHashCost::kMinimum ? crypto_pwhash_OPSLIMIT_MIN
                                                          : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = cost == PasswordHashCost::kMinimum ? crypto_pwhash_MEMLIMIT_MIN
                                              : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str(out, p.data(), p.size(), ops, mem) != 0)
    Fail(kEngineFailure, "out of memory for the password hash");
  sodium_memzero(p.data(), p.size());
  return out;
}

bool CheckVerifier(const std::string& verifier, const std::string& password) {
  InitSodium();
  if (verifier.empty()) return false;
  std::string p = Folded(password);
  // The verifier text carries its own salt and cost limits, so the caller need not say at which
  // cost it was made.
  bool ok = crypto_pwhash_str_verify(verifier.c_str(), p.data(), p.size()) == 0;
  sodium_memzero(p.data(), p.size());
  return ok;
}

const std::string& DummyVerifier(PasswordHashCost cost) {
  if (cost == PasswordHashCost::kMinimum) {
    // Hashed once, on the first request for this cost; later calls return the same string.
    static const std::string minimum = MakeVerifier("no account", PasswordHashCost::kMinimum);
    return minimum;
  }
  static const std::string interactive = MakeVerifier("no account", PasswordHashCost::kInteractive);
  return interactive;
}

std::string Seal(const std::string& directory, const std::string& plain) {
  InitSodium();
  std::vector<unsigned char> key = LoadKey(directory, true);
  // The layout is nonce, authentication tag, ciphertext: 24 + 16 bytes and the password's length,
  // so 8 characters seal to 48 bytes. Open relies on the same order.
  std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  // A nonce must not repeat under one key, so a fresh one is drawn per call and stored in front;
  // the same password therefore seals to different bytes each time.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key.data());
  sodium_memzero(key.data(), key.size());
  return out;
}

std::string Open(const std::string& directory, const std::string& sealed) {
  InitSodium();
  // Must come before the subtraction that sizes `out`: the sizes are unsigned and would wrap
  // around for shorter input.
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    Fail(kEngineFailure, "link password is damaged");
  std::vector<unsigned char> key = LoadKey(directory, false);
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string out(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  int rc = crypto_secretbox_open_easy(
      reinterpret_cast<unsigned char*>(out.data()), nonce + crypto_secretbox_NONCEBYTES,
      sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.data());
  // Wiped before the result is tested, because Fail leaves the function by an exception.
  sodium_memzero(key.data(), key.size());
  if (rc != 0) Fail(kEngineFailure, "link password does not open");
  return out;
}

}  // namespace tvx::engine
