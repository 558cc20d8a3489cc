/*
 * Carries a state through its life under a machine and relays each step to the machines nested in
 * it. Each frame the owning machine calls one of the update methods; the state works out whether
 * it is on top of the whole hierarchy, runs the matching front or background hook, then drives its
 * sub-machines, whose stacked states repeat the pattern one level down. Index changes and outlines
 * travel down the same tree, while sub-state notifications climb it through the parent links.
 * Sub-machines sit in a table for lookup by reference and in a list that fixes the order of calls,
 * so attaching and detaching must touch both.
 */
#include "toolkit/frame/fsm/FSMState.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/device/Time.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/fsm/FSM.h"

namespace RQTools {
namespace {

// Turns a null Value into a null pointer for the pointer-based validity check. The pointer refers
// to the caller's own value, so it must not be kept.
const void* ValidityOf(const Value& value) {
  return value.IsNull() ? nullptr : &value;
}

// A null state gives a null Value, so the log lines can be written when there is no next or top
// state.
Value NameOf(const FSMState* state) {
  return state == nullptr ? Value() : Value(state->Name());
}

}  // namespace

// --- Construction ---

FSMState::FSMState() = default;

FSMState::FSMState(Value reference) : m_Reference(std::move(reference)) {
  EngineExtensions::IsValid(ValidityOf(m_Reference), "FSMState must have a non null reference identifier");
}

// The parent test spares a machine that has since been attached to another state.
FSMState::~FSMState() {
  // Sub-machines held elsewhere must not keep a link to this state.
  for (const auto& fsm : m_SubFsmList)
    if (fsm && fsm->Parent() == this) fsm->SetParent(nullptr);
}

// --- Life cycle ---

void FSMState::Initialize() {
  RQObject::Initialize();
  EngineExtensions::IsValid(ValidityOf(m_Reference), "FSMState.Reference");
  // The name is a snapshot: a later SetReference does not change it until the state is initialised
  // again.
  m_Name =
      std::string(GetTypeName()) + " - " + std::string(m_Reference.TypeName()) + "." + m_Reference.ToString();
}

void FSMState::Shutdown() {
  // Sub-machines go down while m_Fsm is still set, so hooks run by their shutdown can still reach
  // the machines above.
  ClearSubFsms(true);
  m_Fsm = nullptr;
  RQObject::Shutdown();
  LogLine("Shutdown: ", m_Name);
}

void FSMState::Reset() {
  RQObject::Reset();
  LogLine("Reset: ", m_Name);
}

template <class Call>
void FSMState::UpdateSubFsms(bool top, Call&& call) {
  // The size is re-read and the machine is held by a shared_ptr copy, because the call may attach
  // or detach machines; one appended meanwhile is reached in the same round.
  for (std::size_t i = 0; i < m_SubFsmList.size(); ++i) {
    const std::shared_ptr<FSM> fsm = m_SubFsmList[i];
    if (!fsm || !fsm->RQActive()) continue;
    if (!top && !fsm->ExecuteBackgroundUpdates()) continue;
    call(*fsm);
  }
}

void FSMState::Update() {
  RQObject::Update();
  // The rank is taken before the hook runs, so a hook that alters the stack does not change which
  // sub-machines are updated in this call.
  const bool top = IsTopStateInHierarchy();
  // Time is added before the hook: with StateTime at 0 and a frame of 0.02 s, FrontUpdate already
  // reads 0.02.
  m_StateTime += Platform::Time::DeltaTime();
  if (top) {
    FrontUpdate();
  } else {
    BackgroundUpdate();
  }
  UpdateSubFsms(top, [](FSM& fsm) { fsm.Update(); });
}

void FSMState::FixedUpdate() {
  RQObject::FixedUpdate();
  const bool top = IsTopStateInHierarchy();
  if (top) {
    FrontFixedUpdate();
  } else {
    BackgroundFixedUpdate();
  }
  UpdateSubFsms(top, [](FSM& fsm) { fsm.FixedUpdate(); });
}

void FSMState::LateUpdate() {
  RQObject::LateUpdate();
  const bool top = IsTopStateInHierarchy();
  if (top) {
    FrontLateUpdate();
  } else {
    BackgroundLateUpdate();
  }
  UpdateSubFsms(top, [](FSM& fsm) { fsm.LateUpdate(); });
}

void FSMState::OnGUI() {
  RQObject::OnGUI();
  for (std::size_t i = 0; i < m_SubFsmList.size(); ++i)
    if (const std::shared_ptr<FSM> fsm = m_SubFsmList[i]) fsm->OnGUI();
}

void FSMState::OnDrawGizmos() {
  RQObject::OnDrawGizmos();
  for (std::size_t i = 0; i < m_SubFsmList.size(); ++i)
    if (const std::shared_ptr<FSM> fsm = m_SubFsmList[i]) fsm->OnDrawGizmos();
}

// --- Hooks ---

void FSMState::Enter() {
  // An override that skips this base version also skips the exchange-table load; Exit has the same
  // rule for the unload.
  LogLine("Enter: ", m_Name);
  LoadDataFromExchangeTable();
}

void FSMState::Exit() {
  LogLine("Exit: ", m_Name);
  UnloadDataFromExchangeTable();
}

void FSMState::OnStateWillEnter(FSMState*) {}
void FSMState::OnStateHasEntered(FSMState*) {}
void FSMState::OnStateWillExit(FSMState*) {}
void FSMState::OnStateHasExited(FSMState*) {}

void FSMState::AskForExit(FSMState* nextState) {
  RQLog::LB(c_Tag, {"AskForExit: ", m_Name, "\nnextState: ", NameOf(nextState)});
  m_NeedToExit = true;
}

// NeedToExit plays no part here, so a state that must finish something before leaving has to
// override this.
bool FSMState::CanMoveTo(FSMState* nextState) {
  return nextState != nullptr;
}

bool FSMState::IsOver() {
  return m_IsOver;
}

void FSMState::FrontUpdate() {}
void FSMState::FrontFixedUpdate() {}
void FSMState::FrontLateUpdate() {}
void FSMState::BackgroundUpdate() {}
void FSMState::BackgroundFixedUpdate() {}
void FSMState::BackgroundLateUpdate() {}

// Each call climbs one level and ends at an unbound state or a machine without a parent. An
// override that does not call this version stops the climb.
void FSMState::OnSubStateChanged(FSMState* topState) {
  if (m_Fsm != nullptr && m_Fsm->Parent() != nullptr) m_Fsm->Parent()->OnSubStateChanged(topState);
}

void FSMState::FrontToBack() {
  LogLine("FrontToBack: ", m_Name);
}

void FSMState::BackToFront() {
  LogLine("BackToFront: ", m_Name);
}

void FSMState::OnTopStateChanged(FSMState* topState) {
  RQLog::LB(c_Tag, {"OnTopStateChanged: ", m_Name, "\ntopState: ", NameOf(topState)});
}

void FSMState::LoadDataFromExchangeTable() {}
void FSMState::UnloadDataFromExchangeTable() {}

// --- Properties ---

bool FSMState::IsTopStateInHierarchy() const noexcept {
  // Climbs from state to owning state. A state at index 0 of a sub-machine whose parent state is
  // at index 1 passes the first step and fails the second; an unstacked state (-1) fails at once.
  for (const FSMState* current = this; current != nullptr;) {
    if (current->m_StackIndex != 0) return false;
    current = current->m_Fsm != nullptr ? current->m_Fsm->Parent() : nullptr;
  }
  return true;
}

std::string FSMState::FormatSubStatesList(int indentLevel) const {
  std::string text;
  if (!m_Reference.IsNull()) text += EngineExtensions::IndentLine(m_Reference.ToString(), indentLevel, true);
  // Recurses through the machine's own outline: from level 0 the machine gets 1, writes its
  // reference at 2 tabs and its stacked states at 3.
  for (const auto& fsm : m_SubFsmList)
    if (fsm) text += fsm->FormatSubStatesList(Deeper(indentLevel, 1));
  return text;
}

// Testing against max - by keeps the check itself from overflowing, provided by is not negative.
// With indentLevel at max - 1 and by at 2, the result is max.
int FSMState::Deeper(int indentLevel, int by) noexcept {
  return indentLevel > std::numeric_limits<int>::max() - by ? std::numeric_limits<int>::max()
                                                            : indentLevel + by;
}

// --- Machine-only steps ---

void FSMState::SetStackIndex(int newStackIndex) {
  if (newStackIndex == m_StackIndex) return;
  // Moves 0 to 1 and 2 to 0 call a hook; 2 to 1 and -1 to 0 do not. The index is stored last, so
  // StackIndex still gives the old position inside the hook.
  if (m_StackIndex != -1 && newStackIndex != -1) {
    if (m_StackIndex == 0) {
      FrontToBackInternal();
    } else if (newStackIndex == 0) {
      BackToFrontInternal();
    }
  }
  m_StackIndex = newStackIndex;
}

void FSMState::FrontToBackInternal() {
  FrontToBack();
  for (std::size_t i = 0; i < m_SubFsmList.size(); ++i)
    if (const std::shared_ptr<FSM> fsm = m_SubFsmList[i]) fsm->FrontToBackInternal();
}

void FSMState::BackToFrontInternal() {
  BackToFront();
  for (std::size_t i = 0; i < m_SubFsmList.size(); ++i)
    if (const std::shared_ptr<FSM> fsm = m_SubFsmList[i]) fsm->BackToFrontInternal();
}

// The flags are reset before Enter so that an EndState called from Enter survives. A new state
// starts as over, hence the explicit clearing.
void FSMState::OnInternalEnter() {
  m_IsDead = false;
  m_IsOver = false;
  m_Active = true;
  m_StateTime = 0.0f;
  Enter();
}

// Exit runs first and so still sees the state active and at its old index.
void FSMState::OnInternalExit() {
  Exit();
  m_NeedToExit = false;
  m_Active = false;
  m_StackIndex = -1;
}

void FSMState::LogLine(std::string_view head, std::string_view text) const {
  RQLog::LB(c_Tag, {head, text});
}

// --- Sub-machines ---

void FSMState::PushSubFsm(const std::shared_ptr<FSM>& fsm, bool initialize) {
  if (!EngineExtensions::IsValid(fsm, "AdvancedFSMState.PushSubFsm() - fsm")) return;
  if (!EngineExtensions::IsValid(ValidityOf(fsm->Reference()),
                                 "AdvancedFSMState.PushSubFsm() - fsm.Reference"))
    return;
  if (m_SubFsm.Contains(fsm->Reference())) {
    RQLog::LogRed(LogCategory::c_Error,
                  "AdvancedFSMState.PushSubFsm() - a sub FSM is already referenced as " +
                      fsm->Reference().ToString() + ", this is prohibited!");
    return;
  }
  // The table entry and parent link come before Initialize, so initialisation can use the parent
  // and a repeated push of the reference is refused. The list entry comes last, which keeps the
  // machine out of the update loops until then.
  m_SubFsm.Add(fsm->Reference(), fsm);
  fsm->SetParent(this);
  if (initialize) fsm->Initialize();
  m_SubFsmList.push_back(fsm);
}

std::shared_ptr<FSM> FSMState::RemoveSubFsm(const Value& identifier, bool shutdown) {
  if (!EngineExtensions::IsValid(ValidityOf(identifier), "FSMState.RemoveSubFsm.identifier")) return nullptr;
  if (!m_SubFsm.Contains(identifier)) return nullptr;
  // This copy keeps the machine alive after both containers drop it, even when identifier refers
  // to the machine's own reference.
  std::shared_ptr<FSM> fsm = m_SubFsm.Get(identifier);
  if (!EngineExtensions::IsValid(fsm, "FSMState.RemoveSubFsm: " + identifier.ToString())) return nullptr;
  if (shutdown) fsm->Shutdown();
  m_SubFsm.Remove(identifier);
  std::erase(m_SubFsmList, fsm);
  return fsm;
}

void FSMState::ClearSubFsms(bool shutdown) {
  if (shutdown) {
    // Walks a copy, since a hook run during a shutdown may change the member list and invalidate
    // its iterators.
    for (const std::shared_ptr<FSM>& fsm : SubFsmList(m_SubFsmList))
      if (fsm) fsm->Shutdown();
  }
  m_SubFsm.Clear();
  m_SubFsmList.clear();
  LogLine("ClearSubFsms: ", m_Name);
}

// --- Exchange table ---

ValueTable& FSMState::Table() {
  return ClassState<ValueTable, &FSMState::ResetStatics>();
}

void FSMState::ResetStatics() {
  Table().Clear();
}

bool FSMState::CheckKey(const Value& key, std::string_view checkName) {
  return EngineExtensions::IsValid(ValidityOf(key), checkName);
}

void FSMState::WriteValue(const Value& key, Value value) {
  if (!CheckKey(key, "Hashtable.WriteValue.key")) return;
  Table().Set(key, std::move(value));
}

Value FSMState::ReadValueSimple(const Value& key, Value defaultValue, bool addIfMissing) {
  if (!CheckKey(key, "Hashtable.ReadValueSimple.key")) return defaultValue;
  ValueTable& table = Table();
  // The pointer is tested, not the value, so a stored null is returned instead of the default.
  if (const Value* stored = table.Find(key)) return *stored;
  // With addIfMissing, the first default wins: an absent key read with 5 stores 5, and a later
  // read with 9 gives 5.
  if (addIfMissing) table.Set(key, defaultValue);
  return defaultValue;
}

void FSMState::ClearExchangeTable() {
  Table().Clear();
}

// Gives the live table by reference, so later writes show through it.
const ValueTable& FSMState::ExchangeTable() {
  return Table();
}

}  // namespace RQTools
