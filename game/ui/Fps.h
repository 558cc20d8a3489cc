#pragma once
// Fps and RevisionSetter: two small on-screen texts of the interface: the frame-rate counter, toggled
// by the F1 key or a touch with more than five fingers, and the build label.
//
// Invariants (Fps):
// - The counter counts frames and their scaled time over windows of m_Timer seconds; at the end of
//   each window its text becomes "<frames / window> Fps", rounded to a whole number (half away from
//   zero), and the next window starts with what the last frame carried over.
// - A frame with F1 pressed, or whose touch count (the engine's raw count) rises from five or fewer to
//   more than five, switches the counter off or on and empties the text; a count that stays above
//   five toggles nothing more.
// - While off it counts nothing; the text stays empty.
// Invariants (RevisionSetter): each time it is enabled its rich text becomes c_Revision, then it
// disables itself.
// Content fields: Fps "m_Active" (bool), "m_Timer" (float above 0: the window in seconds; any other
// value is refused); RevisionSetter none.
// Ownership: the engine owns the scripts. Main thread only.
// Failures: a missing rich text is reported through EngineExtensions::IsValid (Fps "Fps.FpsText",
// RevisionSetter "<object>.Text") and the script stays inert.

#include <string_view>

#include "platform/base/Ref.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri::Gui {

class Fps : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri.Gui, Fps)

 public:
  // Touches above this count toggle the counter.
  static constexpr int c_ToggleFingerCount = 5;

  Fps() = default;

  bool Active() const noexcept { return m_Active; }
  float Timer() const noexcept { return m_Timer; }

  // One frame of the current window; shows the rate when the window is full.
  void UpdateFramerate();

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnFrame() override;

 private:
  bool m_Active = true;
  Platform::Ref<Platform::UI::RichText> m_FpsText;
  float m_Time = 0.0f;
  float m_Timer = 0.5f;
  int m_FrameCount = 0;
  int m_LastFingerCount = 0;
};

class RevisionSetter : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri.Gui, RevisionSetter)

 public:
  static constexpr std::string_view c_Revision = "Rev: Git2892";

  RevisionSetter() = default;

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnActivated() override;
};

}  // namespace DEZuri::Gui
