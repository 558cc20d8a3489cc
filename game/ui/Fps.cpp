/*
 * Fps counts frames over a window of m_Timer seconds and writes the resulting rate to the rich
 * text found at the wake. Its frame call handles the toggle first and feeds UpdateFramerate only
 * while active. RevisionSetter needs no frame call: it writes its label on activation and switches
 * itself off.
 */
#include "game/ui/Fps.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Input.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri::Gui {

// --- Fps ------------------------------------------------------------------------------------------

void Fps::OnWake() {
  RQBehaviour::OnWake();
  const Platform::ObjectRef self = GameObject();
  m_FpsText = self ? self->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
  if (RQTools::EngineExtensions::IsValid(m_FpsText, "Fps.FpsText")) m_FpsText->SetText("");
}

void Fps::OnFrame() {
  RQBehaviour::OnFrame();
  if (!m_FpsText) return;
  const int fingers = Platform::Input::TouchCount();
  // Compares with the previous frame to catch only the rise: 3 fingers then 6 toggles, 6 then 7
  // does not.
  const bool fingersPutDown = m_LastFingerCount <= c_ToggleFingerCount && fingers > c_ToggleFingerCount;
  if (fingersPutDown || Platform::Input::GetKeyDown(Platform::EKeyCode::F1)) {
    m_Active = !m_Active;
    m_FpsText->SetText("");
  }
  // Stored even while the counter is off, otherwise the same touch could toggle again on the next
  // frame.
  m_LastFingerCount = fingers;
  if (m_Active) UpdateFramerate();
}

void Fps::UpdateFramerate() {
  ++m_FrameCount;
  m_Time += Platform::Time::DeltaTime();
  // With m_Timer 0.5, a 30th frame that brings m_Time to 0.51 shows 30 / 0.5 = 60 Fps, and 0.01
  // seconds carry over to the next window.
  if (m_Time >= m_Timer) {
    // m_Timer is above 0: the field refuses anything else.
    const double rate = std::round(static_cast<double>(m_FrameCount) / static_cast<double>(m_Timer));
    if (m_FpsText) m_FpsText->SetText(fmt::format("{:.0f} Fps", rate));
    m_FrameCount = 0;
    m_Time -= m_Timer;
  }
}

void Fps::RegisterScriptType() {
  using Platform::FieldValue;
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<Fps> options;
  options.Fields = {
      {"m_Active", ScriptTypes::Member(&Fps::m_Active)},
      {"m_Timer",
       [](Fps& fps, const FieldValue& value) {
         float timer = 0.0f;
         // Infinity would pass the test for above 0 but its window would never end, so finiteness
         // is tested too. A refused value leaves m_Timer as it was.
         if (!ScriptTypes::Read(value, timer) || !std::isfinite(timer) || !(timer > 0.0f)) return false;
         fps.m_Timer = timer;
         return true;
       }},
  };
  // Copies the settings only; the text handle, the running window and the last finger count stay
  // with each instance.
  options.Clone = [](const Fps& from, Fps& to) {
    to.m_Active = from.m_Active;
    to.m_Timer = from.m_Timer;
  };
  ScriptTypes::Register<Fps>(std::string(c_FullTypeName), std::move(options));
}

// --- RevisionSetter -------------------------------------------------------------------------------

void RevisionSetter::OnActivated() {
  RQBehaviour::OnActivated();
  const Platform::ObjectRef self = GameObject();
  const auto text = self ? self->GetScript<Platform::UI::RichText>() : Platform::Ref<Platform::UI::RichText>{};
  if (RQTools::EngineExtensions::IsValid(text, Name() + ".Text")) text->SetText(std::string(c_Revision));
  // Being disabled again is what lets a later enabling run this method once more.
  SetEnabled(false);
}

void RevisionSetter::RegisterScriptType() {
  Platform::ScriptTypeOptions<RevisionSetter> options;
  options.Clone = [](const RevisionSetter&, RevisionSetter&) {};
  Platform::ScriptTypes::Register<RevisionSetter>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri::Gui
