/*
 * Drives the ad SDK by frame polling and by notices. Update starts the SDK once online, which
 * loads the first rewarded video and interstitial, and then moves the banner one step towards the
 * wanted state. From there the SDK's notices carry the flow: a loaded notice sets the flag the
 * base tests, and the end notices report a result to the base and load a replacement. m_DidClose
 * is shared by both full-screen kinds and records that the end of the current showing has been
 * handled.
 */
#include "game/services/RQAds_Facebook.h"

#include <utility>

#include "game/services/RQAds.h"
#include "game/services/RQServices.h"
#include "game/services/ServiceIds.h"
#include "platform/device/Application.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

using Platform::AdNotices;
using Platform::AdObject;
using Platform::Advertising;
using RQTools::RQLog;

namespace {

const char* BoolText(bool b) {
  return b ? "True" : "False";
}

void Log(const std::string& line) {
  RQLog::Log(RQAds::c_Tag, line);
}

// Disposes and forgets an SDK object.
void DisposeOf(std::shared_ptr<AdObject>& ad) {
  if (!ad) return;
  // The member is emptied before Dispose runs, so code reached from the disposal already sees no
  // object; the local reference keeps the object alive during the call.
  const std::shared_ptr<AdObject> disposed = std::exchange(ad, nullptr);
  disposed->Dispose();
}

}  // namespace

// Notices may lock the shared cell for a moment and outlive this object, so the pointer inside is
// nulled as well as the cell released.
RQAds_Facebook::~RQAds_Facebook() {
  *m_Self = nullptr;
}

std::string RQAds_Facebook::RewardedVideoPlacementId() {
  return ServiceIds::Current()->RewardedVideoPlacementId;
}

std::string RQAds_Facebook::InterstitialPlacementId() {
  return ServiceIds::Current()->InterstitialPlacementId;
}

std::string RQAds_Facebook::BannerPlacementId() {
  return ServiceIds::Current()->BannerPlacementId;
}

std::string RQAds_Facebook::TestDeviceId() {
  return ServiceIds::Current()->TestDeviceId;
}

// The closure holds a weak link and not `this`, since the SDK can keep notices longer than the
// wrapper lives. It locks the cell, checks the pointer inside and only then runs the body, so a
// late notice ends without touching the wrapper.
template <class F>
std::function<void()> RQAds_Facebook::Notice(F body) const {
  return [self = std::weak_ptr<RQAds_Facebook*>(m_Self), body = std::move(body)] {
    const std::shared_ptr<RQAds_Facebook*> alive = self.lock();
    if (alive && *alive != nullptr) body(**alive);
  };
}

void RQAds_Facebook::Initialize() {
  RQAds_Base::Initialize();
  Log("RQAds_Facebook.Initialize()");
}

void RQAds_Facebook::Update() {
  RQAds_Base::Update();
  // The start comes before the banner step, because UpdateBanner does nothing until IsInitialized
  // holds.
  InitAds();
  UpdateBanner();
}

bool RQAds_Facebook::IsInitialized() const {
  // m_Initialized says the start was requested here; the SDK's own answer may follow later. Until
  // both hold, video requests are refused as not initialized.
  return m_Initialized && Advertising::Current().IsInitialized();
}

void RQAds_Facebook::StartAd(bool rewarded) {
  // Reset before Show, so that a close notice during the call is judged against this showing and
  // not the previous one.
  m_DidClose = false;
  RQAds_Base::StartAd(rewarded);
  // The local copy keeps the ad object alive even if a notice raised during Show replaces the
  // member.
  std::shared_ptr<AdObject> ad = rewarded ? m_RewardedVideoAd : m_InterstitialAd;
  if (ad) ad->Show(Platform::EAdPosition::FullScreen);
}

void RQAds_Facebook::OnEndAd(EAdResult, bool rewarded) {
  Log(std::string("RQAds_Facebook.OnEndAd() - rewarded: ") + BoolText(rewarded));
}

void RQAds_Facebook::RegisterAd(AdObject& ad) {
  const Platform::Ref<RQService_Facebook> social = RQService_Facebook::Instance();
  if (social) ad.Register(social->GameObject());
}

void RQAds_Facebook::InitAds() {
  if (m_Initialized) return;
  // Being offline is no failure: Update calls again next frame, so the start waits for a
  // connection.
  if (Platform::Application::InternetReachability() == Platform::ENetworkReachability::NotReachable) return;
  if (Advertising::Current().IsInitialized()) return;
  m_Initialized = true;
  Advertising::Current().Initialize();
  // The test device id is a deployment setting and is never written to the log.
  if (m_Test) Advertising::Current().AddTestDevice(TestDeviceId());
  Log(std::string("RQAds_Facebook.InitAds() - m_Test: ") + BoolText(m_Test));
  // These are the first loads; later ones are requested by the end notices of each kind.
  LoadRewardedVideoAd(RewardedVideoPlacementId());
  LoadInterstitialAd(InterstitialPlacementId());
}

void RQAds_Facebook::LoadRewardedVideoAd(const std::string& placementId) {
  DisposeOf(m_RewardedVideoAd);
  m_RewardedVideoAd = Advertising::Current().CreateRewardedVideo(placementId, {"USER_ID", "REWARD_ID"});
  // Without an object no notice can arrive, so the loaded flag stays as it was and no reload
  // follows.
  if (!m_RewardedVideoAd) return;
  RegisterAd(*m_RewardedVideoAd);

  AdNotices notices;
  notices.Loaded = Notice([](RQAds_Facebook& self) {
    self.m_RewardedLoaded = true;
    Log("RewardedVideo ad loaded.");
  });
  // The verdict gives the result and sets m_DidClose, so the close notice that follows only
  // reloads. Example: validated gives Finished, then closed finds the flag true, skips its Failed
  // and loads the next video.
  notices.RewardValidated = Notice([](RQAds_Facebook& self) {
    self.m_DidClose = true;
    Log("Rewarded video ad validated by server");
    self.OnEndAd(EAdResult::Finished);
  });
  notices.RewardNotValidated = Notice([](RQAds_Facebook& self) {
    self.m_DidClose = true;
    Log("Rewarded video ad not validated, or no response from server");
    self.OnEndAd(EAdResult::Failed);
  });
  notices.Closed = Notice([placementId](RQAds_Facebook& self) {
    Log("Rewarded video ad did close.");
    // Closing with no verdict so far counts as Failed, so the caller's callback is still answered.
    if (!self.m_DidClose) {
      Log("RewardedVideoAdDidClose but without a success of a failure event");
      self.OnEndAd(EAdResult::Failed);
    }
    self.m_DidClose = true;
    const std::string id = placementId;  // the load replaces the object that holds this notice
    self.LoadRewardedVideoAd(id);
  });
  notices.ActivityDestroyed = Notice([placementId](RQAds_Facebook& self) {
    // After a verdict or a close the showing is already settled; reporting again here would be a
    // second end and a second reload.
    if (self.m_DidClose) return;
    self.m_DidClose = true;
    Log("Rewarded video activity destroyed without being closed first.");
    Log("Game should resume. User should not get a reward.");
    self.OnEndAd(EAdResult::Failed);
    // Copied for the same reason as in the close notice: the captured string may vanish with the
    // object being replaced.
    const std::string id = placementId;
    self.LoadRewardedVideoAd(id);
  });
  // Not built with Notice, which yields a function without arguments, whereas this one receives
  // the error text. It uses no wrapper state, so it needs no link to it.
  notices.FailedToLoad = [](const std::string& error) { Log("RewardedVideo ad failed to load with error: " + error); };
  notices.Impression = Notice([](RQAds_Facebook&) { Log("RewardedVideo ad logged impression."); });
  notices.Click = Notice([](RQAds_Facebook&) { Log("RewardedVideo ad clicked."); });
  // Notices are attached before Load, so that a quick loaded or failed answer finds its handler.
  m_RewardedVideoAd->SetNotices(std::move(notices));

  Log("LoadRewardedVideoAd() - placementId: " + placementId);
  m_RewardedVideoAd->Load();
}

void RQAds_Facebook::LoadInterstitialAd(const std::string& placementId) {
  // The interstitial it replaces is disposed, as the rewarded video's load does.
  DisposeOf(m_InterstitialAd);
  m_InterstitialAd = Advertising::Current().CreateInterstitial(placementId);
  if (!m_InterstitialAd) return;
  RegisterAd(*m_InterstitialAd);

  AdNotices notices;
  notices.Loaded = Notice([](RQAds_Facebook& self) {
    self.m_InterstitialLoaded = true;
    Log("Interstitial ad loaded.");
  });
  notices.Closed = Notice([](RQAds_Facebook& self) {
    Log("Interstitial ad did close.");
    // Set first, so an activity-destroyed notice that follows the close returns early.
    self.m_DidClose = true;
    DisposeOf(self.m_InterstitialAd);
    // An interstitial has no verdict to wait for, so its close alone counts as Finished.
    self.OnEndAd(EAdResult::Finished);
    // The id is fetched again instead of captured, so it does not depend on the closure, whose ad
    // object was disposed above.
    self.LoadInterstitialAd(InterstitialPlacementId());
  });
  notices.ActivityDestroyed = Notice([](RQAds_Facebook& self) {
    if (self.m_DidClose) return;
    Log("Interstitial activity destroyed without being closed first.");
    Log("Game should resume.");
    self.OnEndAd(EAdResult::Failed);
    self.LoadInterstitialAd(InterstitialPlacementId());
  });
  notices.FailedToLoad = [](const std::string& error) { Log("Interstitial ad failed to load with error: " + error); };
  notices.Impression = Notice([](RQAds_Facebook&) { Log("Interstitial ad logged impression."); });
  notices.Click = Notice([](RQAds_Facebook&) { Log("Interstitial ad clicked."); });
  m_InterstitialAd->SetNotices(std::move(notices));

  Log("LoadInterstitialAd() - placementId: " + placementId);
  m_InterstitialAd->Load();
}

void RQAds_Facebook::LoadBannerAd(const std::string& placementId) {
  // No old view is disposed here; UpdateBanner calls this only when there is none.
  m_AdView = Advertising::Current().CreateBanner(placementId, c_BannerHeight);
  if (!m_AdView) return;
  RegisterAd(*m_AdView);

  AdNotices notices;
  notices.Loaded = Notice([](RQAds_Facebook& self) {
    self.m_BannerLoaded = true;
    Log("Banner loaded");
  });
  notices.FailedToLoad = [](const std::string& error) { Log("Banner failed to load with error: " + error); };
  notices.Impression = Notice([](RQAds_Facebook&) { Log("Banner logged impression."); });
  notices.Click = Notice([](RQAds_Facebook&) { Log("Banner clicked."); });
  m_AdView->SetNotices(std::move(notices));

  Log("LoadBannerAd() - placementId: " + placementId);
  m_AdView->Load();
}

void RQAds_Facebook::UpdateBanner() {
  // A hide request during loading makes both states false, so the view is kept and a later show
  // request can use it without a new load.
  if (!IsInitialized() || m_WantedBannerState == m_CurrentBannerState) return;
  if (m_WantedBannerState) {
    if (!m_BannerLoaded) {
      // A view that exists is still loading.
      if (!m_AdView) LoadBannerAd(BannerPlacementId());
      // The wanted state stays true, so later frames try again until the loaded notice arrives.
      return;
    }
    // The flag is used up by this showing. After the view is disposed, the next show request must
    // load a fresh one.
    m_BannerLoaded = false;
    if (m_AdView) m_AdView->Show(Platform::EAdPosition::Top);
    m_CurrentBannerState = true;
  } else {
    DisposeOf(m_AdView);
    m_CurrentBannerState = false;
  }
  // Reached only after a real change, so listeners hear one event per switch and none while a
  // banner is loading.
  RQAds::OnShowBanner().Raise(m_CurrentBannerState);
}

}  // namespace DEZuri
