#pragma once
// FSM: the stacked, hierarchical state machine of the application and of the game flow. States
// (FSMState) are registered under a reference (a Value: an enumeration member or a string). A request
// (SetState, SetVolatileState) queues a record (CState); a change pass carries out the oldest and
// pushes its state onto the stack (index 0 is the top), its options deciding who exits (EStack).
// Invariants: a state leaves the stack when it is dead (its Enter or Exit threw) or over (EndState,
// IsOver). One pass at a time per machine (EMode). Loops that call into states walk the live list by
// index, re-reading its length, and hold the state they call, so a hook may change its machine.
// Ownership: the machine shares ownership of its registered states, its request records and the last
// announced top; a state it takes is bound to it (its Fsm link) until unregistered or shut down, or
// the machine goes. Links back are plain pointers; hooks get FSMState pointers for the call only.
// Failures: refusals are logged on Error and change nothing (a push refused in a pass drops its
// request). An exception from Enter or Exit kills the state (ReportCrash); others reach the caller.

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/ReferenceTable.h"

namespace RQTools {

class FSMState;

class FSM : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, FSM)

 public:
  // --- Options ---

  // When a request is processed: at once, or by the next Update (the default). A pass asked for
  // while a pass of the same machine runs (a request from a state's hook in Immediate mode) is refused
  // with an Error line and the request stays queued for the next pass. The pass lock is released
  // however a pass ends.
  RQ_NESTED_ENUM(RQTools.FSM, EMode, int, Immediate = 0, OneFrameDelay = 1)
  // What happens to the queue when a request is added: emptied first, or appended to.
  RQ_NESTED_ENUM(RQTools.FSM, EQueue, int, Clear = 0, Push = 1)
  // Who is asked to exit: every stacked state, only the top one, or nobody (and the request never
  // waits for consent).
  RQ_NESTED_ENUM(RQTools.FSM, EStack, int, Clear = 0, Replace = 1, Push = 2)
  // What happens to the state when it exits: nothing, or it is unregistered and shut down.
  RQ_NESTED_ENUM(RQTools.FSM, EExit, int, DoNothing = 0, Unregister = 1)
  // Presets of the default options (SetDefaultLogical).
  RQ_NESTED_ENUM(RQTools.FSM, ELogical, int, Simple = 0, Pool = 1, Sequential = 2)
  // Which queued requests RemoveState drops.
  RQ_NESTED_ENUM(RQTools.FSM, ERemoving, int, First = 0, Last = 1, All = 2)

  // One change request, also the stack entry of a pushed state. The state link is cleared when the
  // record leaves the stack, the queue or the dead list.
  class CState : public RQObject {
    RQ_DYNAMIC_TYPE_NAME(RQTools.FSM, CState)

   public:
    const std::shared_ptr<FSMState>& State() const noexcept { return m_State; }
    void SetState(std::shared_ptr<FSMState> state) noexcept { m_State = std::move(state); }

    EQueue Queue = EQueue::Push;
    EStack Stack = EStack::Clear;
    EExit Exit = EExit::DoNothing;
    // Insert at index 0 of a non-empty stack; false appends at the bottom.
    bool PushOnTop = true;

   private:
    std::shared_ptr<FSMState> m_State;
  };

  using StateTable = ReferenceTable<FSMState>;
  using StateList = std::vector<std::shared_ptr<CState>>;

  // Log category of the request lines, and of the dumps.
  static constexpr std::string_view c_Tag = "FSM";
  static constexpr std::string_view c_TagDump = "FSMDump";

  // --- Class-wide notifications (raised only when a handler is set) ---

  using StateEvent = Event<FSMState*>;
  using TopStateEvent = Event<FSMState* /*formerTopState*/, FSMState* /*newTopState*/>;
  using ExceptionEvent = Event<const std::exception&>;
  using ExceptionThrownDlg = ExceptionEvent::Handler;

  // After a state was pushed and entered.
  static StateEvent& OnEnterState();
  // After a state was removed from a stack and exited.
  static StateEvent& OnExitState();
  // After a machine announced a new top state (the former one may be null).
  static TopStateEvent& OnTopStateChanged();
  // When a state's Enter or Exit threw; a thrown object that is no std::exception arrives as a
  // std::runtime_error.
  static ExceptionEvent& ExceptionThown();
  // Removes every handler of the four notifications (tests; registered with ClassResets).
  static void ResetStatics();

  // --- Construction ---

  // A null reference fails the validity check; the machine is still built. The one-argument form is
  // named after the reference's text.
  FSM(Value reference, std::string name);
  explicit FSM(Value reference);
  ~FSM() override;

  // --- Registration ---

  // Binds the state to this machine, initialises it and registers it under its reference. Refuses,
  // with a plain "Error" line, a null state, a null reference, a reference already registered and a
  // state bound to another machine.
  void RegisterState(const std::shared_ptr<FSMState>& state);
  // Unbinds the record's state, shuts it down and removes its registered entry (when the entry is
  // that state). A null record or state does nothing.
  void UnregisterState(const std::shared_ptr<CState>& state);
  std::shared_ptr<FSMState> GetState(const Value& reference) const;
  bool IsStateRegistered(const Value& reference) const;
  // The registered states. Writing to it directly bypasses registration (no link, no Initialize).
  const StateTable& States() const noexcept { return m_States; }
  StateTable& States() noexcept { return m_States; }

  // --- Requests ---

  // Queues a request for a registered state, logged in category FSMState;
  // an unknown reference or a null registered entry is logged and queues nothing.
  void SetState(const Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop);
  // The shorter forms take the missing options from the default record and push on top unless
  // pushOnTop is given.
  void SetState(const Value& reference, EQueue queue, EStack stack, EExit exit);
  void SetState(const Value& reference, EQueue queue, EStack stack);
  void SetState(const Value& reference, EQueue queue, EStack stack, bool pushOnTop);
  void SetState(const Value& reference, EQueue queue);
  void SetState(const Value& reference, EQueue queue, bool pushOnTop);
  void SetState(const Value& reference, EStack stack);
  void SetState(const Value& reference, EStack stack, bool pushOnTop);
  void SetState(const Value& reference, EExit exit);
  void SetState(const Value& reference, EExit exit, bool pushOnTop);
  void SetState(const Value& reference);
  void SetState(const Value& reference, bool pushOnTop);
  // Queues a request for a state that is not registered: the state is bound and initialised now,
  // and unregistered (shut down) again when it exits.
  void SetVolatileState(const std::shared_ptr<FSMState>& newState, EQueue queue, EStack stack,
                        bool pushOnTop);

  const CState& DefaultChange() const noexcept { return m_DefaultChange; }
  void SetDefaultOption(EQueue queue) noexcept { m_DefaultChange.Queue = queue; }
  void SetDefaultOption(EStack stack) noexcept { m_DefaultChange.Stack = stack; }
  void SetDefaultOption(EExit exit) noexcept { m_DefaultChange.Exit = exit; }
  // Simple: Push, Clear, DoNothing; Pool: Push, Push, DoNothing; Sequential: Push, Replace,
  // DoNothing. Any other value changes nothing.
  void SetDefaultLogical(ELogical logical) noexcept;

  // Drops queued requests for the reference: every one, the first from the front or the first from
  // the end.
  void RemoveState(const Value& reference, ERemoving behaviour);
  void RemoveState(const Value& reference) { RemoveState(reference, ERemoving::All); }
  // Empties the queue.
  void ClearNextStates();

  // --- Running ---

  void Initialize() override;
  // Called by the owner every frame. Update runs a change pass when the machine has no parent state,
  // when the parent state is the top of the whole hierarchy, or when the machine runs both background
  // updates and background state changes; then it updates every stacked state whose component flag
  // is set, the top first. FixedUpdate and LateUpdate do the same without a pass.
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnDrawGizmos() override;
  // The component base's shutdown, ClearStates(true), then no parent.
  void Shutdown() override;
  // Exits every stacked state and empties the stack, the queue and the dead list; with shutdown,
  // shuts every registered state down and forgets them. Sends no will-exit, has-exited or exit
  // notification, renumbers nothing and keeps the remembered top state.
  void ClearStates(bool shutdown);

  // --- Queries ---

  // The state at index 0 and its reference; null when the stack is empty.
  std::shared_ptr<FSMState> TopState() const;
  Value TopStateReference() const;
  const StateList& StateStack() const noexcept { return m_StateStack; }
  std::size_t StateStackCount() const noexcept { return m_StateStack.size(); }
  // The state at that index; null for a negative depth or one past the end.
  std::shared_ptr<FSMState> GetStackState(int depth = 0) const;
  // The queue, oldest first.
  const StateList& NextStates() const noexcept { return m_NextStates; }
  std::size_t NextStatesCount() const noexcept { return m_NextStates.size(); }
  // The state of the queued record at that index (0 is the oldest); null as above.
  std::shared_ptr<FSMState> GetNextState(int depth = 0) const;
  // Both the stack and the queue are empty.
  bool IsOver() const noexcept { return m_StateStack.empty() && m_NextStates.empty(); }
  // The stacked states in index order.
  std::vector<std::shared_ptr<FSMState>> GetStates() const;
  // A stacked (resp. queued) state has this reference; a null argument logs and gives false.
  bool IsStateRunning(const Value& reference) const;
  bool IsNextState(const Value& reference) const;

  // --- Fields ---

  FSMState* Parent() const noexcept { return m_Parent; }
  void SetParent(FSMState* parent) noexcept { m_Parent = parent; }
  EMode StateChangeMode() const noexcept { return m_StateChangeMode; }
  void SetStateChangeMode(EMode mode) noexcept { m_StateChangeMode = mode; }
  const std::string& Name() const noexcept { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const Value& Reference() const noexcept { return m_Reference; }
  void SetReference(Value reference) { m_Reference = std::move(reference); }
  bool ExecuteBackgroundUpdates() const noexcept { return m_ExecuteBackgroundUpdates; }
  void SetExecuteBackgroundUpdates(bool execute) noexcept { m_ExecuteBackgroundUpdates = execute; }
  bool ProcessBackgroundStateChanges() const noexcept { return m_ProcessBackgroundStateChanges; }
  void SetProcessBackgroundStateChanges(bool process) noexcept { m_ProcessBackgroundStateChanges = process; }
  bool ProfileStatesAtUpdates() const noexcept { return m_ProfileStatesAtUpdates; }
  void SetProfileStatesAtUpdates(bool profile) noexcept { m_ProfileStatesAtUpdates = profile; }

  // --- Dumps ---

  // Category FSMDump, only while it is enabled: a line per stacked, queued and dead state (its
  // reference, index and list), then the machine's reference and name.
  void LogStack() const;
  // Category FSMDump: the count, then a line per entry with its reference and state type name.
  void LogStateTable() const;
  // The machine's reference on a line of indentLevel + 1 tabs (none for a null reference), then the
  // outline of every stacked state at indentLevel + 2.
  std::string FormatSubStatesList(int indentLevel) const;

 protected:
  // Bracket the calls into states while ProfileStatesAtUpdates is set; empty in the toolkit.
  virtual void BeginProfilerSample(std::string_view sample);
  virtual void EndProfilerSample();

 private:
  friend class FSMState;  // the front and back moves walk the sub-machines' stacks
  class PassLock;
  class ProfileScope;

  void AddNextState(std::shared_ptr<CState> next);
  std::shared_ptr<CState> GetNextInternalState() const;
  void ProceedStateChanges();
  void LockStateChange(const std::shared_ptr<CState>& next);
  void UnlockStateChange() noexcept { m_ProceedingStateChanges.reset(); }
  void ManageAskForExit(const std::shared_ptr<CState>& next);
  void RemoveDeadStates();
  bool MoveToNextState(const std::shared_ptr<CState>& next);
  void PushStateToStack(const std::shared_ptr<CState>& next);
  void ExitState(const std::shared_ptr<CState>& state, bool forceShutdown);
  void ResetStateIndices();
  static void ClearStateList(StateList& list);
  void FrontToBackInternal();
  void BackToFrontInternal();

  // The state of the record at index i of the stack, or null (index past the end, cleared link).
  std::shared_ptr<FSMState> StackedState(std::size_t i) const;
  // Calls `call` on every stacked state in index order, re-reading the stack at every step.
  template <class Call>
  void ForEachStacked(Call&& call);
  // Logs the crash (reference, hook, message and call stack), marks the state dead and raises
  // ExceptionThown; an exception from another hook reaches the caller of the pass, and later passes
  // stay free.
  void ReportCrash(FSMState& state, std::string_view hook, const std::exception& e);

  std::string m_Name;
  Value m_Reference;
  std::shared_ptr<FSMState> m_TopState;  // the state last announced as top; kept when the stack empties
  CState m_DefaultChange;
  EMode m_StateChangeMode = EMode::OneFrameDelay;
  StateTable m_States;
  StateList m_StateStack;  // index 0 is the top
  StateList m_DeadStates;  // scratch list of the dead-state removal, empty between calls
  StateList m_NextStates;  // the queue, oldest first
  bool m_ExecuteBackgroundUpdates = false;
  bool m_ProcessBackgroundStateChanges = true;
  bool m_ProfileStatesAtUpdates = false;
  FSMState* m_Parent = nullptr;
  // The pass lock: engaged while a pass runs, holding its token (the requested state's reference,
  // the top state's reference, or true). Engaged with a null token is still locked.
  std::optional<Value> m_ProceedingStateChanges;
};

}  // namespace RQTools
