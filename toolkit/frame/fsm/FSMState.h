#pragma once
// FSMState: the base of every state of every state machine (FSM), and the exchange table. The
// machine drives the flags (Active: in a stack; the over flag; NeedToExit; IsDead; the stack index)
// and calls the hooks below; every hook has a default behaviour.
// Invariants: the exchange table is one static table shared by all states and machines, where a
// state leaves values (keys and values are Values) for the states that follow it. It lives for the
// whole run; only ClearExchangeTable (and the class reset of tests) empties it. Typed reads never
// convert. Main thread only.
// Ownership: a state owns its sub-machines and shuts them down when it is shut down. It does not own
// the machine it belongs to; the links to its machine and from a sub-machine back to it are plain
// pointers, cleared when the other side goes.
// Failures: nothing raises but the hooks. Notes go to category FSMState as joined pieces (RQLog::LB);
// a Null argument or a repeated sub-machine reference is logged on Error and changes nothing else.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/system/SystemExtensions.h"
#include "toolkit/frame/fsm/ReferenceTable.h"

namespace RQTools {

class FSM;

class FSMState : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, FSMState)

 public:
  using SubFsmTable = ReferenceTable<FSM>;
  using SubFsmList = std::vector<std::shared_ptr<FSM>>;

  static constexpr std::string_view c_Tag = "FSMState";

  // --- Construction ---

  // Not stacked (index -1), over, inactive, no reference.
  FSMState();
  // The same with a reference; a null one fails the validity check and the state is still built.
  explicit FSMState(Value reference);
  ~FSMState() override;

  // --- Life cycle (called by the machine) ---

  // Checks the reference (the validity check) and names the state
  // "<type name> - <reference type name>.<reference text>".
  void Initialize() override;
  // Shuts the sub-machines down, forgets the machine, then the component base's shutdown.
  void Shutdown() override;
  void Reset() override;

  // The front update while the state is the top of the whole hierarchy (at index 0 of its machine,
  // and so is every owning state up to the root machine), the background update otherwise; then each
  // sub-machine whose component flag is set (while not top, only those whose ExecuteBackgroundUpdates
  // is set too). Update also adds the frame time to StateTime.
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  // The component base, then every sub-machine, without conditions.
  void OnGUI() override;
  void OnDrawGizmos() override;

  // --- Hooks ---

  // Logs the entry, then LoadDataFromExchangeTable().
  virtual void Enter();
  // Logs the exit, then UnloadDataFromExchangeTable().
  virtual void Exit();
  // On each stacked state before another state is pushed, and after (the new state too).
  virtual void OnStateWillEnter(FSMState* enteringState);
  virtual void OnStateHasEntered(FSMState* enteringState);
  // On each remaining stacked state before and after a removed state exits.
  virtual void OnStateWillExit(FSMState* exitingState);
  virtual void OnStateHasExited(FSMState* exitingState);
  // Logs the request and sets NeedToExit; the machine asks again on every pass while it waits.
  virtual void AskForExit(FSMState* nextState);
  // Consent to a move; true when there is a next state.
  virtual bool CanMoveTo(FSMState* nextState);
  // The over flag; the machine removes over states from its stack.
  virtual bool IsOver();
  virtual void FrontUpdate();
  virtual void FrontFixedUpdate();
  virtual void FrontLateUpdate();
  virtual void BackgroundUpdate();
  virtual void BackgroundFixedUpdate();
  virtual void BackgroundLateUpdate();
  // Called by a sub-machine when its top state changes; passed on to the parent state of this
  // state's machine, up to the root machine.
  virtual void OnSubStateChanged(FSMState* topState);

  // Sets the over flag: the machine's next dead-state removal exits the state.
  void EndState() noexcept { m_IsOver = true; }

  // --- Properties ---

  FSM* Fsm() const noexcept { return m_Fsm; }
  void SetFsm(FSM* fsm) noexcept { m_Fsm = fsm; }
  const SubFsmTable& SubFsms() const noexcept { return m_SubFsm; }
  // Writing to it directly bypasses PushSubFsm (no parent link, no list entry).
  SubFsmTable& SubFsms() noexcept { return m_SubFsm; }
  const SubFsmList& SubFsmsList() const noexcept { return m_SubFsmList; }
  int StackIndex() const noexcept { return m_StackIndex; }
  bool IsTopStateSelf() const noexcept { return m_StackIndex == 0; }
  bool IsTopStateInHierarchy() const noexcept;
  const Value& Reference() const noexcept { return m_Reference; }
  void SetReference(Value reference) { m_Reference = std::move(reference); }
  // In a stack; distinct from the component flag RQActive.
  bool Active() const noexcept { return m_Active; }
  bool NeedToExit() const noexcept { return m_NeedToExit; }
  // Seconds since the state was last pushed.
  float StateTime() const noexcept { return m_StateTime; }
  const std::string& Name() const noexcept { return m_Name; }
  bool IsDead() const noexcept { return m_IsDead; }

  // The state's reference on a line of indentLevel tabs (none for a null reference), then the
  // outline of each sub-machine at indentLevel + 1.
  std::string FormatSubStatesList(int indentLevel) const;

  // --- Exchange table (static) ---

  // Stores the value under the key, replacing any earlier value; a Null key fails the validity
  // check and stores nothing.
  static void WriteValue(const Value& key, Value value);
  // Typed reads, for V a scalar, a string, a vector or an enumeration. A null key fails the validity
  // check and gives the default; a stored null gives V's zero value (false, 0, ""); a stored V is
  // returned; a stored value of another type is logged on Error with both types and gives the default;
  // an absent key gives the default, stored first when addIfMissing is set.
  template <class V>
  static V ReadValue(const Value& key, V defaultValue, bool addIfMissing = false);
  // The same for the shared kinds (ValueList, ValueTable and the arrays), whose zero value is null.
  template <class T>
  static std::shared_ptr<T> ReadRQValue(const Value& key, std::shared_ptr<T> defaultValue,
                                        bool addIfMissing = false);
  // The stored value whatever its type (a stored null included); a null key fails the validity
  // check; an absent key gives the default, stored first when
  // addIfMissing is set.
  static Value ReadValueSimple(const Value& key, Value defaultValue, bool addIfMissing = false);
  static void ClearExchangeTable();
  static const ValueTable& ExchangeTable();
  // Empties the exchange table (tests; registered with ClassResets).
  static void ResetStatics();

 protected:
  // --- Hooks of the front and back moves and of the top-state announcements ---

  // Logs the move; called when the state leaves stack index 0 for another index.
  virtual void FrontToBack();
  // Logs the move; called when it comes back to index 0 from another index.
  virtual void BackToFront();
  // Logs the new top state; called on every stacked state when its machine's top state changes.
  virtual void OnTopStateChanged(FSMState* topState);
  // Where a state reads its values from the exchange table on entry, and writes them on exit.
  virtual void LoadDataFromExchangeTable();
  virtual void UnloadDataFromExchangeTable();

  // --- Sub-machines ---

  // Attaches the machine under its reference, makes this state its parent and (by default)
  // initialises it. A null machine fails the validity check; a null or already
  // attached reference is logged on Error; nothing changes then.
  void PushSubFsm(const std::shared_ptr<FSM>& fsm) { PushSubFsm(fsm, true); }
  void PushSubFsm(const std::shared_ptr<FSM>& fsm, bool initialize);
  // Detaches the machine (shutting it down when asked) and returns it; null when the identifier is
  // null or not attached, or its entry is null. A machine detached without shutdown keeps its
  // parent link.
  std::shared_ptr<FSM> RemoveSubFsm(const Value& identifier, bool shutdown);
  // With shutdown, shuts every sub-machine down in order; then forgets them all.
  void ClearSubFsms(bool shutdown);

 private:
  friend class FSM;

  // What the machine sets on its states.
  void SetName(std::string name) { m_Name = std::move(name); }
  void SetIsDead(bool dead) noexcept { m_IsDead = dead; }
  // Stores the index; a move from 0 to another stacked index calls FrontToBackInternal, a move to 0
  // from another stacked index BackToFrontInternal (moves from or to -1 call neither).
  void SetStackIndex(int newStackIndex);
  // The own hook, then the same on every state stacked in every sub-machine, recursively.
  void FrontToBackInternal();
  void BackToFrontInternal();
  // The steps of a push, an exit and a top-state announcement, for callers other than the machine
  // (which performs them itself).
  void OnInternalEnter();
  void OnInternalExit();
  void OnInternalTopStateChanged(FSMState* topState) { OnTopStateChanged(topState); }

  void LogLine(std::string_view head, std::string_view text) const;
  // indentLevel + by for the outlines, without overflowing.
  static int Deeper(int indentLevel, int by) noexcept;
  // Calls `call` on every sub-machine that the update rules let through.
  template <class Call>
  void UpdateSubFsms(bool top, Call&& call);

  static ValueTable& Table();
  static bool CheckKey(const Value& key, std::string_view checkName);

  std::string m_Name;
  Value m_Reference;
  int m_StackIndex = -1;
  bool m_Active = false;
  bool m_IsOver = true;
  bool m_NeedToExit = false;
  FSM* m_Fsm = nullptr;
  SubFsmTable m_SubFsm;
  SubFsmList m_SubFsmList;
  float m_StateTime = 0.0f;
  bool m_IsDead = false;
};

// ---------------------------------------------------------------------------------------------
// Exchange-table reads
// ---------------------------------------------------------------------------------------------

namespace FSMStateDetail {

// The types a typed read gives by value: those a Value holds and reads back with Is<V>/As<V>.
template <class V>
concept ExchangeScalar =
    std::same_as<V, bool> ||(std::integral<V> && !ValueDetail::CharacterType<V>) || std::same_as<V, float> ||
    std::same_as<V, double> || std::same_as<V, char16_t> || std::same_as<V, std::string> ||
    std::same_as<V, Platform::Vector2> || std::same_as<V, Platform::Vector3> || IsRQEnum<V>;

// The shared kinds a read gives by reference.
template <class T>
concept ExchangeShared =
    std::same_as<T, ValueList> || std::derived_from<T, ValueTable> || std::same_as<T, Value::ByteArray> ||
    std::same_as<T, Value::IntArray> || std::same_as<T, Value::FloatArray>;

}  // namespace FSMStateDetail

template <class V>
V FSMState::ReadValue(const Value& key, V defaultValue, bool addIfMissing) {
  static_assert(FSMStateDetail::ExchangeScalar<V>,
                "ReadValue reads scalars, strings, vectors and enumeration members; use ReadRQValue");
  return SystemExtensions::ReadValue<V>(Table(), key, std::move(defaultValue), addIfMissing);
}

template <class T>
std::shared_ptr<T> FSMState::ReadRQValue(const Value& key, std::shared_ptr<T> defaultValue,
                                         bool addIfMissing) {
  static_assert(FSMStateDetail::ExchangeShared<T>,
                "ReadRQValue reads lists, tables and arrays; use ReadValue for the other kinds");
  return SystemExtensions::ReadRQValue<std::shared_ptr<T>>(Table(), key, std::move(defaultValue),
                                                           addIfMissing);
}

}  // namespace RQTools
