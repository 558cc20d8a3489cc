#pragma once
// UI_AnimationTester: a test hook for the editor: ticking m_TestBump while the game runs bumps
// m_TestObject once (UI_BaseAnimator::BumpOnceAndDelete with strength 1); the flag clears itself.
//
// Content fields: "m_TestObject" (object), "m_TestBump" (bool); clones copy them, an object in the
// tester's own subtree taken to the same place in the clone.
// Ownership: the object is a handle; nothing happens while it is gone. Failures: none.

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class UI_AnimationTester : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UI_AnimationTester)

 public:
  UI_AnimationTester() = default;

  const Platform::ObjectRef& TestObject() const noexcept { return m_TestObject; }
  void SetTestObject(Platform::ObjectRef object) { m_TestObject = std::move(object); }
  bool TestBump() const noexcept { return m_TestBump; }
  void SetTestBump(bool bump) noexcept { m_TestBump = bump; }

  static void RegisterScriptType();

 protected:
  void OnFrame() override;

 private:
  Platform::ObjectRef m_TestObject;
  bool m_TestBump = false;
};

}  // namespace DEZuri
