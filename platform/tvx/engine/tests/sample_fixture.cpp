// The sample-schema fixture (see sample_fixture.h).
#include "sample_fixture.h"

#include <cctype>

#include "sample_schema.h"

namespace tvx::engine::testing {

// Builds the sample schema in the base fixture's database before each test, opens the ORCHARD and
// PICKER sessions, and gives table-driven tests a way to choose a session by name and to fill in
// machine-dependent text.
void SampleTest::SetUp() {
  EngineTest::SetUp();
  AddSampleSchema(db_, "manager", kSamplePassword);
  orchard_ = Connect("orchard", kSamplePassword);
  picker_ = Connect("picker", kSamplePassword);
}

// The sessions are closed before the base class tears down what they were opened on.
void SampleTest::TearDown() {
  orchard_.reset();
  picker_.reset();
  EngineTest::TearDown();
}

Session& SampleTest::As(const std::string& who) {
  if (who == "ORCHARD") return *orchard_;
  if (who == "PICKER") return *picker_;
  // Any name other than the two above, misspelt ones included, gets the SYSTEM session.
  return *sys_;
}

std::string SampleTest::Fill(std::string text) const {
  std::string os = CurrentOsUser();
  for (char& c : os) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{DIR}", db_}, {"{OS}", os}}) {
    // The search resumes behind the inserted value, so a value that contains its own key cannot
    // loop forever.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

}  // namespace tvx::engine::testing
