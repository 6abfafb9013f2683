// Password protection with secretbox. The key file is made race-free: the key goes into a
// private temporary file that is then hard-linked to kyt.key, which fails when another thread
// or process got there first; the loser then reads the winner's key.
#include "winsys/protect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "winsys/windir.h"

namespace winsys {

namespace {

// Holds the key and wipes it when done.
struct Key {
  // Holds no key until read_key or randombytes_buf fills it.
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  Key() = default;
  // Copying is deleted so that no second buffer with the key can arise by accident.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // sodium_memzero is used because a plain memset before destruction may be optimized away.
  ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// kMissing means that open reported ENOENT and nothing else. get_or_make_key answers it by making
// a key, while kFailed stops it, so a damaged or unreadable file is not replaced.
enum class KeyRead { kRead, kMissing, kFailed };

// sodium_init returns 1 when the library was already started, so any result from 0 up counts as
// ready. A failure is remembered and not tried again.
bool sodium_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = sodium_init() >= 0; });
  return ready;
}

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

KeyRead read_key(const std::string& path, Key& key, std::string* error) {
  // With O_NOFOLLOW a symbolic link at this path fails with ELOOP, which becomes kFailed and not
  // kMissing.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return KeyRead::kMissing;
    if (error) *error = errno_text("cannot open " + path);
    return KeyRead::kFailed;
  }
  struct stat info {};
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size == static_cast<off_t>(sizeof key.bytes)) {
    got = read(fd, key.bytes, sizeof key.bytes);
  }
  close(fd);
  // A failed fstat, something other than a regular file, a wrong size and a short read all end
  // here, because got stays at -1 or falls below the key size.
  if (got != static_cast<ssize_t>(sizeof key.bytes)) {
    if (error) {
      *error = path + " is not a key file of " + std::to_string(sizeof key.bytes) + " bytes";
    }
    return KeyRead::kFailed;
  }
  return KeyRead::kRead;
}

// Makes the key file unless it exists, then reads it.
bool get_or_make_key(Key& key, std::string* error) {
  std::string path = key_file_path();
  KeyRead first = read_key(path, key, error);
  if (first != KeyRead::kMissing) return first == KeyRead::kRead;
  if (!make_windows_directory(error)) return false;

  // The temporary file shares the key's directory because a hard link cannot cross file systems.
  std::string temp = path + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    if (error) *error = errno_text("cannot create a key beside " + path);
    return false;
  }
  Key fresh;
  randombytes_buf(fresh.bytes, sizeof fresh.bytes);
  int failure = 0;
  // The bytes are flushed before link gives them the final name, so that name does not appear
  // ahead of the key.
  if (write(fd, fresh.bytes, sizeof fresh.bytes) != static_cast<ssize_t>(sizeof fresh.bytes) ||
      fsync(fd) != 0) {
    // A short write sets no errno, so EIO stands in when errno is zero.
    failure = errno ? errno : EIO;
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) failure = errno;
  // The temporary name goes in every case: after a successful link the key lives on under its
  // final name.
  unlink(temp.c_str());
  if (failure != 0) {
    errno = failure;
    if (error) *error = errno_text("cannot create " + path);
    return false;
  }
  // The key is read back instead of copied from fresh, since after EEXIST the file holds another
  // caller's key.
  return read_key(path, key, error) == KeyRead::kRead;
}

}  // namespace

std::string key_file_path() { return windows_directory() + "/kyt.key"; }

std::optional<std::string> protect(std::string_view clear, std::string* error) {
  if (!sodium_ready()) {
    if (error) *error = "the cryptographic library cannot start";
    return std::nullopt;
  }
  Key key;
  if (!get_or_make_key(key, error)) return std::nullopt;

  // Layout is nonce, then authentication tag, then ciphertext: a 6-byte password takes 24 + 16 + 6
  // = 46 bytes.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    clear.size());
  unsigned char* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
                        nonce, key.bytes);

  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string text(sodium_base64_encoded_len(sealed.size(), kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kVariant);
  // The encoded length counts a terminating NUL: 46 bytes need 62 characters, text starts with 63,
  // and this cuts it to 62.
  text.resize(std::strlen(text.c_str()));
  return std::string(kProtectedMarker) + text;
}

// Text without the marker comes back unchanged as kClear, before the library or the key file is
// touched.
Unprotected unprotect(std::string_view text) {
  if (text.substr(0, kProtectedMarker.size()) != kProtectedMarker) {
    return {UnprotectStatus::kClear, std::string(text)};
  }
  if (!sodium_ready()) return {UnprotectStatus::kKeyUnavailable, {}};
  std::string_view encoded = text.substr(kProtectedMarker.size());

  std::vector<unsigned char> sealed(encoded.size() + 1);  // never empty: a valid buffer
  size_t sealed_size = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at a foreign character without failing, so end must be
  // compared too. The length check keeps the two subtractions below from wrapping.
  if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr,
                        &sealed_size, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != encoded.data() + encoded.size() ||
      sealed_size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return {UnprotectStatus::kNotDecryptable, {}};
  }

  Key key;
  // A missing key is not made here, as a new one could not open text sealed with another.
  switch (read_key(key_file_path(), key, nullptr)) {
    case KeyRead::kRead: break;
    case KeyRead::kMissing: return {UnprotectStatus::kNotDecryptable, {}};
    case KeyRead::kFailed: return {UnprotectStatus::kKeyUnavailable, {}};
  }
  const unsigned char* nonce = sealed.data();
  size_t box_size = sealed_size - crypto_secretbox_NONCEBYTES;
  std::string clear(box_size - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, box_size, nonce,
                                 key.bytes) != 0) {
    return {UnprotectStatus::kNotDecryptable, {}};
  }
  return {UnprotectStatus::kClear, std::move(clear)};
}

}  // namespace winsys
