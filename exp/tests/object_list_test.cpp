// Name lists: splitting entries into owner and name, matching them, cleaning view texts.
#include "dumvek_export.h"
#include "exuenv.h"
#include "exulst.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ParseObject, SplitsAtTheFirstPointOrTakesTheConnectUser) {
  const std::string thirty_a(30, 'A');
  const std::string forty_b(40, 'B');
  const struct {
    std::string entry, owner, name;
  } cases[] = {
      {"GRAFTER.SAPLINGS", "GRAFTER", "SAPLINGS"},
      {"SAPLINGS", "ROWAN", "SAPLINGS"},            // no point: the current CONNECT user
      {"GRAFTER.SAPLINGS.X", "GRAFTER", "SAPLINGS.X"},  // only the first point splits
      {thirty_a + "X." + forty_b, thirty_a, std::string(30, 'B')},  // parts cut to 30
      {forty_b, "ROWAN", std::string(30, 'B')},
      {"GRAFTER.", "GRAFTER", ""},
  };
  exuenv = exuenvd{};
  std::strcpy(exuenv.ename, "ROWAN");
  for (const auto& c : cases) {
    char owner[EXU_NAMESZ];
    char name[EXU_NAMESZ];
    ParseObject(c.entry.c_str(), owner, name);
    EXPECT_EQ(owner, c.owner) << c.entry;
    EXPECT_EQ(name, c.name) << c.entry;
  }
  exuenv = exuenvd{};
}

TEST(InObjectList, MatchesWholeEntriesWithCase) {
  object_list plots{"GRAFTER.PLOTS", nullptr};
  object_list saplings{"GRAFTER.SAPLINGS", &plots};
  const struct {
    const char* text;
    bool found;
  } cases[] = {
      {"GRAFTER.SAPLINGS", true},  {"GRAFTER.PLOTS", true},   {"grafter.plots", false},
      {"GRAFTER.PLOT", false}, {"GRAFTER.PLOTSX", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(InObjectList(&saplings, c.text), c.found) << c.text;
  EXPECT_FALSE(InObjectList(nullptr, "GRAFTER.SAPLINGS"));

  // A node filled to the last byte without its terminator is read no further.
  object_list full{};
  std::memset(full.name, 'N', sizeof full.name);
  EXPECT_FALSE(InObjectList(&full, std::string(70, 'N').c_str()));
}

TEST(TranslateNulls, BlanksTheNulsOfTheCountedBytesOnly) {
  char text[] = {'a', '\0', 'b', '\0', '\0', 'c', '\0'};
  TranslateNulls(text, 5);
  EXPECT_EQ(std::string(text, sizeof text), std::string("a b  c\0", 7));
  TranslateNulls(text, 0);
  EXPECT_EQ(std::string(text, sizeof text), std::string("a b  c\0", 7));
}

}  // namespace
