// The sound manager's master volume: kept on a change and announced class-wide; the value it already
// has, or one that is not a number, changes nothing and announces nothing.

#include "toolkit/sound/audio/SoundManager.h"

#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace {

using RQTools::SingletonConstructor;
using RQTools::SoundManager;
using RQTools::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SoundManagerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    SingletonConstructor::SetBuiltInCreators({{Type::Of<SoundManager>(), &SoundManager::CreateInstance}});
    SoundManager::OnMasterVolumeChanged().Subscribe([this](float volume) { m_Raised.push_back(volume); });
  }

  std::vector<float> m_Raised;
};

TEST_F(SoundManagerTest, AChangeIsKeptAndRaisedOnceAnUnchangedValueDoesNothing) {
  const auto sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->MasterVolume(), 1.0f);
  sound->SetMasterVolume(1.0f);
  EXPECT_THAT(m_Raised, IsEmpty());
  sound->SetMasterVolume(0.0f);
  sound->SetMasterVolume(0.0f);
  SoundManager::Instance()->SetMasterVolume(0.5f);
  EXPECT_EQ(SoundManager::Instance()->MasterVolume(), 0.5f);
  EXPECT_THAT(m_Raised, ElementsAre(0.0f, 0.5f));
}

TEST_F(SoundManagerTest, AVolumeThatIsNotANumberIsRefused) {
  const auto sound = SoundManager::Instance();
  sound->SetMasterVolume(0.25f);
  sound->SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(sound->MasterVolume(), 0.25f);
  EXPECT_THAT(m_Raised, ElementsAre(0.25f));
}

}  // namespace
