#pragma once
// UIWrapperInitializer: the scene script that answers the toolkit's interface questions (the hooks of
// RQTools::UIWrapper) from the engine's interface service, once per run.
//
// Invariants:
// - The first initializer to wake in a run adds its five handlers to the hooks and sets
//   s_Initialized; any later one (the scene holding it loaded again) adds nothing, so each hook has
//   exactly one handler from here. The handlers hold nothing of the script (only its object's name,
//   for the validity label), so they stay safe after the script is gone.
// - LocalizeText(object, id): the plain text of the object takes Localization::GetLocalizedText of
//   the id, or of its own current text when the id is empty; an empty id and an empty text change
//   nothing.
// - IsPointerOverUI / IsPointerOverUIWithParam(id): the current event dispatcher has the mouse (or
//   that finger) over an interface object; false without a dispatcher.
// - GetVerticalLayoutGroupContainer(object): the object of the first vertical layout group in the
//   object's active subtree, the object included; empty, reported, when there is none.
// - CurrentEventSystemIsNull: no event dispatcher exists.
// Content fields: none.
// Ownership: the flag is class-wide (reset through ClassResets). Main thread only.
// Failures: through EngineExtensions::IsValid: a missing text ("<initializer's object>.Text"), a
// missing object or vertical layout group ("UIWrapperInitializer.VerticalLayoutGroup").

#include <string>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class UIWrapperInitializer : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UIWrapperInitializer)

 public:
  UIWrapperInitializer() = default;

  static bool Initialized();

  // The handlers, as the hooks call them. `textLabel` names the text in the validity line.
  static void OnLocalizeText(const Platform::ObjectRef& go, const std::string& overridenTextId,
                             const std::string& textLabel);
  static bool OnIsPointerOverUiObject();
  static bool OnIsPointerOverUiObjectWithParam(int id);
  static Platform::ObjectRef OnGetVerticalLayoutGroupContainer(const Platform::ObjectRef& go);
  static bool OnCurrentEventSystemIsNull();

  // Not initialised, as at start-up (tests). The hooks themselves are UIWrapper's.
  static void ResetState();

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
};

}  // namespace DEZuri
