#pragma once
// ScriptTypes: the registry of script types by name. ScriptType: one registered type.
//
// The registry stands in for reflection. A script type is known by a namespace-qualified name (e.g.
// "DEZuri.Main") only once registered, with a factory, optional field setters by name and an optional
// clone function. It builds scripts by name with fields set (content, AddByName), clones scripts for
// Scene::Instantiate, and is the allow-list for type look-ups by name (Find): nothing is ever looked up
// among the program's symbols.
// Invariants: one entry per name; registering a name again replaces its entry. Field setters and clone
// functions run after the script's constructor and before it is attached, so OnWake sees the values.
// Ownership: entries are handed out as std::shared_ptr<const ScriptType>, still usable after their name
// is registered again or unregistered. The registry is never destroyed. Main thread only.
// Failures: an error line, and the work goes on (see each function).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Bounds.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Script.h"

namespace Platform {

// A value for a field set by name. Integers and floating-point numbers convert into number fields of
// any kind where the value fits (ScriptTypes::Read); every other kind must match the field's type
// (an animation curve, a list of objects and a list of texts included).
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2, Vector3,
                                Vector4, Quaternion, Color, Color32, Rect, Bounds, ObjectRef, AnimationCurve,
                                std::vector<ObjectRef>, std::vector<std::string>>;
// Fields to set, in the order they are set.
using FieldValues = std::vector<std::pair<std::string, FieldValue>>;

// What a type is registered with.
template <class T>
struct ScriptTypeOptions {
  // Answers whether it took the value.
  using Setter = std::function<bool(T& script, const FieldValue& value)>;

  std::vector<std::pair<std::string, Setter>> Fields;
  // Copies what a clone must share with `from` into the new script `to`; empty: not clonable.
  std::function<void(const T& from, T& to)> Clone;
};

class ScriptType {
 public:
  static constexpr std::string_view c_EnabledField = "m_Enabled";

  const std::string& Name() const noexcept { return m_Name; }
  std::type_index Type() const noexcept { return m_Type; }
  bool CanClone() const noexcept { return static_cast<bool>(m_Clone); }

  // "m_Enabled" first, then the registered fields in registration order. Every type takes "m_Enabled"
  // (bool), the script's enabled flag; a clone copies that flag too.
  std::vector<std::string> FieldNames() const;
  bool HasField(std::string_view field) const;

  // Sets one field of `script`. False, with nothing changed, when the script is not exactly of this
  // type, the field is unknown or its setter refuses the value. A throwing setter throws on.
  bool SetField(Script& script, std::string_view field, const FieldValue& value) const;

  // Adds a new script of this type to `object`, with `fields` set in order before it wakes. A field
  // that cannot be set gives an error line; the script is added all the same, unless a setter throws:
  // that is logged and leaves the script out (an empty handle).
  ScriptRef AddTo(GameObject& object, const FieldValues& fields = {}) const;

  // Adds to `object` a copy of `original` (of exactly this type): its enabled flag, then the clone
  // function. Empty, with an error line, when the type has no clone function, `original` is of another
  // type or the clone function throws.
  ScriptRef CloneTo(const Script& original, GameObject& object) const;

 private:
  friend class ScriptTypes;

  using Prepare = std::function<void(Script&)>;
  using Adder = ScriptRef (*)(GameObject& object, const Prepare& prepare);
  using ErasedSetter = std::function<bool(Script&, const FieldValue&)>;

  ScriptType(std::string name, std::type_index type, Adder add)
      : m_Name(std::move(name)), m_Type(type), m_Add(add) {}

  template <class T>
  static ScriptRef AddOf(GameObject& object, const Prepare& prepare) {
    return object.AddScriptPrepared<T>([&prepare](T& script) { prepare(script); });
  }

  // Adds through m_Add; an exception from `prepare` is logged and gives an empty handle.
  ScriptRef AddGuarded(GameObject& object, const Prepare& prepare, std::string_view action) const;

  std::string m_Name;
  std::type_index m_Type;
  Adder m_Add;
  std::vector<std::pair<std::string, ErasedSetter>> m_Fields;
  std::function<void(const Script&, Script&)> m_Clone;
};

class ScriptTypes {
 public:
  // --- Registering ------------------------------------------------------------------------------------
  // T derives from Script and is default-constructible. An empty name is refused with an error line.
  template <class T>
  static void Register(std::string name, ScriptTypeOptions<T> options = {});
  static void Unregister(std::string_view name);
  // Back to the platform's own types only: "Platform.Camera", "Platform.Renderer",
  // "Platform.BoxCollider", "Platform.SphereCollider", "Platform.CapsuleCollider" and
  // "Platform.ParticleSystem", whose fields are named after their members (docs/content.md).
  // Engine::Reset (so Headless::Reset) calls it; a program registers its types at start-up.
  static void Reset();

  // --- Looking up -------------------------------------------------------------------------------------
  // Empty when no type is registered under `name`.
  static std::shared_ptr<const ScriptType> Find(std::string_view name);
  // The entry of the script's exact type (typeid), so a derived type needs its own registration to be
  // cloned; empty when that type is not registered. A C++ type registered under several names gives
  // the latest of them (after an Unregister, one of those left).
  static std::shared_ptr<const ScriptType> FindFor(const Script& script);
  template <class T>
  static std::shared_ptr<const ScriptType> Of() {
    return FindByType(typeid(T));
  }
  static std::vector<std::string> Names();  // sorted

  // --- Building by name -------------------------------------------------------------------------------
  // The script of type `name` added to `object` with `fields` set before it wakes (ScriptType::AddTo).
  // Empty, with an error line, when the object is gone or the name unknown.
  static ScriptRef AddByName(ObjectRef object, std::string_view name, const FieldValues& fields = {});

  // --- Making setters ---------------------------------------------------------------------------------
  // Reads `value` into `out` when it fits: bool from bool; an integer type from an integer, or from a
  // floating-point number with no fraction, in the type's range; a floating-point type from either kind
  // of number within its range (or not finite); std::string, the value types, AnimationCurve,
  // std::vector<ObjectRef> and std::vector<std::string> from exactly their own kind. False, with `out`
  // untouched, otherwise.
  // For clone functions: the object below `to`'s object that stands where `target` stands below
  // `from`'s object, found by child positions; `target` itself when it lies outside that tree, and an
  // empty handle when the copy has nothing in that place.
  static ObjectRef CloneReference(const ObjectRef& target, const Script& from, const Script& to);

  template <class M>
  static bool Read(const FieldValue& value, M& out);
  // A setter that writes the member `member` through Read.
  template <class T, class M>
  static std::function<bool(T&, const FieldValue&)> Member(M T::*member) {
    return [member](T& script, const FieldValue& value) { return Read(value, script.*member); };
  }
  // A setter that reads the value as the setter function's parameter type and calls it.
  template <class T, class V>
  static std::function<bool(T&, const FieldValue&)> Property(void (T::*set)(V)) {
    return [set](T& script, const FieldValue& value) {
      std::remove_cvref_t<V> read{};
      if (!Read(value, read)) return false;
      (script.*set)(std::move(read));
      return true;
    };
  }

 private:
  static void Add(std::shared_ptr<ScriptType> type);
  static std::shared_ptr<const ScriptType> FindByType(std::type_index type);
  static bool WholeNumber(double value, std::int64_t& out) noexcept;
};

template <class T>
void ScriptTypes::Register(std::string name, ScriptTypeOptions<T> options) {
  static_assert(std::is_base_of_v<Script, T>, "script types derive from Platform::Script");
  static_assert(std::is_default_constructible_v<T>, "script types are built without arguments");
  std::shared_ptr<ScriptType> type(new ScriptType(std::move(name), typeid(T), &ScriptType::AddOf<T>));
  // SetField and CloneTo check the exact type before these casts.
  for (auto& [field, setter] : options.Fields) {
    if (!setter) continue;
    type->m_Fields.emplace_back(std::move(field),
                                [setter = std::move(setter)](Script& script, const FieldValue& value) {
                                  return setter(static_cast<T&>(script), value);
                                });
  }
  if (options.Clone) {
    type->m_Clone = [clone = std::move(options.Clone)](const Script& from, Script& to) {
      clone(static_cast<const T&>(from), static_cast<T&>(to));
    };
  }
  Add(std::move(type));
}

template <class M>
bool ScriptTypes::Read(const FieldValue& value, M& out) {
  if constexpr (std::is_same_v<M, bool>) {
    const bool* flag = std::get_if<bool>(&value);
    if (flag == nullptr) return false;
    out = *flag;
    return true;
  } else if constexpr (std::is_integral_v<M>) {
    std::int64_t whole = 0;
    if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
      whole = *integer;
    } else if (const double* number = std::get_if<double>(&value)) {
      if (!WholeNumber(*number, whole)) return false;
    } else {
      return false;
    }
    if (!std::in_range<M>(whole)) return false;
    out = static_cast<M>(whole);
    return true;
  } else if constexpr (std::is_floating_point_v<M>) {
    if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
      out = static_cast<M>(*integer);
      return true;
    }
    const double* number = std::get_if<double>(&value);
    if (number == nullptr) return false;
    // A finite value beyond the type's range has no defined conversion.
    if (std::isfinite(*number) && std::fabs(*number) > static_cast<double>(std::numeric_limits<M>::max()))
      return false;
    out = static_cast<M>(*number);
    return true;
  } else {
    const M* exact = std::get_if<M>(&value);
    if (exact == nullptr) return false;
    out = *exact;
    return true;
  }
}

}  // namespace Platform
