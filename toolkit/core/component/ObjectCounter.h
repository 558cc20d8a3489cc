#pragma once
// ObjectCounter: live instances per concrete type, for leak hunting. Off by default. A base
// constructor cannot see the concrete type, so objects are counted by the factories that make them
// (RQObject::AddRQComponent, MakeRQ, Recycler::Create) and by scene scripts when they wake in play;
// a counted object takes itself off again when it is destroyed (a script when it is removed).
// Invariants: counts and snapshots change only while counting is on; a type is entered at its first
// count and keeps its place (first-seen order); counts may go below 0 for instances made while it
// was off.
// Ownership: counts and snapshots are class-wide (reset through ClassResets) and are the counter's
// own bookkeeping, not counted. A Type is kept as an identity only. Main thread only.
// Failures: nothing is thrown; removing a type that was never counted does nothing.

#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class Value;

class ObjectCounter {
 public:
  static constexpr const char* c_Tag = "Object";

  static bool Active();
  static void SetActive(bool active);

  // When active: adds 1 to the count of `type`, entering it when new.
  static void AddInstance(Type type);
  // When active and `type` is known: subtracts 1 (counts may go below 0).
  static void RemoveInstance(Type type);
  // The sum of all counts.
  static int GetObjectCount();

  // Reports in category c_Tag. With counting off it says only that; otherwise, with `log`, one plain
  // line: the reference's text, the total and the sum of differences, then the difference of each
  // type (first-seen order) whose difference is not 0, a difference being the count minus the count
  // in the reference's snapshot (the plain count without one). Then, when `reference` is not null
  // (any Value, compared and hashed as Values are), the current counts become its snapshot.
  static void DisplayCountersSinceLastCall(const Value& reference, bool log);

  static void ResetState();
};

}  // namespace RQTools
