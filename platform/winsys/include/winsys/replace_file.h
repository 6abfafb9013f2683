// Replacing a file whole. The new contents go to a temporary file beside the target, created
// exclusively; they are flushed to the disk and take the target's name by one rename, so the
// target holds its old or its new contents whatever fails, and a failed replacement leaves no
// temporary file behind. A replaced file keeps its permission bits; a new one gets the mode
// given (less the process's umask). A symbolic link keeps pointing where it did: what it
// points to is replaced.
//
// Tests make one step fail through winsys::testing below, to show that every writer leaves
// the old file whole and says so.
#ifndef WINSYS_REPLACE_FILE_H
#define WINSYS_REPLACE_FILE_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace winsys {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();  // abandons a replacement not committed

  // Creates the temporary file for replacing `path`. False with errno set: the target must
  // be writable when it exists.
  bool Open(const std::string& path, mode_t newFileMode);
  bool IsOpen() const { return m_fd >= 0; }
  // The temporary file's descriptor, for reading and seeking what was written.
  int Descriptor() const { return m_fd; }
  // Writes all of `size` bytes at the current position, or returns false with errno set.
  bool Write(const void* data, size_t size);
  // Flushes, closes and renames over the target. False with errno set when any step (or an
  // earlier write) failed; the target is then as it was. With `replaceExisting` false the new
  // file takes the name only if nothing holds it yet (EEXIST otherwise), for a file that two
  // processes may create at once and neither may overwrite.
  bool Commit(bool replaceExisting = true);
  // Drops the temporary file; the target is as it was.
  void Abandon() noexcept;

 private:
  int m_fd = -1;
  bool m_failed = false;
  std::string m_temp, m_target;
};

// Replaces the contents of `path` with `bytes`. False with a sentence naming the file and the
// reason in *error (when given); the old file is then untouched.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode,
                         std::string* error = nullptr);

// Creates `path` whole with `bytes` unless a file of that name exists (then false with errno
// EEXIST, the existing file untouched). Other failures as ReplaceFileContents.
bool CreateFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode,
                        std::string* error = nullptr);

namespace testing {

enum class ReplaceStep { kOpen, kWrite, kSync, kRename };

// Makes the n-th call (from now, counting from 1) of `step` in this process fail with EIO;
// n = 0 disarms. One failure is armed at a time.
void FailReplaceStep(ReplaceStep step, int n);
// Whether the failure armed last has fired.
bool ReplaceStepFailed();

// Runs `attempt` with each step in turn failing at its 1st, 2nd, ... call, until a run of
// that step fires no failure; `attempt` writes and checks the outcome, asking
// ReplaceStepFailed() whether this run's failure fired. Disarms at the end.
void ForEachReplaceFailure(const std::function<void(ReplaceStep step, int n)>& attempt);

}  // namespace testing
}  // namespace winsys

#endif
