// The process-wide string table behind CString::LoadString.
#include "classlib/string_table.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace classlib {
namespace {

// Holds the registered texts in one map under one mutex, made on first use so that registration
// can run during static initialisation. Lookups copy the text out while the lock is held, so no
// caller keeps a reference into the map.
struct StringTable {
  std::mutex mutex;
  std::unordered_map<unsigned, std::string> texts;
};

StringTable& TheTable() {
  static StringTable table;
  return table;
}

}  // namespace

void RegisterStringTable(std::span<const StringResource> entries) {
  StringTable& table = TheTable();
  std::lock_guard lock(table.mutex);
  for (const StringResource& entry : entries)
    table.texts.insert_or_assign(entry.id, entry.text ? entry.text : "");
}

bool LookupString(unsigned id, CString& text) {
  StringTable& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.texts.find(id);
  if (it == table.texts.end()) return false;
  text = CString(it->second);
  return true;
}

void FormatString1(CString& rString, unsigned nID, const char* lpsz1) {
  CString pattern;
  pattern.LoadString(nID);
  std::string_view insert(lpsz1 ? lpsz1 : "");
  std::string result;
  const std::string& text = pattern.str();
  // "Open %1?" with "a.txt" gives "Open a.txt?". Inserted text is not scanned again, so a "%1"
  // inside it stays.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
      result += insert;
      ++i;
    } else {
      result += text[i];
    }
  }
  // Assigned last, so lpsz1 may point into rString.
  rString = CString(std::move(result));
}

}  // namespace classlib
