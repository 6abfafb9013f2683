// The property sheet run headless: pages initialised when first shown, OK and Apply exchanging
// only the shown pages, a refused field keeping the sheet open on its page; sorted and
// multiple-selection lists; context help through a dialog's table.
#include "classlib/property_sheet.h"

#include <gtest/gtest.h>

#include "classlib/scripted_ui.h"

namespace {

using classlib::ControlKind;
using classlib::DialogDriver;
using classlib::ScriptedUi;
using classlib::UiCall;

constexpr int kField = 1000;
constexpr int kList = 1001;

// A page with one edit of at most four characters and a sorted list of several choices.
class FieldPage : public CPropertyPage {
 public:
  explicit FieldPage(const char* caption) : CPropertyPage(100) {
    Layout().caption = caption;
    Layout()
        .Add(ControlKind::Edit, kField, "", {10, 10, 100, 30})
        .Add(ControlKind::List, kList, "", {10, 40, 100, 140},
             classlib::kSorted | classlib::kMultiSelect);
  }
  bool OnInitDialog() override {
    ++inits;
    CPropertyPage::OnInitDialog();
    for (const char* item : {"PEAR", "APPLE", "QUINCE"}) Controls().AddString(kList, item);
    return true;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    pDX->Text(kField, value);
    pDX->MaxChars(value, 4);
  }
  void OnSelChange(int) override { ++selChanges; }

  CString value = "old";
  int inits = 0;
  int selChanges = 0;
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet_.AddPage(&first_);
    sheet_.AddPage(&second_);
  }
  ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  FieldPage first_{"First"}, second_{"Second"};
  CPropertySheet sheet_{"Tree"};
};

TEST_F(PropertySheetTest, OkExchangesOnlyThePagesThatWereShown) {
  ui_.QueueDialog([this](DialogDriver& d) {
    EXPECT_EQ(first_.inits, 1);
    EXPECT_EQ(second_.inits, 0);
    d.Page(0).Type(kField, "new");
    d.Press(IDOK);
  });
  EXPECT_EQ(sheet_.DoModal(), IDOK);
  EXPECT_EQ(first_.value, CString("new"));
  EXPECT_EQ(second_.value, CString("old"));  // never shown: as the caller set it
  EXPECT_EQ(second_.inits, 0);
}

TEST_F(PropertySheetTest, ARefusedFieldKeepsTheSheetOpenOnItsPage) {
  ui_.QueueDialog([this](DialogDriver& d) {
    d.Page(0).Controls().SetText(kField, "toolong");  // past the typing limit
    d.Page(1).Type(kField, "ok");
    d.Page(1);  // shown again: initialised once
    EXPECT_EQ(second_.inits, 1);
    d.Press(ID_APPLY_NOW);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    EXPECT_EQ(second_.value, CString("old"));  // the exchange stopped at the first page
    d.Page(0).Type(kField, "ok2");
    d.Press(ID_APPLY_NOW);
    EXPECT_EQ(second_.value, CString("ok"));
    EXPECT_FALSE(d.Ended());  // Apply keeps the sheet
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox).size(), 1u);
  EXPECT_EQ(first_.value, CString("ok2"));  // Apply took it before Cancel
}

TEST_F(PropertySheetTest, ListsKeepTheirOrderAndSelection) {
  ui_.QueueDialog([this](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    classlib::HeadlessControls& c = page.Controls();
    ASSERT_EQ(c.GetCount(kList), 3);
    EXPECT_EQ(c.GetItemText(kList, 0), CString("APPLE"));
    EXPECT_EQ(c.GetItemText(kList, 2), CString("QUINCE"));
    EXPECT_EQ(c.AddString(kList, "MEDLAR"), 1);
    page.Select(kList, {"QUINCE", "APPLE"});
    EXPECT_EQ(c.GetSelectedItems(kList), (std::vector<int>{0, 3}));
    EXPECT_EQ(first_.selChanges, 1);
    c.DeleteString(kList, 0);
    EXPECT_EQ(c.GetSelectedItems(kList), (std::vector<int>{2}));
    d.Press(IDCANCEL);
  });
  sheet_.DoModal();
}

TEST(ContextHelpTest, ADialogsTableGivesTheTopicOfTheControl) {
  static const classlib::HelpId kTable[] = {{kField, 1050}, {kList, 1051}, {0, 0}};
  EXPECT_EQ(classlib::FindHelpContext(kTable, kList), 1051u);
  EXPECT_EQ(classlib::FindHelpContext(kTable, 4242), 0u);
  EXPECT_EQ(classlib::FindHelpContext(nullptr, kField), 0u);
  ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  FieldPage page("Page");
  page.SetHelpTable("kyt.hlp", kTable);
  page.OnHelpRequest(kField, false);
  page.OnHelpRequest(kList, true);
  page.OnHelpRequest(4242, false);  // not in the table: nothing opens
  std::vector<UiCall> calls = ui.CallsOf(UiCall::kHelp);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, 12u);
  EXPECT_EQ(calls[0].data, 1050u);
  EXPECT_EQ(calls[1].type, 10u);
  EXPECT_EQ(calls[1].data, 1051u);
}

}  // namespace
