/*
 * Maps script types to shared entries, once by name and once by C++ type, and uses the entries to
 * build and copy scripts on objects. A name look-up leads through AddTo to SetField for each value
 * given, while a clone starts from the original's typeid and runs the type's copy function; both
 * paths end in AddGuarded, which turns exceptions into an error line and an empty handle. The two
 * maps must change together, which Add, Unregister and Reset see to. Look-ups go through
 * SeededRegistry, so the platform's own types are present before the first search.
 */
#include "platform/content/ScriptTypes.h"

#include <cstddef>
#include <exception>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/device/Console.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoundColliders.h"

namespace Platform {

namespace {

// ByName may hold several entries for one C++ type; ByType holds one entry per type, the one that
// cloning uses. An entry in ByType is also in ByName, and ForgetByType keeps that true when a name
// is lost.
struct Table {
  std::map<std::string, std::shared_ptr<const ScriptType>, std::less<>> ByName;
  std::unordered_map<std::type_index, std::shared_ptr<const ScriptType>> ByType;
};

Table& Registry() {
  // Never destroyed: entries hold functions that other statics' destructors may still reach at exit.
  static Table* const s_Table = new Table();
  return *s_Table;
}

// The platform's own types are registered on the first use of the registry and again by every reset.
bool s_Seeded = false;

// For each type, Fields serves values given by name and Clone serves Instantiate. The two lists
// are separate, so a setting added to Fields alone would fall back to its default in clones.
void RegisterPlatformTypes() {
  ScriptTypeOptions<Camera> camera;
  camera.Fields = {
      {"m_Orthographic", ScriptTypes::Property(&Camera::SetOrthographic)},
      {"m_OrthographicSize", ScriptTypes::Property(&Camera::SetOrthographicSize)},
      {"m_FieldOfView", ScriptTypes::Property(&Camera::SetFieldOfView)},
      {"m_NearClipPlane", ScriptTypes::Property(&Camera::SetNearClipPlane)},
      {"m_FarClipPlane", ScriptTypes::Property(&Camera::SetFarClipPlane)},
  };
  camera.Clone = [](const Camera& from, Camera& to) {
    to.SetOrthographic(from.Orthographic());
    to.SetOrthographicSize(from.OrthographicSize());
    to.SetFieldOfView(from.FieldOfView());
    to.SetNearClipPlane(from.NearClipPlane());
    to.SetFarClipPlane(from.FarClipPlane());
  };
  ScriptTypes::Register<Camera>("Platform.Camera", std::move(camera));

  ScriptTypeOptions<Renderer> renderer;
  renderer.Fields = {{"m_LocalBounds", ScriptTypes::Property(&Renderer::SetLocalBounds)}};
  renderer.Clone = [](const Renderer& from, Renderer& to) { to.SetLocalBounds(from.LocalBounds()); };
  ScriptTypes::Register<Renderer>("Platform.Renderer", std::move(renderer));

  ScriptTypeOptions<BoxCollider> box;
  box.Fields = {{"m_Center", ScriptTypes::Property(&BoxCollider::SetCenter)},
                {"m_Size", ScriptTypes::Property(&BoxCollider::SetSize)},
                {"m_IsTrigger", [](BoxCollider& collider, const FieldValue& value) {
                   bool trigger = false;
                   if (!ScriptTypes::Read(value, trigger)) return false;
                   collider.SetIsTrigger(trigger);
                   return true;
                 }}};
  box.Clone = [](const BoxCollider& from, BoxCollider& to) {
    to.SetCenter(from.Center());
    to.SetSize(from.Size());
    to.SetIsTrigger(from.IsTrigger());
  };
  ScriptTypes::Register<BoxCollider>("Platform.BoxCollider", std::move(box));

  // Written against the base class Collider, so this one lambda fits the setter type of both the
  // sphere and the capsule, whose references convert to it.
  const auto trigger = [](Collider& collider, const FieldValue& value) {
    bool isTrigger = false;
    if (!ScriptTypes::Read(value, isTrigger)) return false;
    collider.SetIsTrigger(isTrigger);
    return true;
  };
  ScriptTypeOptions<SphereCollider> sphere;
  sphere.Fields = {{"m_Center", ScriptTypes::Property(&SphereCollider::SetCenter)},
                   {"m_Radius", ScriptTypes::Property(&SphereCollider::SetRadius)},
                   {"m_IsTrigger", trigger}};
  sphere.Clone = [](const SphereCollider& from, SphereCollider& to) {
    to.SetCenter(from.Center());
    to.SetRadius(from.Radius());
    to.SetIsTrigger(from.IsTrigger());
  };
  ScriptTypes::Register<SphereCollider>("Platform.SphereCollider", std::move(sphere));

  ScriptTypeOptions<CapsuleCollider> capsule;
  capsule.Fields = {{"m_Center", ScriptTypes::Property(&CapsuleCollider::SetCenter)},
                    {"m_Radius", ScriptTypes::Property(&CapsuleCollider::SetRadius)},
                    {"m_Height", ScriptTypes::Property(&CapsuleCollider::SetHeight)},
                    {"m_IsTrigger", trigger}};
  capsule.Clone = [](const CapsuleCollider& from, CapsuleCollider& to) {
    to.SetCenter(from.Center());
    to.SetRadius(from.Radius());
    to.SetHeight(from.Height());
    to.SetIsTrigger(from.IsTrigger());
  };
  ScriptTypes::Register<CapsuleCollider>("Platform.CapsuleCollider", std::move(capsule));

  ScriptTypeOptions<ParticleSystem> particles;
  particles.Fields = {{"m_Duration", ScriptTypes::Property(&ParticleSystem::SetDuration)},
                      {"m_Loop", ScriptTypes::Property(&ParticleSystem::SetLoop)},
                      {"m_PlayOnWake", ScriptTypes::Property(&ParticleSystem::SetPlayOnWake)}};
  particles.Clone = [](const ParticleSystem& from, ParticleSystem& to) {
    to.SetDuration(from.Duration());
    to.SetLoop(from.Loop());
    to.SetPlayOnWake(from.PlayOnWake());
  };
  ScriptTypes::Register<ParticleSystem>("Platform.ParticleSystem", std::move(particles));

  // A body keeps its settings in a clone (a spawner's clones of a decor template); the pending move is
  // the step's own and is not copied.
  ScriptTypeOptions<Rigidbody> body;
  body.Fields = {{"m_Velocity", ScriptTypes::Property(&Rigidbody::SetVelocity)},
                 {"m_UseGravity", ScriptTypes::Property(&Rigidbody::SetUseGravity)},
                 {"m_IsKinematic", ScriptTypes::Property(&Rigidbody::SetIsKinematic)},
                 {"m_Constraints", ScriptTypes::Property(&Rigidbody::SetConstraints)}};
  body.Clone = [](const Rigidbody& from, Rigidbody& to) {
    to.SetVelocity(from.Velocity());
    to.SetUseGravity(from.UseGravity());
    to.SetIsKinematic(from.IsKinematic());
    to.SetConstraints(from.Constraints());
    // Sleeping is not among the fields above, so only a clone carries it over.
    if (from.IsSleeping()) to.Sleep();
  };
  ScriptTypes::Register<Rigidbody>("Platform.Rigidbody", std::move(body));
}

Table& SeededRegistry() {
  if (!s_Seeded) {
    s_Seeded = true;  // first, so that the registrations below find the registry ready
    RegisterPlatformTypes();
  }
  return Registry();
}

void WriteError(const std::string& text, const ObjectRef& context = {}) {
  Console::Write(ELogLevel::Error, text, context);
}

ObjectRef RefOf(GameObject& object) noexcept {
  return ObjectRef::From(object);
}

}  // namespace

// --- ScriptType -----------------------------------------------------------------------------------------

std::vector<std::string> ScriptType::FieldNames() const {
  std::vector<std::string> names{std::string(c_EnabledField)};
  for (const auto& field : m_Fields)
    names.push_back(field.first);
  return names;
}

bool ScriptType::HasField(std::string_view field) const {
  if (field == c_EnabledField) return true;
  for (const auto& entry : m_Fields) {
    if (entry.first == field) return true;
  }
  return false;
}

bool ScriptType::SetField(Script& script, std::string_view field, const FieldValue& value) const {
  // The setters cast to the registered type without a check of their own, so only an exact match
  // may pass; even a derived type is turned away.
  if (std::type_index(typeid(script)) != m_Type) return false;
  // Taken before the registered fields, so a type's own field of this name would never be reached.
  if (field == c_EnabledField) {
    bool enabled = false;
    if (!ScriptTypes::Read(value, enabled)) return false;
    script.SetEnabled(enabled);
    return true;
  }
  for (const auto& entry : m_Fields) {
    if (entry.first == field) return entry.second(script, value);
  }
  return false;
}

// AddTo and CloneTo both add through here, so a throw from a setter or a clone function costs only
// this one script: the error line names the action, and the caller goes on with an empty handle.
ScriptRef ScriptType::AddGuarded(GameObject& object, const Prepare& prepare, std::string_view action) const {
  try {
    return m_Add(object, prepare);
  } catch (const std::exception& error) {
    WriteError(std::string(action) + " '" + m_Name + "' on '" + object.Name() + "' failed: " + error.what() +
                   "; the script is not added",
               RefOf(object));
  } catch (...) {
    WriteError(std::string(action) + " '" + m_Name + "' on '" + object.Name() +
                   "' failed: unknown exception; the script is not added",
               RefOf(object));
  }
  return {};
}

ScriptRef ScriptType::AddTo(GameObject& object, const FieldValues& fields) const {
  const ObjectRef context = RefOf(object);
  return AddGuarded(
      object,
      [this, &fields, &context](Script& script) {
        // Values go in list order, so of two for one field the later is set last. A refused value
        // is only reported, but a setter that throws leaves this loop and drops the whole script.
        for (const auto& [field, value] : fields) {
          if (SetField(script, field, value)) continue;
          WriteError(HasField(field) ? "Script type '" + m_Name + "': field '" + field +
                                           "' cannot take the value given; it keeps its default"
                                     : "Script type '" + m_Name + "' has no field '" + field + "'; ignored",
                     context);
        }
      },
      "Adding");
}

ScriptRef ScriptType::CloneTo(const Script& original, GameObject& object) const {
  if (!m_Clone || std::type_index(typeid(original)) != m_Type) {
    WriteError("Script type '" + m_Name + "' cannot clone this script on '" + original.Name() +
                   (m_Clone ? "': it is of another type" : "': no clone function is registered"),
               original.GameObject());
    return {};
  }
  return AddGuarded(
      object,
      [this, &original](Script& copy) {
        // Set before the clone function runs, which may therefore still change the flag.
        copy.SetEnabled(original.Enabled());
        m_Clone(original, copy);
      },
      "Cloning");
}

// --- ScriptTypes ----------------------------------------------------------------------------------------

namespace {

// After `gone` left the names: its type's entry by type, when it was `gone`, becomes one of the entries
// of that type still named (the last by name), or goes.
void ForgetByType(Table& table, const std::shared_ptr<const ScriptType>& gone) {
  const auto byType = table.ByType.find(gone->Type());
  // Nothing to do when another registration holds the type. With one type registered as "A" and
  // then "B", ByType holds B's entry: dropping "A" stops here, while dropping "B" goes on and puts
  // A's entry back.
  if (byType == table.ByType.end() || byType->second != gone) return;
  table.ByType.erase(byType);
  // ByName has already lost `gone`, so the scan can't pick it again; with no match the type
  // becomes unknown to FindFor.
  for (const auto& entry : table.ByName) {
    if (entry.second->Type() == gone->Type()) table.ByType.insert_or_assign(gone->Type(), entry.second);
  }
}

}  // namespace

void ScriptTypes::Add(std::shared_ptr<ScriptType> type) {
  if (type->m_Name.empty()) {
    WriteError("ScriptTypes::Register: a script type needs a name; refused");
    return;
  }
  Table& table = SeededRegistry();
  const std::shared_ptr<const ScriptType> entry = std::move(type);
  std::shared_ptr<const ScriptType> replaced;
  const auto named = table.ByName.find(entry->Name());
  if (named != table.ByName.end()) {
    replaced = std::exchange(named->second, entry);
  } else {
    table.ByName.emplace(entry->Name(), entry);
  }
  // An entry of another type that the name held is unregistered with it.
  if (replaced != nullptr && replaced->Type() != entry->Type()) ForgetByType(table, replaced);
  // Last, so that the newest registration of a type is the one FindFor gives, whatever name it
  // came under.
  table.ByType.insert_or_assign(entry->Type(), entry);
}

void ScriptTypes::Unregister(std::string_view name) {
  Table& table = SeededRegistry();
  const auto it = table.ByName.find(name);
  if (it == table.ByName.end()) return;
  // A copy, because erasing the map's element could otherwise destroy the entry that ForgetByType
  // still has to compare.
  const std::shared_ptr<const ScriptType> gone = it->second;
  table.ByName.erase(it);
  // The type may stay known under another name: FindFor then gives the latest of those left.
  ForgetByType(table, gone);
}

void ScriptTypes::Reset() {
  Table& table = Registry();
  table.ByName.clear();
  table.ByType.clear();
  // Set before registering, or the first Add would seed the registry from inside this call and the
  // types would be registered twice.
  s_Seeded = true;
  RegisterPlatformTypes();
}

std::shared_ptr<const ScriptType> ScriptTypes::Find(std::string_view name) {
  const Table& table = SeededRegistry();
  const auto it = table.ByName.find(name);
  return it == table.ByName.end() ? nullptr : it->second;
}

std::shared_ptr<const ScriptType> ScriptTypes::FindFor(const Script& script) {
  return FindByType(typeid(script));
}

std::shared_ptr<const ScriptType> ScriptTypes::FindByType(std::type_index type) {
  const Table& table = SeededRegistry();
  const auto it = table.ByType.find(type);
  return it == table.ByType.end() ? nullptr : it->second;
}

std::vector<std::string> ScriptTypes::Names() {
  std::vector<std::string> names;
  for (const auto& entry : SeededRegistry().ByName)
    names.push_back(entry.first);
  return names;
}

ScriptRef ScriptTypes::AddByName(ObjectRef object, std::string_view name, const FieldValues& fields) {
  GameObject* target = object.Get();
  if (target == nullptr) {
    WriteError("ScriptTypes::AddByName: the object for '" + std::string(name) + "' is missing or destroyed");
    return {};
  }
  // The shared pointer keeps the entry alive through AddTo even if code run by the new script
  // unregisters the name meanwhile.
  const std::shared_ptr<const ScriptType> type = Find(name);
  if (type == nullptr) {
    WriteError("ScriptTypes::AddByName: no script type is registered as '" + std::string(name) + "'", object);
    return {};
  }
  return type->AddTo(*target, fields);
}

// Serves Read for integer fields: 3.0 gives 3, while 3.5, NaN and 2^63 give false and leave `out`
// as it was. -2^63 passes, because the range includes its lower end.
bool ScriptTypes::WholeNumber(double value, std::int64_t& out) noexcept {
  // [-2^63, 2^63): every double there converts to a 64-bit integer without overflow.
  constexpr double c_Limit = 9223372036854775808.0;
  // 2^63 is exact as a double, whereas 2^63 - 1 would round up to it, so the upper test has to
  // refuse equality.
  if (!std::isfinite(value) || std::trunc(value) != value || value < -c_Limit || value >= c_Limit)
    return false;
  out = static_cast<std::int64_t>(value);
  return true;
}

// Climbs from the target to the original's object noting sibling positions, then walks the same
// positions down from the copy. For a target that is child 2 of the original's child 0, the path
// is {2, 0} and the walk takes Child(0), then Child(2). A target that is the original's object
// itself gives an empty path and so the copy's object. The copy must still have its children in
// the original's order when this runs.
ObjectRef ScriptTypes::CloneReference(const ObjectRef& target, const Script& from, const Script& to) {
  const ObjectRef original = from.GameObject();
  ObjectRef copy = to.GameObject();
  if (!target || !original || !copy) return target;
  // The child places from the original's object down to the target, deepest first.
  std::vector<std::size_t> path;
  for (ObjectRef at = target; at.Id() != original.Id(); at = at->Parent()) {
    // Tested before the step up, so the loop does not go on to read an empty handle.
    if (!at->Parent()) return target;  // outside the cloned tree
    path.push_back(at->SiblingIndex());
  }
  // Read backwards, since the path was noted from the bottom up; an empty handle on the way ends
  // the walk and is the result.
  for (auto it = path.rbegin(); it != path.rend() && copy; ++it)
    copy = copy->Child(*it);
  return copy;
}

}  // namespace Platform
