#pragma once
// ControllerManager: the toolkit manager of the players' controllers and key bindings. It holds a
// table of default bindings for 16 players x 4 controller kinds x 7 buttons (a key code, a touch
// gesture or an axis), keeps the bindings and each player's controller kind in the save
// "Controllers", and updates the registered controllers. The application root does not tick it.
// Invariants: a binding value is an integer key code (Platform::EKeyCode), an integer gesture
// (EContinuousGesture) or an axis list [axis name, axis sign]; enumeration members are always stored
// as their integers, since saves keep numbers. Every setter writes the save at once.
// Ownership: a registry singleton (ManagerBase) whose scene object hangs under "CoreSystems"; it
// shares ownership of the registered controllers and owns its save. Main thread only.
// Failures: lines on Error, nothing thrown. The default table is reached only with a player 0-15, a
// kind Keyboard..TouchScreen and a button Left..Start (otherwise refused; a read gives Null). A stored
// value of the wrong type or, for a kind, outside 0-3 (an edited save) gives the key's default.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Input.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/ContinuousGesture.h"

namespace RQTools {

class Controller;
class SaveFile;

RQ_ENUM(RQTools, EController, int, Keyboard = 0, GamePad = 1, ArcadeStick = 2, TouchScreen = 3, Count = 4)
RQ_ENUM(RQTools, EButton, int, Left = 0, Right = 1, Up = 2, Down = 3, A = 4, B = 5, Start = 6, Count = 7)
RQ_ENUM(RQTools, EAxis, int, L_XAxis = 0, L_YAxis = 1, R_XAxis = 2, R_YAxis = 3, DPad_XAxis = 4, DPad_YAxis = 5,
        LS = 6, RS = 7, A = 8, B = 9, X = 10, Y = 11, LB = 12, RB = 13, TriggersL = 14, TriggersR = 15, Back = 16,
        Start = 17, Count = 18)

class ControllerManager : public ManagerBase<ControllerManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, ControllerManager)

 public:
  using EKeyCode = Platform::EKeyCode;

  static constexpr int c_MaxPlayerCount = 16;
  static constexpr int c_ControllerCount = 4;
  static constexpr int c_ButtonCount = 7;
  static constexpr std::size_t c_DefaultKeyCount =
      static_cast<std::size_t>(c_MaxPlayerCount) * c_ControllerCount * c_ButtonCount;
  static constexpr std::string_view c_SaveName = "Controllers";
  static constexpr int c_SaveRevision = 3;

  ControllerManager();
  ~ControllerManager() override;

  // --- Life cycle -----------------------------------------------------------------------------------
  // The manager's scene object, the default table, then the save declared and loaded (or created).
  // The table (index player x 28 + kind x 7 + button): 0 everywhere, then the keyboard keys of
  // players 0 and 1, the joystick buttons of players 0-15 for game pads and arcade sticks, the touch
  // gestures of every player. The save (Json, c_SaveRevision) declares, player by player, the 28
  // binding keys (GetSaveKey, kind by kind, button by button; the table's default, key revision 0),
  // then GetControllerSaveKey (the kind's integer; TouchScreen on Android and iOS, Keyboard
  // elsewhere; key revision 1). A save of another revision is recreated with the defaults.
  void Initialize() override;
  // While the scene object exists: the root "ControllerManager" removed, the object destroyed at
  // once. The controllers are not shut down.
  void Shutdown() override;
  // Its own children, then the registered controllers whose Enabled is set, in registration order,
  // from the list as it was when the call began (a controller may unregister itself).
  void Update() override;
  void Clear() override;

  // --- Controllers ----------------------------------------------------------------------------------
  // Initialises it when asked, then appends it. Null is refused with the validity line.
  void RegisterController(const std::shared_ptr<Controller>& ctrl, bool initializeCtrl);
  // Shuts it down and removes it.
  void UnRegisterController(const std::shared_ptr<Controller>& ctrl);
  const std::vector<std::shared_ptr<Controller>>& Controllers() const noexcept { return m_Controllers; }

  // --- Default table --------------------------------------------------------------------------------
  void SetDefaultInputData(int playerId, EController ctrl, EButton btn, Value key);
  Value GetDefaultInputData(int playerId, EController ctrl, EButton btn) const;

  // --- Keys and names -------------------------------------------------------------------------------
  // "0-Keyboard-Left-Key".
  static std::string GetSaveKey(int playerId, EController ctrl, EButton btn);
  // "0-Keyboard-Left-Axis" (the save declares no such key).
  static std::string GetSaveAxis(int playerId, EController ctrl, EButton btn);
  // "0-Controller".
  static std::string GetControllerSaveKey(int playerId);
  // The platform's axis name: "L_XAxis_1" for the first controller (ctrlIdx 0).
  static std::string GetAxisName(EAxis axis, int ctrlIdx);

  // --- Stored bindings ------------------------------------------------------------------------------
  EController GetController(int playerId) const;
  // Stores the kind and writes the save; a kind outside Keyboard..TouchScreen is refused.
  void SetController(int playerId, EController ctrl);
  // The stored binding value as it is.
  Value GetInputData(int playerId, EController ctrl, EButton btn) const;
  // Stores the value (an enumeration member as its integer) and writes the save.
  void SetInputData(int playerId, EController ctrl, EButton btn, Value data);
  EKeyCode GetInputAsKeyCode(int playerId, EController ctrl, EButton btn) const;
  EContinuousGesture GetInputAsGesture(int playerId, EController ctrl, EButton btn) const;
  // The stored [axis name, axis sign]; null for anything else.
  std::shared_ptr<ValueList> GetInputAsAxis(int playerId, EController ctrl, EButton btn) const;
  void SetInputAsKeyCode(int playerId, EController ctrl, EButton btn, EKeyCode key);
  void SetInputAsGesture(int playerId, EController ctrl, EButton btn, EContinuousGesture gesture);
  void SetInputAsAxis(int playerId, EController ctrl, EButton btn, const std::string& axisName, int axisSign);
  // Writes the save.
  void SaveInputs();

 private:
  void InitDefaultControls();
  void RegisterSaveFile();
  // The default table's index; nothing, with the refusal line, outside the table.
  std::optional<std::size_t> DefaultIndex(int playerId, EController ctrl, EButton btn, const char* operation) const;
  static bool IsBinding(int playerId, EController ctrl, EButton btn) noexcept;
  static EController DefaultController();
  // The stored integer of a binding key; nothing for a key the save does not declare (its line) or,
  // with a line, for a value of another type.
  std::optional<int> StoredBindingInt(int playerId, EController ctrl, EButton btn, const char* operation,
                                      std::string_view expected) const;
  // The default table's integer for a binding; 0 when it holds another form.
  int DefaultBindingInt(int playerId, EController ctrl, EButton btn) const;

  std::vector<std::shared_ptr<Controller>> m_Controllers;
  std::array<Value, c_DefaultKeyCount> m_DefaultKeys;
  std::shared_ptr<SaveFile> m_SaveFile;
};

}  // namespace RQTools
