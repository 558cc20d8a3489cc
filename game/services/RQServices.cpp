/*
 * Gives three scene scripts their wake behaviour and their registration with the engine. The
 * Facebook script keeps a single instance, starts or activates the social SDK and turns its hide
 * notices into a stop and a restore of the game's time. The MoPub script copies one of two sets of
 * lists from its content fields into class-wide state, which the static getters then read. The
 * Ohayoo script holds no state and asks ServiceIds at each call.
 */
#include "game/services/RQServices.h"

#include <string_view>
#include <utility>

#include "game/data/EnumField.h"
#include "game/services/ServiceIds.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Social.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct FacebookState {
  Platform::Ref<RQService_Facebook> instance;
};

FacebookState& Facebook() {
  return RQTools::ClassState<FacebookState, &RQService_Facebook::ResetState>();
}

struct MoPubState {
  std::vector<std::string> bannerAdUnits;
  std::vector<std::string> interstitialAdUnits;
  std::vector<std::string> rewardedAdUnits;
};

MoPubState& MoPub() {
  return RQTools::ClassState<MoPubState, &RQService_MoPub::ResetState>();
}

}  // namespace

// --- RQService_Facebook -------------------------------------------------------------------------------

Platform::Ref<RQService_Facebook> RQService_Facebook::Instance() {
  return Facebook().instance;
}

void RQService_Facebook::OnWake() {
  // Returns before the SDK is touched, so a duplicate neither reports an activation nor replaces
  // the hide notice. The handle is empty once its object is gone, so a script that wakes after
  // that becomes the new instance.
  if (Instance()) {
    Platform::Scene::Destroy(GameObject());
    return;
  }
  Platform::SocialService& social = Platform::Social::Current();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // The notices hold a handle, so one that comes after the script is gone does nothing.
    social.Initialize([] { Platform::Social::Current().ActivateApp(); },
                      [self = SelfRef<RQService_Facebook>()](bool isGameShown) {
                        if (self) self->OnHideGame(isGameShown);
                      });
  }
  // Set only after the SDK call above; the hide notice does not depend on it, as it carries its
  // own handle.
  Facebook().instance = SelfRef<RQService_Facebook>();
  Platform::Scene::KeepAcrossLoads(GameObject());
}

void RQService_Facebook::OnHideGame(bool isGameShown) {
  if (!isGameShown) {
    // Only the first of several hides reads the scale. With a scale of 1, the first hide remembers
    // 1 and sets 0; a second one would read that 0, and the next show would leave the game frozen.
    if (m_TimeScale < 0.0f) m_TimeScale = Platform::Time::TimeScale();
    Platform::Time::SetTimeScale(0.0f);
    return;
  }
  // A show without a remembered scale changes nothing. The test is for a negative value, so a
  // remembered 0, from a game already stopped at the hide, is restored as 0.
  if (m_TimeScale < 0.0f) return;
  Platform::Time::SetTimeScale(m_TimeScale);
  m_TimeScale = -1.0f;
}

void RQService_Facebook::RegisterScriptType() {
  Platform::ScriptTypeOptions<RQService_Facebook> options;
  // Nothing is copied on purpose: m_TimeScale belongs to a hide in progress on one script, and a
  // clone keeps its own.
  options.Clone = [](const RQService_Facebook&, RQService_Facebook&) {};
  Platform::ScriptTypes::Register<RQService_Facebook>(std::string(c_FullTypeName), std::move(options));
}

void RQService_Facebook::ResetState() {
  Facebook() = FacebookState{};
}

// --- RQService_MoPub ----------------------------------------------------------------------------------

const std::vector<std::string>& RQService_MoPub::BannerAdUnits() {
  // The reference is to the class-wide list, whose content the next wake or ResetState replaces; a
  // caller that needs a fixed set takes a copy.
  return MoPub().bannerAdUnits;
}

const std::vector<std::string>& RQService_MoPub::InterstitialAdUnits() {
  return MoPub().interstitialAdUnits;
}

const std::vector<std::string>& RQService_MoPub::RewardedAdUnits() {
  return MoPub().rewardedAdUnits;
}

void RQService_MoPub::OnWake() {
  MoPubState& published = MoPub();
  // Any value other than Demo publishes the RQ set. The setup is read only here, so changing
  // m_Setup after the wake does not alter the published lists.
  const bool demo = m_Setup == ESetup::Demo;
  // The three lists are replaced together from the same set, so they never mix; when several
  // scripts wake, the last one decides.
  published.bannerAdUnits = demo ? Demo_BannerAdUnits : RQ_BannerAdUnits;
  published.interstitialAdUnits = demo ? Demo_InterstitialAdUnits : RQ_InterstitialAdUnits;
  published.rewardedAdUnits = demo ? Demo_RewardedAdUnits : RQ_RewardedAdUnits;
}

void RQService_MoPub::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<RQService_MoPub> options;
  options.Fields = {
      {"m_Setup", EnumField(&RQService_MoPub::m_Setup)},
      {"Demo_BannerAdUnits", ScriptTypes::Member(&RQService_MoPub::Demo_BannerAdUnits)},
      {"Demo_InterstitialAdUnits", ScriptTypes::Member(&RQService_MoPub::Demo_InterstitialAdUnits)},
      {"Demo_RewardedAdUnits", ScriptTypes::Member(&RQService_MoPub::Demo_RewardedAdUnits)},
      {"RQ_BannerAdUnits", ScriptTypes::Member(&RQService_MoPub::RQ_BannerAdUnits)},
      {"RQ_InterstitialAdUnits", ScriptTypes::Member(&RQService_MoPub::RQ_InterstitialAdUnits)},
      {"RQ_RewardedAdUnits", ScriptTypes::Member(&RQService_MoPub::RQ_RewardedAdUnits)},
  };
  // Repeats the field list above by hand. A new content field has to be added in both places, or a
  // cloned script does not receive the value set on its source.
  options.Clone = [](const RQService_MoPub& from, RQService_MoPub& to) {
    to.m_Setup = from.m_Setup;
    to.Demo_BannerAdUnits = from.Demo_BannerAdUnits;
    to.Demo_InterstitialAdUnits = from.Demo_InterstitialAdUnits;
    to.Demo_RewardedAdUnits = from.Demo_RewardedAdUnits;
    to.RQ_BannerAdUnits = from.RQ_BannerAdUnits;
    to.RQ_InterstitialAdUnits = from.RQ_InterstitialAdUnits;
    to.RQ_RewardedAdUnits = from.RQ_RewardedAdUnits;
  };
  ScriptTypes::Register<RQService_MoPub>(std::string(c_FullTypeName), std::move(options));
}

void RQService_MoPub::ResetState() {
  // Empties the published lists only; the scripts' own fields stay, and the getters return nothing
  // until another script wakes.
  MoPub() = MoPubState{};
}

// --- RQService_Ohayoo ---------------------------------------------------------------------------------

std::string RQService_Ohayoo::OpenUserId() {
  // Returned by value because the object from Current() is held only for this expression, and the
  // empty fallback is gone right after it. With no resource the result is an empty text.
  return ServiceIds::Current()->OhayooOpenUserId;
}

std::string RQService_Ohayoo::BannerAdUnit() {
  return ServiceIds::Current()->OhayooBannerAdUnit;
}

std::string RQService_Ohayoo::InterstitialAdUnit() {
  return ServiceIds::Current()->OhayooInterstitialAdUnit;
}

std::string RQService_Ohayoo::RewardedAdUnit() {
  return ServiceIds::Current()->OhayooRewardedAdUnit;
}

void RQService_Ohayoo::RegisterScriptType() {
  Platform::ScriptTypeOptions<RQService_Ohayoo> options;
  options.Clone = [](const RQService_Ohayoo&, RQService_Ohayoo&) {};
  Platform::ScriptTypes::Register<RQService_Ohayoo>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
