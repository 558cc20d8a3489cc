// Platform facts: their defaults, setting them from a test, the headless folders, and the URLs opened.

#include <gmock/gmock.h>

#include <filesystem>

#include "platform/device/Application.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Application;
using Platform::ERuntimePlatform;
using Platform::ESystemLanguage;
namespace Headless = Platform::Headless;
namespace fs = std::filesystem;

// The tests change platform facts through Headless and read them back through Application. Both
// work on one shared state, which Headless::Reset() returns to its defaults, so a path or value
// read before a reset may no longer hold after it.
class ApplicationTest : public PlatformTest {};

TEST_F(ApplicationTest, DefaultsAreThoseOfAPlayingDesktopPlayer) {
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_TRUE(Application::IsPlaying());
  EXPECT_EQ(Application::ProductName(), "BrightQuarter");
  EXPECT_EQ(Application::Version(), "1.0");
  EXPECT_EQ(Application::SystemLanguage(), ESystemLanguage::English);
}

TEST_F(ApplicationTest, EveryFactCanBeSetAndResetPutsItBack) {
  // Each value differs from its default, so a setter that did nothing would be caught.
  Headless::SetPlatform(ERuntimePlatform::Switch);
  Headless::SetEditor(true);
  Headless::SetPlaying(false);
  Headless::SetProductName("Other");
  Headless::SetVersion("2.5");
  Headless::SetSystemLanguage(ESystemLanguage::French);
  // These folders do not exist. The setters take the paths as given, and the getters return the
  // same text.
  Headless::SetPersistentDataPath("/nowhere/persistent");
  Headless::SetDataPath("/nowhere/data");
  Headless::SetTemporaryCachePath("/nowhere/cache");
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::Switch);
  EXPECT_TRUE(Application::IsEditor());
  EXPECT_FALSE(Application::IsPlaying());
  EXPECT_EQ(Application::ProductName(), "Other");
  EXPECT_EQ(Application::Version(), "2.5");
  EXPECT_EQ(Application::SystemLanguage(), ESystemLanguage::French);
  EXPECT_EQ(Application::PersistentDataPath(), "/nowhere/persistent");
  EXPECT_EQ(Application::DataPath(), "/nowhere/data");
  EXPECT_EQ(Application::TemporaryCachePath(), "/nowhere/cache");

  Headless::Reset();
  EXPECT_EQ(Application::Platform(), ERuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_EQ(Application::ProductName(), "BrightQuarter");
  // The default cache folder is a new one after each reset, so it has no fixed value to compare
  // with; the test can only show that the path set above is gone.
  EXPECT_NE(Application::TemporaryCachePath(), "/nowhere/cache");
}

TEST_F(ApplicationTest, DefaultFoldersAreFreshScratchFoldersRemovedByReset) {
  // Copied before the reset, because afterwards Application answers with different folders.
  const fs::path cache = Application::TemporaryCachePath();
  const fs::path persistent = Application::PersistentDataPath();
  ASSERT_FALSE(cache.empty());
  EXPECT_TRUE(fs::is_directory(cache));
  EXPECT_TRUE(fs::is_directory(persistent));
  EXPECT_NE(cache, persistent);
  // Both folders are siblings inside one scratch folder, which lies directly in the system's
  // temporary directory.
  EXPECT_EQ(cache.parent_path(), persistent.parent_path());
  EXPECT_EQ(cache.parent_path().parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::path(Application::TemporaryCachePath()), cache);  // stable until reset

  Headless::Reset();
  // Checking the shared parent covers both folders at once, since neither can exist without it.
  EXPECT_FALSE(fs::exists(cache.parent_path()));
  const fs::path next = Application::TemporaryCachePath();
  EXPECT_NE(next.parent_path(), cache.parent_path());
  EXPECT_TRUE(fs::is_directory(next));
}

TEST_F(ApplicationTest, TheDataFolderDefaultsToTheExecutablesFolder) {
  // On Linux, /proc/self/exe is a link to the running program, here the test binary itself, so the
  // expected folder does not depend on the working directory.
  EXPECT_EQ(fs::path(Application::DataPath()), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(ApplicationTest, OpenedUrlsAreRecordedInOrderUntilReset) {
  // The first address is opened again at the end to show that repeats are kept and not merged. The
  // texts are recorded unchanged, including the query part of the mail address.
  Application::OpenURL("https://example.org/a");
  Application::OpenURL("mailto:a@b.org?subject=Hi");
  Application::OpenURL("https://example.org/a");
  EXPECT_THAT(Platform::Headless::OpenedURLs(),
              ::testing::ElementsAre("https://example.org/a", "mailto:a@b.org?subject=Hi", "https://example.org/a"));
  Platform::Headless::Reset();
  EXPECT_THAT(Platform::Headless::OpenedURLs(), ::testing::IsEmpty());
}

TEST_F(ApplicationTest, PlatformNamesAreTheMemberNames) {
  EXPECT_EQ(Application::PlatformName(ERuntimePlatform::WindowsEditor), "WindowsEditor");
  EXPECT_EQ(Application::PlatformName(ERuntimePlatform::IPhone), "IPhone");
  EXPECT_EQ(Application::PlatformName(ERuntimePlatform::PS4), "PS4");
}

}  // namespace
}  // namespace PlatformTests
