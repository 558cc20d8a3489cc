// The advertising front: the phone wrapper it registers, and the banner requests it passes on or drops.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/services/RQAds.h"
#include "game/services/RQAds_Facebook.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using DEZuri::RQAds;
using DEZuri::RQAds_Facebook;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RQAdsTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::RQLog::EnableLogType(RQAds::c_Tag, true);
  }

  // The front added to a root as the entry script adds it.
  std::shared_ptr<RQAds> AddFront() { return m_Root->AddRQComponent<RQAds>(); }

  std::shared_ptr<RQTools::RQObject> m_Root = RQTools::MakeRQ<RQTools::RQObject>();
};

TEST_F(RQAdsTest, InitializeAddsThePhoneWrapperAsAnActiveChildAndRegistersIt) {
  const auto front = AddFront();
  ASSERT_EQ(front->ComponentCount(), 1u);
  const auto wrapper = front->GetRQComponent<RQAds_Facebook>();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->RQActive());
  EXPECT_EQ(wrapper->RQParent(), front.get());
  ASSERT_EQ(RQAds::Wrappers().size(), 1u);
  EXPECT_EQ(RQAds::Wrappers()[0], wrapper);
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Facebook.Initialize()"));
}

TEST_F(RQAdsTest, ARequestToShowTheBannerIsDroppedWhileTheBannerIsNotPermitted) {
  const auto wrapper = AddFront()->GetRQComponent<RQAds_Facebook>();
  Platform::Headless::ClearConsole();

  RQAds::ShowBanner(true);
  EXPECT_FALSE(wrapper->WantedBannerState());
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());

  // What the wrapper does with a request that gets through: it keeps the state and logs a show.
  wrapper->ShowBanner(true);
  ASSERT_TRUE(wrapper->WantedBannerState());
  EXPECT_THAT(RQTest::Messages("RQAds"), ElementsAre("RQAds_Base.ShowBanner() - b: True"));
  // A request to hide always reaches the first wrapper.
  RQAds::ShowBanner(false);
  EXPECT_FALSE(wrapper->WantedBannerState());
  EXPECT_EQ(RQTest::Messages("RQAds").size(), 1u);
}

TEST_F(RQAdsTest, OnlyTheFirstWrapperIsAddressed) {
  const auto first = AddFront()->GetRQComponent<RQAds_Facebook>();
  const auto second = AddFront()->GetRQComponent<RQAds_Facebook>();
  ASSERT_EQ(RQAds::Wrappers().size(), 2u);
  first->ShowBanner(true);
  second->ShowBanner(true);
  RQAds::ShowBanner(false);
  EXPECT_FALSE(first->WantedBannerState());
  EXPECT_TRUE(second->WantedBannerState());
}

TEST_F(RQAdsTest, WithoutAWrapperRequestsAreDropped) {
  RQAds::ShowBanner(false);
  RQAds::ShowBanner(true);
  EXPECT_THAT(RQAds::Wrappers(), IsEmpty());
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(RQAdsTest, TheWrapperIsNotStartedBecauseTheSdkAloneSaysSo) {
  const auto wrapper = AddFront()->GetRQComponent<RQAds_Facebook>();
  Platform::Headless::Ads()->SetInitialized(true);
  EXPECT_FALSE(wrapper->IsInitialized());
  EXPECT_EQ(Platform::Headless::Ads()->InitializeCalls(), 0);
}

TEST_F(RQAdsTest, TheWrapperLivesOnInTheListAfterItsFrontIsShutDown) {
  auto front = AddFront();
  const RQAds_Facebook* wrapper = front->GetRQComponent<RQAds_Facebook>().get();
  m_Root->RemoveRQComponent(front);
  front.reset();
  ASSERT_EQ(RQAds::Wrappers().size(), 1u);
  EXPECT_EQ(RQAds::Wrappers()[0].get(), wrapper);
  RQAds::ShowBanner(false);  // still a live object: no use after free
  EXPECT_FALSE(RQAds::Wrappers()[0]->WantedBannerState());
}

}  // namespace
