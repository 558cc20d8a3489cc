#pragma once
// UIWrapperInitializer: the scene script that answers the toolkit's interface questions (the hooks of
// RQTools::UIWrapper) from the engine's interface service, once per run.
//
// Invariants: the first initializer to wake in a run adds its five handlers to the hooks and marks
// the class initialised; a later one (the scene holding it loaded again) adds nothing, so each hook
// has exactly one handler from here. The handlers hold nothing of the script (only its object's name,
// for the validity label), so they stay safe after the script is gone. No content fields.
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

  // --- Handlers, as the hooks call them --------------------------------------------------------------
  // The plain text of `go` takes Localization::GetLocalizedText of the id, or of its own current text
  // when the id is empty (an empty text then changes nothing); `textLabel` names the text in the
  // validity line.
  static void OnLocalizeText(const Platform::ObjectRef& go, const std::string& overridenTextId,
                             const std::string& textLabel);
  // The current event dispatcher has the mouse (or finger `id`) over an interface object; false
  // without a dispatcher.
  static bool OnIsPointerOverUiObject();
  static bool OnIsPointerOverUiObjectWithParam(int id);
  // The object of the first vertical layout group in the active subtree of `go`, `go` included; empty,
  // and reported, when there is none.
  static Platform::ObjectRef OnGetVerticalLayoutGroupContainer(const Platform::ObjectRef& go);
  // No event dispatcher exists.
  static bool OnCurrentEventSystemIsNull();

  // Not initialised, as at start-up (tests). The hooks themselves are UIWrapper's.
  static void ResetState();

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
};

}  // namespace DEZuri
