#pragma once
// UI_BumpAnim: the animator with the bump's default curves: alpha flat at 1, scale from 1 up to
// 1 + peak at half time and back to 1 (UI_BaseAnimator::BumpOnceAndDelete adds one for a 0.2 s bump).
//
// Invariants: CreateDefaultCurves only fills curves without keys, so curves given by content, or made
// by BumpOnceAndDelete, are kept when OnBegin asks for the defaults with a peak of 0.1.
// Content fields: those of UI_BaseAnimator, and "m_LogCurves" (bool).
// Ownership, failures: those of UI_BaseAnimator.

#include "game/ui/UI_BaseAnimator.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class UI_BumpAnim : public UI_BaseAnimator {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UI_BumpAnim)

 public:
  // The slope of the scale at its ends and the weight of the tangents at its middle.
  static constexpr float c_EndSlope = 0.12f;
  static constexpr float c_TangentWeight = 0.33f;
  // The peak OnBegin asks the defaults for.
  static constexpr float c_BeginMagicValue = 0.1f;

  UI_BumpAnim() = default;

  void CreateDefaultCurves(float magicValue) override;

  // With it, each key of a kept curve, the alpha's then the scale's, is written to the engine's
  // console at the plain level with its time, value, tangents, weights and weighted mode, numbers in
  // the invariant form.
  bool LogCurves() const noexcept { return m_LogCurves; }
  void SetLogCurves(bool log) noexcept { m_LogCurves = log; }

  static void RegisterScriptType();

 protected:
  void OnBegin() override;

 private:
  void LogKeys(const Platform::AnimationCurve& curve, std::string_view head) const;

  bool m_LogCurves = false;
};

}  // namespace DEZuri
