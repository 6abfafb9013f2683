// Typed argument lists: what each type keeps, the 30-argument limit, inserting at a
// position, reading arguments back, and the service found as a component.
#include <cstring>

#include "framework_fixture.h"

namespace {

class ListTest : public FrameworkTest {
 protected:
  // Items are pairs of type and value closed by a 0. The thirtieth is a text rather than an int,
  // so a list refused at item 31 already holds a copied string.
  lsfarglist* make30(int extra) {
    // Thirty or thirty-one int arguments, listed out since the items are variadic.
    if (extra == 0) {
      return lsfmklst(formatter(), 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1,
                      11, 1, 12, 1, 13, 1, 14, 1, 15, 1, 16, 1, 17, 1, 18, 1, 19, 1, 20, 1, 21, 1,
                      22, 1, 23, 1, 24, 1, 25, 1, 26, 1, 27, 1, 28, 1, 29, 25, "thirty", 0);
    }
    return lsfmklst(formatter(), 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1,
                    11, 1, 12, 1, 13, 1, 14, 1, 15, 1, 16, 1, 17, 1, 18, 1, 19, 1, 20, 1, 21, 1,
                    22, 1, 23, 1, 24, 1, 25, 1, 26, 1, 27, 1, 28, 1, 29, 25, "thirty", 1, 31, 0);
  }
};

TEST_F(ListTest, EachTypeKeepsWhatItsTableSays) {
  // These patterns have their top bit set, so the signed and unsigned types read them differently:
  // 0xFF is 255 or -1, and 0xFFFE is 65534 or -2.
  uint8_t byte = 0xFF;
  uint16_t half = 0xFFFE;
  uint32_t word = 0xFFFFFFFB;
  float single = 1.5f;
  double dbl = 2.25;
  int32_t ten = 10, zero = 0, two = 2;
  const char* text = "HARVESTS";
  // LSF_INT takes its value directly and the sized integers take an address. The counted strings
  // are followed by the address of an int32_t count.
  lsfarglist* list = lsfmklst(formatter(), LSF_INT, -3, LSF_UB1, &byte, LSF_SB1, &byte, LSF_SXB1,
                              &byte, LSF_UB2, &half, LSF_SB2, &half, LSF_SB4, &word, LSF_UB4, &word,
                              17, &single, 21, &dbl, LSF_CHAR, "Q", LSF_TEXT, text, LSF_TEXTB,
                              "abc", &ten, LSF_TEXTC, "TREES", &two, 27, "xy", &zero, 28, "xy",
                              &zero, 33, "PICKER", &ten, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(lsfcount(formatter(), list), 17);
  struct Case {
    int n;
    uint32_t type;
    int32_t value;
  };
  // The first number counts from 1, as lsf3dval does. Types without an integer value read as 0,
  // and the unsigned 0xFFFFFFFB comes back as -5 because the result is signed.
  const Case cases[] = {{1, 1, -3},    {2, 3, 255},       {3, 6, -1}, {4, 9, -1},
                        {5, 4, 65534}, {6, 7, -2},        {7, 8, -5}, {8, 5, -5},
                        {9, 16, 0},    {10, 19, 0},       {11, 22, 'Q'}, {12, 25, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(list->args[c.n - 1].type, c.type) << c.n;
    EXPECT_EQ(lsf3dval(list->args, c.n), c.value) << c.n;
  }
  EXPECT_EQ(list->args[8].value.f, 1.5f);
  EXPECT_EQ(list->args[9].value.d, 2.25);
  EXPECT_STREQ(list->args[11].value.s, "HARVESTS");
  EXPECT_NE(list->args[11].value.s, text) << "an owned copy";
  EXPECT_EQ(list->args[11].len, 9u) << "with its NUL";
  // The count of 10 is only an upper limit: copying stops at the NUL after three bytes, and the
  // kept length leaves the NUL out, unlike LSF_TEXT above.
  EXPECT_STREQ(list->args[12].value.s, "abc") << "cut at the NUL within the count";
  EXPECT_EQ(list->args[12].len, 3u);
  EXPECT_EQ(std::string(list->args[13].value.s), "TR");
  EXPECT_EQ(list->args[14].value.s, nullptr) << "type 27 of no bytes keeps no copy";
  EXPECT_NE(list->args[15].value.s, nullptr) << "type 28 keeps an empty copy";
  EXPECT_EQ(list->args[16].len, 6u);
  EXPECT_EQ(std::memcmp(list->args[16].value.s, "PICKER", 6), 0);

  void* value;
  uint32_t* len;
  // Unlike lsf3dval, lsfrge counts from 0, so 11 is the twelfth argument. It gives the address of
  // the stored value, here a pointer to the string pointer. Index 17 is one past the end, which
  // returns LSF_BAD and sets the value to null.
  EXPECT_EQ(lsfrge(formatter(), list, 11, &value, &len), 25u);
  EXPECT_EQ(*static_cast<char**>(value), list->args[11].value.s);
  EXPECT_EQ(*len, 9u);
  EXPECT_EQ(lsfrge(formatter(), list, 17, &value, &len), static_cast<uint32_t>(LSF_BAD));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(lsf3dval(list->args, 0), 0);
  EXPECT_EQ(lsffreelst(formatter(), list), 0);
}

TEST_F(ListTest, ThirtyArgumentsFitAndThirtyOneDoNot) {
  lsfarglist* list = make30(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(lsfcount(formatter(), list), 30);
  // A refused addition returns null but leaves the list with the caller, who must still free it.
  EXPECT_EQ(lsfaddlst(formatter(), list, -1, LSF_INT, 31), nullptr);
  EXPECT_EQ(lsffreelst(formatter(), list), 0);
  EXPECT_EQ(make30(1), nullptr);
}

TEST_F(ListTest, BadItemsFailTheWholeList) {
  int32_t negative = -1;
  // The text before the bad item was already accepted, yet the caller gets no list at all and so
  // has nothing to free. A negative byte count is what makes the item bad.
  EXPECT_EQ(lsfmklst(formatter(), LSF_TEXT, "kept", LSF_BYTES, "ab", &negative, 0), nullptr);
  EXPECT_EQ(lsffreelst(formatter(), nullptr), LSF_NOLIST);
  lsfarglist* empty = lsfmklst(formatter(), 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(lsfcount(formatter(), empty), 0);
  // The lowest position accepted is -1, for appending. The null returned here does not end the
  // list, which is freed below.
  EXPECT_EQ(lsfaddlst(formatter(), empty, -2, LSF_INT, 1), nullptr);
  EXPECT_EQ(lsfaddlst(formatter(), empty, 0, 0), nullptr) << "type 0 adds nothing";
  EXPECT_EQ(lsffreelst(formatter(), empty), 0);
}

TEST_F(ListTest, AddingPlacesTheArgumentAtItsPosition) {
  struct Case {
    int position;
    std::vector<int32_t> expected;
  };
  // Position 2 puts the 9 before the second argument, giving 1, 9, 2, 3. Both 0 and 1 mean the
  // front, while -1 and positions past the end append.
  const Case cases[] = {{-1, {1, 2, 3, 9}}, {0, {9, 1, 2, 3}}, {1, {9, 1, 2, 3}},
                        {2, {1, 9, 2, 3}},  {3, {1, 2, 9, 3}}, {7, {1, 2, 3, 9}}};
  for (const Case& c : cases) {
    lsfarglist* list = lsfmklst(formatter(), LSF_INT, 1, LSF_INT, 2, LSF_INT, 3, 0);
    ASSERT_EQ(lsfaddlst(formatter(), list, c.position, LSF_INT, 9), list);
    std::vector<int32_t> got;
    for (int n = 1; n <= lsfcount(formatter(), list); ++n) got.push_back(lsf3dval(list->args, n));
    EXPECT_EQ(got, c.expected) << c.position;
    lsffreelst(formatter(), list);
  }
  lsfarglist* empty = lsfmklst(formatter(), 0);
  // On an empty list, position 5 is past the end too, so the text lands in the first place.
  ASSERT_EQ(lsfaddlst(formatter(), empty, 5, LSF_TEXT, "ORCHARD"), empty);
  EXPECT_STREQ(empty->args[0].value.s, "ORCHARD");
  lsffreelst(formatter(), empty);
}

TEST_F(ListTest, TheServiceIsOneComponentLoadedOnce) {
  auto find = reinterpret_cast<lpmiface* (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PFIND]);
  auto rel = reinterpret_cast<int (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PREL]);
  lpmiface* a = find(svc_, "lsf");
  lpmiface* b = find(svc_, "lsf");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->count, static_cast<uint32_t>(LSF_METHODS));
  // Two finds took two holds on one instance, so two releases are needed to balance them.
  EXPECT_EQ(rel(svc_, "lsf"), 0);
  EXPECT_EQ(rel(svc_, "lsf"), 0);
  EXPECT_EQ(find(svc_, "nosuch"), nullptr);
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_COMPNOTFOUND);
  // An unknown command fails, while the release command succeeds even without a private block.
  EXPECT_EQ(lsfmai(svc_, nullptr, 7, 0, nullptr), -1);
  EXPECT_EQ(lsfmai(svc_, nullptr, 2, 0, nullptr), 0);
}

}  // namespace
