/*
 * Lets state-machine tests record what a machine does and compare it as lists of text. A Recorder
 * notes a hook before doing anything else in it, so the entries stand in call order even when one
 * hook sets off another. The fixture creates a machine in SetUp, registers recorders on it and
 * lends them all one journal; a RecordingFsm can write to the same one. A test sets a recorder's
 * switches, drives the machine, then filters the journal with Calls or compares the stack, queue
 * and console messages. Notifications of the FSM class go to a separate list, and only after
 * RecordEvents.
 */
#pragma once
// Recording states and the fixture shared by the state-machine tests.
//
// A Recorder writes every hook the machine calls into a journal, as "<reference>.<Hook>" or
// "<reference>.<Hook>(<argument's reference>)", and can be told to end, refuse moves or throw.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Console.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace FsmTests {

RQ_ENUM(Tests, EScreen, int, Menu, Game, Pause, Shop, Credits)
// Shares member names and numbers with EScreen: its members are other references.
RQ_ENUM(Tests, ELayer, int, Menu, Game)

using RQTools::FSM;
using RQTools::FSMState;
using RQTools::Value;
using Journal = std::vector<std::string>;

// Null has a label too, so a hook that is handed no state can still be noted, as in
// "OnTopStateChanged(null)".
inline std::string LabelOf(const FSMState* state) {
  return state == nullptr ? std::string("null") : state->Reference().ToString();
}

// With its switches untouched a Recorder adds only notes to the lifecycle hooks, which pass on to
// FSMState. The OnStateWill and OnStateHas hooks and the update hooks do not call the base.
class Recorder : public FSMState {
  RQ_DYNAMIC_TYPE_NAME(Tests, Recorder)

 public:
  Recorder(Value reference, Journal& journal) : FSMState(std::move(reference)), m_Journal(journal) {}

  // --- Behaviour switches ---
  int endAfterAsks = 0;      // above 0: EndState on that AskForExit (1 = the first)
  // The question is noted even when it is refused.
  bool refuseMoves = false;  // CanMoveTo answers false
  // The throw comes last in Enter, after the base call and onEnter, so their effects are already
  // in place. Exit follows the same order.
  bool throwOnEnter = false;
  bool throwOnExit = false;
  bool throwOnAsk = false;
  // The callbacks run inside the hook, which lets a test call the machine again while it is in the
  // middle of a change.
  std::function<void()> onEnter;
  std::function<void()> onAskForExit;
  std::function<void()> onExit;
  std::function<void()> onFrontUpdate;

  // --- What the state saw ---
  int asks = 0;
  // Stays at -2 until Enter has run.
  int indexAtEnter = -2;
  bool activeAtEnter = false;

  using FSMState::ClearSubFsms;
  using FSMState::PushSubFsm;
  using FSMState::RemoveSubFsm;

  void Initialize() override {
    Note("Initialize");
    FSMState::Initialize();
  }
  void Shutdown() override {
    Note("Shutdown");
    FSMState::Shutdown();
  }
  void Enter() override {
    Note("Enter");
    // Read before the base call and onEnter, so both values show what the machine had set up by
    // the time it called Enter.
    indexAtEnter = StackIndex();
    activeAtEnter = Active();
    FSMState::Enter();
    if (onEnter) onEnter();
    if (throwOnEnter) throw std::runtime_error("boom on enter");
  }
  void Exit() override {
    Note("Exit");
    FSMState::Exit();
    if (onExit) onExit();
    if (throwOnExit) throw std::runtime_error("boom on exit");
  }
  void AskForExit(FSMState* next) override {
    Note("AskForExit", next);
    FSMState::AskForExit(next);
    // Thrown before the count goes up, so a throwing ask is not included in asks.
    if (throwOnAsk) throw std::logic_error("boom on ask");
    ++asks;
    // Once the number is reached, each later ask ends the state again: with 2, the first ask does
    // nothing, the second and third both call EndState.
    if (endAfterAsks > 0 && asks >= endAfterAsks) EndState();
    if (onAskForExit) onAskForExit();
  }
  bool CanMoveTo(FSMState* next) override {
    Note("CanMoveTo", next);
    // A refusal skips the base; without one, FSMState still has the last word.
    return !refuseMoves && FSMState::CanMoveTo(next);
  }
  void OnStateWillEnter(FSMState* s) override { Note("OnStateWillEnter", s); }
  void OnStateHasEntered(FSMState* s) override { Note("OnStateHasEntered", s); }
  void OnStateWillExit(FSMState* s) override { Note("OnStateWillExit", s); }
  void OnStateHasExited(FSMState* s) override { Note("OnStateHasExited", s); }
  void FrontUpdate() override {
    Note("FrontUpdate");
    if (onFrontUpdate) onFrontUpdate();
  }
  void BackgroundUpdate() override { Note("BackgroundUpdate"); }
  void FrontFixedUpdate() override { Note("FrontFixedUpdate"); }
  void BackgroundFixedUpdate() override { Note("BackgroundFixedUpdate"); }
  void FrontLateUpdate() override { Note("FrontLateUpdate"); }
  void BackgroundLateUpdate() override { Note("BackgroundLateUpdate"); }
  void OnGUI() override {
    Note("OnGUI");
    FSMState::OnGUI();
  }
  void OnSubStateChanged(FSMState* top) override {
    Note("OnSubStateChanged", top);
    FSMState::OnSubStateChanged(top);
  }

 protected:
  void FrontToBack() override {
    Note("FrontToBack");
    FSMState::FrontToBack();
  }
  void BackToFront() override {
    Note("BackToFront");
    FSMState::BackToFront();
  }
  void OnTopStateChanged(FSMState* top) override {
    Note("OnTopStateChanged", top);
    FSMState::OnTopStateChanged(top);
  }

 private:
  // Calls takes these entries apart again, so the two formats and its search must change together.
  void Note(std::string_view hook) { m_Journal.push_back(LabelOf(this) + "." + std::string(hook)); }
  void Note(std::string_view hook, const FSMState* argument) {
    m_Journal.push_back(LabelOf(this) + "." + std::string(hook) + "(" + LabelOf(argument) + ")");
  }

  // Borrowed, not owned: the journal must outlive every recorder that writes to it.
  Journal& m_Journal;
};

// A state with every default behaviour.
class PlainState : public FSMState {
  RQ_DYNAMIC_TYPE_NAME(Tests, PlainState)

 public:
  using FSMState::FSMState;
  using FSMState::PushSubFsm;
};

// A machine that notes its Initialize and Shutdown, and its profiling samples.
class RecordingFsm : public FSM {
  RQ_DYNAMIC_TYPE_NAME(Tests, RecordingFsm)

 public:
  RecordingFsm(Value reference, Journal& journal) : FSM(std::move(reference)), m_Journal(journal) {}

  // The "Fsm" prefix keeps the machine's entries apart from a state's "Initialize" and "Shutdown"
  // when Calls filters them.
  void Initialize() override {
    m_Journal.push_back(Reference().ToString() + ".FsmInitialize");
    FSM::Initialize();
  }
  void Shutdown() override {
    m_Journal.push_back(Reference().ToString() + ".FsmShutdown");
    FSM::Shutdown();
  }

 protected:
  void BeginProfilerSample(std::string_view sample) override {
    // Profiler entries carry no reference. Calls takes an entry without a dot or parenthesis
    // whole, so "End" can be asked for as it is.
    m_Journal.push_back("Begin " + std::string(sample));
  }
  void EndProfilerSample() override { m_Journal.push_back("End"); }

 private:
  Journal& m_Journal;
};

class FsmTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    fsm = std::make_shared<FSM>(Value("Main"));
  }
  void TearDown() override {
    // The machine is released before the base fixture cleans up, and while the journal still
    // exists for anything written on the way out.
    fsm.reset();
    FreshProcessTest::TearDown();
  }

  std::shared_ptr<Recorder> Register(Value reference) { return Register(*fsm, std::move(reference)); }
  std::shared_ptr<Recorder> Register(FSM& machine, Value reference) {
    // The caller gets the state only after registration, so switches set on it cannot affect hooks
    // run by RegisterState itself.
    auto state = std::make_shared<Recorder>(std::move(reference), journal);
    machine.RegisterState(state);
    return state;
  }

  // The references of the stacked states, top first.
  static std::vector<std::string> StackOf(const FSM& machine) {
    std::vector<std::string> labels;
    for (const auto& state : machine.GetStates())
      labels.push_back(LabelOf(state.get()));
    return labels;
  }
  // Index 0 comes first in the result.
  static std::vector<std::string> QueueOf(const FSM& machine) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < machine.NextStatesCount(); ++i)
      labels.push_back(LabelOf(machine.GetNextState(static_cast<int>(i)).get()));
    return labels;
  }

  // The journal entries of these hooks, in order.
  std::vector<std::string> Calls(std::initializer_list<std::string_view> hooks) const {
    std::vector<std::string> found;
    for (const std::string& entry : journal) {
      // For "Menu.CanMoveTo(Game)" the dot is at 4 and the parenthesis at 14, so 14 - 4 - 1 = 9
      // characters give "CanMoveTo". Without a parenthesis the rest of the entry is taken. The
      // first dot decides, so labels must not contain one.
      const auto dot = entry.find('.');
      const auto open = entry.find('(');
      const std::string_view hook =
          std::string_view(entry).substr(dot + 1, open == std::string::npos ? open : open - dot - 1);
      // The result keeps the journal's order, not that of the hooks asked for; a hook listed twice
      // would give its entries twice.
      for (std::string_view wanted : hooks)
        if (hook == wanted) found.push_back(entry);
    }
    return found;
  }

  // The messages of the console lines of a category ("<project><time> - <category> - <message>").
  static std::vector<std::string> Messages(std::string_view category,
                                           std::optional<Platform::ELogLevel> level = std::nullopt) {
    std::vector<std::string> messages;
    // The separators on both sides make the category match as a whole, and the message is all that
    // follows the first match.
    const std::string marker = " - " + std::string(category) + " - ";
    for (const auto& entry : Platform::Headless::ConsoleEntries()) {
      // Without a level, entries of every level are taken.
      if (level && entry.Level != *level) continue;
      const auto at = entry.Text.find(marker);
      if (at != std::string::npos) messages.push_back(entry.Text.substr(at + marker.size()));
    }
    return messages;
  }
  static std::vector<std::string> Errors() { return Messages("Error"); }

  // Records the class-wide notifications as "enter X", "exit X", "top A>B" and "exception <what>".
  void RecordEvents() {
    // These notifications belong to the class, not to one machine, so events of a second machine
    // land in the same list.
    FSM::OnEnterState().Subscribe([this](FSMState* s) { events.push_back("enter " + LabelOf(s)); });
    FSM::OnExitState().Subscribe([this](FSMState* s) { events.push_back("exit " + LabelOf(s)); });
    FSM::OnTopStateChanged().Subscribe([this](FSMState* former, FSMState* top) {
      events.push_back("top " + LabelOf(former) + ">" + LabelOf(top));
    });
    FSM::ExceptionThown().Subscribe(
        [this](const std::exception& e) { events.push_back(std::string("exception ") + e.what()); });
  }

  // Declared before fsm and therefore destroyed after it.
  Journal journal;
  std::vector<std::string> events;
  std::shared_ptr<FSM> fsm;
};

}  // namespace FsmTests
