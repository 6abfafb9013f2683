// Configuration variables: the name and value rules, the sources in their order on each
// platform, chains of indirection, the registry subkey and walk, and settings.
#include "slctb.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>

#include "env_fixture.h"
#include "slctbint.h"
#include "winsys/env.h"

namespace {

// Calls slctbev and slctbes against sources the test makes itself: environment variables through
// setvar, and registry and ini files through write. The get helper returns one of these records; a
// result of 0 or more is the value's length, while -1 and -2 are failures. Both helpers preset the
// error record to 77, so a code of 0 shows that the call cleared it. By default a lookup tries the
// environment and then the registry. After use_win32s it tries the environment and then the ini
// files, so that call has to come before the lookups meant for Win32s.
struct Lookup {
  int32_t result;
  uint32_t code;
  uint32_t loc;
  std::string value;  // the first max(result, 0) bytes of the buffer
};

class ConfigTest : public ServicesFixture {
 protected:
  // The subkey goes in through the output buffer, because slctbev reads it from there when
  // SLCTB_SUBKEY is given and later puts the value in its place. The copy must fit into bufsize +
  // 8 bytes. The extra bytes also keep the pointer valid when bufsize is 0.
  Lookup get(std::string_view name, uint32_t flags = 0, uint32_t bufsize = 256,
             const char* subkey = nullptr) {
    std::vector<char> buf(bufsize + 8, '#');
    if (subkey != nullptr) std::strcpy(buf.data(), subkey);
    sloserr err{77, 77, 77};
    int32_t result = slctbev(&err, name.data(), static_cast<uint32_t>(name.size()), buf.data(),
                             bufsize, flags);
    return {result, err.code, err.loc,
            std::string(buf.data(), result > 0 ? static_cast<size_t>(result) : 0)};
  }

  // The name's length comes from the view, so a name with a NUL inside reaches the call whole.
  uint32_t set(std::string_view name, const char* value, uint32_t valuelen, uint32_t* code) {
    sloserr err{77, 77, 77};
    uint32_t done = slctbes(&err, name.data(), static_cast<uint32_t>(name.size()), value, valuelen);
    *code = err.code;
    return done;
  }

  void registry(const std::string& text) { write("registry.ini", text); }
};

// The count includes the directory's own descriptor and the two dot entries. They are the same
// each time, so only the difference between two counts means anything.
size_t open_descriptors() {
  size_t count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

TEST_F(ConfigTest, NameRules) {
  setvar("MSHELP", "/opt/help");
  std::string name31(31, 'N');
  setvar(name31, "thirty-one");
  setvar(name31 + "X", "thirty-two");

  // Blanks around the name are dropped and its case does not matter; 9 is the length of /opt/help.
  Lookup padded = get("  mshelp ");
  EXPECT_EQ(padded.result, 9);
  EXPECT_EQ(padded.value, "/opt/help");
  EXPECT_EQ(padded.code, 0u);

  EXPECT_EQ(get(name31).value, "thirty-one");

  // 32 bytes are refused before any source is read, although a variable of that name exists
  // and the name would be short enough once its blanks were dropped.
  const std::string padded_name = std::string("MSHELP") + std::string(26, ' ');
  for (const std::string& long_name : {name31 + "X", padded_name}) {
    Lookup refused = get(long_name);
    EXPECT_EQ(refused.result, -2);
    EXPECT_EQ(refused.code, static_cast<uint32_t>(SLCTB_OVERSIZE));
    EXPECT_EQ(refused.loc, static_cast<uint32_t>(SLCTB_LOCATION));
  }
  // The name ends at a NUL within its length.
  EXPECT_EQ(get(std::string_view("MSHELP\0junk", 11)).value, "/opt/help");
}

TEST_F(ConfigTest, BadArgumentsAndNotFound) {
  char buf[16];
  sloserr err{};
  EXPECT_EQ(slctbev(&err, nullptr, 3, buf, sizeof buf, 0), -2);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCTB_BADARG));
  EXPECT_EQ(slctbev(&err, "A", 0, buf, sizeof buf, 0), -2);
  EXPECT_EQ(slctbev(&err, "A", 1, nullptr, sizeof buf, 0), -2);
  EXPECT_EQ(slctbev(&err, "A", 1, buf, 0, 0), -2);
  // A name of blanks alone is empty once they are dropped, so it is refused like a length of 0.
  EXPECT_EQ(slctbev(&err, "   ", 3, buf, sizeof buf, 0), -2);
  EXPECT_EQ(err.code, static_cast<uint32_t>(SLCTB_BADARG));
  EXPECT_EQ(slctbev(nullptr, "A", 1, buf, sizeof buf, 0), -1) << "a null record is allowed";

  Lookup missing = get("MSHELP");
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.code, static_cast<uint32_t>(SLCTB_NOTFOUND));
  EXPECT_EQ(missing.loc, static_cast<uint32_t>(SLCTB_LOCATION));

  // A value may have at most 260 characters. This one is also too big for the 256-byte buffer, yet
  // the code is SLCTB_TOOLONG with -1 and not SLCTB_OVERSIZE with -2, so the general limit comes
  // before the buffer's.
  setvar("MSHELP", std::string(261, 'v'));
  Lookup too_long = get("MSHELP");
  EXPECT_EQ(too_long.result, -1);
  EXPECT_EQ(too_long.code, static_cast<uint32_t>(SLCTB_TOOLONG));
}

TEST_F(ConfigTest, ValueRulesAndTheCallersBuffer) {
  struct Case {
    const char* stored;
    uint32_t bufsize;
    int32_t result;
    uint32_t code;
    const char* value;  // the bytes expected in the buffer
  };
  const std::string full(260, 'x');
  // In the fourth case the two leading blanks go, the tab becomes a blank, and only one of the two
  // trailing blanks is dropped, which leaves the four bytes "a b ".
  const Case cases[] = {
      {"abcdefgh", 8, 8, 0, "abcdefgh"},                 // exactly the buffer: no NUL
      {"abcdefghi", 8, -2, SLCTB_OVERSIZE, "abcdefgh"},  // one more: the first bytes copied
      {"     ", 8, 0, 0, ""},                            // only blanks
      {"  a\tb  ", 16, 4, 0, "a b "},                    // lead dropped, last white dropped
      {full.c_str(), 260, 260, 0, nullptr},
  };
  for (const Case& c : cases) {
    setvar("MSHELP", c.stored);
    // The four spare bytes keep their '#' unless the call writes behind the size it was given.
    std::vector<char> buf(c.bufsize + 4, '#');
    sloserr err{77, 77, 77};
    int32_t result = slctbev(&err, "MSHELP", 6, buf.data(), c.bufsize, 0);
    EXPECT_EQ(result, c.result) << c.stored;
    EXPECT_EQ(err.code, c.code) << c.stored;
    if (c.value != nullptr) {
      EXPECT_EQ(std::string(buf.data(), std::strlen(c.value)), c.value);
      // A refused value has the result -2, so the larger of the two numbers is used: for abcdefghi
      // that is max(-2, 8) = 8, the first byte behind the copied part.
      size_t after = std::max<int32_t>(result, static_cast<int32_t>(std::strlen(c.value)));
      EXPECT_EQ(buf[after], '#') << "nothing written behind the value: " << c.stored;
    }
  }
}

TEST_F(ConfigTest, NormalisationOfNamesAndValues) {
  struct Case {
    std::string_view in;
    size_t n;
    const char* name;
    const char* value;
  };
  // Names lose the blanks at both ends and have each inner run reduced to one. Values keep the
  // inner run, with the tab turned into a blank, and lose just one blank at the end. So A, blank,
  // tab, blank, B gives "A B" as a name and "A   B" as a value. Both stop at a NUL or after n
  // bytes, whichever comes first.
  const Case cases[] = {
      {"  MSHELP  ", 10, "MSHELP", "MSHELP "},
      {"A \t B", 5, "A B", "A   B"},
      {"AB ", 3, "AB", "AB"},
      {std::string_view("A B\0C", 5), 5, "A B", "A B"},
      {"ABC", 2, "AB", "AB"},
      {"A  ", 2, "A", "A"},
  };
  for (const Case& c : cases) {
    char out[32];
    vennik::slctb::slctbtrim(c.in.data(), c.n, out);
    EXPECT_STREQ(out, c.name) << c.in;
    vennik::slctb::slctbnorm(c.in.data(), c.n, out);
    EXPECT_STREQ(out, c.value) << c.in;
  }
}

TEST_F(ConfigTest, IndirectionFollowsTheChain) {
  setvar("A", "B");
  setvar("B", "C");
  // A leads to B and B to C. No variable C exists, so the last value found is the answer.
  Lookup chain = get("A", SLCTB_INDIRECT);
  EXPECT_EQ(chain.result, 1);
  EXPECT_EQ(chain.value, "C");
  EXPECT_EQ(get("A").value, "B") << "without the flag one step only";

  // A variable that names itself would go on for ever; the lookup has to give up with an error
  // instead of returning a value.
  setvar("A", "A");
  Lookup loop = get("A", SLCTB_INDIRECT);
  EXPECT_EQ(loop.result, -2);
  EXPECT_EQ(loop.code, static_cast<uint32_t>(SLCTB_BADARG));

  // With 32 characters the value is too long to be a name, so the chain ends there and the value
  // is returned. The variable named by its first 31 characters would be found if the name were cut
  // instead.
  std::string long_value(32, 'L');
  setvar("A", "B");
  setvar("B", long_value);
  setvar(long_value.substr(0, 31), "never reached");
  EXPECT_EQ(get("A", SLCTB_INDIRECT).value, long_value);

  setvar("A", "  B  ");  // the next name is normalised; the result keeps its own form
  setvar("B", "C  c");
  EXPECT_EQ(get("A", SLCTB_INDIRECT).value, "C  c");
}

TEST_F(ConfigTest, RegistryAfterTheEnvironmentOnNt) {
  registry(
      "[HKEY_LOCAL_MACHINE\\software\\tarvex]\n"
      "MSHELP=/registry/help\n"
      "A=B\n"
      "B=/via/registry\n"
      "Long=" + std::string(261, 'r') + "\n"
      "[HKEY_LOCAL_MACHINE\\software\\tarvex\\HOME0]\n"
      "MSHELP=/home0/help\n");
  // Both ini files define D, so the failed lookup below shows that neither was consulted.
  write("win.ini", "[Tarvex]\nD=from win.ini\n");
  write("TARVEX.INI", "D=from the configuration file\n");
  setvar("TVX_CONFIG", file("TARVEX.INI"));

  EXPECT_EQ(get("mshelp").value, "/registry/help");
  setvar("MSHELP", "/env/help");
  EXPECT_EQ(get("MSHELP").value, "/env/help") << "the environment wins";
  EXPECT_EQ(get("A", SLCTB_INDIRECT).value, "/via/registry");
  EXPECT_EQ(get("LONG").code, static_cast<uint32_t>(SLCTB_TOOLONG));
  Lookup ini_only = get("D");
  EXPECT_EQ(ini_only.result, -1) << "the ini files are never read on NT";

  // The environment would win over the registry, so the variable has to go before the subkey is
  // tested.
  winsys::env_unset("MSHELP");
  // The subkey is matched without its surrounding blanks and regardless of case, so this finds
  // HOME0.
  EXPECT_EQ(get("MSHELP", SLCTB_SUBKEY, 256, "  home0 ").value, "/home0/help");
  // The parent key does hold MSHELP, but a missing subkey does not fall back to it.
  Lookup no_subkey = get("MSHELP", SLCTB_SUBKEY, 256, "NoSuchKey");
  EXPECT_EQ(no_subkey.result, -1);
  Lookup huge_subkey = get("MSHELP", SLCTB_SUBKEY, 300, std::string(244, 'k').c_str());
  EXPECT_EQ(huge_subkey.result, -2);
  EXPECT_EQ(huge_subkey.code, static_cast<uint32_t>(SLCTB_BADARG));
}

TEST_F(ConfigTest, RegistryWalkThroughSubkeys) {
  registry(
      "[HKEY_LOCAL_MACHINE\\software\\tarvex]\n"
      "START=mid\n"
      "mid=TOP\n"
      "[HKEY_LOCAL_MACHINE\\software\\tarvex\\one]\n"
      "TOP=ONE\n"
      "[HKEY_LOCAL_MACHINE\\software\\tarvex\\two]\n"
      "ONE=two-a\n"
      "two-a=DONE\n");
  // Inside the main key START gives mid and mid gives TOP. Subkey one turns TOP into ONE, and
  // subkey two turns ONE into two-a and then DONE, which no entry continues. The name is carried
  // from one key to the next.
  EXPECT_EQ(get("START", SLCTB_WALK).value, "DONE");
  EXPECT_EQ(get("START", SLCTB_WALK | SLCTB_INDIRECT).value, "DONE") << "bit 1 is ignored";

  // A subkey that lacks the current name ends the walk without a value.
  registry(
      "[HKEY_LOCAL_MACHINE\\software\\tarvex]\nSTART=X\n"
      "[HKEY_LOCAL_MACHINE\\software\\tarvex\\one]\nY=Z\n");
  // START gives X, and subkey one holds only Y, so X is not returned even though it was found.
  Lookup lacking = get("START", SLCTB_WALK);
  EXPECT_EQ(lacking.result, -1);
  EXPECT_EQ(lacking.code, static_cast<uint32_t>(SLCTB_NOTFOUND));

  // A value of more than 31 characters is not taken.
  registry("[HKEY_LOCAL_MACHINE\\software\\tarvex]\nSTART=" + std::string(32, 'w') + "\n");
  Lookup too_long = get("START", SLCTB_WALK);
  EXPECT_EQ(too_long.result, -1);
  EXPECT_EQ(too_long.code, static_cast<uint32_t>(SLCTB_TOOLONG));
}

TEST_F(ConfigTest, Win32sReadsTheIniFilesAndNeverTheRegistry) {
  use_win32s();
  registry("[HKEY_LOCAL_MACHINE\\software\\tarvex]\nMSHELP=/registry/help\n");
  EXPECT_EQ(get("MSHELP").result, -1) << "the registry is never read on Win32s";

  // Section and key match regardless of case, and the blanks around the value are gone.
  write("win.ini", "[tarvex]\nmshelp=  from win.ini \n");
  EXPECT_EQ(get("MSHELP").value, "from win.ini");
  setvar("MSHELP", "/env/help");
  EXPECT_EQ(get("MSHELP").value, "/env/help");
}

TEST_F(ConfigTest, Win32sConfigurationFileLines) {
  use_win32s();
  // Lines without an equals sign or with too long a name are passed over, and the lines count
  // although they stand under another section. The ^Z ends the value of B but not the file: C
  // behind it is still found.
  write("given.ini",
        "[Other]\r\n"
        "no equals sign here\r\n"
        + std::string(40, 'n') + "=too long a name\r\n"
        "  MSHELP =c:\\help\r\n"
        "A=B\n"
        "B=  spaced value\x1a" "C=after the ^Z\n"
        "Big=" + std::string(261, 'b') + "\n");
  // The path in the variable is cleaned of its surrounding blanks before the file is opened.
  setvar("TVX_CONFIG", "  " + file("given.ini") + " ");

  Lookup help = get("MSHELP");
  // The length 7 covers c:\help alone, so the carriage return at the end of the line is not part
  // of the value.
  EXPECT_EQ(help.result, 7);
  EXPECT_EQ(help.value, "c:\\help");
  EXPECT_EQ(get("A", SLCTB_INDIRECT).value, "spaced value");
  EXPECT_EQ(get("C").value, "after the ^Z");
  EXPECT_EQ(get("big").code, static_cast<uint32_t>(SLCTB_TOOLONG));
  // The line's name has 40 characters; a reader that cut it to 31 would wrongly match this lookup.
  EXPECT_EQ(get(std::string(31, 'n')).result, -1) << "a name part over 31 characters";

  // The section "Tarvex" is read through the profile function first.
  write("given.ini", "MSHELP=from a line\n[Tarvex]\nmshelp = \"from the section\"\n");
  // The section wins although the plain line stands earlier in the file, and the quotes around its
  // value are removed.
  EXPECT_EQ(get("MSHELP").value, "from the section");

  // Without TVX_CONFIG only the fixed place in the Windows directory is read.
  winsys::env_unset("TVX_CONFIG");
  EXPECT_EQ(get("MSHELP").result, -1);
  write("TARVEX.INI", "MSHELP=fixed place\n");
  EXPECT_EQ(get("MSHELP").value, "fixed place");
}

TEST_F(ConfigTest, ConfigurationFileIsClosedOnEveryReturn) {
  use_win32s();
  write("TARVEX.INI", "A=B\nB=C\nMSHELP=xyz\n");
  // Counted after the file is written, so the comparison covers only what the four lookups leave
  // open.
  size_t before = open_descriptors();
  get("A", SLCTB_INDIRECT);   // found after two steps
  get("MISSING");             // end of file
  get("MSHELP", 0, 0);        // an error before any source
  get("MSHELP", 0, 1);        // too long for the buffer
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(ConfigTest, SettingOnNt) {
  uint32_t code = 0;
  EXPECT_EQ(set("MSHELP", "/set/help", 9, &code), 1u);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(get("mshelp").value, "/set/help");
  EXPECT_EQ(set("MSHELP", "abc\0def", 7, &code), 1u) << "the value ends at a NUL";
  EXPECT_EQ(winsys::env_get("MSHELP"), "abc");

  // Null together with a length of 0 is the request to remove. Null with any other length is an
  // error, as the refusals below show.
  EXPECT_EQ(set("MSHELP", nullptr, 0, &code), 1u);
  EXPECT_EQ(winsys::env_get("MSHELP"), std::nullopt) << "a null value removes the variable";

  struct Refusal {
    std::string_view name;
    const char* value;
    uint32_t valuelen;
    uint32_t code;
  };
  std::string long_value(261, 'v');
  std::string long_name(32, 'N');
  // An empty value with a length of 5 is refused, not taken as a removal. The name that starts
  // with a NUL is empty, since a name ends at its first NUL.
  const Refusal refusals[] = {
      {"MSHELP", "", 5, SLCTB_BADARG},
      {"MSHELP", nullptr, 5, SLCTB_BADARG},
      {"", "x", 1, SLCTB_BADARG},
      {std::string_view("\0AB", 3), "x", 1, SLCTB_BADARG},
      {"MSHELP", long_value.c_str(), 261, SLCTB_OVERSIZE},
      {long_name, "x", 1, SLCTB_OVERSIZE},
      {"A=B", "x", 1, SLCTB_BADARG},  // the environment refuses it
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(set(r.name, r.value, r.valuelen, &code), 0u) << r.name;
    EXPECT_EQ(code, r.code) << r.name;
  }
  // The variable was removed above, so this shows that none of the refused calls set it.
  EXPECT_EQ(winsys::env_get("MSHELP"), std::nullopt);
}

TEST_F(ConfigTest, SettingOnWin32sWritesTheIniFile) {
  use_win32s();
  uint32_t code = 0;
  ASSERT_EQ(set("MSHELP", "c:\\help", 7, &code), 1u);
  // Without TVX_CONFIG the entry goes to win.ini under the section Tarvex, and the environment is
  // left as it was.
  EXPECT_EQ(read("win.ini"), "[Tarvex]\nMSHELP=c:\\help\n");
  EXPECT_EQ(winsys::env_get("MSHELP"), std::nullopt);
  EXPECT_EQ(get("MSHELP").value, "c:\\help");
  ASSERT_EQ(set("MSHELP", nullptr, 0, &code), 1u);
  // Removing the entry leaves the section header in place.
  EXPECT_EQ(read("win.ini"), "[Tarvex]\n");

  write("mine.ini", "[Tarvex]\nOTHER=1\n");
  setvar("TVX_CONFIG", file("mine.ini"));
  ASSERT_EQ(set("MSHELP", "d:\\help", 7, &code), 1u);
  // With TVX_CONFIG set, the entry goes to that file, behind the one already in the section.
  EXPECT_EQ(read("mine.ini"), "[Tarvex]\nOTHER=1\nMSHELP=d:\\help\n");

  // A line break inside the value would put a second entry, B, into the file, so the call is
  // refused.
  EXPECT_EQ(set("MSHELP", "a\nB=injected", 12, &code), 0u);
  EXPECT_EQ(code, static_cast<uint32_t>(SLCTB_NOSET));
  setvar("TVX_CONFIG", file("no/such/dir.ini"));
  EXPECT_EQ(set("MSHELP", "x", 1, &code), 0u);
  EXPECT_EQ(code, static_cast<uint32_t>(SLCTB_NOSET));
}

}  // namespace
