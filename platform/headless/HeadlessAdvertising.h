#pragma once
// HeadlessAdvertising: the recording fake of the advertising SDK, installed by Headless::Reset for
// tests and the command-line run.
//
// Invariants: Initialize is counted; it starts the fake at once unless a test made starts fail, and
// IsInitialized answers what the fake was last told. Nothing leaves the process.
// Ownership: Headless::Ads() holds the one instance; Reset puts it back as new. Main thread only.
// Failures: none of its own.

#include "platform/sdk/Advertising.h"

namespace Platform::Headless {

class HeadlessAdvertising final : public AdvertisingService {
 public:
  bool IsInitialized() const override { return m_Initialized; }
  void Initialize() override;

  // --- Test side ------------------------------------------------------------------------------------
  int InitializeCalls() const noexcept { return m_InitializeCalls; }
  // Whether a later Initialize starts the SDK (true after a reset).
  void SetStartSucceeds(bool succeeds) noexcept { m_StartSucceeds = succeeds; }
  // What the SDK reports from now on, whatever was asked.
  void SetInitialized(bool initialized) noexcept { m_Initialized = initialized; }
  void Reset();

 private:
  bool m_Initialized = false;
  bool m_StartSucceeds = true;
  int m_InitializeCalls = 0;
};

}  // namespace Platform::Headless
