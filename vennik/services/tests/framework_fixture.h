// A fixture that starts VENNIK's services in the test's thread, with a component table that
// lists the formatting service and the test's own programs, and a message-file directory of
// the test's own.
#ifndef VENNIK_SERVICES_FRAMEWORK_FIXTURE_H
#define VENNIK_SERVICES_FRAMEWORK_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lem.h"
#include "lmm.h"
#include "lpm.h"
#include "lsf.h"
#include "pelin_msbwriter.h"

// The component table handed to the library: "lsf" and the programs given, then the end.
void install_components(const std::vector<lpmcompdesc>& programs = {});
lpmcompdesc program(const char* name, lpmprogentry entry);

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  lemctx* msg() const { return static_cast<lemctx*>(svc_->msg->owner); }
  lmmctx* mem() const { return static_cast<lmmctx*>(svc_->mem->owner); }
  lmmheap* top() const { return lmmtopheap(mem()); }
  lsfinst* formatter();

  // A facility record freed with the fixture.
  lemfacrec* facility(const char* product, const char* name, int32_t first, int32_t second);
  // Writes the message file of product and facility in the default language (US).
  void write_messages(const std::string& product, const std::string& facility,
                      const std::vector<pelin::MsbMessage>& messages);
  std::string text_of(int level, int size = 512);

  lpmctx* svc_ = nullptr;

 private:
  std::string dir_;
  std::vector<lemfacrec*> facilities_;
  lsfinst* formatter_ = nullptr;
};

#endif
