// The fixture of the creation dialog tests without windows: the objects' fixture (sample
// database, SYSTEM's record, scripted UI, the statements run) with the program's window layer
// installed, in which a test may register dialogs of its own, and the last message box shown.
#ifndef KYT_UI_TESTS_DIALOGS_FIXTURE_H
#define KYT_UI_TESTS_DIALOGS_FIXTURE_H

#include <vector>

#include "kyt_ui_layer.h"
#include "kyt_window_layer.h"
#include "objects_fixture.h"

namespace kyt_test {

class DialogsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    before_ = KytSetWindowLayer(&layer_);
  }
  void TearDown() override {
    KytSetWindowLayer(before_);
    ObjectsTest::TearDown();
  }

  // The last message box's text and style.
  classlib::UiCall LastBox() const {
    std::vector<classlib::UiCall> boxes = ui_.CallsOf(classlib::UiCall::kMessageBox);
    if (boxes.empty()) {
      ADD_FAILURE() << "no message box";
      return classlib::UiCall(classlib::UiCall::kMessageBox);
    }
    return boxes.back();
  }

  CKytUiLayer layer_;
  CKytWindowLayer* before_ = nullptr;
};

}  // namespace kyt_test

#endif
