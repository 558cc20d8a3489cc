// Audio clips read from content as data assets, after every engine reset; a bad length refuses the
// file at its first load; an unloaded clip is recorded and a later load gives it again.

#include "platform/content/AudioClipReader.h"

#include <gmock/gmock.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::AudioClip;
namespace Headless = Platform::Headless;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AudioClipReaderTest : public PlatformTest {};

TEST_F(AudioClipReaderTest, ClipsComeFromContentAfterEveryResetAndUnloadsAreRecorded) {
  for (int round = 0; round < 2; ++round) {
    Headless::Reset();
    const std::string folder = Platform::Application::TemporaryCachePath() + "/content";
    Platform::Files::WriteAllText(folder + "/Sound/Menu/Clic.asset.json",
                                  R"({"type": "Platform.AudioClip", "fields": {"m_Length": {"double": 1.5}}})");
    Platform::Files::WriteAllText(folder + "/Sound/Bad.asset.json",
                                  R"({"type": "Platform.AudioClip", "fields": {"m_Length": {"double": -1}}})");
    const auto report = Platform::ContentFolder::Mount(folder);
    EXPECT_EQ(report.Indexed, 2);
    EXPECT_EQ(report.Refused, 0);
    const auto clip = Platform::Resources::Load<AudioClip>("Sound/Menu/Clic");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Clic");
    EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
    // The bad length refuses its file at its first load.
    EXPECT_FALSE(Platform::Resources::Load<AudioClip>("Sound/Bad"));
    const auto errors = EntriesAt(Platform::ELogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].Text, HasSubstr("m_Length: is not a length in seconds"));
    Platform::Resources::UnloadAsset(clip);
    EXPECT_THAT(Headless::UnloadedAssets(), ElementsAre("Clic"));
    EXPECT_EQ(Platform::Resources::Load<AudioClip>("Sound/Menu/Clic"), clip);  // a later load gives it again
  }
}

}  // namespace
}  // namespace PlatformTests
