// Message files at the operating-system layer: names from a directory and from configuration,
// refused parts, reads and writes at offsets with their failures, and the texts of failures.
#include "slcer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "env_fixture.h"
#include "pelin_msbwriter.h"
#include "sslglobal.h"
#include "winsys/env.h"

namespace {

// Checks how message file names are put together, how files are created, opened, read and written
// at offsets, and how a failure becomes text. The fixture saves and unsets the five variables
// listed here before a test and puts them back afterwards, so a name can come only from what the
// test itself sets. Its two builders hand slcerbdf and slcerbfn an error record preset to 77, so a
// code of 0 shows that the call cleared it. The file tests work on paths from the base fixture and
// follow one handle from creation through closing to reopening.
const char* const kNameVariables[] = {"UTILITY_MSG", "TARVEX_HOME", "TARVEX_DBS", "ORC_MSG",
                                      "KYT_MSGDIR"};

class MessageFileTest : public ServicesFixture {
 protected:
  // The value has to be read before the variable is unset, or TearDown would have nothing to
  // restore.
  void SetUp() override {
    ServicesFixture::SetUp();
    for (const char* name : kNameVariables) {
      saved_.emplace_back(name, winsys::env_get(name));
      winsys::env_unset(name);
    }
  }
  // Undoes SetUp in reverse, with the base fixture last. A variable that did not exist is unset
  // again, because setting it to an empty string would not be the same state.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) winsys::env_set(name, *value); else winsys::env_unset(name);
    }
    ServicesFixture::TearDown();
  }

  struct Built {
    std::string name;
    uint32_t code;
  };
  // The string takes its length from the returned count, so a wrong count shows up as a wrong
  // name. After a refusal only the first byte is returned, which is still '#' if the call did not
  // write there.
  Built from_dir(const char* dir, const char* facility, const char* language,
                 size_t size = 300) {
    std::string buf(size, '#');
    sloserr err{77, 77, 77};
    size_t n = slcerbdf(&err, buf.data(), size, dir, facility, language);
    return {err.code == 0 ? std::string(buf.data(), n) : buf.substr(0, 1), err.code};
  }
  // A null var means that the caller names no variable of its own, which leaves the choice to the
  // later sources.
  Built from_config(const char* var, const char* facility = "EXP", const char* language = "US") {
    char buf[300] = "#";
    sloserr err{77, 77, 77};
    size_t n = slcerbfn(&err, buf, sizeof buf, var, facility, language);
    return {std::string(buf, n), err.code};
  }

 private:
  // Holds nullopt for a variable that was not set when the test began.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(MessageFileTest, NamesFromADirectory) {
  struct Case {
    const char* dir;
    const char* facility;
    const char* language;
    const char* name;  // null: refused with 9299
  };
  // With a separator and EXPUS.MSB the name would have 250 + 1 + 9 = 260 characters. That fits the
  // 300-byte buffer, so the refusal comes from a limit on the name and not from the buffer.
  const std::string too_long(250, 'd');
  // PROMPT and AMERICAN give PROMP and AME: the facility is cut to five characters and the
  // language to three. A directory ending in a colon or separator gets nothing added; otherwise
  // the separator follows the style of the path, a backslash for C:\TVXNT\DBS and a slash for
  // /srv/orchard/msg.
  const Case cases[] = {
      {"", "PROMPT", "AMERICAN", "PROMPAME.MSB"},
      {"C:", "EXP", "US", "C:EXPUS.MSB"},
      {"C:\\TVXNT\\DBS\\", "EXP", "US", "C:\\TVXNT\\DBS\\EXPUS.MSB"},
      {"C:\\TVXNT\\DBS", "EXP", "US", "C:\\TVXNT\\DBS\\EXPUS.MSB"},
      {"/srv/orchard/msg", "EXP", "US", "/srv/orchard/msg/EXPUS.MSB"},
      {"/srv/orchard/msg/", "EXP", "US", "/srv/orchard/msg/EXPUS.MSB"},
      {"", "EXP", "<language>", "EXP*.MSB"},
      {"", "../EXP", "US", nullptr},
      {"", "EXP", "U/S", nullptr},
      {"", "E\\X", "US", nullptr},
      {"", "EX..", "US", nullptr},
      {too_long.c_str(), "EXP", "US", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dir) + " " + c.facility + " " + c.language);
    Built b = from_dir(c.dir, c.facility, c.language);
    if (c.name == nullptr) {
      EXPECT_EQ(b.code, static_cast<uint32_t>(SLCER_ENAME));
      EXPECT_EQ(b.name, "#");
    } else {
      EXPECT_EQ(b.code, 0u);
      EXPECT_EQ(b.name, c.name);
    }
  }
}

TEST_F(MessageFileTest, TheNulMustFitIntoTheBuffer) {
  // C:EXPUS.MSB has 11 characters, so 11 bytes leave no room for the NUL and 12 are just enough.
  EXPECT_EQ(from_dir("C:", "EXP", "US", 11).code, static_cast<uint32_t>(SLCER_ENAME));
  EXPECT_EQ(from_dir("C:", "EXP", "US", 12).name, "C:EXPUS.MSB");
  sloserr err{};
  char buf[6];
  // The same bound holds for slcertr: six characters do not fit into six bytes, while the five of
  // a.MSB do. The count returned leaves out the NUL.
  EXPECT_EQ(slcertr(&err, "ab.MSB", buf, sizeof buf), 0u);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCER_ENAME));
  EXPECT_EQ(err.loc, static_cast<uint32_t>(SLCER_LOC_NAME));
  EXPECT_EQ(slcertr(&err, "a.MSB", buf, sizeof buf), 5u);
  EXPECT_EQ(err.code, 0u);
  EXPECT_STREQ(buf, "a.MSB");
}

TEST_F(MessageFileTest, NamesFromConfiguration) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* var;
    bool win32s;
    const char* name;
  };
  // The cases run down the order of the sources: the caller's variable, UTILITY_MSG, TARVEX_HOME
  // with a subdirectory, then the platform's default. With the home /opt/tvx and no TARVEX_DBS,
  // the subdirectory DBS is used and the name is /opt/tvx/DBS/EXPUS.MSB.
  const Case cases[] = {
      {"nothing set on NT", {}, nullptr, false, "\\TVXNT\\DBS\\EXPUS.MSB"},
      {"nothing set on Win32s", {}, nullptr, true, "\\TVXWIN\\DBS\\EXPUS.MSB"},
      {"the caller's variable first",
       {{"ORC_MSG", "/srv/orc"}, {"UTILITY_MSG", "/srv/util"}}, "ORC_MSG", false,
       "/srv/orc/EXPUS.MSB"},
      {"an empty variable name is skipped", {{"UTILITY_MSG", "/srv/util/"}}, "", false,
       "/srv/util/EXPUS.MSB"},
      {"an unset variable falls to UTILITY_MSG", {{"UTILITY_MSG", "C:"}}, "ORC_MSG", false,
       "C:EXPUS.MSB"},
      {"the home with the default subdirectory", {{"TARVEX_HOME", "/opt/tvx"}}, nullptr, false,
       "/opt/tvx/DBS/EXPUS.MSB"},
      {"the home with its own subdirectory",
       {{"TARVEX_HOME", "/opt/tvx/"}, {"TARVEX_DBS", "mesg"}}, nullptr, false,
       "/opt/tvx/mesg/EXPUS.MSB"},
      {"a home in the system's own form", {{"TARVEX_HOME", "D:\\TVX"}}, nullptr, false,
       "D:\\TVX\\DBS\\EXPUS.MSB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, value] : c.vars) setvar(name, value);
    dwWin32OS = c.win32s ? SSL_WIN32S : 2;
    Built b = from_config(c.var);
    EXPECT_EQ(b.code, 0u);
    EXPECT_EQ(b.name, c.name);
    // SetUp clears the variables once per test, not per case, so a leftover such as ORC_MSG would
    // win over the sources of a later case.
    for (const auto& [name, value] : c.vars) winsys::env_unset(name);
  }
}

TEST_F(MessageFileTest, ReadAndWriteAtOffsets) {
  std::string path = file("ORCUS.MSB");
  sloserr err{0, 0, 0};
  slcerfh fh = 0;
  slcercr(&err, &fh, path.c_str());
  ASSERT_EQ(err.code, 0u);
  ASSERT_NE(fh, -1);
  // Writing at offset 4 before offset 0 shows that the position comes from the argument and not
  // from the previous write. Together the two writes make the nine bytes HARVTREES.
  EXPECT_EQ(slcercw(&err, &fh, 4, "TREES", 5), 5u);
  EXPECT_EQ(slcercw(&err, &fh, 0, "HARV", 4), 4u);
  slcercc(&err, &fh);
  EXPECT_EQ(fh, -1);
  slcercc(&err, &fh);  // a closed handle is left alone
  EXPECT_EQ(err.code, 0u);

  slcerop(&err, &fh, path.c_str());
  ASSERT_NE(fh, -1);
  char buf[16] = {};
  void* where = nullptr;
  // A read of no bytes still reports the buffer through where, but leaves its contents alone.
  EXPECT_EQ(slcerrd(&err, &fh, 2, buf, &where, 0), 0u);
  EXPECT_EQ(where, buf);
  EXPECT_EQ(buf[0], '\0');
  // The pointer to where may be null. Five bytes from offset 2 of HARVTREES are RVTRE.
  EXPECT_EQ(slcerrd(&err, &fh, 2, buf, nullptr, 5), 5u);
  EXPECT_EQ(std::string(buf, 5), "RVTRE");

  struct Case {
    const char* what;
    // The calls capture err, fh and buf by reference, so they act on the handle that is open when
    // the loop runs them.
    std::function<size_t()> call;
    uint32_t code, loc;
  };
  // The file has nine bytes, so a read of eight at offset 6 could get only three. It counts as a
  // failure and returns 0, not the partial count.
  const Case failures[] = {
      {"a read past the end is short", [&] { return slcerrd(&err, &fh, 6, buf, nullptr, 8); },
       SLCER_EREAD, SLCER_LOC_SHORTREAD},
      {"a file opened for reading refuses writes",
       [&] { return slcercw(&err, &fh, 0, "X", 1); }, SLCER_EWRITE, SLCER_LOC_WRITE},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    err = {};
    EXPECT_EQ(c.call(), 0u);
    EXPECT_EQ(err.code, c.code);
    EXPECT_EQ(err.loc, c.loc);
  }
  slcercl(&err, &fh);
  EXPECT_EQ(fh, -1);
  // On a handle of -1 the read already fails while seeking, which is why the location is the seek
  // and the system error is EBADF.
  slcerfh closed = -1;
  err = {};
  EXPECT_EQ(slcerrd(&err, &closed, 0, buf, nullptr, 1), 0u);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCER_EREAD));
  EXPECT_EQ(err.loc, static_cast<uint32_t>(SLCER_LOC_SEEK));
  EXPECT_EQ(err.oserr, static_cast<uint32_t>(EBADF));
}

TEST_F(MessageFileTest, OpenAndCreateFailuresLeaveMinusOne) {
  sloserr err{};
  // Starting from 5 shows that the failing call itself stores -1 in the handle.
  slcerfh fh = 5;
  slcerop(&err, &fh, file("NONE.MSB").c_str());
  EXPECT_EQ(fh, -1);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCER_EOPEN));
  EXPECT_EQ(err.loc, static_cast<uint32_t>(SLCER_LOC_OPEN));
  EXPECT_EQ(err.oserr, static_cast<uint32_t>(ENOENT));
  fh = 5;
  slcercr(&err, &fh, file("no/such/dir/X.MSB").c_str());
  EXPECT_EQ(fh, -1);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCER_ECREATE));
  EXPECT_EQ(err.loc, static_cast<uint32_t>(SLCER_LOC_CREATE));
}

TEST_F(MessageFileTest, TextsOfFailures) {
  std::filesystem::create_directories(file("KESTO72"));
  // The file is found as KESTO72/SOSDUS.MSB below this directory.
  setvar("KYT_MSGDIR", file(""));
  std::string longest(121, 'w');
  pelin::msb_write_file(file("KESTO72/SOSDUS.MSB"),
                        pelin::msb_build({"US7ASCII", "KESTO72", "SOSD", "US"},
                                         {{201, 0, "unable to open file"}, {202, 0, longest}}));
  struct Case {
    sloserr err;
    size_t size;
    std::string text;
  };
  // The third value of a record picks the message, and the second gives the OS suffix, which is
  // left out when it is 0. A size of 8 leaves seven characters and the NUL. Message 202 is cut to
  // 117 characters, which with the 11 of its prefix makes 128, and its suffix is gone. Message 203
  // is not in the file, so a text naming the product and facility takes its place.
  const Case cases[] = {
      {{9204, 2, 201}, 200, "OSD-00201: unable to open file (OS 2)"},
      {{9204, 0, 201}, 200, "OSD-00201: unable to open file"},
      {{9204, 2, 201}, 8, "OSD-002"},
      {{9205, 5, 202}, 200, "OSD-00202: " + longest.substr(0, 117)},
      {{9205, 5, 203}, 200, "OSD-00203: Message 203 not found; product=KESTO72; facility=SOSD (OS 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled with '#' so that a missing NUL would show as extra characters in the comparison
    // below.
    std::string buf(c.size, '#');
    size_t n = slcgems(&c.err, buf.data(), c.size);
    EXPECT_EQ(n, c.text.size());
    EXPECT_EQ(std::string(buf.data()), c.text);
  }
}

}  // namespace
