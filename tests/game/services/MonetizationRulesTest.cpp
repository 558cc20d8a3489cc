// The solution video's rule: offered only with an advertising network, SkipAds off and outside the
// kiosk mode; optional advertisements never.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/MonetizationTBL.h"
#include "game/services/RQAds.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::MonetizationTBL;

class MonetizationRulesTest : public RQTest::GameTest {};

// Stands for a network that exists but does nothing: it is never started or loaded, so the
// "network" row shows that the rule asks for a wrapper in the list, not for an advertisement that
// is ready.
class QuietWrapper : public DEZuri::RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, QuietWrapper)
  std::string GetNetworkId() const override { return "Quiet"; }

 protected:
  void OnEndAd(DEZuri::EAdResult, bool) override {}
};

TEST_F(MonetizationRulesTest, TheSolutionVideoNeedsANetworkNoSkipAdsAndNoKioskMode) {
  struct Case {
    const char* name;
    bool wrapper;
    bool skipAds;
    bool airport;
    bool plays;
  };
  // The first row meets every condition and each later row breaks just one, so a failing name
  // points at the condition concerned.
  for (const Case& c : std::vector<Case>{{"network", true, false, false, true},
                                         {"no network", false, false, false, false},
                                         {"SkipAds", true, true, false, false},
                                         {"kiosk", true, false, true, false}}) {
    // All four cases run in one test body, so the wrapper added for "network" has to be out of the
    // static list before "no network" runs.
    ResetEverything();
    DEZuri::GameScriptTypes::Register();
    RegisterSheets(std::string(R"({"Monetization":[{"SkipAds":")") + (c.skipAds ? "TRUE" : "FALSE") + R"("}]})");
    AddLauncher(c.airport);
    if (c.wrapper) DEZuri::RQAds::AddWrapper(std::make_shared<QuietWrapper>());
    EXPECT_EQ(MonetizationTBL::CanPlayAds(false), c.plays) << c.name;
    EXPECT_FALSE(MonetizationTBL::CanPlayAds(true)) << c.name;  // optional ones never
  }
}

}  // namespace
