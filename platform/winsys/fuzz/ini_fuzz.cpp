// Fuzzes the ini text of profile and registry files: any bytes parse, every section can be
// asked, and after the text is written and parsed again a value set reads back and a deleted
// key is gone.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "inifile.h"

using winsys::detail::IniText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniText ini = IniText::parse(bytes);
  for (const std::string& section : ini.sections()) {
    ini.get(section, "Sess1");
    ini.get(section, section);
  }
  ini.set("Main", "ProjCnt", "12");
  while (ini.set("Main", "Proj1", std::nullopt)) {
  }  // each deletion removes the first of duplicate keys
  IniText again = IniText::parse(ini.text());
  if (again.get("Main", "ProjCnt") != "12" || again.get("Main", "Proj1").has_value()) std::abort();
  return 0;
}
