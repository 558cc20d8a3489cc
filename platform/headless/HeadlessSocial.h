#pragma once
// HeadlessSocial: the recording fake of the social SDK, installed by Headless::Reset for tests and the
// command-line run.
//
// Invariants: every call is recorded in order ("Initialize", "ActivateApp"). Initialize keeps its
// notices and starts nothing: the test completes the start (the SDK then reports itself initialised
// and the completion runs once) or sets the initialised state directly, and fires the hide notice with
// whether the game is shown. Nothing leaves the process.
// Ownership: Headless::SocialSdk() holds the one instance; Reset drops the notices. Main thread only.
// Failures: none of its own; a notice not given is skipped.

#include <string>
#include <vector>

#include "platform/sdk/Social.h"

namespace Platform::Headless {

class HeadlessSocial final : public SocialService {
 public:
  bool IsInitialized() const override { return m_Initialized; }
  void Initialize(InitNotice onInitialized, HideNotice onHide) override;
  void ActivateApp() override { m_Calls.emplace_back("ActivateApp"); }

  // --- Test side ------------------------------------------------------------------------------------
  const std::vector<std::string>& Calls() const noexcept { return m_Calls; }
  // What the SDK reports from now on (as when another part started it).
  void SetInitialized(bool initialized) noexcept { m_Initialized = initialized; }
  // The start ends: initialised, then the completion of the latest Initialize, once.
  void CompleteInitialization();
  // The hide notice of the latest Initialize: false, the SDK covers the game; true, it shows it again.
  void Hide(bool isGameShown);
  void Reset();

 private:
  bool m_Initialized = false;
  InitNotice m_OnInitialized;
  HideNotice m_OnHide;
  std::vector<std::string> m_Calls;
};

}  // namespace Platform::Headless
