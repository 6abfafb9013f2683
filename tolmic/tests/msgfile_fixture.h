// Helpers of the message-file tests: an in-memory message text for the compiler's line
// functions, a temporary directory, and whole-file reads.
#ifndef TOLMIC_TESTS_MSGFILE_FIXTURE_H
#define TOLMIC_TESTS_MSGFILE_FIXTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lmsc.h"

namespace tolmic_test {

// The lines the compiler reads; `name` must equal the input name given to it, else open
// fails. close_error makes the close function report an error.
struct MessageText {
  std::string name = "orchard.msg";
  std::vector<std::string> lines;
  bool close_error = false;
  std::size_t next = 0;
};

inline MessageText* g_text = nullptr;

inline void* open_text(const char* name, const char*) {
  if (g_text == nullptr || g_text->name != name) return nullptr;
  g_text->next = 0;
  return g_text;
}

inline int read_line(void* handle, char* buf, int size) {
  auto* text = static_cast<MessageText*>(handle);
  if (text->next >= text->lines.size()) return 0;
  std::snprintf(buf, static_cast<std::size_t>(size), "%s\n", text->lines[text->next++].c_str());
  return 1;
}

inline int close_text(void* handle) { return static_cast<MessageText*>(handle)->close_error ? 1 : 0; }

// Compiles `text` into `dir`; stderr is returned through `diagnostics` when given.
inline int compile(MessageText& text, const std::string& dir, const lnlhdl* lang = nullptr,
                   const char* product = "ORCHARD", const char* facility = "ORC") {
  g_text = &text;
  const int result = lmscompile(text.name.c_str(), open_text, read_line, close_text,
                                dir.c_str(), product, facility, lang);
  g_text = nullptr;
  return result;
}

inline std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under /tmp, removed with its files at the end of the scope.
class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/tolmic_msg_XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline uint16_t get16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t get32(const std::vector<unsigned char>& b, std::size_t at) {
  return get16(b, at) | (static_cast<uint32_t>(get16(b, at + 2)) << 16);
}

}  // namespace tolmic_test

#endif
