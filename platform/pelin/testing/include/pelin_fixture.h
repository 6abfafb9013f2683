// A set-up run-time with the current language, in caller blocks of the documented sizes.
#ifndef PELIN_TESTS_FIXTURE_H
#define PELIN_TESTS_FIXTURE_H

#include "pelin.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Gives each test a bound context and a filled language handle, both in zeroed heap blocks that
// the fixture owns. SetUp goes from callbacks to loading handle, context and language, as each
// step needs the one before; TearDown ends the run-time before it frees the block the context lies
// in.
class PelinSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(lxldini(&cbk_), 0);
    dhl_ = lxlinit(&cbk_, LXLINIT_BUILTIN);
    ASSERT_NE(dhl_, nullptr);
    glo_ = static_cast<lxglo*>(std::calloc(1, LXGLO_SIZE));
    hnd_ = static_cast<lxhnd*>(std::calloc(1, LXHND_SIZE));
    ASSERT_EQ(lxinitc(glo_, dhl_), glo_);
    ASSERT_EQ(lxhcurrlangid(hnd_, glo_), hnd_);
  }
  void TearDown() override {
    // Also runs after a failed SetUp, where glo_ may still be null; lxlterm then does nothing.
    lxlterm(glo_);
    lxldfcb(&cbk_);
    std::free(hnd_);
    std::free(glo_);
  }

  lxldcbk cbk_{};
  lxldhdl* dhl_ = nullptr;
  lxglo* glo_ = nullptr;
  lxhnd* hnd_ = nullptr;
};

#endif
