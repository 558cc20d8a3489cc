#pragma once
// The interface's controls: Selectable, their base (an interactable flag and the pointer handlers),
// Button (click listeners), Toggle (an on flag with its change event) and InputField (a text with its
// change and end-of-edit events).
//
// Invariants: a control accepts input while its script is enabled, its object active in the hierarchy
// and it is interactable (AcceptsInput). A click it does not accept is refused silently: no listener
// runs, no state changes. Only enabled scripts of active objects receive pointer events at all. The
// change events run only on a real change, with the new value; listeners run as UIEvent.h says.
// Ownership: scripts like any other. Main thread only.
// Failures: exceptions escaping listeners are logged at error level; the next listener runs.

#include <string>
#include <utility>

#include "platform/scene/Script.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

class Selectable : public Script,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  PLATFORM_UI_TYPE_NAME(Selectable)

 public:
  bool Interactable() const noexcept { return m_Interactable; }
  void SetInteractable(bool interactable) noexcept { m_Interactable = interactable; }
  // Enabled, on an object active in the hierarchy, and interactable.
  bool AcceptsInput() const;
  // Pressed by a pointer that has not been released yet.
  bool IsPressed() const noexcept { return m_Pressed; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  // Refused unless AcceptsInput; otherwise the control's own action (Click).
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  Selectable() = default;
  // What an accepted click does.
  virtual void Click() = 0;

 private:
  bool m_Interactable = true;
  bool m_Pressed = false;
};

class Button : public Selectable {
  PLATFORM_UI_TYPE_NAME(Button)

 public:
  using ClickEvent = UIEvent<>;

  Button() = default;

  ClickEvent& OnClick() noexcept { return m_OnClick; }
  // Runs the click listeners, when the button accepts input.
  void Press();

 protected:
  void Click() override { Press(); }

 private:
  ClickEvent m_OnClick;
};

class Toggle : public Selectable {
  PLATFORM_UI_TYPE_NAME(Toggle)

 public:
  using ValueChangedEvent = UIEvent<bool>;

  Toggle() = default;

  bool IsOn() const noexcept { return m_IsOn; }
  // Raises the value-changed event when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) noexcept { m_IsOn = on; }
  ValueChangedEvent& OnValueChanged() noexcept { return m_OnValueChanged; }

 protected:
  void Click() override { SetIsOn(!m_IsOn); }

 private:
  bool m_IsOn = false;
  ValueChangedEvent m_OnValueChanged;
};

// A click focuses the field; EndEdit takes the focus away. There is no keyboard: the test driver ends
// edits (HeadlessUI.h).
class InputField : public Selectable {
  PLATFORM_UI_TYPE_NAME(InputField)

 public:
  using TextEvent = UIEvent<const std::string&>;

  InputField() = default;

  const std::string& GetText() const noexcept { return m_Text; }
  // Raises the value-changed event when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text) { m_Text = std::move(text); }
  bool IsFocused() const noexcept { return m_Focused; }
  // Ends the edit: the end-edit event with the current text. Refused unless AcceptsInput.
  void EndEdit();
  TextEvent& OnValueChanged() noexcept { return m_OnValueChanged; }
  TextEvent& OnEndEdit() noexcept { return m_OnEndEdit; }

 protected:
  void Click() override { m_Focused = true; }

 private:
  std::string m_Text;
  bool m_Focused = false;
  TextEvent m_OnValueChanged;
  TextEvent m_OnEndEdit;
};

}  // namespace Platform::UI
