#pragma once
// BaseUI: the abstract base of the interface views, scene scripts placed on a piece of a screen's
// template that bind the controls of their own subtree and answer their clicks themselves.
//
// Invariants: a view binds its subtree at its wake, before the screen state that loads its template
// does, and a button calls its listeners in the order they were added, so the view's handler runs
// first. A control is bound at most once per view.
// Ownership: the engine owns the view and its controls; the view holds handles and listener tokens.
// A listener holds the view by handle, so a control that outlives the view calls nothing. Main
// thread only.
// Failures: a binding done twice, an unbound control taken off and a click nobody took are logged on
// Error with the control as context; a find that misses is reported through
// EngineExtensions::IsValid. Nothing is thrown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/Screen.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

class BaseUI : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, BaseUI)

 public:
  using ObjectRef = Platform::ObjectRef;
  using Button = Platform::UI::Button;
  using Toggle = Platform::UI::Toggle;
  using InputField = Platform::UI::InputField;
  using RichText = Platform::UI::RichText;

  ~BaseUI() override = default;

  // --- Binding ---------------------------------------------------------------------------------------
  // Binds the buttons of obj's subtree, inactive objects included, and the toggles and input fields of
  // its active part. A control already bound gets no second listener; with logError, one Error line
  // per extra call.
  void RegisterUICallback(const ObjectRef& obj, bool logError);
  // Removes this view's listeners from the controls of the active part of obj's subtree; with
  // logError, an unbound control gives one Error line.
  void UnregisterCallback(const ObjectRef& obj, bool logError);
  // The bound controls, in the order they were bound (gone ones included as empty handles).
  std::vector<Platform::Ref<Button>> RegisteredButtons() const;
  std::vector<Platform::Ref<Toggle>> RegisteredToggles() const;
  std::vector<Platform::Ref<InputField>> RegisteredInputFields() const;

  // --- Handlers --------------------------------------------------------------------------------------
  // Run at the wake, after the subtree is bound.
  virtual void FindComponents() {}
  // A click, a toggle change, an end of editing; true when taken. One not taken is an error line on
  // the engine's console with the control as context. BaseUI's own handlers take only the buttons
  // whose name holds "PullData" (the sheet data is pulled again).
  virtual bool OnUIButton(const Platform::Ref<Button>& btn);
  virtual bool OnUIToggle(const Platform::Ref<Toggle>& toggle, bool onOff);
  virtual bool OnUIInputField(const Platform::Ref<InputField>& inputField, const std::string& value);

  // --- Find and set tools ----------------------------------------------------------------------------
  // A miss is reported through EngineExtensions::IsValid under the label "<name>" for an object,
  // "<name>.<type name>" for a script.

  // The T on the object named `objectName` below `root` (the own object by default); with `setActive`
  // the found component's object is shown or hidden. True when found.
  template <class T>
  bool FindComponent(Platform::Ref<T>& comp, std::string_view objectName,
                     std::optional<bool> setActive = std::nullopt, ObjectRef root = {});
  // The object named `objectName` as a placement (the label "<name>.Transform").
  bool FindTransform(ObjectRef& comp, std::string_view objectName, std::optional<bool> setActive = std::nullopt,
                     ObjectRef root = {});
  // The object named `objectName` below `root`; when found it is always set to `setActive`.
  bool FindObject(ObjectRef& obj, std::string_view objectName, bool setActive, ObjectRef root = {});
  // Hides the object of that exact name below the own object.
  void DeactivateObject(std::string_view objectName);
  // Hides the first object whose name contains `objectName` below the own object.
  void DeactivateObjectC(std::string_view objectName);

  static void SetActive(const ObjectRef& obj, bool b);
  static void SetActive(const Platform::ScriptRef& obj, bool b);
  // Writes `text` (localised first when asked) into the rich text, when it exists.
  static void SetText(const Platform::Ref<RichText>& richText, std::string_view text, bool localizeText);
  static void SetColor(const Platform::Ref<Platform::UI::Graphic>& graphic, const Platform::Color& color);
  // The component's world position over the screen's size in pixels; zero for none or an empty screen.
  template <class T>
  static Platform::Vector2 GetRelativePosition(const Platform::Ref<T>& comp);

 protected:
  BaseUI() = default;

  void OnWake() override;

  void OnButtonInternal(const Platform::Ref<Button>& button);
  void OnToggleInternal(const Platform::Ref<Toggle>& toggle, bool on);
  void OnInputFieldInternal(const Platform::Ref<InputField>& inputField, const std::string& text);

 private:
  template <class T>
  struct Registration {
    Platform::Ref<T> Control;
    std::uint64_t Token = 0;
  };

  static Platform::Vector2 RelativePositionOf(const Platform::GameObject* object);
  ObjectRef RootOr(const ObjectRef& root) const { return root ? root : GameObject(); }

  std::vector<Registration<Button>> m_RegisteredButtons;
  std::vector<Registration<Toggle>> m_RegisteredToggles;
  std::vector<Registration<InputField>> m_RegisteredInputFields;
};

template <class T>
bool BaseUI::FindComponent(Platform::Ref<T>& comp, std::string_view objectName, std::optional<bool> setActive,
                           ObjectRef root) {
  comp = RQTools::Finder::FindComponent<T>(RootOr(root), objectName);
  const std::string label = std::string(objectName) + "." + std::string(T::c_TypeName);
  if (RQTools::EngineExtensions::IsValid(comp, label) && setActive.has_value()) SetActive(comp->GameObject(), *setActive);
  return static_cast<bool>(comp);
}

template <class T>
Platform::Vector2 BaseUI::GetRelativePosition(const Platform::Ref<T>& comp) {
  const T* script = comp.Get();
  if (script == nullptr) return Platform::Vector2::Zero;
  return RelativePositionOf(script->GameObject().Get());
}

}  // namespace DEZuri
