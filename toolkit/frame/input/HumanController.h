#pragma once
// HumanController: the abstract controller of a human player, which polls its bound keys, axes or
// gestures every update and hands them to its subclass.
// Invariants: Ctrl() is the controller kind polled: Keyboard, GamePad and ArcadeStick poll the axis
// table, then the key table; TouchScreen hands on the touch actions; any other kind polls nothing.
// Both tables keep registration order, and a poll goes through the table as it was when it began, so
// a handler may register or unregister actions. The style is changed only through SetTouchStyle.
// Ownership: the controller keeps a weak link to the controller manager, which holds it, and shares
// its gesture with the input manager. Main thread only.
// Failures: lines on Error, nothing thrown. Registering an action again keeps its first binding; a
// Null action and an axis binding that is not [text, integer] are refused. Without an input manager
// a ContinuousGesture style keeps no gesture (the registry writes its lines) and hands on nothing.

#include <functional>
#include <memory>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/ContinuousGesture.h"
#include "toolkit/frame/input/Controller.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace RQTools {

RQ_ENUM(RQTools, ETouchStyle, int, ContinuousGesture = 0, Custom = 1)

class HumanController : public Controller {
  RQ_DYNAMIC_TYPE_NAME(RQTools, HumanController)

 public:
  // Positions in an axis binding of the axis table.
  RQ_NESTED_ENUM(RQTools.HumanController, EAxisData, int, Name = 0, Threshold = 1, LastAxis = 2, Count = 3)

  // For subclasses that hand a key's state to a handler of their own.
  using KeyEvent = std::function<void(bool pressed, bool transit)>;

  ~HumanController() override = 0;

  void Initialize() override;
  // The base's, then the poll of Ctrl().
  void Update() override;
  // ClearTouchStyle, then the base's.
  void Shutdown() override;

  // Registers the subclass's actions.
  virtual void RegisterInputs() = 0;

  // --- Touch style ----------------------------------------------------------------------------------
  // Clears the current style, then takes this one. ContinuousGesture keeps one active gesture under
  // the input manager until ClearTouchStyle and hands on each action whose gesture is its output of
  // this update; Custom hands on each action whose custom key CheckCustomKey accepts.
  void SetTouchStyle(ETouchStyle touchStyle);
  // Takes the kept gesture out of the input manager and forgets it.
  void ClearTouchStyle();
  ETouchStyle TouchStyle() const noexcept { return m_TouchStyle; }
  // The property's setter: refused with an Error line pointing at SetTouchStyle.
  void TouchStyle(ETouchStyle touchStyle);
  // The kept gesture; null unless the style is ContinuousGesture.
  const std::shared_ptr<RQTools::ContinuousGesture>& ContinuousGesture() const noexcept {
    return m_ContinuousGesture;
  }

  EController Ctrl() const noexcept { return m_Controller; }
  void SetCtrl(EController ctrl) noexcept { m_Controller = ctrl; }
  // The manager looked up when the controller was made; null once it is gone.
  std::shared_ptr<ControllerManager> GetControllerManager() const { return m_ControllerManager.lock(); }

 protected:
  // Empty tables, the touch style Custom, the controller manager's instance.
  HumanController();
  // The same, then SetTouchStyle(ts).
  explicit HumanController(ETouchStyle ts);

  virtual void OnKey(const Value& action, bool pressed, bool transit) = 0;
  virtual void OnTouch(const Value& action) = 0;
  virtual void OnAxis(const Value& action, bool pressed, bool transit) = 0;
  // Whether a custom key of the key table is active now; false here.
  virtual bool CheckCustomKey(const Value& key);

  // A key code (Platform::EKeyCode: held, and whether it went down or up this frame), a gesture
  // (EContinuousGesture) or a custom key (CheckCustomKey) for the action.
  void RegisterKey(const Value& action, int key);
  void UnRegisterKey(const Value& action);
  // `axisData` is a saved axis binding [axis name, axis sign]; the table keeps [name, |threshold| x
  // sign, 0]. An axis is pressed when its value has the threshold's sign and is beyond it (a value at
  // the threshold is not); OnAxis also tells whether that changed since the previous update.
  void RegisterAxis(const Value& action, const Value& axisData, float threshold);
  void UnRegisterAxis(const Value& action);

  const ValueTable& Keys() const noexcept { return m_Keys; }
  const ValueTable& Axis() const noexcept { return m_Axis; }

 private:
  // Whether the action may be registered in the table; false with a line.
  static bool CheckNewAction(const ValueTable& table, const Value& action, const char* operation);
  void UpdateAxisEvents();
  void UpdateKeyEvents();
  void UpdateTouchEvents();

  std::weak_ptr<ControllerManager> m_ControllerManager;
  EController m_Controller = EController::Keyboard;
  ValueTable m_Keys;
  ValueTable m_Axis;
  ETouchStyle m_TouchStyle = ETouchStyle::Custom;
  std::shared_ptr<RQTools::ContinuousGesture> m_ContinuousGesture;
};

}  // namespace RQTools
