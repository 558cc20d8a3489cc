/*
 * Backs the toolkit's static helpers with one shared state record that holds two replaceable
 * hooks; the remaining functions keep nothing between calls. The setters fill the record, the
 * getters hand out references into it, and the reset empties it. Type look-up asks the platform
 * registry first, then the hook, and logs an error only when no hook is set. The text functions
 * work on views and return new strings or numbers, while the frame-time function blocks its caller
 * by spinning.
 */
#include "toolkit/core/engine/Misc.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/device/Application.h"
#include "platform/device/Time.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

struct MiscState {
  Misc::TypeGetterDlg typeGetter;
  Misc::AssetLoaderDlg assetLoader;
};

MiscState& State() {
  // Naming ResetState as a template argument ties the record to its reset function. Hook access
  // goes through here, so there is no second copy to keep in step.
  return ClassState<MiscState, &Misc::ResetState>();
}

}  // namespace

void Misc::ResetState() {
  State() = MiscState{};
}

// --- Platform ------------------------------------------------------------------------------------------

bool Misc::IsConsole() {
  switch (Platform::Application::Platform()) {
    case Platform::ERuntimePlatform::Switch:
    case Platform::ERuntimePlatform::XboxOne:
    case Platform::ERuntimePlatform::PS4:
      return true;
    default:
      return false;
  }
}

// --- Hooks ---------------------------------------------------------------------------------------------

const Misc::TypeGetterDlg& Misc::TypeGetter() {
  // The reference points at the live slot, so a later SetTypeGetter changes what a holder of it
  // sees. Copy the hook before calling it, as GetType does.
  return State().typeGetter;
}

void Misc::SetTypeGetter(TypeGetterDlg getter) {
  // Passing an empty function removes the hook, and GetType then goes back to logging unknown
  // names.
  State().typeGetter = std::move(getter);
}

const Misc::AssetLoaderDlg& Misc::AssetLoader() {
  return State().assetLoader;
}

void Misc::SetAssetLoader(AssetLoaderDlg loader) {
  State().assetLoader = std::move(loader);
}

// --- Resources and clones ------------------------------------------------------------------------------

void Misc::Instantiate(Platform::ObjectRef& obj) {
  if (!obj) return;
  Platform::ObjectRef clone = Platform::Scene::Instantiate(obj);
  if (!clone) return;  // the engine has written why
  // The name must be copied while obj still refers to the original, because the next line makes
  // the caller's handle point at the clone.
  clone->SetName(obj->Name());
  obj = clone;
}

// --- Types and enumerations ----------------------------------------------------------------------------

Misc::TypeHandle Misc::GetType(std::string_view typeName, const Platform::ObjectRef& context) {
  if (TypeHandle type = Platform::ScriptTypes::Find(typeName)) return type;
  if (const TypeGetterDlg& getter = TypeGetter()) {
    const TypeGetterDlg hook = getter;  // the hook may replace itself while it runs
    // The hook's answer is final: when it returns none, the caller gets none and no error line is
    // written.
    return hook(typeName);
  }
  RQLog::LogRedWithContext(LogCategory::c_Error,
                           "CollectionSerializer::Unserialized type: " + std::string(typeName) +
                               " - Maybe you should consider using the Misc.TypeGetter delegate",
                           context);
  return nullptr;
}

// Being an ordinary function called from the ParseEnum template, it keeps the logging include out
// of the header.
void Misc::LogEnumNotFound(std::string_view value, std::string_view enumFullName) {
  RQLog::Log(LogCategory::c_Error, std::string(value) + " is not found in " + std::string(enumFullName));
}

// --- Frame time ----------------------------------------------------------------------------------------

void Misc::ConsumeTime(int maxTargetFps, bool editorOnly) {
  if (editorOnly && !Platform::Application::IsEditor()) return;
  // The floor also keeps zero and negative rates from dividing by zero or giving a negative wait:
  // 0 becomes 5, so 0.2 s, while 50 gives 0.02 s.
  const double wait = 1.0 / static_cast<double>(std::max(maxTargetFps, c_MinTargetFps));
  double last = Platform::Time::RealtimeSinceStartup();
  const double deadline = last + wait;
  // The clock stalls when it stands still for the whole wait, measured on the steady clock from the
  // last time it moved: nothing in this frame can advance a clock that steps with frames.
  const auto stallLimit = std::chrono::duration<double>(wait);
  auto lastMove = std::chrono::steady_clock::now();
  for (;;) {
    const double now = Platform::Time::RealtimeSinceStartup();
    if (!(now < deadline)) return;  // a NaN or infinite clock ends at once too
    // Any change of the clock, even backwards, restarts the stall measurement, so a coarse clock
    // that moves in steps shorter than the wait is still followed to the deadline.
    if (now != last) {
      last = now;
      lastMove = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastMove >= stallLimit) {
      return;
    }
  }
}

// --- Text ----------------------------------------------------------------------------------------------

std::string Misc::AbsoluteToAssetsRelative(std::string_view path) {
  constexpr std::string_view c_Marker = "/Assets/";
  const std::size_t first = path.find(c_Marker);
  if (first == std::string_view::npos) return std::string(path);
  const std::size_t pieceStart = first + c_Marker.size();
  // The search starts behind the first marker's closing slash, so that slash cannot open a second
  // match: "/Assets/Assets/x" gives "Assets/Assets/x", while "/p/Assets/a/Assets/b" gives
  // "Assets/a".
  const std::size_t second = path.find(c_Marker, pieceStart);
  const std::size_t pieceEnd = second == std::string_view::npos ? path.size() : second;
  return "Assets/" + std::string(path.substr(pieceStart, pieceEnd - pieceStart));
}

int Misc::ComputeDifference(std::optional<std::string_view> strA, std::optional<std::string_view> strB) {
  if (!strA && !strB) return 0;
  if (!strA || !strB) return c_OneTextMissing;
  const std::size_t shorter = std::min(strA->size(), strB->size());
  const std::size_t longer = std::max(strA->size(), strB->size());
  // Each surplus byte of the longer text counts as one difference: "abc" against "abXY" starts at
  // 1, and the mismatch of c and X makes it 2.
  std::size_t difference = longer - shorter;
  for (std::size_t i = 0; i < shorter; ++i)
    if ((*strA)[i] != (*strB)[i]) ++difference;
  // At most the longer length; texts beyond the int range saturate.
  return difference >= static_cast<std::size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(difference);
}

std::string Misc::RemoveEndingNumChars(std::string_view str) {
  // Only the trailing run of digits goes: for "a1b23" the last kept index is 2, giving "a1b". An
  // empty text also finds nothing and gives "".
  const std::size_t lastKept = str.find_last_not_of("0123456789");
  return lastKept == std::string_view::npos ? std::string() : std::string(str.substr(0, lastKept + 1));
}

}  // namespace RQTools
