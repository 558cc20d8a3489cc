#pragma once
// SingletonConstructor: the type-keyed registry of the toolkit's managers (static). Each registered
// type has one creator (a Construct) and at most one instance. Managers are reached through
// Singleton<X>::Instance(), which asks this registry.
// Invariants: the table is keyed by the exact type, never by a base type. The first lookup of any
// type registers the built-in creators first (SetBuiltInCreators).
// Ownership: the registry holds each instance (shared) until KillInstanceTable or ResetState, which
// only forget it: nothing is shut down through the registry. The tables are class-wide, reset through
// ClassResets. Main thread only; the tables are not locked.
// Failures: a lookup of a type without a creator logs on Error (the message, then the call stack)
// every time and creates nothing; a creator that gave null leaves an empty entry.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class SingletonConstructor : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SingletonConstructor)

 public:
  // Takes nothing and returns the new instance (or null).
  //
  // Creator convention. A registered class X has a static CreateInstance() returning the new object
  // as an RQObject, and it is the only code that constructs an X. Singleton<X> gives that operation
  // (Singleton.h): it returns the existing instance when one is registered; when X has no creator it
  // logs a "Warning" line and registers itself; then it builds a new X and returns it, neither stored
  // nor initialised (the registry does both).
  using Construct = std::function<std::shared_ptr<RQObject>()>;
  using CreatorList = std::vector<std::pair<Type, Construct>>;

  // --- Set-up ---
  // The creators that InitializeTables registers, in order. The managers registered by default
  // (AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager) live in
  // higher layers that this one cannot include, so the application layer hands their creators over at
  // start-up, in that order, before the first lookup:
  //   SingletonConstructor::SetBuiltInCreators({
  //       {Type::Of<AssetManager>(), &AssetManager::CreateInstance},
  //       ...
  //       {Type::Of<ContextManager>(), &ContextManager::CreateInstance}});
  // A later call takes effect at the next InitializeTables.
  static void SetBuiltInCreators(CreatorList creators);
  // Registers the built-in creators through PushCreatorTable, in order, then marks the tables as
  // initialised. Runs by itself on the first lookup.
  static void InitializeTables();
  // Registers the creator of `t`, replacing an existing one.
  static void PushCreatorTable(Type t, Construct ctr);
  // While set, logs each creator added or updated (on Info) and each instance created (on Infos).
  static void EnableLog(bool b);

  // --- Instances ---
  // The instance of `t`, created and initialised on the first request: stored before its Initialize
  // runs, so a lookup of `t` from inside that Initialize returns it. Null when `t` has no creator
  // (two "Error" lines) or its creator gave null (the empty entry stays: the creator is not called
  // again).
  static std::shared_ptr<RQObject> GetInstanceTable(Type t);
  // Forgets the instance of `t`, without shutting it down; the next request creates a new one.
  static void KillInstanceTable(Type t);
  // An entry for `t` exists in the instance table (possibly null).
  static bool ContainsInstance(Type t);
  // A creator for `t` is registered.
  static bool ContainsConstructor(Type t);

  // Empties both tables, the built-in list and the flags, as at start-up (tests).
  static void ResetState();

 private:
  static void CreateInstanceTable(Type t);
};

}  // namespace RQTools
