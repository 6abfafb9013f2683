// The help viewer: maps WinHelp calls onto pages of HTML help books and hands them to the
// desktop's opener.
#include "winsys/help.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "winsys/env.h"

namespace winsys {
namespace {

namespace fs = std::filesystem;

std::mutex g_viewerLock;
HelpViewer g_viewer;           // empty: the default viewer
std::vector<pid_t> g_openers;  // started openers not yet reaped

// The book of a help file name: its last path element without extension, in small letters.
std::optional<std::string> book_name(std::string_view file, std::string* directory) {
  size_t cut = file.find_last_of("/\\");
  std::string_view name = cut == std::string_view::npos ? file : file.substr(cut + 1);
  std::string dir =
      cut == std::string_view::npos ? std::string() : std::string(file.substr(0, cut));
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.empty()) return std::nullopt;
  std::string book;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return std::nullopt;
    book += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  *directory = dir.empty() && cut != std::string_view::npos ? "/" : dir;
  return book;
}

std::string program_help_directory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path().parent_path() / "share" / "kyt" / "help").string();
}

bool default_viewer(const std::string& page) {
  std::lock_guard lock(g_viewerLock);
  // Reap openers of earlier calls that have ended, so none stays a zombie for long.
  std::erase_if(g_openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  std::string url = "file://" + page;
  char opener[] = "xdg-open";
  char* argv[] = {opener, url.data(), nullptr};
  // The opener gets a copy taken under the environment lock, not the live table another
  // thread may be changing.
  std::vector<std::string> entries = env_snapshot();
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, envp.data()) != 0) return false;
  g_openers.push_back(pid);
  return true;
}

}  // namespace

std::optional<std::string> help_page(std::string_view help_file, unsigned command,
                                     unsigned long data) {
  if (command != kHelpContext && command != kHelpContents && command != kHelpHelpOnHelp &&
      command != kHelpFinder && command != kHelpContextMenu && command != kHelpWmHelp) {
    return std::nullopt;
  }
  std::string named_dir;
  std::optional<std::string> book = book_name(help_file, &named_dir);
  if (!book) return std::nullopt;

  std::vector<std::string> dirs;
  if (!named_dir.empty()) dirs.push_back(named_dir);
  if (std::optional<std::string> env = env_get("KYT_HELPDIR"); env && !env->empty()) {
    dirs.push_back(*env);
  }
  if (std::string own = program_help_directory(); !own.empty()) dirs.push_back(own);

  std::error_code ec;
  for (const std::string& dir : dirs) {
    fs::path folder = fs::absolute(fs::path(dir) / *book, ec);
    if (ec || !fs::is_directory(folder, ec)) continue;
    if (command == kHelpContext || command == kHelpContextMenu || command == kHelpWmHelp) {
      fs::path topic = folder / (std::to_string(data) + ".html");
      if (fs::is_regular_file(topic, ec)) return topic.string();
    }
    fs::path index = folder / "index.html";
    if (fs::is_regular_file(index, ec)) return index.string();
  }
  return std::nullopt;
}

bool win_help(std::string_view help_file, unsigned command, unsigned long data) {
  if (command == kHelpQuit) return true;
  std::optional<std::string> page = help_page(help_file, command, data);
  if (!page) return false;
  HelpViewer viewer;
  {
    std::lock_guard lock(g_viewerLock);
    viewer = g_viewer;
  }
  return viewer ? viewer(*page) : default_viewer(*page);
}

HelpViewer set_help_viewer(HelpViewer viewer) {
  std::lock_guard lock(g_viewerLock);
  HelpViewer before = std::move(g_viewer);
  g_viewer = std::move(viewer);
  return before;
}

}  // namespace winsys
