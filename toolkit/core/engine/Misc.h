#pragma once
// Misc: small run-time services shared by the toolkit (static): the console-platform test, resource
// loading with a replaceable loader, type look-up by name with a replaceable fallback, enumeration
// parsing with a default, a simulated slow frame and a few text utilities.
// Invariants: type look-ups go through Platform::ScriptTypes, the program's registry of type names:
// it is the allow-list, nothing is ever looked up among the program's symbols, and the hook can only
// answer with registered types too (an alias for a renamed type, say). Resources are shared and
// immutable (Platform::Resources). Texts are compared byte by byte.
// Ownership: the class-wide state is the two hooks, TypeGetter and AssetLoader, both empty at start-up
// and reset through ClassResets. A hook is copied before it is called, so it may replace itself while
// it runs. Main thread only.
// Failures: a missing resource or a loader's answer of another type gives an empty pointer, silently;
// an unknown type name is logged (GetType); ParseEnum falls back to its default.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/Ref.h"
#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"
#include "toolkit/core/base/Enum.h"

namespace RQTools {

class Misc {
 public:
  using TypeHandle = std::shared_ptr<const Platform::ScriptType>;
  // The fallback type look-up: a type for a name the registry does not know, or none.
  using TypeGetterDlg = std::function<TypeHandle(std::string_view typeName)>;
  // The replacement resource loader: the resource named `assetName`, or none. It decides itself what
  // `instantiate` means.
  using AssetLoaderDlg =
      std::function<std::shared_ptr<const Platform::Resource>(std::string_view assetName, bool instantiate)>;

  // What ComputeDifference gives when exactly one text is missing.
  static constexpr int c_OneTextMissing = std::numeric_limits<int>::max() - 1;
  // The wait of ConsumeTime is 1 / max(maxTargetFps, c_MinTargetFps) seconds.
  static constexpr int c_MinTargetFps = 5;

  Misc() = delete;

  // --- Platform ---------------------------------------------------------------------------------------
  // True on a Switch, an Xbox One or a PlayStation 4: there saves have no folder and the sheet-data
  // cache is not used.
  static bool IsConsole();

  // --- Hooks ------------------------------------------------------------------------------------------
  static const TypeGetterDlg& TypeGetter();
  static void SetTypeGetter(TypeGetterDlg getter);
  static const AssetLoaderDlg& AssetLoader();
  static void SetAssetLoader(AssetLoaderDlg loader);

  // --- Resources and clones ---------------------------------------------------------------------------
  // With an AssetLoader: its answer when that is a T, none otherwise; the engine's resources are not
  // touched. Without: the resource `assetName` of type T (Platform::Resources::Load), and with
  // `instantiate` a private copy of it (Instantiate); none when it is missing.
  template <class T>
  static std::shared_ptr<const T> LoadAsset(std::string_view assetName, bool instantiate);

  // A present resource is replaced by a private copy of it (same name); an empty pointer stays empty.
  template <class T>
  static void Instantiate(std::shared_ptr<const T>& obj);
  // A live object is replaced by a clone of its tree (Platform::Scene::Instantiate) that carries the
  // original's name (no "(Clone)"); a missing one, or one whose clone fails (the engine logs why), is
  // left as it is.
  static void Instantiate(Platform::ObjectRef& obj);

  // --- Types and enumerations -------------------------------------------------------------------------
  // The registered type named `typeName`; else, when TypeGetter is set, its answer; else a red Error
  // line naming the type and pointing at TypeGetter, with `context` attached, and none.
  static TypeHandle GetType(std::string_view typeName, const Platform::ObjectRef& context = {});

  // The member of T named `value` (exact, case-sensitive); `defaultValue` otherwise, silently.
  template <RQEnum T>
  static T ParseEnum(std::string_view value, T defaultValue);
  // The same; on failure with `log`, a plain Error line naming the value and T's full name.
  template <RQEnum T>
  static T ParseEnum(std::string_view value, T defaultValue, bool log);

  // --- Frame time ---------------------------------------------------------------------------------------
  // Simulates a slower frame: unless `editorOnly` is set outside the editor, spins until the real time
  // since start-up (Platform::Time::RealtimeSinceStartup) has advanced by 1 / max(maxTargetFps, 5)
  // seconds, so one call burns at most 0.2 s. A clock that does not move while the wanted time passes
  // on the machine's own steady clock (the headless one, which only steps with frames) cannot reach
  // the deadline from inside the frame: the spin then ends once that time has passed, so the call
  // costs the same real time and never hangs.
  static void ConsumeTime(int maxTargetFps, bool editorOnly);

  // --- Text -----------------------------------------------------------------------------------------------
  // "Assets/" and the piece after the first "/Assets/" (up to a second one, if any); the path itself
  // when it holds no "/Assets/".
  static std::string AbsoluteToAssetsRelative(std::string_view path);
  // Both missing: 0; one missing: c_OneTextMissing; otherwise the absolute difference of the lengths
  // plus the number of positions, up to the shorter length, whose bytes differ.
  static int ComputeDifference(std::optional<std::string_view> strA, std::optional<std::string_view> strB);
  // The text without its trailing decimal digits; a text of digits only gives "".
  static std::string RemoveEndingNumChars(std::string_view str);

  template <class T>
  static void Swap(T& a, T& b) noexcept(std::is_nothrow_swappable_v<T>) {
    using std::swap;
    swap(a, b);
  }

  // Both hooks back to none, as at start-up (registered with ClassResets).
  static void ResetState();

 private:
  static void LogEnumNotFound(std::string_view value, std::string_view enumFullName);
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<const T> Misc::LoadAsset(std::string_view assetName, bool instantiate) {
  if (const AssetLoaderDlg& loader = AssetLoader()) {
    const AssetLoaderDlg hook = loader;  // the hook may replace itself while it runs
    return std::dynamic_pointer_cast<const T>(hook(assetName, instantiate));
  }
  std::shared_ptr<const T> asset = Platform::Resources::Load<T>(assetName);
  if (instantiate) Instantiate(asset);
  return asset;
}

template <class T>
void Misc::Instantiate(std::shared_ptr<const T>& obj) {
  static_assert(std::is_copy_constructible_v<T>, "an instantiated resource is copied");
  if (obj) obj = std::make_shared<const T>(*obj);
}

template <RQEnum T>
T Misc::ParseEnum(std::string_view value, T defaultValue) {
  return EnumParse<T>(value).value_or(defaultValue);
}

template <RQEnum T>
T Misc::ParseEnum(std::string_view value, T defaultValue, bool log) {
  if (const std::optional<T> parsed = EnumParse<T>(value)) return *parsed;
  if (log) LogEnumNotFound(value, EnumFullTypeName<T>());
  return defaultValue;
}

}  // namespace RQTools
