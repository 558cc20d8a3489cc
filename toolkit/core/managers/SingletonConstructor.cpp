/*
 * Keeps creators and instances in two tables keyed by type and builds an instance on its first
 * lookup. GetInstanceTable registers the built-in creators if that has not happened yet, returns a
 * stored entry if there is one, and otherwise has CreateInstanceTable run the creator and store
 * the result before it initialises the object. Creators and Initialize may call back into the
 * registry, so the tables are searched again after such calls instead of keeping iterators.
 */
#include "toolkit/core/managers/SingletonConstructor.h"

#include <string>
#include <unordered_map>

#include "platform/base/Diagnostics.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {
namespace {

struct RegistryState {
  std::unordered_map<Type, SingletonConstructor::Construct> creators;
  std::unordered_map<Type, std::shared_ptr<RQObject>> instances;
  SingletonConstructor::CreatorList builtIns;
  bool initialized = false;
  bool log = false;
};

RegistryState& State() {
  return ClassState<RegistryState, &SingletonConstructor::ResetState>();
}

std::string Quoted(Type t) {
  return "SingletonConstructor : '" + std::string(t.FullName()) + "'";
}

}  // namespace

void SingletonConstructor::SetBuiltInCreators(CreatorList creators) {
  State().builtIns = std::move(creators);
}

void SingletonConstructor::InitializeTables() {
  // A copy: a creator registered here may not change the list under the loop.
  const CreatorList builtIns = State().builtIns;
  // A built-in replaces a creator pushed earlier for the same type, so a creator meant to override
  // a built-in has to be pushed after this has run.
  for (const auto& [type, creator] : builtIns)
    PushCreatorTable(type, creator);
  State().initialized = true;
}

void SingletonConstructor::PushCreatorTable(Type t, Construct ctr) {
  RegistryState& s = State();
  const bool added = s.creators.insert_or_assign(t, std::move(ctr)).second;
  if (s.log)
    RQLog::Log(LogCategory::c_Info, Quoted(t) + (added ? " constructor added." : " constructor updated."));
}

void SingletonConstructor::EnableLog(bool b) {
  State().log = b;
}

std::shared_ptr<RQObject> SingletonConstructor::GetInstanceTable(Type t) {
  if (!State().initialized) InitializeTables();
  if (const auto it = State().instances.find(t); it != State().instances.end()) return it->second;

  CreateInstanceTable(t);
  const auto it = State().instances.find(t);
  // No entry here means that no creator was registered. A creator that gave null does leave an
  // entry, which passes this test and is stopped by the null test before Initialize.
  if (it == State().instances.end()) return nullptr;
  // Held here: Initialize may kill the entry or add others, which moves the table's nodes around.
  std::shared_ptr<RQObject> instance = it->second;
  if (instance) instance->Initialize();
  return instance;
}

void SingletonConstructor::CreateInstanceTable(Type t) {
  RegistryState& s = State();
  const auto creator = s.creators.find(t);
  if (creator == s.creators.end()) {
    RQLog::LogRed(LogCategory::c_Error,
                  "Contructor of type '" + std::string(t.FullName()) +
                      "' has not been defined into SingletonConstructor tables. You may need to "
                      "use function PushCreatorTable().");
    RQLog::LogRed(LogCategory::c_Error, Platform::Diagnostics::CallStack());
    return;
  }
  // A copy: the creator may register creators of its own while it runs.
  const Construct construct = creator->second;
  // Calling an empty Construct would throw std::bad_function_call, so it is treated like a creator
  // that gave null.
  std::shared_ptr<RQObject> created = construct ? construct() : nullptr;
  State().instances.insert_or_assign(t, std::move(created));
  if (State().log) RQLog::Log(LogCategory::c_Infos, Quoted(t) + " instance created.");
}

void SingletonConstructor::KillInstanceTable(Type t) {
  State().instances.erase(t);
}

bool SingletonConstructor::ContainsInstance(Type t) {
  return State().instances.contains(t);
}

bool SingletonConstructor::ContainsConstructor(Type t) {
  return State().creators.contains(t);
}

void SingletonConstructor::ResetState() {
  // Moved out first: destroying an instance may look at the registry.
  RegistryState old = std::move(State());
  // Needed even after the move, which only copies the flags: initialized would stay true and the
  // next lookup would skip the built-ins. The old instances are destroyed after this line, when
  // the function returns.
  State() = RegistryState{};
}

}  // namespace RQTools
