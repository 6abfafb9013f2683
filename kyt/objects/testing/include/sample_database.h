// A throw-away test database holding the engine's sample schema (ORCHARD with its tables,
// views, indexes, synonyms, link and snapshot; users PICKER and GLEANER; roles
// ORCHARD_READER and ORCHARD_KEEPER), the sample users' password kSamplePassword.
#ifndef KYT_OBJECTS_SAMPLE_DATABASE_H
#define KYT_OBJECTS_SAMPLE_DATABASE_H

#include <string>

#include "test_database.h"

namespace kyt_test {

class SampleDatabase : public TestDatabase {
 public:
  SampleDatabase();

  // Runs `script` logged on as SYSTEM (setting up and checking the tests' objects).
  void RunAsSystem(const std::string& script) const;
  // The first column of every row of `query`, run as SYSTEM, joined by ",".
  std::string Query(const std::string& query) const;
};

}  // namespace kyt_test

#endif
