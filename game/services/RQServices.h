#pragma once
// The service starters, three plain scene scripts placed in the boot scene (content/Scenes/Boot): they
// prepare outside SDKs at launch. RQService_Facebook starts the social SDK (Platform::Social), reports
// the application's activation, freezes the game's time while the SDK covers the game, and lends its
// scene object to the advertising wrapper. RQService_MoPub publishes one of its two sets of ad-unit ids;
// RQService_Ohayoo holds the Ohayoo network's ids (ServiceIds). Neither network is used by the game.
//
// Invariants: one RQService_Facebook lives (Instance()), kept across loads with its object; a later one
// destroys its own object at its wake. A hide remembers the time scale only while none is remembered,
// a show restores it only when one is, then forgets it, so the game never stays frozen nor gets -1.
// Ownership: the engine owns the scripts; the published lists are class-wide (reset through
// ClassResets). Main thread only. Failures: none of their own.

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Script.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RQService_Facebook : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, RQService_Facebook)

 public:
  RQService_Facebook() = default;

  // The live instance; empty until the first one wakes (and once its object is gone).
  static Platform::Ref<RQService_Facebook> Instance();
  // The social SDK's hide notice: false, the SDK covers the game (time scale 0); true, it shows the
  // game again (the remembered time scale back). See the invariants.
  void OnHideGame(bool isGameShown);
  // The remembered time scale; -1 when none.
  float RememberedTimeScale() const noexcept { return m_TimeScale; }

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();
  static void ResetState();

 protected:
  // A second instance destroys its object. The first reports the activation at once when the social
  // SDK is started, else starts it with the activation report as its completion and OnHideGame as its
  // hide notice; then it becomes the instance and its object is kept across loads.
  void OnWake() override;

 private:
  float m_TimeScale = -1.0f;
};

class RQService_MoPub : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, RQService_MoPub)

 public:
  // Which set to publish: RQ the maker's ad-unit ids, Demo the network's demonstration ones.
  RQ_NESTED_ENUM(DEZuri.RQService_MoPub, ESetup, int, RQ = 0, Demo = 1)

  RQService_MoPub() = default;

  // The published set (empty until an instance wakes).
  static const std::vector<std::string>& BannerAdUnits();
  static const std::vector<std::string>& InterstitialAdUnits();
  static const std::vector<std::string>& RewardedAdUnits();

  // Content fields: "m_Setup" (ESetup, a member's name or number) and the six lists ("strings"):
  // "Demo_BannerAdUnits", "Demo_InterstitialAdUnits", "Demo_RewardedAdUnits", "RQ_BannerAdUnits",
  // "RQ_InterstitialAdUnits", "RQ_RewardedAdUnits".
  static void RegisterScriptType();
  static void ResetState();

  ESetup m_Setup = ESetup::RQ;
  std::vector<std::string> Demo_BannerAdUnits;
  std::vector<std::string> Demo_InterstitialAdUnits;
  std::vector<std::string> Demo_RewardedAdUnits;
  std::vector<std::string> RQ_BannerAdUnits;
  std::vector<std::string> RQ_InterstitialAdUnits;
  std::vector<std::string> RQ_RewardedAdUnits;

 protected:
  // Publishes the set that m_Setup names.
  void OnWake() override;
};

class RQService_Ohayoo : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, RQService_Ohayoo)

 public:
  RQ_NESTED_ENUM(DEZuri.RQService_Ohayoo, ESetup, int, RQ = 0, Demo = 1)

  RQService_Ohayoo() = default;

  // The network's ids, from ServiceIds.
  static std::string OpenUserId();
  static std::string BannerAdUnit();
  static std::string InterstitialAdUnit();
  static std::string RewardedAdUnit();

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();
};

}  // namespace DEZuri
