/*
 * Gates presses, clicks and the end of an edit on AcceptsInput, and raises each change event only
 * after the new value is stored.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"

namespace Platform::UI {

bool Selectable::AcceptsInput() const {
  const ObjectRef object = GameObject();
  return m_Interactable && Enabled() && object && object->ActiveInHierarchy();
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  (void)data;
  if (AcceptsInput()) m_Pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  (void)data;
  // Unconditional, so a control made non-interactable while it is held down is still released.
  m_Pressed = false;
}

void Selectable::OnPointerClick(const PointerEventData& data) {
  (void)data;
  if (AcceptsInput()) Click();
}

void Button::Press() {
  if (AcceptsInput()) m_OnClick.Invoke(GameObject());
}

void Toggle::SetIsOn(bool on) {
  if (m_IsOn == on) return;
  // Stored before the event, so a listener that calls SetIsOn with the same value returns at the
  // check above instead of recursing.
  m_IsOn = on;
  m_OnValueChanged.Invoke(GameObject(), on);
}

void InputField::SetText(std::string text) {
  if (m_Text == text) return;
  m_Text = std::move(text);
  m_OnValueChanged.Invoke(GameObject(), m_Text);
}

void InputField::EndEdit() {
  if (!AcceptsInput()) return;
  m_Focused = false;
  const std::string text = m_Text;  // a listener may change the field
  m_OnEndEdit.Invoke(GameObject(), text);
}

}  // namespace Platform::UI
