#pragma once
// FirstRowSheet<T>: the one row of a one-row sheet (Settings, Monetization), kept for the whole game
// and read again after every successful sheet-data pull.
//
// T is a row class (RQ_TBL_ROW) with the constant c_SheetName. Invariants: Init reads the sheet
// (TBL::GetSheet<T>) and, on its first call only, registers the same read as a row-class pull listener,
// so however often it is called one re-read runs per pull. A read whose sheet has a kept row makes its
// first row the current one; a read without one leaves the current row as it was. Instance calls Init
// when it never ran; without a current row it gives a row of defaults (T made without arguments).
// Ownership: the rows are shared with the sheet data; the state is class-wide per T (reset through
// ClassResets). Main thread only.
// Failures: none of its own; the sheet-data client reports missing sheets.

#include <memory>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

template <class T>
class FirstRowSheet {
 public:
  FirstRowSheet() = delete;

  static void Init() {
    Fetch();
    State& state = Current();
    if (state.registered) return;
    state.registered = true;
    RQTools::TBL::RegisterOnPullSuccess(&state, &FirstRowSheet::Fetch, true);
  }

  static void Fetch() {
    const std::vector<std::shared_ptr<T>> rows = RQTools::TBL::GetSheet<T>(T::c_SheetName);
    if (!rows.empty()) Current().row = rows.front();
  }

  static std::shared_ptr<const T> Instance() {
    State& state = Current();
    if (!state.registered) Init();
    if (state.row) return state.row;
    if (!state.defaults) state.defaults = std::make_shared<const T>();
    return state.defaults;
  }

  // The row read last; null before a read found one.
  static const std::shared_ptr<T>& Row() { return Current().row; }

  static void ResetState() { Current() = State{}; }

 private:
  struct State {
    bool registered = false;
    std::shared_ptr<T> row;
    std::shared_ptr<const T> defaults;
  };
  static State& Current() { return RQTools::ClassState<State, &FirstRowSheet::ResetState>(); }
};

}  // namespace DEZuri
