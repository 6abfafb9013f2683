// The clipboard of the display and drop-target registration on a real window.
#include <gtest/gtest.h>
#include <wx/frame.h>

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
