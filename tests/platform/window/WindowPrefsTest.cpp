#include "platform/window/WindowPrefs.h"

#include <gtest/gtest.h>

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

class WindowPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
  void TearDown() override { Headless::Reset(); }

  std::string Persistent() const { return m_Folder.Path() + "/Persistent"; }
  std::string File() const { return Persistent() + "/" + std::string(WindowPrefs::c_FileName); }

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
    WindowBackend backend(Persistent(), nullptr);
    Backend::Install(&backend);
    Prefs::SetInt("Screenshot", 3);
    Prefs::SetString("Tabs\tand\nlines\\", "a\tb\r\nc\\");
    Prefs::SetString("", "the empty key");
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
  const std::string damaged = "BrightQuarter preferences 1\ni\tScreenshot\tthree\n";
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
  EXPECT_EQ(std::get<int>(*next.ReadPref("Screenshot")), 4);
  // The damaged file is kept beside it.
  const std::vector<std::uint8_t> kept = Files::ReadAllBytes(File() + ".bak");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
}

TEST_F(WindowPrefsTest, AFileThatCannotBeReadIsAnErrorLineAndNoPreferences) {
  std::filesystem::create_directories(File());  // a folder where the file should be
  WindowBackend backend(Persistent(), nullptr);
  EXPECT_TRUE(backend.Prefs().All().empty());
  EXPECT_EQ(Errors().size(), 1u);
}

TEST(WindowPrefsFormTest, EncodesEveryKeyOnItsLineInOrder) {
  const WindowPrefs::Values values{{"b", std::string("x\ty")}, {"a", 7}, {"c", -12}};
  EXPECT_EQ(WindowPrefs::Encode(values), "BrightQuarter preferences 1\ni\ta\t7\ns\tb\tx\\ty\ni\tc\t-12\n");
  EXPECT_EQ(WindowPrefs::Decode(WindowPrefs::Encode(values)), values);
  EXPECT_EQ(WindowPrefs::Decode("BrightQuarter preferences 1\n"), WindowPrefs::Values{});
}

class WindowPrefsDamageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowPrefsDamageTest, IsRefused) {
  EXPECT_FALSE(WindowPrefs::Decode(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Damaged, WindowPrefsDamageTest,
                         ::testing::Values(std::string(""), std::string("BrightQuarter preferences 2\n"),
                                           std::string("BrightQuarter preferences 1"),
                                           std::string("BrightQuarter preferences 1\ni\ta\t7"),  // torn
                                           std::string("BrightQuarter preferences 1\ni\ta\t\n"),
                                           std::string("BrightQuarter preferences 1\ni\ta\t99999999999\n"),
                                           std::string("BrightQuarter preferences 1\ns\ta\tbad\\q\n"),
                                           std::string("BrightQuarter preferences 1\ns\ta\n"),
                                           std::string("BrightQuarter preferences 1\ns\ta\tb\tc\n"),
                                           std::string("BrightQuarter preferences 1\nx\ta\tb\n"),
                                           std::string("BrightQuarter preferences 1\ni\ta\t1\ni\ta\t2\n")));

}  // namespace
}  // namespace Platform::Window
