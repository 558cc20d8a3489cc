/*
 * Polls the bound actions of a human player and reports them through OnAxis, OnKey and OnTouch.
 * Subclasses fill two tables with RegisterKey and RegisterAxis, and Update picks the poll by
 * controller kind. The key table serves both key codes and touch gestures, so what its integers
 * mean depends on m_Controller and the touch style. An axis binding also carries its last value,
 * which is how a change is noticed from one update to the next.
 */
#include "toolkit/frame/input/HumanController.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {
namespace {

using Platform::Input;

// These positions must match the order in which RegisterAxis builds its list.
constexpr std::size_t c_NameItem = static_cast<std::size_t>(HumanController::EAxisData::Name);
constexpr std::size_t c_ThresholdItem = static_cast<std::size_t>(HumanController::EAxisData::Threshold);
constexpr std::size_t c_LastAxisItem = static_cast<std::size_t>(HumanController::EAxisData::LastAxis);

// The table's entries as they are now: a handler may change the table while they are handed on.
std::vector<ValueTable::Entry> Snapshot(const ValueTable& table) {
  // An action that a handler unregisters during a poll can therefore still be reported until that
  // poll ends.
  return {table.begin(), table.end()};
}

bool IsPressed(float value, float threshold) noexcept {
  // A positive product means equal signs: with threshold -0.5, a value of -0.8 gives 0.4 and is
  // pressed, while 0.8 gives -0.4 and is not. A zero threshold is never pressed.
  return value * threshold > 0.0f && std::fabs(value) > std::fabs(threshold);
}

float FloatItem(const ValueList& list, std::size_t item) {
  // A missing or non-float item reads as 0, which IsPressed takes as not pressed.
  return item < list.Count() ? list[item].TryAs<float>().value_or(0.0f) : 0.0f;
}

}  // namespace

HumanController::HumanController() : m_ControllerManager(ControllerManager::Instance()) {}

// Delegating first means the members are already set up when SetTouchStyle reads and changes them.
HumanController::HumanController(ETouchStyle ts) : HumanController() {
  SetTouchStyle(ts);
}

HumanController::~HumanController() = default;

void HumanController::Initialize() {
  Controller::Initialize();
}

void HumanController::Shutdown() {
  ClearTouchStyle();
  Controller::Shutdown();
}

// --- Touch style --------------------------------------------------------------------------------------

void HumanController::SetTouchStyle(ETouchStyle touchStyle) {
  // Clearing first keeps a repeated call from leaving an earlier gesture behind in the input
  // manager.
  ClearTouchStyle();
  m_TouchStyle = touchStyle;
  if (touchStyle != ETouchStyle::ContinuousGesture) return;
  if (const std::shared_ptr<Durazad> input = Durazad::Instance())
    m_ContinuousGesture = input->AddRQComponent<RQTools::ContinuousGesture>(true);
}

void HumanController::ClearTouchStyle() {
  if (!m_ContinuousGesture) return;
  // The gesture knows the input manager it was added to; a manager that is gone took it along.
  if (const std::shared_ptr<Durazad> input = m_ContinuousGesture->GetDurazad())
    input->RemoveRQComponent(m_ContinuousGesture);
  m_ContinuousGesture.reset();
}

void HumanController::TouchStyle(ETouchStyle touchStyle) {
  (void)touchStyle;
  RQLog::LogRed(LogCategory::c_Error, "Use SetTouchStyle() instead");
}

// --- Tables -------------------------------------------------------------------------------------------

bool HumanController::CheckNewAction(const ValueTable& table, const Value& action, const char* operation) {
  if (action.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, std::string("HumanController.") + operation + "() failed - the action is null");
    return false;
  }
  // To rebind an action, unregister it first; otherwise the new binding is dropped.
  if (!table.Contains(action)) return true;
  RQLog::LogRed(LogCategory::c_Error, std::string("HumanController.") + operation + "() failed - the action '" +
                                          action.ToString() + "' is already registered; its first binding is kept");
  return false;
}

void HumanController::RegisterKey(const Value& action, int key) {
  if (CheckNewAction(m_Keys, action, "RegisterKey")) m_Keys.Add(action, Value(key));
}

void HumanController::UnRegisterKey(const Value& action) {
  if (!action.IsNull()) m_Keys.Remove(action);
}

void HumanController::RegisterAxis(const Value& action, const Value& axisData, float threshold) {
  if (!CheckNewAction(m_Axis, action, "RegisterAxis")) return;
  const ValueList* binding = axisData.TryGetList();
  // The count is tested before the items are indexed, and a list of any length but two is refused.
  if (binding == nullptr || binding->Count() != 2 || !(*binding)[0].IsString() ||
      (*binding)[1].Kind() != EValueKind::Int) {
    RQLog::LogRed(LogCategory::c_Error, "HumanController.RegisterAxis() failed - the axis binding '" +
                                            axisData.ToString() + "' is not [name, sign]");
    return;
  }
  const float sign = static_cast<float>((*binding)[1].As<std::int32_t>());
  // The sign is a multiplier and the threshold's own sign is dropped: 0.3 with -1 stores -0.3, and
  // so does -0.3 with -1. A sign of 0 makes the axis impossible to press. The last value starts at
  // 0, so a first poll beyond the threshold counts as a change.
  m_Axis.Add(action, Value::NewList(ValueList{(*binding)[0], Value(std::fabs(threshold) * sign), Value(0.0f)}));
}

void HumanController::UnRegisterAxis(const Value& action) {
  if (!action.IsNull()) m_Axis.Remove(action);
}

bool HumanController::CheckCustomKey(const Value& key) {
  (void)key;
  return false;
}

// --- Polling ------------------------------------------------------------------------------------------

void HumanController::Update() {
  Controller::Update();
  switch (m_Controller) {
    case EController::Keyboard:
    case EController::GamePad:
    case EController::ArcadeStick:
      UpdateAxisEvents();
      UpdateKeyEvents();
      break;
    case EController::TouchScreen:
      UpdateTouchEvents();
      break;
    default:
      break;
  }
}

void HumanController::UpdateAxisEvents() {
  if (m_Axis.Empty()) return;
  for (const ValueTable::Entry& entry : Snapshot(m_Axis)) {
    ValueList* axis = entry.value.TryGetList();
    // A binding needs at least three items, as the last value sits at position 2.
    if (axis == nullptr || axis->Count() <= c_LastAxisItem) continue;
    const std::string* name = (*axis)[c_NameItem].TryGetString();
    const float value = name != nullptr ? Input::GetAxis(*name) : 0.0f;
    const float threshold = FloatItem(*axis, c_ThresholdItem);
    const bool pressed = IsPressed(value, threshold);
    // The earlier state is worked out again from the stored raw value. With threshold 0.5, a last
    // value of 0.2 and a new one of 0.7 report pressed with a change; 0.9 on the next update
    // reports pressed without one.
    const bool wasPressed = IsPressed(FloatItem(*axis, c_LastAxisItem), threshold);
    OnAxis(entry.key, pressed, pressed != wasPressed);
    // Written after OnAxis so the handler runs before the last value moves on; the count is tested
    // again because that handler ran in between.
    if (axis->Count() > c_LastAxisItem) (*axis)[c_LastAxisItem] = Value(value);
  }
}

void HumanController::UpdateKeyEvents() {
  if (m_Keys.Empty()) return;
  for (const ValueTable::Entry& entry : Snapshot(m_Keys)) {
    const auto key = static_cast<Platform::EKeyCode>(entry.value.TryAs<std::int32_t>().value_or(0));
    // Called for held and idle keys alike, not only on a change. The third argument is true for a
    // press as well as a release, so a handler needs both flags to tell them apart.
    OnKey(entry.key, Input::GetKey(key), Input::GetKeyDown(key) || Input::GetKeyUp(key));
  }
}

void HumanController::UpdateTouchEvents() {
  if (m_Keys.Empty()) return;
  if (m_TouchStyle == ETouchStyle::Custom) {
    // OnTouch runs only for accepted keys, so without an override of CheckCustomKey this style
    // reports nothing.
    for (const ValueTable::Entry& entry : Snapshot(m_Keys))
      if (CheckCustomKey(entry.value)) OnTouch(entry.key);
    return;
  }
  if (m_TouchStyle != ETouchStyle::ContinuousGesture || !m_ContinuousGesture) return;
  // Read once before the loop, so the actions are compared with the same gesture whatever a
  // handler does. Several actions bound to that gesture are reported in turn.
  const Value current(static_cast<std::int32_t>(m_ContinuousGesture->Gesture()));
  for (const ValueTable::Entry& entry : Snapshot(m_Keys))
    if (entry.value == current) OnTouch(entry.key);
}

}  // namespace RQTools
