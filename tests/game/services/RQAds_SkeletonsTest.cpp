// The skeleton wrappers: their network ids and unit ids, the refusal a request to one gets, and their
// lines when a test puts an ad at watch on one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/RQAds.h"
#include "game/services/RQAds_Skeletons.h"
#include "game/services/ServiceIds.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using DEZuri::EAdResult;
using ::testing::ElementsAre;
namespace Headless = Platform::Headless;

// A skeleton with an ad at watch, as no build of the game makes one.
template <class Skeleton>
class Watched : public Skeleton {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, Watched)
  void Ready() {
    // The base is a template parameter, so its members are found only through `this->`; a bare
    // name would not be looked up there.
    this->m_Initialized = true;
    // Both loaded flags are raised, since `LinesOf` asks for a rewarded video and then for an
    // interstitial on the same wrapper.
    this->m_RewardedLoaded = true;
    this->m_InterstitialLoaded = true;
  }
  void End(EAdResult result) { this->OnEndAd(result); }
};

class RQAds_SkeletonsTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::RQLog::EnableLogType(DEZuri::RQAds::c_Tag, true);
    Headless::SetInternetReachability(Platform::ENetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // Shows a rewarded video and an interstitial on a ready skeleton, each ended, and gives the lines.
  template <class Skeleton>
  std::vector<std::string> LinesOf() {
    // Every call adds another wrapper to the same root, so the wrappers of one test live side by
    // side on it.
    auto wrapper = m_Root->AddRQComponent<Watched<Skeleton>>();
    wrapper->Update();  // nothing starts it
    std::vector<std::string> results;
    // This request comes before `Ready()`, so its callback gets `Failed_NotInitialized` at once
    // and gives the first of the three results checked below.
    wrapper->ShowVideo([&results](EAdResult r) { results.emplace_back(RQTools::EnumName(r)); }, "Solution", true);
    wrapper->Ready();
    // Clearing after the refused request keeps its output out of the returned lines, which then
    // cover the two shown ads alone.
    Headless::ClearConsole();
    // Rewarded goes first, and the expected lists rely on that order: the True lines stand before
    // the False ones.
    for (const bool rewarded : {true, false}) {
      wrapper->ShowVideo([&results](EAdResult r) { results.emplace_back(RQTools::EnumName(r)); }, "Clue", rewarded);
      // The callback of the request above gets its result through this call, so every show is
      // ended before the next one is asked for.
      wrapper->End(EAdResult::Finished);
    }
    // An `ASSERT_` macro would not compile here, as it returns from the function without a value,
    // and this one returns the lines.
    EXPECT_THAT(results, ElementsAre("Failed_NotInitialized", "Finished", "Finished"));
    return RQTest::Messages("RQAds");
  }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQAds_SkeletonsTest, NetworkIds) {
  EXPECT_EQ(DEZuri::RQAds_AdMob().GetNetworkId(), "AdMob");
  EXPECT_EQ(DEZuri::RQAds_MoPub().GetNetworkId(), "MoPub");
  EXPECT_EQ(DEZuri::RQAds_Ohayoo().GetNetworkId(), "Ohayoo");
  EXPECT_EQ(DEZuri::RQAds_EngineAds().GetNetworkId(), "EngineAds");
}

TEST_F(RQAds_SkeletonsTest, TheAdMobUnitIdsAreTheServiceIds) {
  auto ids = std::make_shared<DEZuri::ServiceIds>();
  ids->AdMobInterstitialUnitId = "ca-app-pub-";
  ids->AdMobRewardedVideoUnitId = "ca-app-pub-";
  ids->AdMobBannerUnitId = "ca-app-pub-";
  // The unit ids are read through static calls with no wrapper made, so the object has to be
  // registered under its path before them.
  Platform::Resources::Register(std::string(DEZuri::ServiceIds::c_ResourcePath), ids);
  EXPECT_EQ(DEZuri::RQAds_AdMob::InterstitialUnitId(), "ca-app-pub-");
  EXPECT_EQ(DEZuri::RQAds_AdMob::RewardedVideoUnitId(), "ca-app-pub-");
  EXPECT_EQ(DEZuri::RQAds_AdMob::BannerUnitId(), "ca-app-pub-");
}

TEST_F(RQAds_SkeletonsTest, EachIsRefusedUntilStartedAndLogsItsEnds) {
  const std::string t = " - rewarded: True";
  const std::string f = " - rewarded: False";
  const std::string show = "RQAds_Base.ShowVideo() - rewarded: ";
  EXPECT_THAT(LinesOf<DEZuri::RQAds_AdMob>(),
              ElementsAre(show + "True", "RQAds_AdMob.OnEndAd()" + t, show + "False", "RQAds_AdMob.OnEndAd()" + f));
  // This wrapper logs a `StartAd()` line for both kinds of ad, which makes six lines here against
  // four for the others.
  EXPECT_THAT(LinesOf<DEZuri::RQAds_MoPub>(),
              ElementsAre(show + "True", "RQAds_MoPub.StartAd()" + t, "RQAds_MoPub.OnEndAd()" + t, show + "False",
                          "RQAds_MoPub.StartAd()" + f, "RQAds_MoPub.OnEndAd()" + f));
  EXPECT_THAT(LinesOf<DEZuri::RQAds_Ohayoo>(),
              ElementsAre(show + "True", "RQAds_Ohayoo.OnEndAd()" + t, show + "False", "RQAds_Ohayoo.OnEndAd()" + f));
  EXPECT_THAT(LinesOf<DEZuri::RQAds_EngineAds>(), ElementsAre(show + "True", "RQAds_EngineAds.OnEndAd()" + t,
                                                              show + "False", "RQAds_EngineAds.OnEndAd()" + f));
}

}  // namespace

