/*
 * Checks that preferences survive from one launch to the next and that a file which cannot be used
 * costs no more than its contents. A launch is played by a WindowBackend on a scratch folder: one
 * backend writes through Prefs, and a second one on the same folder has only the file to read
 * from. Bad files must give one error line, an empty set of preferences and a backend that still
 * works. The remaining tests run the text form alone, through Encode and Decode.
 */
#include "platform/window/WindowPrefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Prefs.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/window/WindowBackend.h"
#include "tests/platform/window/WindowFixture.h"

namespace Platform::Window {
namespace {

// The scratch folder belongs to the fixture object, so each test starts without a file and two
// backends within one test share the same folder.
class WindowPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
  void TearDown() override { Headless::Reset(); }

  std::string Persistent() const { return m_Folder.Path() + "/Persistent"; }
  std::string File() const { return Persistent() + "/" + std::string(WindowPrefs::c_FileName); }

  // Keeps only the error entries, so warnings and plain log lines do not disturb the counts in the
  // tests.
  static std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const ConsoleEntry& entry : Headless::ConsoleEntries())
      if (entry.Level == ELogLevel::Error) errors.push_back(entry.Text);
    return errors;
  }

  ScratchFolder m_Folder;
};

TEST_F(WindowPrefsTest, WrittenPreferencesAreReadByTheNextLaunch) {
  {
    // The inner scope destroys this backend before the next one is made, so nothing can be handed
    // over in memory. It is uninstalled first, because Install was given the address of a local
    // object.
    WindowBackend backend(Persistent(), nullptr);
    Backend::Install(&backend);
    Prefs::SetInt("Screenshot", 3);
    // Tab, line breaks and backslash would break a plain line-based form, so they must be escaped
    // in keys as well as in values.
    Prefs::SetString("Tabs\tand\nlines\\", "a\tb\r\nc\\");
    Prefs::SetString("", "the empty key");
    // The same key is written as a number and then as a string; the later write has to replace the
    // kind along with the value.
    Prefs::SetInt("Replaced", 1);
    Prefs::SetString("Replaced", "now a string");
    Backend::Install(nullptr);
  }
  ASSERT_TRUE(Files::FileExists(File()));
  WindowBackend next(Persistent(), nullptr);
  Backend::Install(&next);
  EXPECT_EQ(Prefs::GetInt("Screenshot"), 3);
  EXPECT_EQ(Prefs::GetString("Tabs\tand\nlines\\"), "a\tb\r\nc\\");
  EXPECT_EQ(Prefs::GetString(""), "the empty key");
  EXPECT_EQ(Prefs::GetString("Replaced"), "now a string");
  EXPECT_FALSE(Prefs::HasKey("Missing"));
  Backend::Install(nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowPrefsTest, ADamagedFileIsAnErrorLineAndNoPreferences) {
  // Only the 2.5 is unusable, since "three" is a valid string preference. One bad value rejects
  // the whole file, so not even the good entry is loaded.
  const std::string damaged = R"({"version": 1, "prefs": {"Screenshot": "three", "Level": 2.5}})";
  Files::WriteAllText(File(), damaged);
  WindowBackend backend(Persistent(), nullptr);
  EXPECT_TRUE(backend.Prefs().All().empty());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
  // The next write replaces the damaged file with a sound one.
  Backend::Install(&backend);
  Prefs::SetInt("Screenshot", 4);
  Backend::Install(nullptr);
  WindowBackend next(Persistent(), nullptr);
  // Reads past Prefs to check the kind as well: std::get throws if the stored value is not an int.
  EXPECT_EQ(std::get<int>(*next.ReadPref("Screenshot")), 4);
  // The damaged file is kept beside it.
  const std::vector<std::uint8_t> kept = Files::ReadAllBytes(File() + ".bak");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
}

TEST_F(WindowPrefsTest, AFileThatCannotBeReadIsAnErrorLineAndNoPreferences) {
  std::filesystem::create_directories(File());  // a folder where the file should be
  WindowBackend backend(Persistent(), nullptr);
  EXPECT_TRUE(backend.Prefs().All().empty());
  // A failed read is reported in the same way as a damaged file, and the constructor still returns
  // a usable backend.
  EXPECT_EQ(Errors().size(), 1u);
}

TEST(WindowPrefsFormTest, EncodesEveryKeyWithItsKindAndReadsItBack) {
  const WindowPrefs::Values values{{"b", std::string("x\ty")}, {"a", 7}, {"c", -12}, {"d", std::string("12")}};
  const std::string text = WindowPrefs::Encode(values);
  // The exact text is pinned. Keys come out sorted whatever order they were given in, and the JSON
  // type carries the kind: 7 is an int, while "12" in quotes stays a string.
  EXPECT_EQ(text, "{\n \"prefs\": {\n  \"a\": 7,\n  \"b\": \"x\\ty\",\n  \"c\": -12,\n  \"d\": \"12\"\n },\n"
                  " \"version\": 1\n}\n");
  EXPECT_EQ(WindowPrefs::Decode(text), values);
  EXPECT_EQ(WindowPrefs::Decode(R"({"version": 1, "prefs": {}})"), WindowPrefs::Values{});
  // The outermost values that fit an int; the next ones out, 2147483648 and -2147483649, are among
  // the refused texts below.
  const WindowPrefs::Values limits{{"max", INT32_MAX}, {"min", INT32_MIN}};
  EXPECT_EQ(WindowPrefs::Decode(WindowPrefs::Encode(limits)), limits);
}

class WindowPrefsDamageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowPrefsDamageTest, IsRefused) {
  EXPECT_FALSE(WindowPrefs::Decode(GetParam()).has_value());
}

// Each text departs from the accepted form in one way: not an object, cut short, a wrong, quoted
// or absent version, an unknown member, or a value that is neither a string nor a 32-bit integer.
// 18446744073709551615 is the largest unsigned 64-bit number, which would pass as -1 if it were
// narrowed without a range check.
INSTANTIATE_TEST_SUITE_P(Damaged, WindowPrefsDamageTest,
                         ::testing::Values(std::string(""), std::string("[]"),
                                           std::string(R"({"version": 1, "prefs": {"a": 7})"),  // torn
                                           std::string(R"({"version": 2, "prefs": {}})"),
                                           std::string(R"({"version": "1", "prefs": {}})"),
                                           std::string(R"({"prefs": {}})"),
                                           std::string(R"({"version": 1, "prefs": []})"),
                                           std::string(R"({"version": 1, "prefs": {}, "more": 0})"),
                                           std::string(R"({"version": 1, "prefs": {"a": 2147483648}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": -2147483649}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": 18446744073709551615}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": 1.5}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": true}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": null}})"),
                                           std::string(R"({"version": 1, "prefs": {"a": {}}})")));

}  // namespace
}  // namespace Platform::Window
