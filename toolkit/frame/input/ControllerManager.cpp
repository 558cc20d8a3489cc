/*
 * Updates the enabled controllers once per manager update and holds the button bindings of the
 * players. Defaults live in a flat table indexed by player, controller kind and button; current
 * bindings live in a JSON save under text keys built from the same three. Initialize fills the
 * table first and then declares its values to the save as the pattern. Typed getters read the save
 * and fall back on the table when a stored value is of the wrong type, except for axes, which have
 * no fallback. The binding setters write the save at once.
 */
#include "toolkit/frame/input/ControllerManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/device/Application.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/frame/input/Controller.h"

namespace RQTools {
namespace {

using Platform::EKeyCode;

constexpr int c_BindingKeyRevision = 0;
constexpr int c_ControllerKeyRevision = 1;

// Enumeration members are kept as their integers: the save's JSON holds numbers.
Value Plain(Value value) {
  // The typed getters read bindings as 32-bit integers, so a gesture such as ShortTap goes in as 6
  // and comes back through the same path as a key code.
  if (value.Kind() == EValueKind::Enum) return Value(static_cast<std::int32_t>(value.EnumValue()));
  return value;
}

int KeyInt(EKeyCode key) noexcept {
  return static_cast<int>(key);
}

// Takes a plain integer because the number may come from the save, where nothing limits it to the
// enumeration.
bool IsControllerKind(int kind) noexcept {
  return kind >= 0 && kind < ControllerManager::c_ControllerCount;
}

// The stored value as shown in a line.
std::string Shown(const Value& value) {
  return value.IsNull() ? std::string("null") : value.ToString();
}

}  // namespace

ControllerManager::ControllerManager()
    : m_SaveFile(std::make_shared<SaveFile>(std::string(c_SaveName), SaveFile::EOutputMode::Json, c_SaveRevision)) {}

ControllerManager::~ControllerManager() = default;

// --- Life cycle ---------------------------------------------------------------------------------------

void ControllerManager::Initialize() {
  ManagerBase::Initialize();
  // The table must be filled before RegisterSaveFile, which copies each default into the save's
  // pattern. Filling it here also overwrites defaults set before Initialize.
  InitDefaultControls();
  RegisterSaveFile();
}

void ControllerManager::Shutdown() {
  // Without a scene object there is nothing to take down. The root is removed from the Finder
  // before the object is destroyed, and no member is used after the destruction.
  const Platform::ObjectRef object = SceneObject();
  if (!object) return;
  Finder::RemoveRoot(std::string(TypeNameOf<ControllerManager>()));
  Platform::Scene::DestroyImmediate(object);
}

void ControllerManager::Update() {
  ManagerBase::Update();
  // The list as it was: a controller may unregister itself, or another, while it runs.
  const std::vector<std::shared_ptr<Controller>> controllers = m_Controllers;
  // The copied pointers also keep each controller alive until the loop ends. One that is
  // unregistered during the pass still gets its update if it remains enabled when its turn comes,
  // and one registered during the pass waits for the next.
  for (const std::shared_ptr<Controller>& controller : controllers)
    if (controller->Enabled()) controller->Update();
}

void ControllerManager::Clear() {}

void ControllerManager::InitDefaultControls() {
  // Slots not set below keep an integer 0, such as the keyboard slots of players other than 0 and
  // 1, so each slot reads back as a number.
  m_DefaultKeys.fill(Value(0));
  // Buttons vary fastest, then controller kinds, then players. With 4 kinds and 7 buttons, player
  // 1, kind 2, button 3 lands at 28 + 14 + 3 = 45. DefaultIndex uses the same formula, and the two
  // must change together.
  const auto set = [this](int player, EController ctrl, EButton btn, int key) {
    m_DefaultKeys[static_cast<std::size_t>(player * c_ControllerCount * c_ButtonCount +
                                           static_cast<int>(ctrl) * c_ButtonCount + static_cast<int>(btn))] =
        Value(key);
  };
  // This array and the ones below are parallel: position b in each belongs to buttons[b]. A new
  // button needs an entry in all of them, since an array with too few initialisers still compiles
  // and is filled up with zeros.
  const EButton buttons[c_ButtonCount] = {EButton::Left, EButton::Right, EButton::Up,   EButton::Down,
                                          EButton::A,    EButton::B,     EButton::Start};
  const EKeyCode keyboard0[c_ButtonCount] = {EKeyCode::J, EKeyCode::L, EKeyCode::I,    EKeyCode::K,
                                             EKeyCode::A, EKeyCode::Q, EKeyCode::Space};
  const EKeyCode keyboard1[c_ButtonCount] = {EKeyCode::LeftArrow,    EKeyCode::RightArrow, EKeyCode::UpArrow,
                                             EKeyCode::DownArrow,    EKeyCode::RightControl,
                                             EKeyCode::RightShift,   EKeyCode::Return};
  const int joystickButtons[c_ButtonCount] = {4, 5, 13, 3, 0, 1, 7};
  const EContinuousGesture gestures[c_ButtonCount] = {
      EContinuousGesture::LeftMove, EContinuousGesture::RightMove, EContinuousGesture::UpMove,
      EContinuousGesture::DownMove, EContinuousGesture::ShortTap,  EContinuousGesture::MediumTap,
      EContinuousGesture::LongTap};
  for (int b = 0; b < c_ButtonCount; ++b) {
    set(0, EController::Keyboard, buttons[b], KeyInt(keyboard0[b]));
    set(1, EController::Keyboard, buttons[b], KeyInt(keyboard1[b]));
  }
  for (int p = 0; p < c_MaxPlayerCount; ++p) {
    for (int b = 0; b < c_ButtonCount; ++b) {
      // Players count from 0 and joysticks from 1, so player 0 reads joystick 1. The game pad and
      // the arcade stick share the same button.
      const int button = KeyInt(Platform::JoystickButton(p + 1, joystickButtons[b]));
      set(p, EController::GamePad, buttons[b], button);
      set(p, EController::ArcadeStick, buttons[b], button);
      set(p, EController::TouchScreen, buttons[b], static_cast<int>(gestures[b]));
    }
  }
}

// Serves both as the value declared to the save for each player and as the answer when a stored
// kind cannot be used.
EController ControllerManager::DefaultController() {
  const Platform::ERuntimePlatform platform = Platform::Application::Platform();
  return platform == Platform::ERuntimePlatform::Android || platform == Platform::ERuntimePlatform::IPhone
             ? EController::TouchScreen
             : EController::Keyboard;
}

void ControllerManager::RegisterSaveFile() {
  const int defaultKind = static_cast<int>(DefaultController());
  for (int p = 0; p < c_MaxPlayerCount; ++p) {
    for (int c = 0; c < c_ControllerCount; ++c) {
      for (int b = 0; b < c_ButtonCount; ++b) {
        const auto ctrl = static_cast<EController>(c);
        const auto btn = static_cast<EButton>(b);
        m_SaveFile->AddPatternEntry(GetSaveKey(p, ctrl, btn), GetDefaultInputData(p, ctrl, btn),
                                    c_BindingKeyRevision);
      }
    }
    m_SaveFile->AddPatternEntry(GetControllerSaveKey(p), Value(defaultKind), c_ControllerKeyRevision);
  }
  // Comes after the loops so that the save knows the whole pattern, bindings and controller kinds,
  // when it initializes.
  m_SaveFile->Initialize();
}

// --- Controllers --------------------------------------------------------------------------------------

void ControllerManager::RegisterController(const std::shared_ptr<Controller>& ctrl, bool initializeCtrl) {
  if (!EngineExtensions::IsValid(ctrl, "ControllerManager.RegisterController.ctrl")) return;
  // Initialized before it joins the list, so the controller is not yet listed while its own
  // Initialize runs. Each registration adds an entry, and one unregistration takes one away.
  if (initializeCtrl) ctrl->Initialize();
  m_Controllers.push_back(ctrl);
}

void ControllerManager::UnRegisterController(const std::shared_ptr<Controller>& ctrl) {
  if (!EngineExtensions::IsValid(ctrl, "ControllerManager.UnRegisterController.ctrl")) return;
  // Held here, so that removing the list's reference does not free it during its shutdown.
  const std::shared_ptr<Controller> kept = ctrl;
  kept->Shutdown();
  // The search follows the shutdown because Shutdown may itself change the list, which would
  // invalidate an iterator found earlier. The shutdown runs even for a controller that is not in
  // the list.
  if (const auto found = std::find(m_Controllers.begin(), m_Controllers.end(), kept); found != m_Controllers.end())
    m_Controllers.erase(found);
}

// --- Default table ------------------------------------------------------------------------------------

bool ControllerManager::IsBinding(int playerId, EController ctrl, EButton btn) noexcept {
  // An enumeration can carry a number outside its members after a cast, so the kind and the button
  // are range-checked as integers. This test logs nothing; DefaultIndex adds the Error line.
  const int c = static_cast<int>(ctrl);
  const int b = static_cast<int>(btn);
  return playerId >= 0 && playerId < c_MaxPlayerCount && IsControllerKind(c) && b >= 0 && b < c_ButtonCount;
}

std::optional<std::size_t> ControllerManager::DefaultIndex(int playerId, EController ctrl, EButton btn,
                                                           const char* operation) const {
  if (IsBinding(playerId, ctrl, btn))
    return static_cast<std::size_t>(playerId * c_ControllerCount * c_ButtonCount +
                                    static_cast<int>(ctrl) * c_ButtonCount + static_cast<int>(btn));
  RQLog::LogRed(LogCategory::c_Error, std::string("ControllerManager.") + operation + "() failed - player " +
                                          std::to_string(playerId) + ", " + EnumName(ctrl) + ", " + EnumName(btn) +
                                          " is outside the default bindings");
  return std::nullopt;
}

// Changes the table alone. After Initialize this affects the fallbacks of GetInputAsKeyCode and
// GetInputAsGesture, while the bindings held by the save stay as they are.
void ControllerManager::SetDefaultInputData(int playerId, EController ctrl, EButton btn, Value key) {
  if (const auto index = DefaultIndex(playerId, ctrl, btn, "SetDefaultInputData"))
    m_DefaultKeys[*index] = Plain(std::move(key));
}

Value ControllerManager::GetDefaultInputData(int playerId, EController ctrl, EButton btn) const {
  const auto index = DefaultIndex(playerId, ctrl, btn, "GetDefaultInputData");
  return index ? m_DefaultKeys[*index] : Value();
}

int ControllerManager::DefaultBindingInt(int playerId, EController ctrl, EButton btn) const {
  const Value entry = GetDefaultInputData(playerId, ctrl, btn);
  // A default that is not an integer, for example an axis list put there by SetDefaultInputData,
  // counts as 0.
  return entry.TryAs<std::int32_t>().value_or(0);
}

// --- Keys and names -----------------------------------------------------------------------------------

std::string ControllerManager::GetSaveKey(int playerId, EController ctrl, EButton btn) {
  return std::to_string(playerId) + "-" + EnumName(ctrl) + "-" + EnumName(btn) + "-Key";
}

std::string ControllerManager::GetSaveAxis(int playerId, EController ctrl, EButton btn) {
  return std::to_string(playerId) + "-" + EnumName(ctrl) + "-" + EnumName(btn) + "-Axis";
}

std::string ControllerManager::GetControllerSaveKey(int playerId) {
  return std::to_string(playerId) + "-Controller";
}

std::string ControllerManager::GetAxisName(EAxis axis, int ctrlIdx) {
  // Index 0 gives the suffix _1. The sum is made in 64 bits, so the largest int gives 2147483648
  // instead of overflowing.
  return EnumName(axis) + "_" + std::to_string(static_cast<std::int64_t>(ctrlIdx) + 1);
}

// --- Stored bindings ----------------------------------------------------------------------------------

EController ControllerManager::GetController(int playerId) const {
  const std::string key = GetControllerSaveKey(playerId);
  // Read before the range test on purpose: for a player out of range the save reports the unknown
  // key, and the return below adds no second line.
  const Value stored = m_SaveFile->GetValue(key);
  if (playerId < 0 || playerId >= c_MaxPlayerCount) return DefaultController();  // the save's line
  const std::optional<std::int32_t> kind = stored.TryAs<std::int32_t>();
  // Both the type and the range must fit: a stored 2 is accepted, while a stored 7 or a text ends
  // in the Error line and the platform's default.
  if (kind && IsControllerKind(*kind)) return static_cast<EController>(*kind);
  const EController fallback = DefaultController();
  RQLog::LogRed(LogCategory::c_Error, "ControllerManager.GetController() failed - " + key + " holds '" +
                                          Shown(stored) + "', not a controller kind from 0 to 3; giving " +
                                          EnumName(fallback));
  return fallback;
}

void ControllerManager::SetController(int playerId, EController ctrl) {
  // Refused before the save is touched, so that GetController does not later find a kind it has to
  // reject. The player id is not tested here.
  if (!IsControllerKind(static_cast<int>(ctrl))) {
    RQLog::LogRed(LogCategory::c_Error,
                  "ControllerManager.SetController() failed - " + EnumName(ctrl) + " is no controller kind");
    return;
  }
  m_SaveFile->SetValue(GetControllerSaveKey(playerId), Value(static_cast<int>(ctrl)));
  m_SaveFile->WriteSave();
}

Value ControllerManager::GetInputData(int playerId, EController ctrl, EButton btn) const {
  return m_SaveFile->GetValue(GetSaveKey(playerId, ctrl, btn));
}

void ControllerManager::SetInputData(int playerId, EController ctrl, EButton btn, Value data) {
  m_SaveFile->SetValue(GetSaveKey(playerId, ctrl, btn), Plain(std::move(data)));
  m_SaveFile->WriteSave();
}

// An empty result has two causes: a player, kind or button out of range, or a stored value that is
// no integer. Callers tell them apart with IsBinding, and the Error line here is for the second
// case.
std::optional<int> ControllerManager::StoredBindingInt(int playerId, EController ctrl, EButton btn,
                                                       const char* operation, std::string_view expected) const {
  const std::string key = GetSaveKey(playerId, ctrl, btn);
  const Value stored = m_SaveFile->GetValue(key);
  if (!IsBinding(playerId, ctrl, btn)) return std::nullopt;  // the save's line
  if (const std::optional<std::int32_t> number = stored.TryAs<std::int32_t>()) return *number;
  RQLog::LogRed(LogCategory::c_Error, std::string("ControllerManager.") + operation + "() failed - " + key +
                                          " holds '" + Shown(stored) + "', not " + std::string(expected) +
                                          "; giving the default");
  return std::nullopt;
}

Platform::EKeyCode ControllerManager::GetInputAsKeyCode(int playerId, EController ctrl, EButton btn) const {
  const std::optional<int> stored = StoredBindingInt(playerId, ctrl, btn, "GetInputAsKeyCode", "a key code");
  if (stored) return static_cast<EKeyCode>(*stored);
  // The test keeps DefaultBindingInt from being asked about a binding outside the table, which
  // would log another line. Such a binding gives None, and a badly typed one gives its default.
  return IsBinding(playerId, ctrl, btn) ? static_cast<EKeyCode>(DefaultBindingInt(playerId, ctrl, btn))
                                        : EKeyCode::None;
}

EContinuousGesture ControllerManager::GetInputAsGesture(int playerId, EController ctrl, EButton btn) const {
  const std::optional<int> stored = StoredBindingInt(playerId, ctrl, btn, "GetInputAsGesture", "a gesture");
  if (stored) return static_cast<EContinuousGesture>(*stored);
  return IsBinding(playerId, ctrl, btn) ? static_cast<EContinuousGesture>(DefaultBindingInt(playerId, ctrl, btn))
                                        : EContinuousGesture::None;
}

std::shared_ptr<ValueList> ControllerManager::GetInputAsAxis(int playerId, EController ctrl, EButton btn) const {
  const std::string key = GetSaveKey(playerId, ctrl, btn);
  const Value stored = m_SaveFile->GetValue(key);
  // Null returns without a line from here; the Error line below is kept for a value that is
  // present but has the wrong shape.
  if (stored.IsNull()) return nullptr;
  const ValueList* list = stored.TryGetList();
  // The count is tested before the elements are read. A text followed by -1 passes; a text alone
  // fails on the count, and a key code fails because it is no list.
  if (list != nullptr && list->Count() == 2 && (*list)[0].IsString() && (*list)[1].Kind() == EValueKind::Int)
    return stored.AsList();
  RQLog::LogRed(LogCategory::c_Error, "ControllerManager.GetInputAsAxis() failed - " + key + " holds '" +
                                          Shown(stored) + "', not an axis [name, sign]");
  return nullptr;
}

void ControllerManager::SetInputAsKeyCode(int playerId, EController ctrl, EButton btn, EKeyCode key) {
  SetInputData(playerId, ctrl, btn, Value(KeyInt(key)));
}

void ControllerManager::SetInputAsGesture(int playerId, EController ctrl, EButton btn, EContinuousGesture gesture) {
  SetInputData(playerId, ctrl, btn, Value(static_cast<int>(gesture)));
}

void ControllerManager::SetInputAsAxis(int playerId, EController ctrl, EButton btn, const std::string& axisName,
                                       int axisSign) {
  // The order, name and then sign, is the one GetInputAsAxis checks for. The sign must stay an
  // integer, or the binding would be refused when read back.
  SetInputData(playerId, ctrl, btn, Value::NewList(ValueList{Value(axisName), Value(axisSign)}));
}

void ControllerManager::SaveInputs() {
  m_SaveFile->WriteSave();
}

}  // namespace RQTools
