// The clipboard of the display and drop-target registration on a real window.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <functional>

#include "classlib/clipboard.h"
#include "classlib/gui_testing.h"
#include "classlib/window.h"

namespace {

TEST(GuiClipboard, FormatsPutAreReadBackAndOthersAreAbsent) {
  CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  CLIPFORMAT view = classlib::RegisterClipboardFormat("View");
  CLIPFORMAT drag = classlib::RegisterClipboardFormat("Wendle Tarvex7");
  {
    auto source = std::make_unique<COleDataSource>();
    source->CacheData(view, {7});
    source->CacheData(table, {2, 0, 'a', 'b'});
    ASSERT_TRUE(source->SetClipboard());
  }  // the clipboard keeps its own copies
  classlib_test::PumpEvents();
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(table));
  EXPECT_TRUE(data.IsDataAvailable(view));
  EXPECT_FALSE(data.IsDataAvailable(drag));
  EXPECT_EQ(data.GetData(table), (std::vector<uint8_t>{2, 0, 'a', 'b'}));
  EXPECT_EQ(data.GetData(view), (std::vector<uint8_t>{7}));
}

// Events, idle time included, until `done` holds; false when it still does not after 5 s.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    classlib_test::PumpEvents();
    if (done()) return true;
    wxMilliSleep(10);
  }
  return false;
}

// Whether the clipboard offers `format` as update-UI sees it.
bool KnownToOffer(CLIPFORMAT format) {
  COleDataObject data;
  return data.AttachClipboardAsKnown() && data.IsDataAvailable(format);
}

TEST(GuiClipboard, AnotherProgramsCopyIsLearntOncePerChangeAndReadWhenItsBytesAreAsked) {
  CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  CLIPFORMAT view = classlib::RegisterClipboardFormat("View");
  CLIPFORMAT folder = classlib::RegisterClipboardFormat("Folder");
  classlib_test::ClipboardOwner other;
  ASSERT_TRUE(other.Offer({{"Table", {2, 0, 'a', 'b'}}, {"Folder", {7}}}));
  ASSERT_TRUE(WaitUntil([&] { return KnownToOffer(table) && KnownToOffer(folder); }));
  // One question for the list of formats, not one per format, and no bytes read.
  EXPECT_EQ(other.Answered().targets, 1);
  EXPECT_EQ(other.Answered().data, 0);
  // Update-UI asks at every idle time; the display is not asked again.
  for (int i = 0; i < 10; ++i) {
    classlib_test::PumpEvents();
    EXPECT_TRUE(KnownToOffer(table));
  }
  EXPECT_EQ(other.Answered().targets, 1);
  EXPECT_EQ(other.Answered().data, 0);

  // A paste reads the bytes of the formats it takes, each once.
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(folder));
  EXPECT_FALSE(data.IsDataAvailable(view));
  EXPECT_EQ(other.Answered().data, 0);
  EXPECT_EQ(data.GetData(table), (std::vector<uint8_t>{2, 0, 'a', 'b'}));
  EXPECT_EQ(data.GetData(table), (std::vector<uint8_t>{2, 0, 'a', 'b'}));
  EXPECT_EQ(other.Answered().data, 1);

  // The other program's next copy replaces what was known of its last.
  ASSERT_TRUE(other.Offer({{"View", {8}}}));
  ASSERT_TRUE(WaitUntil([&] { return !KnownToOffer(table) && KnownToOffer(view); }));
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_EQ(data.GetData(view), std::vector<uint8_t>{8});

  // A copy of this process's own is known at once, and stays so once the display has told
  // of the change of owner it made.
  {
    COleDataSource source;
    source.CacheData(table, {5});
    ASSERT_TRUE(source.SetClipboard());
  }
  EXPECT_TRUE(KnownToOffer(table));
  EXPECT_FALSE(KnownToOffer(view));
  for (int i = 0; i < 10; ++i) {
    classlib_test::PumpEvents();
    wxMilliSleep(10);
  }
  EXPECT_TRUE(KnownToOffer(table));
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_EQ(data.GetData(table), std::vector<uint8_t>{5});

  // And the other program's copy after it is seen again.
  ASSERT_TRUE(other.Offer({{"Table", {9}}}));
  ASSERT_TRUE(WaitUntil([&] { return KnownToOffer(table) && !KnownToOffer(view); }));
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_EQ(data.GetData(table), std::vector<uint8_t>{9});
}

// A target that accepts everything.
class AcceptAll : public COleDropTarget {
 public:
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, unsigned, CPoint) override {
    return DROPEFFECT_COPY;
  }
};

TEST(GuiDropTarget, RegisteredOnTheWindowUntilRevokedOrTheWindowGoes) {
  CWnd wnd;
  wnd.Attach(new wxFrame(nullptr, wxID_ANY, "target"));
  AcceptAll target;
  EXPECT_TRUE(target.Register(&wnd));
  EXPECT_NE(wnd.GetWindow()->GetDropTarget(), nullptr);
  target.Revoke();
  EXPECT_EQ(wnd.GetWindow()->GetDropTarget(), nullptr);

  EXPECT_TRUE(target.Register(&wnd));
  wnd.DestroyWindow();  // the window takes the adapter with it
  classlib_test::PumpEvents();
  target.Revoke();  // and revoking afterwards touches nothing
  CWnd none;
  EXPECT_FALSE(target.Register(&none));
}

}  // namespace
