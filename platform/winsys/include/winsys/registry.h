// The registry, kept in a file of ini form: each section is a key path such as
// "HKEY_LOCAL_MACHINE\software\tarvex", its lines the key's values by name. Key paths and value
// names are matched without regard to case. The file is $KYT_REGISTRY when that is set, else
// registry.ini in the Windows directory; tests point the setting at their own file.
//
//   [HKEY_LOCAL_MACHINE\software\tarvex]
//   MSHELP=/opt/tarvex/help
#ifndef WINSYS_REGISTRY_H
#define WINSYS_REGISTRY_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

namespace detail {
class IniText;
}

// The registry file's path.
std::string registry_path();

// One reading of the registry file; later changes to the file are not seen.
class Registry {
 public:
  // Reads the registry file. A missing or unreadable file reads as a registry without keys.
  static Registry load();
  // Reads the file at `path` instead.
  static Registry load_from(const std::string& path);

  // True when the key exists (its section is present).
  bool has_key(std::string_view key_path) const;

  // The value `name` of the key; empty optional when the key or the value is absent.
  std::optional<std::string> value(std::string_view key_path, std::string_view name) const;

  // The names of the key's direct subkeys (the last part of each path), in file order.
  std::vector<std::string> subkeys(std::string_view key_path) const;

 private:
  explicit Registry(std::shared_ptr<const detail::IniText> ini) : ini_(std::move(ini)) {}
  std::shared_ptr<const detail::IniText> ini_;
};

}  // namespace winsys

#endif
