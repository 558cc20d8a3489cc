#pragma once
// EngineExtensions: small utility operations on engine and plain values (static, stateless). Two
// kinds of objects are told apart throughout: engine objects, held through Platform::Ref<T> handles
// (scene objects and scripts), are missing when the handle is empty or its object destroyed; plain
// objects, held through pointers or std::shared_ptr, are missing when null (a pointer to a destroyed
// scene object is therefore present). One GameObject is both the scene object and its node in the
// hierarchy, so the hierarchy, turning and moving operations take a Platform::ObjectRef.
// Invariants: nothing is kept between calls but the OBJ exporter hook (class-wide, reset through
// ClassResets); vector operations are pure; no operation logs unless its comment says so.
// Ownership: no argument is kept past the call. Main thread only, like the scene they read.
// Failures: IsValid and the number parsers log and give false or the caller's default (below).
// Where no validity check is named, touching a missing object throws Platform::MissingObjectError.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/TypeName.h"

namespace Platform {
class Camera;
class Collider;
class MeshFilter;
class SkinnedMeshRenderer;
}  // namespace Platform

namespace RQTools {

class EngineExtensions {
 public:
  using ObjectRef = Platform::ObjectRef;
  using Vector2 = Platform::Vector2;
  using Vector3 = Platform::Vector3;
  using Vector4 = Platform::Vector4;
  using Quaternion = Platform::Quaternion;

  // 180 / pi in single precision: the factor of every radian step.
  static constexpr float c_Rad2Deg = 57.29578f;
  // Above this squared length a vector is normalised; at or below it NormalizedSafe gives zero.
  static constexpr float c_NormalizeSqrEpsilon = 1e-9f;

  // --- Validity: engine objects (missing = empty or destroyed) ----------------------------------------
  // IsValid returns true when the object is present; otherwise it logs the name as invalid, a red
  // line in category Error with the context object attached, requests a debugger break when asked
  // (an attached debugger pauses, otherwise nothing happens) and returns false, so that the caller can
  // skip its work. Default names: "Object" for engine objects, "object" for plain ones, and "Object"
  // for both in the forms that take a context and no name.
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
  //    whatever T is): a plain Warning line, and null.
  // 3. T is not abstract: a plain Warning line naming T, and `obj` as a T.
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

  // --- Number parsing -------------------------------------------------------------------------------------
  // The parsers are tolerant: they turn every "," into "." first (a decimal comma, never a thousands
  // separator), then accept the invariant form with surrounding white space, one leading or trailing
  // sign, parentheses for a negative value, a decimal point, an exponent and one invariant currency
  // sign "¤" (U+00A4) before or after the number; no other currency sign. Floats and doubles also take
  // "NaN", "Infinity" and "-Infinity" (any letter case). Each parses straight to its own type, rounding
  // correctly once; a value outside the type's range (overflow, or a non-zero value that underflows to
  // zero) does not parse. The integer form takes a fraction of zeros only ("3.0", and "1.5e1" is 15).
  // A text that does not parse is logged as a plain line on Error, with its kind and text, and gives
  // the caller's default.
  static int ParseInt(std::string_view text, int defaultValue);
  // Parses with the default 0 and gives the integer as a float.
  static float ParseInt(std::string_view text);
  static float ParseFloat(std::string_view text, float defaultValue = 0.0f);
  static double ParseDouble(std::string_view text, double defaultValue = 0.0);
  // The invariant culture's parse with any number style, silent: as the parsers above, except that ","
  // is the group separator of the integer part ("1,000.5" is 1000.5; a "," after a digit-less start,
  // in the fraction or in the exponent fails). nullopt when the text does not parse.
  static std::optional<float> TryParseFloatAnyStyle(std::string_view text);
  static std::optional<double> TryParseDoubleAnyStyle(std::string_view text);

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
  // A missing `trans` fails IsValid and gives "".
  static std::string GetHierarchyAsFormatedString(const ObjectRef& trans);
  // The names below `root` down to `trans`: the walk up stops at `root` (not included) or at the top,
  // so a `root` that is no ancestor gives the full path. A missing `trans` or `root` fails IsValid and
  // gives ""; `trans` equal to `root` gives "".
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

  // --- Turning and moving ---------------------------------------------------------------------------------
  // They work on the world placement (WorldRotation, WorldPosition) and are meant to be called once a
  // frame. Steps come in whole degrees (int) or in radians (float); a radian step is converted with
  // c_Rad2Deg and, except in the quaternion form of RotateTowards, truncated to whole degrees, so a
  // step below one degree does not turn. A missing object throws Platform::MissingObjectError.
  // The world rotation turned towards `rotation` by at most the step, never past it: once within the
  // step it becomes `rotation` itself (Platform::RotateTowards). A step of 0 or less stays put.
  static void RotateTowards(const ObjectRef& trans, const Quaternion& rotation, int maxDegreeDelta);
  // The step is maxRadianDelta * c_Rad2Deg degrees, fraction kept.
  static void RotateTowards(const ObjectRef& trans, const Quaternion& rotation, float maxRadianDelta);
  // Towards the rotation of the Euler angles `eulerAngles` (degrees, Platform::Euler).
  static void RotateTowards(const ObjectRef& trans, const Vector3& eulerAngles, int maxDegreeDelta);
  // The step converted to degrees and truncated to a whole number.
  static void RotateTowards(const ObjectRef& trans, const Vector3& eulerAngles, float maxRadianDelta);

  // Turns towards the rotation that looks from the object's world position along the normalised
  // direction to `worldPosition`, with `worldUp` (Vector3::Up when not given) as up
  // (Platform::LookRotation), then RotateTowards with the step. The forms taking `target` look at that
  // object's world position. The radian forms truncate the step to whole degrees.
  static void SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition, int maxDegreeDelta);
  static void SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition, float maxRadianDelta);
  static void SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition, const Vector3& worldUp,
                           int maxDegreeDelta);
  static void SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition, const Vector3& worldUp,
                           float maxRadianDelta);
  static void SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, int maxDegreeDelta);
  static void SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, float maxRadianDelta);
  static void SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, const Vector3& worldUp,
                           int maxDegreeDelta);
  static void SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, const Vector3& worldUp,
                           float maxRadianDelta);

  // The world position moved straight towards `position` by at most `maxPositionDelta`, never past it:
  // within the step it becomes `position` itself. A step of 0 or less (or NaN) stays put.
  static void MoveTowards(const ObjectRef& trans, const Vector3& position, float maxPositionDelta);

  // --- Camera visibility (a missing camera or collider throws Platform::MissingObjectError) ------------
  // True when the point's viewport coordinates (Camera::WorldToViewportPoint) have x and y both in
  // [0, 1], the border included; the depth is not tested, so a point behind the camera can pass.
  static bool CanView(const Platform::Ref<Platform::Camera>& camera, const Vector3& worldPosition);
  // True when any of the six points center +- extents along x, along y and along z passes the test.
  static bool CanView(const Platform::Ref<Platform::Camera>& camera, const Vector3& center,
                      const Vector3& extents);
  // The box test on the collider's world bounds, whose centre already includes the object's position.
  static bool CanView(const Platform::Ref<Platform::Camera>& camera,
                      const Platform::Ref<Platform::Collider>& collider);

  // --- OBJ export -----------------------------------------------------------------------------------------
  // The writing of OBJ files belongs to the graphics layer above, which registers it (the program at
  // start-up, its tests in their fixture); each hook gets the export folder and the file path, creates
  // the folder when it is missing and writes the file, and lets its errors go to the caller.
  struct ObjExportHooks {
    std::function<void(const Platform::Ref<Platform::MeshFilter>&, const std::string& folder,
                       const std::string& file)>
        MeshFilterToFile;
    std::function<void(const Platform::Ref<Platform::SkinnedMeshRenderer>&, const std::string& folder,
                       const std::string& file)>
        SkinnedMeshToFile;
  };
  // Replaces the hooks (empty ones unregister).
  static void SetObjExporter(ObjExportHooks hooks);
  static bool HasObjExporter();

  // The export folder is Application::DataPath() + "/../../Exports/" + `folder` + "/", the file that
  // folder + the object's name (or `name`) + ".obj"; the registered hook creates the folder and writes
  // the mesh of the renderer or filter there. Without a hook: a red Error line and nothing
  // written. A missing renderer or filter
  // throws Platform::MissingObjectError; the exporter's errors (an unwritable folder, a mesh it cannot
  // write) reach the caller.
  static void ToOBJ(const Platform::Ref<Platform::SkinnedMeshRenderer>& smr, std::string_view folder);
  static void ToOBJ(const Platform::Ref<Platform::MeshFilter>& mf, std::string_view folder);
  static void ToOBJ(const Platform::Ref<Platform::MeshFilter>& mf, std::string_view folder, std::string_view name);
  // The folder text ToOBJ uses for `folder`.
  static std::string ObjExportFolder(std::string_view folder);

  // Puts the class-wide state back as at start-up: no OBJ exporter (tests).
  static void ResetState();

  // --- Vectors: safe normalisation and plane normals --------------------------------------------------
  // v / |v| when the squared length is above c_NormalizeSqrEpsilon; otherwise the zero vector and,
  // with `logError`, a plain Error line.
  static Vector2 NormalizedSafe(const Vector2& v, bool logError);
  static Vector3 NormalizedSafe(const Vector3& v, bool logError);
  static Vector4 NormalizedSafe(const Vector4& v, bool logError);
  // With n = NormalizedSafe(v, false): (-n.z, 0, n.x), (-n.y, n.x, 0), (0, -n.z, n.y). Zero for zero.
  static Vector3 NormalXZ(const Vector3& v);
  static Vector3 NormalXY(const Vector3& v);
  static Vector3 NormalYZ(const Vector3& v);

  // --- Vectors: angles (Matht's conventions: counter-clockwise in x-y, from +z towards +x in x-z) ------
  static float ToDeg(const Vector2& v);  // Matht::GetRotationDeg
  static float ToRad(const Vector2& v);  // Matht::GetRotationRad
  static Vector2 RotateDeg(const Vector2& v, float degrees);
  static Vector2 RotateRad(const Vector2& v, float radians);
  // (1, 0) rotated by the angle.
  static Vector2 ToDegVector2(float degrees);
  static Vector2 ToRadVector2(float radians);
  static float ToDegXY(const Vector3& v);  // Matht::GetRotationDegXY
  static float ToRadXY(const Vector2& v);  // Matht::GetRotationRadXY of (x, y, 0)
  // (1, 0, 0) rotated in the x-y plane.
  static Vector3 ToDegVector3XY(float degrees);
  static Vector3 ToRadVector3XY(float radians);
  static float ToDegXZ(const Vector3& v);  // Matht::GetRotationDegXZ
  static float ToRadXZ(const Vector3& v);  // Matht::GetRotationRadXZ
  // (0, 0, 1) rotated in the x-z plane.
  static Vector3 ToDegVector3XZ(float degrees);
  static Vector3 ToRadVector3XZ(float radians);

  // --- Vectors: comparisons -------------------------------------------------------------------------------
  // Every component pair differs by at most `precision` (a NaN component never does).
  static bool MoreOrLessEquals(const Vector2& u, const Vector2& v, float precision);
  static bool MoreOrLessEquals(const Vector3& u, const Vector3& v, float precision);
  static bool MoreOrLessEquals(const Vector4& u, const Vector4& v, float precision);
  // Every component pair passes Approximately(float, float).
  static bool Approximately(const Vector2& u, const Vector2& v);
  static bool Approximately(const Vector3& u, const Vector3& v);
  static bool Approximately(const Vector4& u, const Vector4& v);
  // |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive single (the denormal 1.4e-45)).
  static bool Approximately(float a, float b);

  // --- Vectors: component edits (each returns a new vector) ----------------------------------------------
  static Vector2 NoX(const Vector2& v) { return {0.0f, v.y}; }
  static Vector2 NoY(const Vector2& v) { return {v.x, 0.0f}; }
  static Vector3 NoX(const Vector3& v) { return {0.0f, v.y, v.z}; }
  static Vector3 NoY(const Vector3& v) { return {v.x, 0.0f, v.z}; }
  static Vector3 NoZ(const Vector3& v) { return {v.x, v.y, 0.0f}; }
  static Vector4 NoX(const Vector4& v) { return {0.0f, v.y, v.z, v.w}; }
  static Vector4 NoY(const Vector4& v) { return {v.x, 0.0f, v.z, v.w}; }
  static Vector4 NoZ(const Vector4& v) { return {v.x, v.y, 0.0f, v.w}; }
  static Vector4 NoW(const Vector4& v) { return {v.x, v.y, v.z, 0.0f}; }
  // (a, b) to (a, b, 0), (a, 0, b), (0, a, b).
  static Vector3 ToVector3XY(const Vector2& v) { return {v.x, v.y, 0.0f}; }
  static Vector3 ToVector3XZ(const Vector2& v) { return {v.x, 0.0f, v.y}; }
  static Vector3 ToVector3YZ(const Vector2& v) { return {0.0f, v.x, v.y}; }
  static Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
  static Vector2 XZ(const Vector3& v) { return {v.x, v.z}; }
  static Vector2 YZ(const Vector3& v) { return {v.y, v.z}; }
  // The component-wise product.
  static Vector2 Multiply(const Vector2& u, const Vector2& v) { return Platform::Scale(u, v); }
  static Vector3 Multiply(const Vector3& u, const Vector3& v) { return Platform::Scale(u, v); }
  static Vector4 Multiply(const Vector4& u, const Vector4& v) { return Platform::Scale(u, v); }

 private:
  // A radian step as whole degrees, truncated toward zero (saturated; NaN gives 0).
  static int WholeDegrees(float maxRadianDelta) noexcept;
  static void LookTowards(const ObjectRef& trans, const Vector3& worldPosition, const Vector3& worldUp,
                          int maxDegreeDelta);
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
