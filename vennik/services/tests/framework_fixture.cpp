/*
 * Registers a static component table through sslslai and runs the framework from lpminit to
 * lpmterm around each test. Facilities and the formatter are made on request and released before
 * lpmterm. The table outlives a test, so the next one reuses it unless install_components is
 * called again.
 */
#include "framework_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "winsys/env.h"

namespace {

// sslslai keeps the address of the first element, so a change that moves the elements must be
// followed by a new registration.
std::vector<lpmcompdesc>& table() {
  static std::vector<lpmcompdesc> components;
  return components;
}

// Only its address matters: sslslai fails when hostb is null.
int host_b;

}  // namespace

lpmcompdesc program(const char* name, lpmprogentry entry) {
  lpmcompdesc d{};
  d.name = name;
  d.namelen = static_cast<uint32_t>(std::strlen(name));
  d.entry = entry;
  d.flags = LPM_DESC_STATIC;
  return d;
}

void install_components(const std::vector<lpmcompdesc>& programs) {
  table().clear();
  table().push_back(program("LSF", lsfmai));
  table().insert(table().end(), programs.begin(), programs.end());
  // The table is passed without a length, so this entry has to come last to mark its end.
  lpmcompdesc end{};
  end.flags = LPM_DESC_END;
  table().push_back(end);
  sslslairec rec{};
  rec.hosta = table().data();
  rec.hostb = &host_b;
  ASSERT_EQ(sslslai(&rec), 1);
}

void FrameworkTest::SetUp() {
  // The process number and test name keep tests running at the same time in separate directories.
  dir_ = std::filesystem::temp_directory_path() /
         ("vennik_msg_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir_);
  winsys::env_set("KYT_MSGDIR", dir_);
  if (table().empty()) install_components();
  svc_ = lpminit();
  ASSERT_NE(svc_, nullptr);
}

void FrameworkTest::TearDown() {
  // Facilities go first, while the message context they were made in still exists.
  for (lemfacrec* fac : facilities_) lemfreefac(msg(), fac);
  if (formatter_ != nullptr) {
    lsffreeinst(formatter_);
    reinterpret_cast<int (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PREL])(svc_, "lsf");
  }
  EXPECT_EQ(lpmterm(), 0);
  EXPECT_EQ(slpmgetcur(), nullptr);
  std::filesystem::remove_all(dir_);
  winsys::env_unset("KYT_MSGDIR");
}

// Made at the first call and kept, so TearDown drops the component only in tests that used it.
lsfinst* FrameworkTest::formatter() {
  if (formatter_ == nullptr) {
    lpmiface* iface = reinterpret_cast<lpmiface* (*)(lpmctx*, const char*)>(
        svc_->pm->methods[LPM_PFIND])(svc_, "lsf");
    formatter_ = lsfnewinst(iface, nullptr);
  }
  return formatter_;
}

lemfacrec* FrameworkTest::facility(const char* product, const char* name, int32_t first,
                                   int32_t second) {
  lemfacrec* fac = lemnewfac(msg(), nullptr, product, name, first, second);
  if (fac != nullptr) facilities_.push_back(fac);
  return fac;
}

void FrameworkTest::write_messages(const std::string& product, const std::string& facility,
                                   const std::vector<pelin::MsbMessage>& messages) {
  // Product "p" and facility "f" give "p/fUS.MSB" below the message directory.
  std::filesystem::create_directories(dir_ + "/" + product);
  pelin::msb_write_file(dir_ + "/" + product + "/" + facility + "US.MSB",
                        pelin::msb_build({"US7ASCII", product, facility, "US"}, messages));
}

std::string FrameworkTest::text_of(int level, int size) {
  std::string buf(static_cast<size_t>(size), '\0');
  int n = lemmsgtxt(msg(), level, buf.data(), size);
  return n > 0 ? buf.substr(0, static_cast<size_t>(n)) : std::string();
}
