// The registry file: a snapshot of its ini text, asked by key path.
#include "winsys/registry.h"

#include "ascii.h"
#include "winsys/ascii.h"
#include "inifile.h"
#include "winsys/env.h"
#include "winsys/windir.h"

namespace winsys {

std::string registry_path() {
  std::optional<std::string> setting = env_get("KYT_REGISTRY");
  if (setting && !setting->empty()) return *setting;
  return windows_directory() + "/registry.ini";
}

Registry Registry::load() { return load_from(registry_path()); }

Registry Registry::load_from(const std::string& path) {
  std::optional<std::string> bytes = detail::read_file(path);
  return Registry(std::make_shared<const detail::IniText>(
      detail::IniText::parse(bytes.value_or(std::string()))));
}

namespace {

// True when `key` lies at or below `parent`; *rest receives the path below it.
bool below(std::string_view key, std::string_view parent, std::string_view* rest) {
  if (key.size() < parent.size() || !ascii_iequals(key.substr(0, parent.size()), parent)) {
    return false;
  }
  if (key.size() == parent.size()) {
    *rest = {};
    return true;
  }
  if (key[parent.size()] != '\\') return false;
  *rest = key.substr(parent.size() + 1);
  return true;
}

}  // namespace

// A key exists when its section is present or a key below it is: a key's subkeys imply it.
bool Registry::has_key(std::string_view key_path) const {
  std::string_view rest;
  for (const std::string& key : ini_->sections()) {
    if (below(key, detail::trim(key_path), &rest)) return true;
  }
  return false;
}

std::optional<std::string> Registry::value(std::string_view key_path,
                                           std::string_view name) const {
  return ini_->get(key_path, name);
}

std::vector<std::string> Registry::subkeys(std::string_view key_path) const {
  std::vector<std::string> names;
  std::string_view rest;
  for (const std::string& key : ini_->sections()) {
    if (!below(key, detail::trim(key_path), &rest) || rest.empty()) continue;
    std::string_view name = rest.substr(0, rest.find('\\'));
    bool seen = false;
    for (const std::string& known : names) seen = seen || ascii_iequals(known, name);
    if (!seen) names.emplace_back(name);
  }
  return names;
}

}  // namespace winsys
