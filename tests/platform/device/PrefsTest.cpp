// Stored preferences: integers and strings by key (the empty key too), the kinds kept apart, values that
// stay until reset, and a backend that keeps none.

#include <gmock/gmock.h>

#include "platform/device/Prefs.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Prefs;

class PrefsTest : public PlatformTest {};

TEST_F(PrefsTest, MissingKeysReadAsTheDefault) {
  EXPECT_FALSE(Prefs::HasKey("Shots"));
  EXPECT_EQ(Prefs::GetInt("Shots"), 0);
  EXPECT_EQ(Prefs::GetInt("Shots", 7), 7);
  EXPECT_EQ(Prefs::GetString("Shots", "none"), "none");
}

TEST_F(PrefsTest, IntegersAndStringsAreKeptByKeyTheEmptyKeyIncluded) {
  Prefs::SetInt("Shots", 12);
  Prefs::SetInt("", -3);
  Prefs::SetString("Name", "caf\u00e9");
  EXPECT_TRUE(Prefs::HasKey("Shots"));
  EXPECT_TRUE(Prefs::HasKey(""));
  EXPECT_EQ(Prefs::GetInt("Shots", 99), 12);
  EXPECT_EQ(Prefs::GetInt("", 99), -3);
  EXPECT_EQ(Prefs::GetString("Name"), "caf\u00e9");
  EXPECT_FALSE(Prefs::HasKey("shots"));  // exact keys
}

// A key holds one kind: the other kind reads as the default, and setting replaces the kind.
TEST_F(PrefsTest, AKeyHoldsOneKindAndSettingReplacesIt) {
  Prefs::SetInt("Key", 5);
  EXPECT_EQ(Prefs::GetString("Key", "dflt"), "dflt");
  Prefs::SetString("Key", "text");
  EXPECT_EQ(Prefs::GetInt("Key", -1), -1);
  EXPECT_EQ(Prefs::GetString("Key"), "text");
  Prefs::SetInt("Key", 6);
  EXPECT_EQ(Prefs::GetInt("Key"), 6);
  EXPECT_TRUE(Prefs::HasKey("Key"));
}

TEST_F(PrefsTest, ResetForgetsEveryValue) {
  Prefs::SetInt("Shots", 3);
  Platform::Headless::Reset();
  EXPECT_FALSE(Prefs::HasKey("Shots"));
}

TEST_F(PrefsTest, TheNullBackendKeepsNothing) {
  Platform::Backend::Install(nullptr);
  Prefs::SetInt("Shots", 3);
  const bool kept = Prefs::HasKey("Shots");
  Platform::Backend::Install(&Platform::Headless::Device());
  EXPECT_FALSE(kept);
  EXPECT_FALSE(Prefs::HasKey("Shots"));
}

}  // namespace
}  // namespace PlatformTests
