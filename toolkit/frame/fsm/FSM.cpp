#include "toolkit/frame/fsm/FSM.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/base/Diagnostics.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace RQTools {
namespace {

struct FsmStatics {
  FSM::StateEvent onEnterState;
  FSM::StateEvent onExitState;
  FSM::TopStateEvent onTopStateChanged;
  FSM::ExceptionEvent exceptionThown;
};

FsmStatics& Statics() {
  return ClassState<FsmStatics, &FSM::ResetStatics>();
}

const void* ValidityOf(const Value& value) {
  return value.IsNull() ? nullptr : &value;
}

std::string ReferenceText(const FSMState* state) {
  return state == nullptr ? std::string() : state->Reference().ToString();
}

}  // namespace

// Holds the pass lock for one change pass and releases it however the pass ends.
class FSM::PassLock {
 public:
  explicit PassLock(FSM& fsm) noexcept : m_Fsm(fsm) {}
  ~PassLock() { m_Fsm.UnlockStateChange(); }
  PassLock(const PassLock&) = delete;
  PassLock& operator=(const PassLock&) = delete;

 private:
  FSM& m_Fsm;
};

// Brackets one call into a state with the profiling hooks while profiling is on.
class FSM::ProfileScope {
 public:
  ProfileScope(FSM& fsm, const FSMState& state, std::string_view call) : m_Fsm(fsm) {
    if (!m_Fsm.m_ProfileStatesAtUpdates) return;
    m_Active = true;
    std::string sample(state.GetTypeName());
    sample += call;
    m_Fsm.BeginProfilerSample(sample);
  }
  ~ProfileScope() {
    if (m_Active) m_Fsm.EndProfilerSample();
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  FSM& m_Fsm;
  bool m_Active = false;
};

// --- Class-wide notifications ---

FSM::StateEvent& FSM::OnEnterState() {
  return Statics().onEnterState;
}
FSM::StateEvent& FSM::OnExitState() {
  return Statics().onExitState;
}
FSM::TopStateEvent& FSM::OnTopStateChanged() {
  return Statics().onTopStateChanged;
}
FSM::ExceptionEvent& FSM::ExceptionThown() {
  return Statics().exceptionThown;
}

void FSM::ResetStatics() {
  FsmStatics& statics = Statics();
  statics.onEnterState.Clear();
  statics.onExitState.Clear();
  statics.onTopStateChanged.Clear();
  statics.exceptionThown.Clear();
}

// --- Construction ---

FSM::FSM(Value reference, std::string name) : m_Name(std::move(name)), m_Reference(std::move(reference)) {
  EngineExtensions::IsValid(ValidityOf(m_Reference), "FSM must have a non null reference identifier");
}

FSM::FSM(Value reference) : FSM(reference, reference.ToString()) {}

FSM::~FSM() {
  // States that outlive the machine must not keep a link to it.
  const auto unlink = [this](const std::shared_ptr<FSMState>& state) {
    if (state && state->m_Fsm == this) state->m_Fsm = nullptr;
  };
  for (const auto& entry : m_States)
    unlink(entry.item);
  for (const StateList* list : {&m_StateStack, &m_NextStates, &m_DeadStates})
    for (const auto& record : *list)
      unlink(record->State());
  unlink(m_TopState);
}

// --- Registration ---

void FSM::RegisterState(const std::shared_ptr<FSMState>& state) {
  if (!state) {
    RQLog::Log(LogCategory::c_Error, "State is null, this is prohibited! - ");
    return;
  }
  const std::string stateText(state->GetTypeName());
  if (state->Reference().IsNull()) {
    RQLog::Log(LogCategory::c_Error, "State reference is null, this is prohibited! - " + stateText);
    return;
  }
  if (m_States.Contains(state->Reference())) {
    RQLog::Log(LogCategory::c_Error, "State is already referenced, this is prohibited! - " + stateText);
    return;
  }
  if (state->m_Fsm != nullptr && state->m_Fsm != this) {
    RQLog::Log(LogCategory::c_Error,
               "State is referenced on several FSM, this is prohibited! - " + stateText);
    return;
  }
  const Value reference = state->Reference();
  state->m_Fsm = this;
  {
    ProfileScope profile(*this, *state, ".Initialize");
    state->Initialize();
  }
  m_States.Set(reference, state);
}

void FSM::UnregisterState(const std::shared_ptr<CState>& state) {
  if (!state) return;
  const std::shared_ptr<FSMState> held = state->State();
  if (!held) return;
  held->m_Fsm = nullptr;
  {
    ProfileScope profile(*this, *held, ".Shutdown");
    held->Shutdown();
  }
  // Only the entry of this very state: a volatile state may share the reference of a registered one.
  if (!held->Reference().IsNull() && m_States.Get(held->Reference()) == held)
    m_States.Remove(held->Reference());
}

std::shared_ptr<FSMState> FSM::GetState(const Value& reference) const {
  return m_States.Get(reference);
}

bool FSM::IsStateRegistered(const Value& reference) const {
  return !reference.IsNull() && m_States.Contains(reference);
}

// --- Requests ---

void FSM::SetState(const Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop) {
  const std::string referenceText = reference.ToString();
  RQLog::Log(FSMState::c_Tag, "Set State " + referenceText);
  if (reference.IsNull() || !m_States.Contains(reference)) {
    RQLog::LogRed(LogCategory::c_Error, "AdvancedFSM.SetState() failed - unknown state: " + referenceText);
    return;
  }
  std::shared_ptr<FSMState> state = m_States.Get(reference);
  if (!EngineExtensions::IsValid(state, "AdvancedFSM.SetState(" + referenceText + ")")) {
    LogStateTable();
    return;
  }
  auto next = std::make_shared<CState>();
  next->SetState(std::move(state));
  next->Queue = queue;
  next->Stack = stack;
  next->Exit = exit;
  next->PushOnTop = pushOnTop;
  AddNextState(std::move(next));
}

void FSM::SetState(const Value& reference, EQueue queue, EStack stack, EExit exit) {
  SetState(reference, queue, stack, exit, true);
}
void FSM::SetState(const Value& reference, EQueue queue, EStack stack) {
  SetState(reference, queue, stack, m_DefaultChange.Exit, true);
}
void FSM::SetState(const Value& reference, EQueue queue, EStack stack, bool pushOnTop) {
  SetState(reference, queue, stack, m_DefaultChange.Exit, pushOnTop);
}
void FSM::SetState(const Value& reference, EQueue queue) {
  SetState(reference, queue, m_DefaultChange.Stack, m_DefaultChange.Exit, true);
}
void FSM::SetState(const Value& reference, EQueue queue, bool pushOnTop) {
  SetState(reference, queue, m_DefaultChange.Stack, m_DefaultChange.Exit, pushOnTop);
}
void FSM::SetState(const Value& reference, EStack stack) {
  SetState(reference, m_DefaultChange.Queue, stack, m_DefaultChange.Exit, true);
}
void FSM::SetState(const Value& reference, EStack stack, bool pushOnTop) {
  SetState(reference, m_DefaultChange.Queue, stack, m_DefaultChange.Exit, pushOnTop);
}
void FSM::SetState(const Value& reference, EExit exit) {
  SetState(reference, m_DefaultChange.Queue, m_DefaultChange.Stack, exit, true);
}
void FSM::SetState(const Value& reference, EExit exit, bool pushOnTop) {
  SetState(reference, m_DefaultChange.Queue, m_DefaultChange.Stack, exit, pushOnTop);
}
void FSM::SetState(const Value& reference) {
  SetState(reference, m_DefaultChange.Queue, m_DefaultChange.Stack, m_DefaultChange.Exit, true);
}
void FSM::SetState(const Value& reference, bool pushOnTop) {
  SetState(reference, m_DefaultChange.Queue, m_DefaultChange.Stack, m_DefaultChange.Exit, pushOnTop);
}

void FSM::SetVolatileState(const std::shared_ptr<FSMState>& newState, EQueue queue, EStack stack,
                           bool pushOnTop) {
  if (!EngineExtensions::IsValid(newState, "AdvancedFSM.SetState(newState)")) return;
  newState->m_Fsm = this;
  {
    ProfileScope profile(*this, *newState, ".Initialize");
    newState->Initialize();
  }
  auto next = std::make_shared<CState>();
  next->SetState(newState);
  next->Queue = queue;
  next->Stack = stack;
  next->Exit = EExit::Unregister;
  next->PushOnTop = pushOnTop;
  AddNextState(std::move(next));
}

void FSM::SetDefaultLogical(ELogical logical) noexcept {
  switch (logical) {
    case ELogical::Simple:
      m_DefaultChange.Stack = EStack::Clear;
      break;
    case ELogical::Pool:
      m_DefaultChange.Stack = EStack::Push;
      break;
    case ELogical::Sequential:
      m_DefaultChange.Stack = EStack::Replace;
      break;
    default:
      return;
  }
  m_DefaultChange.Queue = EQueue::Push;
  m_DefaultChange.Exit = EExit::DoNothing;
}

void FSM::RemoveState(const Value& reference, ERemoving behaviour) {
  const auto matches = [&reference](const std::shared_ptr<CState>& record) {
    return record->State() && record->State()->Reference() == reference;
  };
  const auto drop = [this](std::size_t index) {
    std::shared_ptr<CState> record = std::move(m_NextStates[index]);
    m_NextStates.erase(m_NextStates.begin() + static_cast<std::ptrdiff_t>(index));
    record->SetState(nullptr);
  };
  switch (behaviour) {
    case ERemoving::All:
      for (std::size_t i = m_NextStates.size(); i-- > 0;)
        if (matches(m_NextStates[i])) drop(i);
      return;
    case ERemoving::First:
      for (std::size_t i = 0; i < m_NextStates.size(); ++i) {
        if (matches(m_NextStates[i])) {
          drop(i);
          return;
        }
      }
      return;
    case ERemoving::Last:
      for (std::size_t i = m_NextStates.size(); i-- > 0;) {
        if (matches(m_NextStates[i])) {
          drop(i);
          return;
        }
      }
      return;
  }
  RQLog::LogRed(LogCategory::c_Error, EnumName(behaviour) + std::string(" is not implemented yet"));
}

void FSM::ClearNextStates() {
  ClearStateList(m_NextStates);
}

void FSM::AddNextState(std::shared_ptr<CState> next) {
  if (next->Queue == EQueue::Clear) ClearNextStates();
  const Value reference = next->State() ? next->State()->Reference() : Value();
  const EQueue queue = next->Queue;
  const EStack stack = next->Stack;
  m_NextStates.push_back(std::move(next));
  RQLog::LB(c_Tag, {"AddNextState - next: ", reference, "next.Queue: ", queue, "next.Stack: ", stack,
                    "m_NextStates.count: ", static_cast<int>(m_NextStates.size())});
  if (m_StateChangeMode == EMode::Immediate) ProceedStateChanges();
}

// --- The change pass ---

std::shared_ptr<FSM::CState> FSM::GetNextInternalState() const {
  return m_NextStates.empty() ? nullptr : m_NextStates.front();
}

std::shared_ptr<FSMState> FSM::StackedState(std::size_t i) const {
  return i < m_StateStack.size() ? m_StateStack[i]->State() : nullptr;
}

template <class Call>
void FSM::ForEachStacked(Call&& call) {
  for (std::size_t i = 0; i < m_StateStack.size(); ++i) {
    const std::shared_ptr<FSMState> state = StackedState(i);
    if (state) call(*state);
  }
}

void FSM::LockStateChange(const std::shared_ptr<CState>& next) {
  if (next) {
    m_ProceedingStateChanges = next->State() ? next->State()->Reference() : Value();
  } else if (const std::shared_ptr<FSMState> top = StackedState(0)) {
    m_ProceedingStateChanges = top->Reference();
  } else {
    m_ProceedingStateChanges = Value(true);
  }
}

void FSM::ProceedStateChanges() {
  if (m_ProceedingStateChanges) {
    RQLog::LBError(LogCategory::c_Error,
                   {"You're trying to change the state at a forbidden time (AskForExit(), IsOver() or "
                    "Exit() for instance). The new state should be processed on next Update. ",
                    *m_ProceedingStateChanges});
    return;
  }
  const std::shared_ptr<CState> next = GetNextInternalState();
  LockStateChange(next);
  PassLock lock(*this);
  ManageAskForExit(next);
  RemoveDeadStates();
  if (MoveToNextState(next)) {
    if (next) {
      auto queued = std::find(m_NextStates.begin(), m_NextStates.end(), next);
      if (queued != m_NextStates.end()) m_NextStates.erase(queued);
    }
    if (next && std::find(m_StateStack.begin(), m_StateStack.end(), next) != m_StateStack.end()) {
      RQLog::LBError(LogCategory::c_Error, {"The State Stack already contains the next state: ",
                                            next->State() ? Value(next->State()->Name()) : Value()});
    } else if (next && next->State()) {
      PushStateToStack(next);
      ResetStateIndices();
      RemoveDeadStates();
    }
  }
  ResetStateIndices();
}

void FSM::ManageAskForExit(const std::shared_ptr<CState>& next) {
  if (!next) return;
  FSMState* requested = next->State().get();
  switch (next->Stack) {
    case EStack::Clear:
      ForEachStacked([requested](FSMState& state) { state.AskForExit(requested); });
      break;
    case EStack::Replace:
      if (const std::shared_ptr<FSMState> top = StackedState(0)) top->AskForExit(requested);
      break;
    case EStack::Push:
      break;
  }
}

bool FSM::MoveToNextState(const std::shared_ptr<CState>& next) {
  if (m_StateStack.empty() || (next && next->Stack == EStack::Push)) return true;
  FSMState* requested = next ? next->State().get() : nullptr;
  bool granted = true;
  // Every stacked state is asked, also after a refusal.
  ForEachStacked([&granted, requested](FSMState& state) { granted = state.CanMoveTo(requested) && granted; });
  return granted;
}

void FSM::ReportCrash(FSMState& state, std::string_view hook, const std::exception& e) {
  RQLog::LogRed(LogCategory::c_Error, state.Reference().ToString() + " has crashed on " + std::string(hook) +
                                          "()\n" + e.what() + "\n" + Platform::Diagnostics::CallStack());
  state.m_IsDead = true;
  ExceptionThown().Raise(e);
}

void FSM::PushStateToStack(const std::shared_ptr<CState>& next) {
  const std::shared_ptr<FSMState> state = next->State();
  if (state->m_Active) {
    RQLog::LogRed(LogCategory::c_Error, "AdvancedFSM.PushStateToStack failed (" + m_Reference.ToString() +
                                            ") - " + state->Reference().ToString() +
                                            " is already active in stack(" +
                                            std::to_string(state->m_StackIndex) + ")!");
    LogStack();
    return;
  }
  RemoveDeadStates();
  ForEachStacked([&state](FSMState& stacked) { stacked.OnStateWillEnter(state.get()); });
  if (!m_StateStack.empty() && next->PushOnTop) {
    m_StateStack.insert(m_StateStack.begin(), next);
  } else {
    m_StateStack.push_back(next);
  }
  state->m_IsDead = false;
  state->m_Active = true;
  state->m_IsOver = false;
  state->m_StateTime = 0.0f;
  {
    ProfileScope profile(*this, *state, ".Enter");
    try {
      state->Enter();
    } catch (const std::exception& e) {
      ReportCrash(*state, "Enter", e);
    } catch (...) {
      ReportCrash(*state, "Enter", std::runtime_error("Unknown exception"));
    }
  }
  ForEachStacked([&state](FSMState& stacked) { stacked.OnStateHasEntered(state.get()); });
  OnEnterState().Raise(state.get());
}

void FSM::RemoveDeadStates() {
  if (m_StateStack.empty()) return;
  // The scratch list is empty again however the removal ends.
  struct ScratchGuard {
    StateList& list;
    ~ScratchGuard() { list.clear(); }
  } guard{m_DeadStates};
  for (const auto& record : m_StateStack) {
    const std::shared_ptr<FSMState>& state = record->State();
    if (state && (state->m_IsDead || state->IsOver())) m_DeadStates.push_back(record);
  }
  if (m_DeadStates.empty()) return;
  std::erase_if(m_StateStack, [this](const std::shared_ptr<CState>& record) {
    return std::find(m_DeadStates.begin(), m_DeadStates.end(), record) != m_DeadStates.end();
  });
  for (std::size_t i = 0; i < m_DeadStates.size(); ++i) {
    const std::shared_ptr<CState> record = m_DeadStates[i];
    const std::shared_ptr<FSMState> dead = record->State();
    if (!dead) continue;
    ForEachStacked([&dead](FSMState& stacked) { stacked.OnStateWillExit(dead.get()); });
    ExitState(record, false);
    ForEachStacked([&dead](FSMState& stacked) { stacked.OnStateHasExited(dead.get()); });
    OnExitState().Raise(dead.get());
    record->SetState(nullptr);
  }
}

void FSM::ExitState(const std::shared_ptr<CState>& state, bool forceShutdown) {
  const std::shared_ptr<FSMState> exiting = state->State();
  if (!exiting) return;
  {
    ProfileScope profile(*this, *exiting, ".Exit");
    try {
      exiting->Exit();
      exiting->m_NeedToExit = false;
      exiting->m_Active = false;
      exiting->SetStackIndex(-1);
    } catch (const std::exception& e) {
      ReportCrash(*exiting, "Exit", e);
    } catch (...) {
      ReportCrash(*exiting, "Exit", std::runtime_error("Unknown exception"));
    }
  }
  if (state->Exit == EExit::Unregister || forceShutdown) UnregisterState(state);
}

void FSM::ResetStateIndices() {
  for (std::size_t i = 0; i < m_StateStack.size(); ++i)
    if (const std::shared_ptr<FSMState> state = StackedState(i)) state->SetStackIndex(static_cast<int>(i));
  const std::shared_ptr<FSMState> top = StackedState(0);
  if (!top || top == m_TopState) return;
  const std::shared_ptr<FSMState> former = std::exchange(m_TopState, top);
  if (m_Parent != nullptr) m_Parent->OnSubStateChanged(top.get());
  ForEachStacked([&top](FSMState& stacked) { stacked.OnTopStateChanged(top.get()); });
  OnTopStateChanged().Raise(former.get(), top.get());
}

void FSM::ClearStateList(StateList& list) {
  StateList cleared;
  cleared.swap(list);
  for (const auto& record : cleared)
    record->SetState(nullptr);
}

void FSM::FrontToBackInternal() {
  ForEachStacked([](FSMState& state) { state.FrontToBackInternal(); });
}

void FSM::BackToFrontInternal() {
  ForEachStacked([](FSMState& state) { state.BackToFrontInternal(); });
}

// --- Running ---

void FSM::Initialize() {
  RQObject::Initialize();
}

void FSM::Update() {
  RQObject::Update();
  if (m_Parent == nullptr || m_Parent->IsTopStateInHierarchy() ||
      (m_ExecuteBackgroundUpdates && m_ProcessBackgroundStateChanges))
    ProceedStateChanges();
  for (std::size_t i = 0; i < m_StateStack.size(); ++i) {
    const std::shared_ptr<FSMState> state = StackedState(i);
    if (!state || !state->RQActive()) continue;
    ProfileScope profile(*this, *state, ".Update");
    state->Update();
  }
}

void FSM::FixedUpdate() {
  RQObject::FixedUpdate();
  for (std::size_t i = 0; i < m_StateStack.size(); ++i) {
    const std::shared_ptr<FSMState> state = StackedState(i);
    if (!state || !state->RQActive()) continue;
    ProfileScope profile(*this, *state, ".FixedUpdate");
    state->FixedUpdate();
  }
}

void FSM::LateUpdate() {
  RQObject::LateUpdate();
  for (std::size_t i = 0; i < m_StateStack.size(); ++i) {
    const std::shared_ptr<FSMState> state = StackedState(i);
    if (!state || !state->RQActive()) continue;
    ProfileScope profile(*this, *state, ".LateUpdate");
    state->LateUpdate();
  }
}

void FSM::OnGUI() {
  RQObject::OnGUI();
  ForEachStacked([](FSMState& state) { state.OnGUI(); });
}

void FSM::OnDrawGizmos() {
  RQObject::OnDrawGizmos();
  ForEachStacked([](FSMState& state) { state.OnDrawGizmos(); });
}

void FSM::Shutdown() {
  RQObject::Shutdown();
  ClearStates(true);
  m_Parent = nullptr;
}

void FSM::ClearStates(bool shutdown) {
  for (std::size_t i = 0; i < m_StateStack.size(); ++i) {
    const std::shared_ptr<CState> record = m_StateStack[i];
    ExitState(record, false);
    record->SetState(nullptr);
  }
  ClearStateList(m_StateStack);
  ClearStateList(m_NextStates);
  ClearStateList(m_DeadStates);
  if (!shutdown) return;
  for (const std::shared_ptr<FSMState>& state : m_States.Items()) {
    if (!state) continue;
    ProfileScope profile(*this, *state, ".Shutdown");
    state->Shutdown();
  }
  m_States.Clear();
}

// --- Queries ---

std::shared_ptr<FSMState> FSM::TopState() const {
  return StackedState(0);
}

Value FSM::TopStateReference() const {
  const std::shared_ptr<FSMState> top = StackedState(0);
  return top ? top->Reference() : Value();
}

std::shared_ptr<FSMState> FSM::GetStackState(int depth) const {
  if (depth < 0) return nullptr;
  return StackedState(static_cast<std::size_t>(depth));
}

std::shared_ptr<FSMState> FSM::GetNextState(int depth) const {
  if (depth < 0 || static_cast<std::size_t>(depth) >= m_NextStates.size()) return nullptr;
  return m_NextStates[static_cast<std::size_t>(depth)]->State();
}

std::vector<std::shared_ptr<FSMState>> FSM::GetStates() const {
  std::vector<std::shared_ptr<FSMState>> states;
  states.reserve(m_StateStack.size());
  for (const auto& record : m_StateStack)
    states.push_back(record->State());
  return states;
}

bool FSM::IsStateRunning(const Value& reference) const {
  if (reference.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, "FSMState.IsStateRunning() failed - reference is null");
    return false;
  }
  return std::any_of(
      m_StateStack.begin(), m_StateStack.end(), [&reference](const std::shared_ptr<CState>& r) {
        return r->State() && !r->State()->Reference().IsNull() && r->State()->Reference() == reference;
      });
}

bool FSM::IsNextState(const Value& reference) const {
  if (reference.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, "FSMState.IsNextState() failed - reference is null");
    return false;
  }
  return std::any_of(
      m_NextStates.begin(), m_NextStates.end(), [&reference](const std::shared_ptr<CState>& r) {
        return r->State() && !r->State()->Reference().IsNull() && r->State()->Reference() == reference;
      });
}

// --- Dumps ---

void FSM::LogStack() const {
  if (!RQLog::IsLogTypeEnabled(c_TagDump)) return;
  std::string text;
  const auto list = [&text](const StateList& records, std::string_view where) {
    for (std::size_t i = 0; i < records.size(); ++i)
      text += fmt::format("{0} at {1} - in {2}\n", ReferenceText(records[i]->State().get()), i, where);
  };
  list(m_StateStack, "Stack");
  list(m_NextStates, "Next");
  list(m_DeadStates, "Dead");
  text += fmt::format("FSM: {0} - Name: {1} \n", m_Reference.ToString(), m_Name);
  RQLog::Log(c_TagDump, text);
}

void FSM::LogStateTable() const {
  std::string text = fmt::format("{0} states\n", m_States.Count());
  for (const auto& entry : m_States)
    text += fmt::format("{0}:\t\t{1}\n", entry.reference.ToString(),
                        entry.item ? entry.item->GetTypeName() : std::string_view("null"));
  RQLog::Log(c_TagDump, text);
}

std::string FSM::FormatSubStatesList(int indentLevel) const {
  std::string text;
  if (!m_Reference.IsNull())
    text += EngineExtensions::IndentLine(m_Reference.ToString(), FSMState::Deeper(indentLevel, 1), true);
  for (const auto& record : m_StateStack)
    if (record->State()) text += record->State()->FormatSubStatesList(FSMState::Deeper(indentLevel, 2));
  return text;
}

// --- Profiling ---

void FSM::BeginProfilerSample(std::string_view) {}
void FSM::EndProfilerSample() {}

}  // namespace RQTools
