/*
 * Ties the controls under a scene object to a view's virtual handlers and keeps a listener token
 * for each binding so that it can be undone. At its wake the view binds its own subtree and then
 * runs FindComponents. From then on a control's event goes through its listener to one of the
 * Internal methods, which asks the overridable handler and writes an error if that returns false.
 * Buttons, toggles and input fields share the same bind and unbind steps but have separate lists.
 * The remaining helpers look up objects by name, report misses and change only what exists.
 */
#include "game/ui/BaseUI.h"

#include <algorithm>
#include <utility>

#include "platform/device/Console.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

using RQTools::LogCategory;
using RQTools::RQLog;

// The general template has no body, so only the three kinds specialised below can be named in a
// log line.
template <class T>
constexpr std::string_view KindName();
template <>
constexpr std::string_view KindName<Platform::UI::Button>() {
  return "button";
}
template <>
constexpr std::string_view KindName<Platform::UI::Toggle>() {
  return "toggle";
}
template <>
constexpr std::string_view KindName<Platform::UI::InputField>() {
  return "inputfield";
}

// Compares by handle and returns the iterator, so one search serves both the duplicate test and
// the removal; end() means not bound.
template <class List, class T>
auto FindRegistration(List& list, const Platform::Ref<T>& control) {
  return std::find_if(list.begin(), list.end(), [&control](const auto& entry) { return entry.Control == control; });
}

// decltype of the plain member access gives the member's declared type, so even a const list
// yields a vector of ordinary handles, which are copies and leave the registrations untouched.
template <class List>
auto ControlsOf(const List& list) {
  std::vector<decltype(list.front().Control)> controls;
  controls.reserve(list.size());
  for (const auto& entry : list) controls.push_back(entry.Control);
  return controls;
}

void LogControl(std::string_view text, const Platform::Script& control) {
  RQLog::LogWithContext(LogCategory::c_Error, std::string(text) + control.Name(), control.GameObject());
}

}  // namespace

void BaseUI::OnWake() {
  RQBehaviour::OnWake();
  // Duplicates are logged here, so a control that was bound to this view before its wake shows up
  // as an Error line.
  RegisterUICallback(GameObject(), true);
  FindComponents();
}

// --- Binding -------------------------------------------------------------------------------------------

void BaseUI::RegisterUICallback(const ObjectRef& obj, bool logError) {
  const Platform::GameObject* root = obj.Get();
  if (root == nullptr) return;
  const Platform::Ref<BaseUI> self = SelfRef<BaseUI>();

  // Shared by the three kinds: addListener attaches the listener and returns its token. A second
  // call on a subtree with three bound buttons adds nothing and, with logError, writes three
  // lines.
  const auto bind = [logError](auto& registrations, const auto& controls, std::string_view kind, auto addListener) {
    for (const auto& control : controls) {
      if (FindRegistration(registrations, control) != registrations.end()) {
        if (logError) {
          // The text names buttons for toggles and input fields too; the kind word inside it tells
          // them apart.
          LogControl("RegisterButtonsCallback() - Double " + std::string(kind) +
                         " registration detected on: ",
                     *control);
        }
        continue;
      }
      // The token is the only means this view has to take its listener off again, so it is stored
      // together with the control.
      registrations.push_back({control, addListener(control)});
    }
  };

  // Hidden buttons are bound at once, but a toggle or input field on a hidden part needs another
  // call once that part is shown. Passing logError as false then avoids a line for each control
  // that is already bound.
  bind(m_RegisteredButtons, root->GetScriptsInChildren<Button>(true), KindName<Button>(), [&self](const Platform::Ref<Button>& button) {
    // The listener outlives this call, so it copies self and button. The enclosing lambda may hold
    // self by reference because bind runs it before returning.
    return button->OnClick().AddListener([self, button] {
      if (BaseUI* view = self.Get()) view->OnButtonInternal(button);
    });
  });
  bind(m_RegisteredToggles, root->GetScriptsInChildren<Toggle>(), KindName<Toggle>(), [&self](const Platform::Ref<Toggle>& toggle) {
    return toggle->OnValueChanged().AddListener([self, toggle](bool on) {
      if (BaseUI* view = self.Get()) view->OnToggleInternal(toggle, on);
    });
  });
  bind(m_RegisteredInputFields, root->GetScriptsInChildren<InputField>(), KindName<InputField>(),
       [&self](const Platform::Ref<InputField>& field) {
         return field->OnEndEdit().AddListener([self, field](const std::string& text) {
           if (BaseUI* view = self.Get()) view->OnInputFieldInternal(field, text);
         });
       });
}

void BaseUI::UnregisterCallback(const ObjectRef& obj, bool logError) {
  const Platform::GameObject* root = obj.Get();
  if (root == nullptr) return;

  // The reverse of bind: the token found in the registration picks out this view's own listener,
  // so listeners that others added to the same control stay.
  const auto unbind = [logError](auto& registrations, const auto& controls, std::string_view kind,
                                 auto removeListener) {
    for (const auto& control : controls) {
      const auto it = FindRegistration(registrations, control);
      if (it == registrations.end()) {
        if (logError) {
          LogControl("UnregisterButtonsCallback() - Unregistered " + std::string(kind) +
                         " detected on: ",
                     *control);
        }
        continue;
      }
      // The listener goes first because erase invalidates the iterator, and the token with it.
      removeListener(*control, it->Token);
      registrations.erase(it);
    }
  };

  unbind(m_RegisteredButtons, root->GetScriptsInChildren<Button>(), KindName<Button>(),
         [](Button& button, std::uint64_t token) { button.OnClick().RemoveListener(token); });
  unbind(m_RegisteredToggles, root->GetScriptsInChildren<Toggle>(), KindName<Toggle>(),
         [](Toggle& toggle, std::uint64_t token) { toggle.OnValueChanged().RemoveListener(token); });
  unbind(m_RegisteredInputFields, root->GetScriptsInChildren<InputField>(), KindName<InputField>(),
         [](InputField& field, std::uint64_t token) { field.OnEndEdit().RemoveListener(token); });
}

std::vector<Platform::Ref<BaseUI::Button>> BaseUI::RegisteredButtons() const {
  return ControlsOf(m_RegisteredButtons);
}

std::vector<Platform::Ref<BaseUI::Toggle>> BaseUI::RegisteredToggles() const {
  return ControlsOf(m_RegisteredToggles);
}

std::vector<Platform::Ref<BaseUI::InputField>> BaseUI::RegisteredInputFields() const {
  return ControlsOf(m_RegisteredInputFields);
}

// --- Dispatch ------------------------------------------------------------------------------------------

void BaseUI::OnButtonInternal(const Platform::Ref<Button>& button) {
  // A virtual call, so the derived view decides; returning true is what keeps the error below from
  // being written.
  if (OnUIButton(button)) return;
  // Resolved only after the handler has run: if the handler destroyed the button, the line is
  // written with an empty name and no context.
  const Button* control = button.Get();
  Platform::Console::Write(Platform::ELogLevel::Error,
                           "OnButtonInternal() failed - A Button got hit but no one listened to it! - " +
                               (control != nullptr ? control->Name() : std::string()),
                           control != nullptr ? control->GameObject() : ObjectRef{});
}

void BaseUI::OnToggleInternal(const Platform::Ref<Toggle>& toggle, bool on) {
  if (OnUIToggle(toggle, on)) return;
  const Toggle* control = toggle.Get();
  Platform::Console::Write(Platform::ELogLevel::Error,
                           "OnToggleInternal() failed - A Toggle got hit but no one listened to it! - " +
                               (control != nullptr ? control->Name() : std::string()),
                           control != nullptr ? control->GameObject() : ObjectRef{});
}

void BaseUI::OnInputFieldInternal(const Platform::Ref<InputField>& inputField, const std::string& text) {
  // The text is handed on as the field reported it; nothing here trims or checks it, so an
  // override must cope with an empty one.
  if (OnUIInputField(inputField, text)) return;
  const InputField* control = inputField.Get();
  Platform::Console::Write(Platform::ELogLevel::Error,
                           "OnInputFieldInternal() failed - A InputField got hit but no one listened to it! - " +
                               (control != nullptr ? control->Name() : std::string()),
                           control != nullptr ? control->GameObject() : ObjectRef{});
}

// An override that should still react to the PullData button must call this version for the clicks
// it does not take itself.
bool BaseUI::OnUIButton(const Platform::Ref<Button>& btn) {
  const Button* button = btn.Get();
  if (button == nullptr || button->Name().find("PullData") == std::string::npos) return false;
  RQTools::TBL::PullData();
  return true;
}

bool BaseUI::OnUIToggle(const Platform::Ref<Toggle>& toggle, bool onOff) {
  (void)toggle;
  (void)onOff;
  // Not taken by default, so a view that has toggles and does not override this gets an error line
  // for each change.
  return false;
}

bool BaseUI::OnUIInputField(const Platform::Ref<InputField>& inputField, const std::string& value) {
  (void)inputField;
  (void)value;
  return false;
}

// --- Find and set tools --------------------------------------------------------------------------------

bool BaseUI::FindTransform(ObjectRef& comp, std::string_view objectName, std::optional<bool> setActive,
                           ObjectRef root) {
  // The caller's handle is overwritten even on a miss, so an earlier object is not kept.
  comp = RQTools::Finder::FindTransform(RootOr(root), objectName);
  // The validity test stands first so that a miss is reported even when no activity was asked for;
  // swapping the two operands would silence it.
  if (RQTools::EngineExtensions::IsValid(comp, std::string(objectName) + ".Transform") && setActive.has_value())
    SetActive(comp, *setActive);
  return static_cast<bool>(comp);
}

bool BaseUI::FindObject(ObjectRef& obj, std::string_view objectName, bool setActive, ObjectRef root) {
  obj = RQTools::Finder::FindSceneObject(RootOr(root), objectName);
  if (RQTools::EngineExtensions::IsValid(obj, objectName)) SetActive(obj, setActive);
  return static_cast<bool>(obj);
}

void BaseUI::DeactivateObject(std::string_view objectName) {
  const ObjectRef obj = RQTools::Finder::FindSceneObject(GameObject(), objectName);
  if (RQTools::EngineExtensions::IsValid(obj, objectName)) SetActive(obj, false);
}

// The report of a miss carries the searched fragment, since there is no object whose full name
// could be given.
void BaseUI::DeactivateObjectC(std::string_view objectName) {
  const ObjectRef obj = RQTools::Finder::FindSceneObjectC(GameObject(), objectName, false);
  if (RQTools::EngineExtensions::IsValid(obj, objectName)) SetActive(obj, false);
}

void BaseUI::SetActive(const ObjectRef& obj, bool b) {
  if (Platform::GameObject* object = obj.Get()) object->SetActive(b);
}

// Acts on the whole object that carries the script, so its other scripts and its children are
// shown or hidden with it.
void BaseUI::SetActive(const Platform::ScriptRef& obj, bool b) {
  if (const Platform::Script* script = obj.Get()) SetActive(script->GameObject(), b);
}

void BaseUI::SetText(const Platform::Ref<RichText>& richText, std::string_view text, bool localizeText) {
  RichText* target = richText.Get();
  // Leaves before the text is localized, so a missing label costs no lookup.
  if (target == nullptr) return;
  target->SetText(localizeText ? RQTools::Localization::GetLocalizedText(text) : std::string(text));
}

void BaseUI::SetColor(const Platform::Ref<Platform::UI::Graphic>& graphic, const Platform::Color& color) {
  if (Platform::UI::Graphic* target = graphic.Get()) target->SetColor(color);
}

Platform::Vector2 BaseUI::RelativePositionOf(const Platform::GameObject* object) {
  const int width = Platform::Screen::Width();
  const int height = Platform::Screen::Height();
  // The size test keeps the divisions below from dividing by zero.
  if (object == nullptr || width <= 0 || height <= 0) return Platform::Vector2::Zero;
  const Platform::Vector3 position = object->WorldPosition();
  // On a 1920 by 1080 screen the position (960, 270) gives (0.5, 0.25). The result is not clamped:
  // x = 2400 gives 1.25, a point off the right edge.
  return {position.x / static_cast<float>(width), position.y / static_cast<float>(height)};
}

}  // namespace DEZuri
