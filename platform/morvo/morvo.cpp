// MORVO over malloc/realloc/free. The tracking table lives beside the blocks (a map from
// address to origin), so blocks carry no header and stay interchangeable with malloc's.
#include "morvo.h"
#include "morvo_testing.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "winsys/env.h"

namespace {

struct Origin {
  size_t size;
  std::string file;
  int line;
};

class Tracker {
 public:
  static Tracker* Instance() {
    // Decided once, at the first call: tracking cannot be switched mid-run.
    static Tracker* tracker = Create();
    return tracker;
  }

  void Allocated(void* block, size_t size, const char* file, int line) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_[Key(block)] = Origin{size, file ? file : "?", line};
  }

  // Forgets the block at `address`; false when MORVO did not hand it out.
  bool Released(uintptr_t address) {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_.erase(address) != 0;
  }

  static uintptr_t Key(const void* block) { return reinterpret_cast<uintptr_t>(block); }

  void ReportUnknownFree(void* block, const char* file, int line) {
    Write("morvo: free of unknown block %p at %s:%d\n", block, file ? file : "?", line);
  }

  void ReportHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [address, origin] : held_) {
      Write("morvo: block %#zx of %zu bytes allocated at %s:%d is still held\n", size_t{address},
            origin.size, origin.file.c_str(), origin.line);
    }
  }

 private:
  explicit Tracker(std::string log_path) : log_path_(std::move(log_path)) {}

  static Tracker* Create() {
    const std::optional<std::string> setting = winsys::env_get("MORVO_TRACK");
    if (!setting || setting->empty()) return nullptr;
    std::string path = setting->find('/') != std::string::npos ? *setting : "";
    // Never freed: the report at exit runs after static destructors may have run.
    auto* tracker = new Tracker(path);
    std::atexit([] { Instance()->ReportHeld(); });
    return tracker;
  }

  template <typename... Args>
  void Write(const char* format, Args... args) {
    FILE* out = log_path_.empty() ? stderr : std::fopen(log_path_.c_str(), "a");
    if (out == nullptr) return;
    std::fprintf(out, format, args...);
    if (out != stderr) std::fclose(out);
  }

  std::mutex mutex_;
  std::unordered_map<uintptr_t, Origin> held_;  // by block address
  std::string log_path_;  // empty: standard error
};

}  // namespace

namespace {

// A failure a test asked for: calls left until it, and whether it happened.
std::atomic<long> g_allocations_until_failure{0};
std::atomic<bool> g_allocation_failed{false};

// True when this call is the one a test asked to fail.
bool FailsNow() {
  long left = g_allocations_until_failure.load();
  while (left > 0 && !g_allocations_until_failure.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 1) return false;
  g_allocation_failed = true;
  return true;
}

}  // namespace

extern "C" void morvo_fail_allocation_at(long n) {
  g_allocations_until_failure = n > 0 ? n : 0;
  g_allocation_failed = false;
}

extern "C" int morvo_allocation_failed(void) { return g_allocation_failed ? 1 : 0; }

extern "C" void* morvo_alloc(size_t size, const char* file, int line) {
  if (FailsNow()) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    if (Tracker* tracker = Tracker::Instance()) tracker->Allocated(block, size, file, line);
  }
  return block;
}

extern "C" void* morvo_realloc(void* block, size_t size, const char* file, int line) {
  if (block == nullptr) return morvo_alloc(size, file, line);
  if (FailsNow()) return nullptr;
  Tracker* tracker = Tracker::Instance();
  uintptr_t old_address = Tracker::Key(block);
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown == nullptr) return nullptr;
  if (tracker != nullptr) {
    tracker->Released(old_address);
    tracker->Allocated(grown, size, file, line);
  }
  return grown;
}

extern "C" void morvo_free(void* block, const char* file, int line) {
  if (block == nullptr) return;
  Tracker* tracker = Tracker::Instance();
  if (tracker != nullptr && !tracker->Released(Tracker::Key(block))) {
    tracker->ReportUnknownFree(block, file, line);
  }
  std::free(block);
}
