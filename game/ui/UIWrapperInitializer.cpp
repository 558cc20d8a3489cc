/*
 * Plugs localisation, pointer and layout lookups into the hooks of UIWrapper. OnWake tests a
 * class-wide flag, sets it and adds the handlers; afterwards the hooks call static functions that
 * need no initializer object. Each handler looks up its script or the event dispatcher at the
 * moment of the call, so a scene change leaves no stale handle behind here.
 */
#include "game/ui/UIWrapperInitializer.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace DEZuri {
namespace {

struct InitializerState {
  bool s_Initialized = false;
};

// Both the flag's readers and ResetState go through this one accessor, so they work on the same
// object. ResetState is passed along as the reset function for this state.
InitializerState& State() {
  return RQTools::ClassState<InitializerState, &UIWrapperInitializer::ResetState>();
}

}  // namespace

bool UIWrapperInitializer::Initialized() {
  return State().s_Initialized;
}

// Clears only the flag. The next initializer to wake adds its handlers again, so the hooks have to
// be emptied too if they must not hold a second set.
void UIWrapperInitializer::ResetState() {
  State() = InitializerState{};
}

void UIWrapperInitializer::OnWake() {
  RQBehaviour::OnWake();
  InitializerState& state = State();
  if (state.s_Initialized) return;
  // Set before the hooks are filled, so a further wake from here on returns early.
  state.s_Initialized = true;

  // Built once and captured by value, because the handler can outlive this script. On an object
  // named "Root" the label is "Root.Text", whichever text is being localised later.
  const std::string textLabel = Name() + ".Text";
  using RQTools::UIWrapper;
  UIWrapper::LocalizeText().Add([textLabel](Platform::ObjectRef go, const std::string& overridenTextId) {
    OnLocalizeText(go, overridenTextId, textLabel);
  });
  UIWrapper::IsPointerOverUI().Add(&OnIsPointerOverUiObject);
  UIWrapper::IsPointerOverUIWithParam().Add(&OnIsPointerOverUiObjectWithParam);
  UIWrapper::GetVerticalLayoutGroupContainer().Add(
      [](Platform::ObjectRef go) { return OnGetVerticalLayoutGroupContainer(go); });
  UIWrapper::CurrentEventSystemIsNull().Add(&OnCurrentEventSystemIsNull);
}

void UIWrapperInitializer::OnLocalizeText(const Platform::ObjectRef& go, const std::string& overridenTextId,
                                          const std::string& textLabel) {
  // A missing object becomes an empty text handle, so both cases take the same path through
  // IsValid.
  const Platform::GameObject* object = go.Get();
  const auto text = object != nullptr ? object->GetScript<Platform::UI::Text>() : Platform::Ref<Platform::UI::Text>{};
  if (!RQTools::EngineExtensions::IsValid(text, textLabel)) return;
  // Without an id the shown text serves as the id. Since the result replaces that text, a second
  // call without an id looks up the result of the first.
  const std::string id = overridenTextId.empty() ? text->GetText() : overridenTextId;
  if (!id.empty()) text->SetText(RQTools::Localization::GetLocalizedText(id));
}

bool UIWrapperInitializer::OnIsPointerOverUiObject() {
  // Asked for at each call, as the dispatcher may appear, change or vanish between calls.
  const auto dispatcher = Platform::UI::EventDispatcher::Current();
  return dispatcher && dispatcher->IsPointerOverGameObject();
}

bool UIWrapperInitializer::OnIsPointerOverUiObjectWithParam(int id) {
  const auto dispatcher = Platform::UI::EventDispatcher::Current();
  return dispatcher && dispatcher->IsPointerOverGameObject(id);
}

Platform::ObjectRef UIWrapperInitializer::OnGetVerticalLayoutGroupContainer(const Platform::ObjectRef& go) {
  const Platform::GameObject* object = go.Get();
  const auto group = object != nullptr ? object->GetScriptInChildren<Platform::UI::VerticalLayoutGroup>()
                                       : Platform::Ref<Platform::UI::VerticalLayoutGroup>{};
  if (!RQTools::EngineExtensions::IsValid(group, "UIWrapperInitializer.VerticalLayoutGroup")) return {};
  // Gives the object that carries the group, which can be a descendant of `go` rather than `go`
  // itself.
  return group->GameObject();
}

bool UIWrapperInitializer::OnCurrentEventSystemIsNull() {
  return !Platform::UI::EventDispatcher::Exists();
}

void UIWrapperInitializer::RegisterScriptType() {
  Platform::ScriptTypeOptions<UIWrapperInitializer> options;
  // Nothing to copy: the only state is class-wide, and a clone that wakes finds the flag already
  // set.
  options.Clone = [](const UIWrapperInitializer&, UIWrapperInitializer&) {};
  Platform::ScriptTypes::Register<UIWrapperInitializer>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
