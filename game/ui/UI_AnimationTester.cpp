/*
 * Polls a flag each frame and turns it into one bump of the chosen object, so the flag works like
 * a push button.
 */
#include "game/ui/UI_AnimationTester.h"

#include <cstddef>
#include <string>
#include <vector>

#include "game/ui/UI_BaseAnimator.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void UI_AnimationTester::OnFrame() {
  RQBehaviour::OnFrame();
  if (!m_TestBump) return;
  // Cleared before the call, so a request is used up even when the bump does nothing.
  m_TestBump = false;
  // The empty anchor leaves the object in place, and no callback is given.
  UI_BaseAnimator::BumpOnceAndDelete(m_TestObject, {}, {}, 1.0f);
}

void UI_AnimationTester::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<UI_AnimationTester> options;
  options.Fields = {
      {"m_TestObject", ScriptTypes::Member(&UI_AnimationTester::m_TestObject)},
      {"m_TestBump", ScriptTypes::Member(&UI_AnimationTester::m_TestBump)},
  };
  options.Clone = [](const UI_AnimationTester& from, UI_AnimationTester& to) {
    to.m_TestObject = Platform::ScriptTypes::CloneReference(from.m_TestObject, from, to);
    // A clone taken while a request is pending carries that request too.
    to.m_TestBump = from.m_TestBump;
  };
  ScriptTypes::Register<UI_AnimationTester>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
