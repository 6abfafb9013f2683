// The one prepared password check of the process (see prepared_check.h).
#include "prepared_check.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "secrets.h"

namespace tvx::engine {
namespace {

struct Slot {
  std::mutex mutex;
  std::condition_variable changed;
  bool reading = false;   // the verifier is being read
  bool hashing = false;   // the password is being checked against `verifier`
  std::optional<std::string> verifier;
  std::string password;
  std::optional<bool> result;

  // Forgets the check; the password does not stay in memory.
  void Clear() {
    sodium_memzero(password.data(), password.size());
    password.clear();
    verifier.reset();
    result.reset();
  }
};

// Never destroyed: a check may still run while the process ends.
Slot& TheSlot() {
  static Slot* slot = new Slot;
  return *slot;
}

bool SamePassword(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

void StartPreparedCheck(std::function<std::optional<std::string>()> read_verifier,
                        std::string password) {
  Slot& slot = TheSlot();
  {
    std::lock_guard lock(slot.mutex);
    if (slot.reading || slot.hashing) return;
    slot.Clear();
    slot.reading = true;
    slot.password = std::move(password);
  }
  std::thread([&slot, read = std::move(read_verifier)] {
    std::optional<std::string> verifier;
    try {
      verifier = read();
    } catch (...) {
      // The log-on meets the same failure and reports it.
    }
    std::string password;
    {
      std::lock_guard lock(slot.mutex);
      slot.reading = false;
      slot.verifier = verifier;
      slot.hashing = verifier.has_value();
      if (slot.hashing) password = slot.password;
    }
    slot.changed.notify_all();
    if (!verifier) return;
    std::optional<bool> result;
    try {
      result = CheckVerifier(*verifier, password);
    } catch (...) {
      // Checked again at the log-on.
    }
    sodium_memzero(password.data(), password.size());
    {
      std::lock_guard lock(slot.mutex);
      slot.hashing = false;
      slot.result = result;
    }
    slot.changed.notify_all();
  }).detach();
}

std::optional<bool> TakePreparedCheck(const std::string& verifier, const std::string& password) {
  Slot& slot = TheSlot();
  std::unique_lock lock(slot.mutex);
  slot.changed.wait(lock, [&] { return !slot.reading; });
  if (slot.verifier != verifier || !SamePassword(slot.password, password)) return std::nullopt;
  slot.changed.wait(lock, [&] { return !slot.hashing; });
  std::optional<bool> result = slot.result;
  slot.Clear();
  return result;
}

}  // namespace tvx::engine
