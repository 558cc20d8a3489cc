/*
 * Supplies default curves to the base animator, which does the timing and applies them: a flat
 * alpha and a scale that swells to a peak at half time and returns. Curves that already have keys
 * are kept, and with m_LogCurves their keys are written to the console instead.
 */
#include "game/ui/UI_BumpAnim.h"

#include <string>

#include "platform/device/Console.h"
#include "toolkit/core/value/NumberText.h"

namespace DEZuri {

namespace {

std::string_view ModeName(Platform::EWeightedMode mode) {
  switch (mode) {
    case Platform::EWeightedMode::In:
      return "In";
    case Platform::EWeightedMode::Out:
      return "Out";
    case Platform::EWeightedMode::Both:
      return "Both";
    case Platform::EWeightedMode::None:
      // Leaves the switch for the shared return below, which also covers a value outside the
      // listed ones.
      break;
  }
  return "None";
}

}  // namespace

void UI_BumpAnim::OnBegin() {
  UI_BaseAnimator::OnBegin();
  // Fills only what is still empty, so curves from the content or from an earlier
  // CreateDefaultCurves call win over this default.
  CreateDefaultCurves(c_BeginMagicValue);
}

void UI_BumpAnim::CreateDefaultCurves(float magicValue) {
  using Platform::EWeightedMode;
  using Platform::Keyframe;
  // Both keys are 1 with zero slopes, so the alpha factor stays 1 and each step writes the start
  // colours unchanged.
  if (m_Alpha.IsEmpty()) {
    m_Alpha = Platform::AnimationCurve{Keyframe{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, EWeightedMode::Both},
                                       Keyframe{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, EWeightedMode::Both}};
  } else if (m_LogCurves) {
    LogKeys(m_Alpha, "alpha - kf.time: ");
  }
  // With a magicValue of 0.2 the keys are 1, 1.2 and 1 at times 0, 0.5 and 1; a negative value
  // makes a dip instead. The zero slopes in the middle round off the peak, and the opposite end
  // slopes make the fall mirror the rise.
  if (m_Scale.IsEmpty()) {
    m_Scale = Platform::AnimationCurve{
        Keyframe{0.0f, 1.0f, c_EndSlope, c_EndSlope, 0.0f, c_TangentWeight, EWeightedMode::Both},
        Keyframe{0.5f, 1.0f + magicValue, 0.0f, 0.0f, c_TangentWeight, c_TangentWeight, EWeightedMode::Both},
        Keyframe{1.0f, 1.0f, -c_EndSlope, -c_EndSlope, c_TangentWeight, 0.0f, EWeightedMode::Both}};
  } else if (m_LogCurves) {
    LogKeys(m_Scale, "scale : kf.time: ");
  }
}

void UI_BumpAnim::LogKeys(const Platform::AnimationCurve& curve, std::string_view head) const {
  using RQTools::FloatToText;
  // Writes one console line per key, each passing the script's object along with the message.
  for (const Platform::Keyframe& key : curve.Keys()) {
    Platform::Console::Write(Platform::ELogLevel::Plain,
                             std::string(head) + FloatToText(key.time) + " - kf.value: " + FloatToText(key.value) +
                                 " - kf.inTangent: " + FloatToText(key.inTangent) +
                                 " - kf.outTangent: " + FloatToText(key.outTangent) +
                                 " - kf.inWeight: " + FloatToText(key.inWeight) +
                                 " - kf.outWeight: " + FloatToText(key.outWeight) +
                                 " - kf.weightedMode: " + std::string(ModeName(key.weightedMode)),
                             GameObject());
  }
}

void UI_BumpAnim::RegisterScriptType() {
  Platform::ScriptTypeOptions<UI_BumpAnim> options;
  AddBaseFields(options);
  options.Fields.emplace_back("m_LogCurves", Platform::ScriptTypes::Member(&UI_BumpAnim::m_LogCurves));
  options.Clone = [](const UI_BumpAnim& from, UI_BumpAnim& to) {
    // The base fields have to be copied explicitly, as this function is the whole clone step
    // registered for the type.
    CopyBaseFields(from, to);
    to.m_LogCurves = from.m_LogCurves;
  };
  Platform::ScriptTypes::Register<UI_BumpAnim>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
