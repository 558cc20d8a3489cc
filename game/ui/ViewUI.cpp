/*
 * Keeps two groups of objects in opposite active states, driven by a single on/off value. OnBegin
 * applies the value from content, and OnUIToggle later applies the state of a control that the
 * base class has not already handled. Both paths end in ActivateArray.
 */
#include "game/ui/ViewUI.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"

namespace DEZuri {

void ViewUI::FindComponents() {
  BaseUI::FindComponents();
  FindComponent(m_Toggle, "Toggle");
}

void ViewUI::OnBegin() {
  BaseUI::OnBegin();
  ActivateArray(m_ToggleOnAtStart, m_ToActivateOnToggle);
  ActivateArray(!m_ToggleOnAtStart, m_ComplementaryList);
  // The groups are already set at this point, so their state does not depend on SetIsOn reporting
  // a change.
  if (Platform::UI::Toggle* toggle = m_Toggle.Get()) toggle->SetIsOn(m_ToggleOnAtStart);
}

void ViewUI::Toggle(bool onOff) {
  ActivateArray(onOff, m_ToActivateOnToggle);
  // Runs second, so an object listed in both groups ends up inactive when onOff is true.
  ActivateArray(!onOff, m_ComplementaryList);
}

bool ViewUI::OnUIToggle(const Platform::Ref<Platform::UI::Toggle>& toggle, bool onOff) {
  if (BaseUI::OnUIToggle(toggle, onOff)) return true;
  const Platform::UI::Toggle* control = toggle.Get();
  // The search is case-sensitive and accepts the word anywhere: "SoundToggle" matches, "toggle"
  // does not.
  if (control == nullptr || control->Name().find("Toggle") == std::string::npos) return false;
  // Reads the control's present state and not onOff, so the groups follow what the control holds
  // now.
  Toggle(control->IsOn());
  return true;
}

void ViewUI::ActivateArray(bool active, const std::vector<ObjectRef>& objects) {
  for (const ObjectRef& object : objects) SetActive(object, active);
}

void ViewUI::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<ViewUI> options;
  options.Fields = {
      {"m_ToggleOnAtStart", ScriptTypes::Member(&ViewUI::m_ToggleOnAtStart)},
      {"m_ToActivateOnToggle", ScriptTypes::Member(&ViewUI::m_ToActivateOnToggle)},
      {"m_ComplementaryList", ScriptTypes::Member(&ViewUI::m_ComplementaryList)},
  };
  options.Clone = [](const ViewUI& from, ViewUI& to) {
    to.m_ToggleOnAtStart = from.m_ToggleOnAtStart;
    // Copying the handles as they are would make the clone switch the original's objects. Order
    // and entry count are kept.
    const auto cloneAll = [&from, &to](const std::vector<ObjectRef>& objects) {
      std::vector<ObjectRef> copies;
      copies.reserve(objects.size());
      for (const ObjectRef& object : objects) copies.push_back(ScriptTypes::CloneReference(object, from, to));
      return copies;
    };
    to.m_ToActivateOnToggle = cloneAll(from.m_ToActivateOnToggle);
    to.m_ComplementaryList = cloneAll(from.m_ComplementaryList);
  };
  ScriptTypes::Register<ViewUI>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
