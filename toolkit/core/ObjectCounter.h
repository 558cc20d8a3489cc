#pragma once
// ObjectCounter: live instances per concrete type, for leak hunting. Off by default.
//
// A base constructor cannot see the concrete type, so objects are counted by the factories that
// make them (RQObject::AddRQComponent, MakeRQ) and by scene scripts when they wake.

#include "toolkit/core/TypeName.h"

namespace RQTools {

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

  static void ResetState();
};

}  // namespace RQTools
