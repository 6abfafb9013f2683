// The prepared password check: its result goes to the one log-on that meets the same verifier
// and password, once, and to no other; a check that could not read a verifier gives nothing.
#include "prepared_check.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "secrets.h"

namespace tvx::engine {
namespace {

TEST(PreparedCheckTest, GivesItsResultOnlyForTheSameVerifierAndPassword) {
  const std::string verifier = MakeVerifier("blossom", PasswordHashCost::kMinimum);
  const std::string other = MakeVerifier("blossom", PasswordHashCost::kMinimum);
  auto reads = [](std::string v) { return [v] { return std::optional<std::string>(v); }; };

  StartPreparedCheck(reads(verifier), "blossom");
  EXPECT_EQ(TakePreparedCheck(other, "blossom"), std::nullopt);   // another salt: another user
  EXPECT_EQ(TakePreparedCheck(verifier, "lion"), std::nullopt);   // another password
  EXPECT_EQ(TakePreparedCheck(verifier, "blossom"), true);        // left for the right one
  EXPECT_EQ(TakePreparedCheck(verifier, "blossom"), std::nullopt);  // taken once

  StartPreparedCheck(reads(verifier), "lion");
  EXPECT_EQ(TakePreparedCheck(verifier, "lion"), false);

  StartPreparedCheck([] { return std::optional<std::string>(); }, "blossom");
  EXPECT_EQ(TakePreparedCheck(verifier, "blossom"), std::nullopt);
  StartPreparedCheck([]() -> std::optional<std::string> { throw std::runtime_error("no file"); },
                     "blossom");
  EXPECT_EQ(TakePreparedCheck(verifier, "blossom"), std::nullopt);
}

}  // namespace
}  // namespace tvx::engine
