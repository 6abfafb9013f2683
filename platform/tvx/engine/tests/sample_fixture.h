// A test database holding the sample schema, with sessions of SYSTEM (a DBA), ORCHARD (the
// schema's owner) and PICKER (a plain user with a grant on one table).
#ifndef TVX_ENGINE_TESTS_SAMPLE_FIXTURE_H
#define TVX_ENGINE_TESTS_SAMPLE_FIXTURE_H

#include "engine_fixture.h"

namespace tvx::engine::testing {

constexpr const char* kSamplePassword = "apple pie";

class SampleTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  Session& As(const std::string& who);
  // `text` with {DIR} replaced by the database directory and {OS} by the local account.
  std::string Fill(std::string text) const;

  std::unique_ptr<Session> orchard_;
  std::unique_ptr<Session> picker_;
};

}  // namespace tvx::engine::testing

#endif
