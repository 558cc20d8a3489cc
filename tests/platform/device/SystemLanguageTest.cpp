// System languages: the fixed numbers, the names and the parse, and the headless setter.

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/device/Application.h"
#include "platform/device/SystemLanguage.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ESystemLanguage;
using Platform::ParseSystemLanguage;
using Platform::SystemLanguageName;

// Checks the language enum as a table whose numbers, names and parser must agree, then reads the
// device language through Application. The numbers run from 0 without gaps, with Unknown last,
// which lets a test walk all members by counting.
class SystemLanguageTest : public PlatformTest {};

TEST_F(SystemLanguageTest, FortyTwoLanguagesThenUnknown) {
  EXPECT_EQ(Platform::c_SystemLanguageCount, 42);
  EXPECT_EQ(static_cast<int>(ESystemLanguage::Unknown), 42);
  EXPECT_EQ(static_cast<int>(ESystemLanguage::Arabic), 0);
  EXPECT_EQ(static_cast<int>(ESystemLanguage::Vietnamese), 41);
}

// Every member's name parses back to it, the names are distinct words, and the game's four are there.
TEST_F(SystemLanguageTest, NamesAndParseAreInverseOnEveryMember) {
  std::set<std::string_view> names;
  // The bound is inclusive because Unknown, at 42, has a name that must parse back too.
  for (int i = 0; i <= Platform::c_SystemLanguageCount; ++i) {
    const auto language = static_cast<ESystemLanguage>(i);
    const std::string_view name = SystemLanguageName(language);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
    EXPECT_EQ(ParseSystemLanguage(name), language) << name;
    names.insert(name);
  }
  // 42 languages and Unknown make 43; two members sharing a name would shrink the set.
  EXPECT_EQ(names.size(), 43u);
  for (const char* name : {"English", "French", "German", "Arabic"})
    EXPECT_NE(ParseSystemLanguage(name), ESystemLanguage::Unknown) << name;
}

TEST_F(SystemLanguageTest, OtherNamesAndValuesAreUnknown) {
  // Parsing is exact: case and surrounding spaces count, and nothing is trimmed.
  for (const char* name : {"", "english", " English", "English ", "Klingon"})
    EXPECT_EQ(ParseSystemLanguage(name), ESystemLanguage::Unknown) << '"' << name << '"';
  // 43 is the first value past Unknown and -1 the last before Arabic, so both ends are checked.
  EXPECT_EQ(SystemLanguageName(static_cast<ESystemLanguage>(43)), "Unknown");
  EXPECT_EQ(SystemLanguageName(static_cast<ESystemLanguage>(-1)), "Unknown");
}

TEST_F(SystemLanguageTest, TheHeadlessDeviceReportsTheLanguageSetUntilReset) {
  EXPECT_EQ(Platform::Application::SystemLanguage(), ESystemLanguage::English);
  Platform::Headless::SetSystemLanguage(ESystemLanguage::Arabic);
  // No frame is run in between, so the setter takes effect at once.
  EXPECT_EQ(Platform::Application::SystemLanguage(), ESystemLanguage::Arabic);
  Platform::Headless::Reset();
  EXPECT_EQ(Platform::Application::SystemLanguage(), ESystemLanguage::English);
}

}  // namespace
}  // namespace PlatformTests
