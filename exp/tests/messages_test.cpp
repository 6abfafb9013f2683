// DUMVEK's message file as the build compiles it: PELIN finds it where the library looks,
// and every text takes exactly the arguments its reports pass.
#include "pelin.h"
#include "pelin_lms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "winsys/env_testing.h"

namespace {

// The conversions of a printf format, each as its length modifier and letter ("s", "lu").
std::vector<std::string> conversions(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    ++i;
    if (i < text.size() && text[i] == '%') continue;
    const std::string flags_and_width = "-+ #0123456789.";
    while (i < text.size() && flags_and_width.find(text[i]) != std::string::npos) ++i;
    std::string conv;
    while (i < text.size() && (text[i] == 'l' || text[i] == 'h')) conv += text[i++];
    if (i < text.size()) conv += text[i];
    out.push_back(conv);
  }
  return out;
}

class ExpMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    lxldini(&cbk_);
    ASSERT_NE(lxinitc(&glo_, lxlinit(&cbk_, LXLINIT_BUILTIN)), nullptr);
    ASSERT_NE(lxhcurrlangid(&hnd_, &glo_), nullptr);
    ASSERT_EQ(lmsaip(&hdl_, "KESTO72", "EXP", 0, &hnd_, &glo_, nullptr), &hdl_);
    ASSERT_EQ(lmsacin(cache_, sizeof cache_, 1), 0);
    ASSERT_EQ(lmsacbn(&hdl_, cache_, 4), 0);
  }
  void TearDown() override {
    lmsacls(&hdl_, &glo_);
    lxlterm(&glo_);
    lxldfcb(&cbk_);
  }

  std::string text(unsigned msgno) {
    char buf[512];
    lmsagbf(&hdl_, msgno, buf, sizeof buf, &glo_);
    return buf;
  }

  // The directory the build wrote the message file to.
  winsys::testing::ScopedEnv msgdir_{"KYT_MSGDIR", std::nullopt};
  lxldcbk cbk_{};
  lxglo glo_{};
  lxhnd hnd_{};
  lmshdl hdl_{};
  alignas(16) unsigned char cache_[2048];
};

TEST_F(ExpMessages, TheLibraryCarriesTheTextOfTwenty) {
  EXPECT_EQ(text(20), "failed to allocate memory of size %lu");
  EXPECT_EQ(hdl_.lmsstat, LMS_OK);
}

TEST_F(ExpMessages, EveryReportHasATextWithItsArguments) {
  using V = std::vector<std::string>;
  const struct {
    unsigned number;
    V args;
  } contract[] = {
      {0, {}},          {1, {"d", "d", "d"}}, {2, {}},          {3, {"u", "u"}},
      {4, {}},          {5, {}},              {6, {}},          {7, {"s", "s"}},
      {8, {"u"}},       {9, {"s", "s"}},      {10, {"s"}},      {11, {"s", "s"}},
      {12, {}},         {13, {}},             {14, {"u", "s"}}, {15, {"u", "s", "s", "d"}},
      {16, {}},         {17, {"s"}},          {18, {"d", "s", "s", "s"}},
      {19, {}},
      {20, {"lu"}},     {21, {}},             {22, {}},         {23, {}},
      {24, {}},         {25, {"s", "s"}},     {26, {}},         {27, {}},
      {28, {"s"}},      {29, {}},             {30, {}},         {31, {}},
      {32, {}},         {33, {}},             {34, {"u", "u", "u"}},
      {35, {"s", "d"}}, {36, {"u"}},          {37, {}},         {38, {}},
      {39, {}},         {40, {"ld", "lu"}},   {200, {}},
      {201, {}},        {203, {"s"}},         {204, {}},
      {209, {}},        {210, {}},            {211, {}},        {212, {}},
      {213, {}},        {215, {"s"}},         {217, {}},        {218, {}},
      {219, {}},        {220, {}},            {221, {}},        {227, {}},        {228, {}},
      {229, {}},        {230, {}},            {231, {}},        {232, {}},
      {233, {}},        {237, {}},         {205, {"u"}},     {206, {"s"}},
      {207, {"s"}},     {214, {"s"}},         {222, {"d"}},     {223, {}},
      {224, {}},        {225, {}},            {226, {}},        {234, {}},
      {236, {}},        {241, {"u"}},
      // The command-line tool's prompts and help lines.
      {300, {"u"}},     {301, {}},            {302, {}},        {303, {}},
      {304, {}},        {305, {}},        {306, {}},            {307, {}},        {308, {"s", "c"}},
      {309, {"s"}},     {310, {}},            {311, {}},
  };
  for (unsigned help = 400; help <= 421; ++help) {
    const std::string t = text(help);
    ASSERT_EQ(hdl_.lmsstat, LMS_OK) << "no help line " << help;
    EXPECT_EQ(conversions(t), V{}) << help;
  }
  for (const auto& c : contract) {
    const std::string t = text(c.number);
    ASSERT_EQ(hdl_.lmsstat, LMS_OK) << "no text for " << c.number;
    EXPECT_FALSE(t.empty()) << c.number;
    EXPECT_EQ(conversions(t), c.args) << c.number << ": " << t;
  }
  text(42);  // numbers the export never reports have no text
  EXPECT_EQ(hdl_.lmsstat, LMS_MISSING);
}

}  // namespace
