// CString operations and the string table.
#include <gtest/gtest.h>

#include <clocale>

#include "classlib/core.h"

namespace {

TEST(CStringCase, FoldsAsciiLettersOnly) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  };
  // The characters @, [, ` and { sit directly beside the ranges A to Z and a to z, so a limit that
  // is off by one would change them. Bytes above 0x7F stay as they are, whether part of a UTF-8
  // sequence or alone.
  const Case cases[] = {
      {"grafter.Emp_1", "GRAFTER.EMP_1", "grafter.emp_1"},
      {"", "", ""},
      {"caf\xc3\xa9 \xe9", "CAF\xc3\xa9 \xe9", "caf\xc3\xa9 \xe9"},
      {"[@`{", "[@`{", "[@`{"},
  };
  for (const Case& c : cases) {
    // MakeUpper and MakeLower change the string in place, so each gets its own copy.
    CString upper(c.text), lower(c.text);
    EXPECT_EQ(upper.MakeUpper(), c.upper) << c.text;
    EXPECT_EQ(lower.MakeLower(), c.lower) << c.text;
  }
}

TEST(CStringCompare, OrdersBytesAndIgnoresAsciiCaseOnRequest) {
  struct Case {
    const char* a;
    const char* b;
    int compare;
    int noCase;
  };
  // Results are exactly -1, 0 or 1. Bytes compare as unsigned, which puts 0xE9 after 'a'. Ignoring
  // case folds to lower case: '_' is 0x5F, above 'A' at 0x41 but below 'a' at 0x61, so its sign
  // flips.
  const Case cases[] =
      {
          {"abc", "abc", 0, 0},   {"ABC", "abc", -1, 0}, {"abc", "abd", -1, -1},
          {"ab", "abc", -1, -1},  {"b", "ABC", 1, 1},    {"_", "a", -1, -1},
          {"_", "A", 1, -1},  // '_' lies between the upper- and lower-case letters
          {"\xe9", "\xc9", 1, 1}, {"\xe9", "a", 1, 1},   {"", "", 0, 0},
      };
  for (const Case& c : cases) {
    CString a(c.a);
    EXPECT_EQ(a.Compare(c.b), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(a.CompareNoCase(c.b), c.noCase) << c.a << " " << c.b;
    EXPECT_EQ(a.CompareNoCase(CString(c.b)), c.noCase);
  }
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("a") == "a");
  EXPECT_TRUE("b" != CString("a"));
  // Equality takes in the whole length, so bytes after a NUL count.
  EXPECT_FALSE(CString(std::string("a\0b", 3)) == CString("a"));
}

TEST(CStringCompare, CollateFollowsTheCLibrary) {
  // Fixes the collation order for the checks below; in the "C" locale 'B' (0x42) sorts before 'a'
  // (0x61).
  std::setlocale(LC_COLLATE, "C");
  EXPECT_LT(CString("B").Collate("a"), 0);
  EXPECT_EQ(CString("a").Collate("a"), 0);
}

TEST(CStringPieces, ClampToTheString) {
  CString s("picker.trees");
  struct Case {
    CString got;
    const char* want;
  };
  // A negative start moves to 0 without shortening the count, so Mid(-3, 2) gives "pi". Negative
  // counts give an empty string, and counts past the end stop there.
  const Case cases[] = {
      {s.Left(6), "picker"},       {s.Left(0), ""},
      {s.Left(-1), ""},            {s.Left(99), "picker.trees"},
      {s.Mid(7), "trees"},         {s.Mid(7, 2), "tr"},
      {s.Mid(-3, 2), "pi"},        {s.Mid(99), ""},
      {s.Mid(2, -1), ""},          {s.Right(5), "trees"},
      {s.Right(99), "picker.trees"}, {s.Right(-2), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CStringFind, ReturnsPositionOrMinusOne) {
  CString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  // The result is counted from the start of the string, not from where the search began.
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find('.', 99), -1);
  EXPECT_EQ(s.Find("b.c"), 2);
  EXPECT_EQ(s.Find("x"), -1);
  // An empty text is found at any start up to the length, 5 here, but not beyond it.
  EXPECT_EQ(s.Find("", 5), 5);
  EXPECT_EQ(s.Find("", 6), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
}

TEST(CStringBuild, ConcatenatesFormatsAndEmpties) {
  CString s = CString("ab") + "cd" + 'e';
  s += CString("f");
  EXPECT_EQ(s, "abcdef");
  EXPECT_EQ(s.GetLength(), 6);
  EXPECT_EQ(s[2], 'c');
  s.SetAt(0, 'X');
  EXPECT_STREQ(static_cast<const char*>(s), "Xbcdef");
  // Valid indexes are 0 to 5; the position of the terminator is refused too.
  EXPECT_THROW(s.GetAt(6), std::out_of_range);
  EXPECT_THROW(s.GetAt(-1), std::out_of_range);

  CString long_text(std::string(1000, 'x'));
  CString f;
  // The result is 1019 characters long, so Format cannot rely on a small fixed buffer. The cast is
  // needed because a class object cannot portably be passed to a %s argument.
  f.Format("TVX-%05d: %s|%s", 942, "missing", static_cast<const char*>(long_text));
  EXPECT_EQ(f, CString("TVX-00942: missing|") + long_text);
  f.Empty();
  EXPECT_TRUE(f.IsEmpty());
}

TEST(StringTable, LoadsRegisteredTextsAndReplacesPercentOne) {
  static const classlib::StringResource kStrings[] = {
      {61457, "Name"},
      {61572, "Contents of '%1'"},
      {61583, "%1 and %1, not %2 or %%1"},
  };
  classlib::RegisterStringTable(kStrings);
  CString s("old");
  EXPECT_TRUE(s.LoadString(61457));
  EXPECT_EQ(s, "Name");
  // An unknown id returns false and also empties the string, so the old text cannot be mistaken
  // for the one asked for.
  EXPECT_FALSE(s.LoadString(1));
  EXPECT_TRUE(s.IsEmpty());

  classlib::FormatString1(s, 61572, "Tables");
  EXPECT_EQ(s, "Contents of 'Tables'");
  // Only %1 is replaced, wherever it occurs. There is no escape: in "%%1" the first percent sign
  // stays and the rest is replaced, giving "%GRAFTER".
  classlib::FormatString1(s, 61583, "GRAFTER");
  EXPECT_EQ(s, "GRAFTER and GRAFTER, not %2 or %GRAFTER");

  static const classlib::StringResource kReplacement[] = {{61457, "Nom"}};
  // A later table wins for an id already registered, unlike the class registry, which keeps the
  // first record.
  classlib::RegisterStringTable(kReplacement);
  EXPECT_TRUE(s.LoadString(61457));
  EXPECT_EQ(s, "Nom");
}

}  // namespace
