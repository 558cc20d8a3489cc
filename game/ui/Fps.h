#pragma once
// Fps and RevisionSetter: two small on-screen texts of the interface: the frame-rate counter, toggled
// by the F1 key or a touch with more than five fingers, and the build label.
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
  // A frame with F1 pressed, or whose raw touch count rises from this count or fewer to more, switches
  // the counter off or on and empties the text; a count that stays above toggles nothing more.
  static constexpr int c_ToggleFingerCount = 5;

  Fps() = default;

  // Content fields "m_Active" (bool) and "m_Timer" (the window in seconds; a value not above 0 is
  // refused). While off the counter counts nothing and its text stays empty.
  bool Active() const noexcept { return m_Active; }
  float Timer() const noexcept { return m_Timer; }

  // One frame and its scaled time into the current window; at the window's end the text shows the
  // frames over the window, rounded half away from zero, and the next window starts with what the last
  // frame carried over.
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
  // Each time it is enabled its rich text becomes c_Revision, then it disables itself.
  void OnActivated() override;
};

}  // namespace DEZuri::Gui
