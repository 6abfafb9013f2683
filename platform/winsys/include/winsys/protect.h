// Protection of the passwords the system keeps (kyt.ini, project files): authenticated
// encryption (libsodium secretbox) under a per-user key in kyt.key in the Windows directory,
// a 0600 file made on first need. No key is built in.
//
// A protected text is the marker "$kyt1$" followed by the URL-safe base64 of the nonce and
// the sealed password: it holds no "/", "@", blank or line break, so it can stand inside a
// connect entry "user/password@db". A text without the marker is clear text of an older file.
#ifndef WINSYS_PROTECT_H
#define WINSYS_PROTECT_H

#include <optional>
#include <string>
#include <string_view>

namespace winsys {

// The marker that starts every protected text.
inline constexpr std::string_view kProtectedMarker = "$kyt1$";

// The protected form of `clear`. Empty optional, with a message in *error (when given), when
// the key can be neither read nor made; the caller must then not store the password.
std::optional<std::string> protect(std::string_view clear, std::string* error = nullptr);

enum class UnprotectStatus {
  kClear,           // `clear` holds the password
  kNotDecryptable,  // a protected text this key cannot open (another key, or altered)
  kKeyUnavailable,  // the key file exists but cannot be read
};

struct Unprotected {
  UnprotectStatus status;
  std::string clear;  // the password when status is kClear, else empty
};

// The password behind `text`. A text without the marker is taken as it is (kClear). On any
// other status the caller keeps `text` as it was read and writes it back unchanged. Never
// creates the key.
Unprotected unprotect(std::string_view text);

// The key file's path: kyt.key in the Windows directory.
std::string key_file_path();

}  // namespace winsys

#endif
