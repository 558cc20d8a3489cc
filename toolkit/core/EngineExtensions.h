#pragma once
// EngineExtensions: small utility operations on engine and plain values (static, stateless).
//
// Two kinds of objects are told apart throughout:
// - engine objects, held through Platform::Ref<T> handles (scene objects and scripts): missing means
//   an empty handle or one whose object was destroyed;
// - plain objects, held through pointers or std::shared_ptr: missing means a null pointer. A pointer
//   to a destroyed scene object is therefore present, as a plain reference.
//
// IsValid is the toolkit's validity check, used before touching an object: it returns true when the
// object is present; otherwise it writes "<name> is invalid" as a red line in category "Error" with
// the context object attached, requests a debugger break when asked (an attached debugger pauses,
// otherwise nothing happens) and returns false, so that the caller can skip its work. Default names:
// "Object" for engine objects, "object" for plain ones, and "Object" for both in the forms that take
// a context and no name.
//
// The number parsers are tolerant: they turn every "," into "." first (a decimal comma, never a
// thousands separator), then accept the invariant form with surrounding white space, one leading or
// trailing sign, parentheses for a negative value, a decimal point, an exponent and one invariant
// currency sign "¤" (U+00A4) before or after the number; no other currency sign. Floats and doubles
// also take "NaN", "Infinity" and "-Infinity" (any letter case). Each parses straight to its own type,
// rounding correctly once; a value outside the type's range (overflow, or a non-zero value that
// underflows to zero) does not parse. The integer form takes a fraction of zeros only ("3.0", and
// "1.5e1" is 15). A text that does not parse writes "Unable to Parse <kind> from string: <text>" as a
// plain line in category "Error" and gives the caller's default.
//
// In this engine one GameObject is both the scene object and its node in the hierarchy, so the
// hierarchy operations take a Platform::ObjectRef. Main thread only, like the scene they read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "toolkit/core/TypeName.h"

namespace RQTools {

class EngineExtensions {
 public:
  using ObjectRef = Platform::ObjectRef;

  // --- Validity: engine objects (missing = empty or destroyed) ----------------------------------------
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj) {
    return Check(static_cast<bool>(obj), "Object", true, {});
  }
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, std::string_view objName) {
    return Check(static_cast<bool>(obj), objName, true, {});
  }
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, std::string_view objName, bool debugBreak) {
    return Check(static_cast<bool>(obj), objName, debugBreak, {});
  }
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, const ObjectRef& context) {
    return Check(static_cast<bool>(obj), "Object", true, context);
  }
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, std::string_view objName, const ObjectRef& context) {
    return Check(static_cast<bool>(obj), objName, true, context);
  }
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, std::string_view objName, bool debugBreak,
                      const ObjectRef& context) {
    return Check(static_cast<bool>(obj), objName, debugBreak, context);
  }

  // --- Validity: plain objects (missing = null) ---------------------------------------------------------
  static bool IsValid(const void* obj) { return Check(obj != nullptr, "object", true, {}); }
  static bool IsValid(const void* obj, std::string_view objName) {
    return Check(obj != nullptr, objName, true, {});
  }
  static bool IsValid(const void* obj, std::string_view objName, bool debugBreak) {
    return Check(obj != nullptr, objName, debugBreak, {});
  }
  static bool IsValid(const void* obj, const ObjectRef& context) {
    return Check(obj != nullptr, "Object", true, context);
  }
  static bool IsValid(const void* obj, std::string_view objName, const ObjectRef& context) {
    return Check(obj != nullptr, objName, true, context);
  }
  static bool IsValid(const void* obj, std::string_view objName, bool debugBreak, const ObjectRef& context) {
    return Check(obj != nullptr, objName, debugBreak, context);
  }
  // The same for shared objects.
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj) {
    return IsValid(static_cast<const void*>(obj.get()));
  }
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, std::string_view objName) {
    return IsValid(static_cast<const void*>(obj.get()), objName);
  }
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, std::string_view objName, bool debugBreak) {
    return IsValid(static_cast<const void*>(obj.get()), objName, debugBreak);
  }
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, const ObjectRef& context) {
    return IsValid(static_cast<const void*>(obj.get()), context);
  }
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, std::string_view objName, const ObjectRef& context) {
    return IsValid(static_cast<const void*>(obj.get()), objName, context);
  }
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, std::string_view objName, bool debugBreak,
                      const ObjectRef& context) {
    return IsValid(static_cast<const void*>(obj.get()), objName, debugBreak, context);
  }

  // --- Null tests -----------------------------------------------------------------------------------------
  // True for a null pointer, and for an engine object that is missing (empty or destroyed).
  static bool IsNull(const void* obj) noexcept { return obj == nullptr; }
  template <class T>
  static bool IsNull(const std::shared_ptr<T>& obj) noexcept {
    return obj == nullptr;
  }
  template <class T>
  static bool IsNull(const Platform::Ref<T>& obj) noexcept {
    return !obj;
  }
  template <class T>
  static bool IsNonNull(const T& obj) noexcept {
    return !IsNull(obj);
  }

  // Does nothing: it makes a value count as used.
  template <class T>
  static constexpr void CancelUnunsedWarning(const T& /*obj*/) noexcept {}

  // --- Checked conversion to an interface (an abstract class) ---------------------------------------------
  // 1. `obj` null, empty or not a T: null, nothing logged.
  // 2. An engine object that was destroyed (its type can no longer be read, so it is reported
  //    whatever T is): a plain "Warning" line `The interface object null was "empty"`, and null.
  // 3. T is not abstract: a plain "Warning" line "SafeConvert is uselesswith non-interface type -
  //    used here: <full name of T>", and `obj` as a T.
  // 4. Otherwise `obj` as a T.
  // A handle gives the interface as a pointer for the current call, since a handle names a scene
  // object or script type, not an interface.
  template <class T, class U>
  static std::shared_ptr<T> SafeConvert(const std::shared_ptr<U>& obj);
  template <class T, class U>
  static T* SafeConvert(U* obj);
  template <class T, class U>
  static T* SafeConvert(const Platform::Ref<U>& obj);
  // In place: keeps *obj when SafeConvert<T>(*obj) gives the object, clears it otherwise, and
  // returns whether it was kept.
  template <class T, class U>
  static bool SafeConvert(std::shared_ptr<U>* obj);
  template <class T, class U>
  static bool SafeConvert(Platform::Ref<U>* obj);

  // --- Scripts --------------------------------------------------------------------------------------------
  // The first script that is a T on `obj`; when there is none, a new T added to it (woken at once on
  // an active object). A missing `obj` throws Platform::MissingObjectError, as touching any missing
  // engine object does.
  template <class T>
  static Platform::Ref<T> GetOrAddComponent(const ObjectRef& obj);

  // --- Number parsing (see the top of this file) -----------------------------------------------------------
  static int ParseInt(std::string_view text, int defaultValue);
  // Parses with the default 0 and gives the integer as a float.
  static float ParseInt(std::string_view text);
  static float ParseFloat(std::string_view text, float defaultValue = 0.0f);
  static double ParseDouble(std::string_view text, double defaultValue = 0.0);

  // --- Text -----------------------------------------------------------------------------------------------
  // A negative precision keeps the text. Otherwise a text holding `decimalChar` is cut to end
  // `decimalPrecision` characters after its first `decimalChar` (shorter texts are kept), and "0" is
  // appended when the result ends with `decimalChar`: ("12.345", '.', 1) -> "12.3", 0 -> "12.0".
  // A text without `decimalChar` is kept.
  static std::string LimitDecimalPrecision(std::string_view text, char decimalChar, int decimalPrecision);
  // `indentLevel` tabs (none when it is not above 0), the text and a line feed. The line feed is
  // always written: `addNewLine` is kept for its callers, which all pass true.
  static std::string IndentLine(std::string_view text, int indentLevel, bool addNewLine);
  // The part after the last "." ("A.B.C" -> "C"); the text itself when it holds no ".".
  static std::string ClassNameClean(std::string_view text);

  // --- Hierarchy and layers -------------------------------------------------------------------------------
  // The names from the top of the hierarchy down to `trans`, joined by "/" ("Root/Child/Leaf").
  // A missing `trans` fails IsValid as "GetHierarchyAsFormatedString.trans" and gives "".
  static std::string GetHierarchyAsFormatedString(const ObjectRef& trans);
  // The names below `root` down to `trans`: the walk up stops at `root` (not included) or at the top,
  // so a `root` that is no ancestor gives the full path. A missing `trans` or `root` fails IsValid as
  // "GetHierarchyAsFormatedString.trans" or ".root" and gives ""; `trans` equal to `root` gives "".
  static std::string GetHierarchyAsFormatedString(const ObjectRef& trans, const ObjectRef& root);
  // "/" and the name for every level from the top down ("/Root/Child/Leaf"); "" when missing.
  static std::string GetPath(const ObjectRef& trans);
  // The same text, built recursively from the parent.
  static std::string GetPathBuilder(const ObjectRef& trans);
  // The other children of the parent, in child order. Empty (the "none" answer) when `trans` is
  // missing, has no parent or is the only child: a present answer always holds at least one object.
  static std::vector<ObjectRef> GetBrothers(const ObjectRef& trans);
  // Sets the layer on `obj` and, with `recursive`, depth first in child order on every descendant;
  // without it on `obj` only. A missing `obj` does nothing. A layer outside [0, 31] is refused by the
  // engine (one error line, for `obj`) and nothing changes.
  static void SetLayer(const ObjectRef& obj, int layer, bool recursive);

 private:
  static bool Check(bool present, std::string_view objName, bool debugBreak, const ObjectRef& context);
  static void ReportEmptyInterface();
  static void ReportNonInterface(std::string_view fullTypeName);

  template <class T>
  static std::string_view FullNameOf() {
    if constexpr (HasTypeName<T>) {
      return T::c_FullTypeName;
    } else {
      return typeid(T).name();
    }
  }
  // Steps 1, 3 and 4 of SafeConvert on a present plain pointer.
  template <class T, class U>
  static T* ConvertPresent(U* obj);
};

// ---------------------------------------------------------------------------------------------

template <class T, class U>
T* EngineExtensions::ConvertPresent(U* obj) {
  T* converted = nullptr;
  if constexpr (std::is_convertible_v<U*, T*>) {
    converted = obj;
  } else {
    converted = dynamic_cast<T*>(obj);
  }
  if (converted == nullptr) return nullptr;
  if constexpr (!std::is_abstract_v<T>) ReportNonInterface(FullNameOf<T>());
  return converted;
}

template <class T, class U>
T* EngineExtensions::SafeConvert(U* obj) {
  if (obj == nullptr) return nullptr;
  return ConvertPresent<T>(obj);
}

template <class T, class U>
std::shared_ptr<T> EngineExtensions::SafeConvert(const std::shared_ptr<U>& obj) {
  if (!obj) return nullptr;
  T* converted = ConvertPresent<T>(obj.get());
  if (converted == nullptr) return nullptr;
  return std::shared_ptr<T>(obj, converted);
}

template <class T, class U>
T* EngineExtensions::SafeConvert(const Platform::Ref<U>& obj) {
  if (obj.Id() == 0) return nullptr;
  U* target = obj.Get();
  if (target == nullptr) {
    ReportEmptyInterface();
    return nullptr;
  }
  return ConvertPresent<T>(target);
}

template <class T, class U>
bool EngineExtensions::SafeConvert(std::shared_ptr<U>* obj) {
  if (obj == nullptr) return false;
  if (SafeConvert<T>(*obj) != nullptr) return true;
  obj->reset();
  return false;
}

template <class T, class U>
bool EngineExtensions::SafeConvert(Platform::Ref<U>* obj) {
  if (obj == nullptr) return false;
  if (SafeConvert<T>(*obj) != nullptr) return true;
  *obj = {};
  return false;
}

template <class T>
Platform::Ref<T> EngineExtensions::GetOrAddComponent(const ObjectRef& obj) {
  Platform::GameObject& object = *obj;
  if (Platform::Ref<T> found = object.GetScript<T>()) return found;
  return object.AddScript<T>();
}

}  // namespace RQTools
