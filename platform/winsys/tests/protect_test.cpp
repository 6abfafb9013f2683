// Password protection: round trips, nothing in clear, old clear text taken as it is, altered
// or foreign texts refused, and the key file made once with mode 0600 even under a race.
#include "winsys/protect.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "test_dir.h"
#include "winsys/env_testing.h"

namespace {

// Checks sealing and opening of passwords together with the key file behind them. Each test gets a
// temporary directory, and KYT_WINDIR points inside it, so keys are made there and not in the
// user's own directory. The first protect call creates the key and later calls share it; pointing
// KYT_WINDIR elsewhere stands for another user. Statuses are checked as well as text, since an
// unusable key file and an undecryptable text are reported differently.
class ProtectTest : public ::testing::Test {
 protected:
  void use_windir(const std::string& path) { windir_.Set(path); }

  static std::string random_password() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string password;
    // The bound leaves out the terminating NUL, so the draw is among the 62 letters and digits.
    for (int i = 0; i < 24; ++i) password += kChars[randombytes_uniform(sizeof kChars - 1)];
    return password;
  }

  winsys_test::TempDir dir_;
  // Declared after dir_ because its initial value uses that member.
  winsys::testing::ScopedEnv windir_{"KYT_WINDIR", dir_.file("win")};
};

TEST_F(ProtectTest, RoundTripsAndHidesThePassword) {
  ASSERT_GE(sodium_init(), 0);
  std::string password = random_password();
  for (const std::string& clear : {password, std::string(), std::string("p w/x@y\n\xff")}) {
    std::string error;
    std::optional<std::string> text = winsys::protect(clear, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->rfind(winsys::kProtectedMarker, 0), 0u);
    EXPECT_EQ(text->find_first_of("/@ \r\n"), std::string::npos) << *text;
    // An empty string is found in any text, so the search would say nothing.
    if (!clear.empty()) {
      EXPECT_EQ(text->find(clear), std::string::npos);
    }
    winsys::Unprotected back = winsys::unprotect(*text);
    EXPECT_EQ(back.status, winsys::UnprotectStatus::kClear);
    EXPECT_EQ(back.clear, clear);
  }
  // A fresh nonce each time: the same password never gives the same text twice.
  EXPECT_NE(winsys::protect(password), winsys::protect(password));
}

TEST_F(ProtectTest, ClearTextOfOlderFilesIsTakenAsItIs) {
  // The last two resemble the marker, but one lacks the leading "$" and the other has the wrong
  // case.
  for (const char* old : {"blossom", "", "kyt1$x", "$KYT1$abc"}) {
    winsys::Unprotected back = winsys::unprotect(old);
    EXPECT_EQ(back.status, winsys::UnprotectStatus::kClear) << old;
    EXPECT_EQ(back.clear, old);
  }
  EXPECT_FALSE(std::filesystem::exists(winsys::key_file_path())) << "reading made a key";
}

TEST_F(ProtectTest, AlteredTextsAreNotDecryptable) {
  std::string text = *winsys::protect("secret-password");
  std::vector<std::string> altered;
  // The 15-byte password seals to 24 + 16 + 15 = 55 bytes, or 74 characters. Steps of 7 alter 11
  // of them, spread over nonce, tag and ciphertext.
  for (size_t at = winsys::kProtectedMarker.size(); at < text.size(); at += 7) {
    std::string copy = text;
    copy[at] = copy[at] == 'A' ? 'B' : 'A';
    altered.push_back(copy);
  }
  // Cutting leaves 73 characters, a length base64 cannot have. Lengthening gives 75, which decode
  // to one extra byte and fail authentication.
  altered.push_back(text.substr(0, text.size() - 1));        // cut short
  altered.push_back(text + "A");                             // lengthened
  altered.push_back(std::string(winsys::kProtectedMarker));  // marker alone
  altered.push_back(std::string(winsys::kProtectedMarker) + "not*base64");
  for (const std::string& bad : altered) {
    winsys::Unprotected back = winsys::unprotect(bad);
    EXPECT_EQ(back.status, winsys::UnprotectStatus::kNotDecryptable) << bad;
    EXPECT_TRUE(back.clear.empty());
  }
}

TEST_F(ProtectTest, AnotherKeyCannotDecrypt) {
  std::string text = *winsys::protect("secret-password");
  use_windir(dir_.file("other"));
  EXPECT_EQ(winsys::unprotect(text).status, winsys::UnprotectStatus::kNotDecryptable)
      << "no key file there";
  ASSERT_TRUE(winsys::protect("x"));  // makes the other user's key
  EXPECT_EQ(winsys::unprotect(text).status, winsys::UnprotectStatus::kNotDecryptable);
  // The first directory still holds its key, so the text opens again.
  use_windir(dir_.file("win"));
  EXPECT_EQ(winsys::unprotect(text).clear, "secret-password");
}

TEST_F(ProtectTest, KeyFileIsPrivateAndMadeOnceUnderARace) {
  // One slot for each thread, so the threads write their results without a lock.
  std::vector<std::string> texts(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < texts.size(); ++i) {
    threads.emplace_back(
        [&texts, i] { texts[i] = winsys::protect("pw" + std::to_string(i)).value_or(""); });
  }
  for (std::thread& thread : threads) thread.join();

  struct stat info {};
  ASSERT_EQ(stat(winsys::key_file_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, static_cast<off_t>(crypto_secretbox_KEYBYTES));
  for (size_t i = 0; i < texts.size(); ++i) {
    // A thread that lost the race but sealed with its own key would fail here.
    EXPECT_EQ(winsys::unprotect(texts[i]).clear, "pw" + std::to_string(i)) << "one key for all";
  }
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.file("win"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "temporary key files were left behind";
}

TEST_F(ProtectTest, ABrokenKeyFileIsReportedNotReplaced) {
  ASSERT_TRUE(winsys::protect("x"));
  std::string text = *winsys::protect("secret");
  // Five bytes are not a valid key length, so the file exists but cannot be used.
  winsys_test::write_all(winsys::key_file_path(), "short");
  std::string error;
  EXPECT_FALSE(winsys::protect("y", &error));
  EXPECT_NE(error.find("kyt.key"), std::string::npos) << error;
  EXPECT_EQ(winsys::unprotect(text).status, winsys::UnprotectStatus::kKeyUnavailable);
  // Replacing the file would have made text sealed under the old key unreadable for good, even if
  // that key were restored from a copy elsewhere and compared.
  EXPECT_EQ(winsys_test::read_all(winsys::key_file_path()), "short");
}

}  // namespace
