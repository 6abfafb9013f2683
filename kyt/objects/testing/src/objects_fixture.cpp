// The suite database of the objects fixture; see objects_fixture.h.
#include "objects_fixture.h"

namespace kyt_test {
SampleDatabase* ObjectsTest::s_db = nullptr;
}  // namespace kyt_test
