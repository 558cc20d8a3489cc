/*
 * Keeps one settings save for the whole run behind static accessors. The first script to wake
 * outside the kiosk mode declares the keys and initializes the file. Setters then change values in
 * memory, and the pause and quit notices pass them on for writing. Each accessor tests the shared
 * pointer first, so a call made before the save exists gets a fallback or does nothing.
 */
#include "game/data/MainSave.h"

#include <cstdint>
#include <optional>

#include "game/data/DC_Launcher.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/device/SystemLanguage.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/save/SaveFile.h"

namespace DEZuri {

using RQTools::Value;

namespace {

struct MainSaveState {
  std::shared_ptr<RQTools::SaveFile> saveFile;
};

MainSaveState& State() {
  return RQTools::ClassState<MainSaveState, &MainSave::ResetState>();
}

std::string SystemLanguageName() {
  return std::string(Platform::SystemLanguageName(Platform::Application::SystemLanguage()));
}

}  // namespace

const std::shared_ptr<RQTools::SaveFile>& MainSave::SaveFile() {
  return State().saveFile;
}

// Drops the whole state without calling WriteSave, so pending values must be written before this
// call if they matter. The next CreateSave then builds a new save.
void MainSave::ResetState() {
  State() = MainSaveState{};
}

// --- Life-cycle -----------------------------------------------------------------------------------

void MainSave::OnWake() {
  RQBehaviour::OnWake();
  CreateSave();
  SetEnabled(false);
}

void MainSave::OnAppPause(bool paused) {
  RQBehaviour::OnAppPause(paused);
  WriteSave();
}

void MainSave::OnAppQuit() {
  RQBehaviour::OnAppQuit();
  WriteSave();
}

void MainSave::CreateSave() {
  if (DC_Launcher::Airport()) return;
  // The save of the run stays: reading the file again would drop the values not yet written.
  if (State().saveFile) return;
  auto save = std::make_shared<RQTools::SaveFile>(std::string(c_SaveName), RQTools::SaveFile::EOutputMode::Json,
                                                  c_SaveRevision);
  // The upgrade rule and the four keys are declared before Initialize, so that they are in place
  // when the stored values are handled.
  save->SetUpgradeKey(&MainSave::UpgradeKey);
  save->AddPatternEntry(std::string(c_Announcements), Value(0), 0);
  save->AddPatternEntry(std::string(c_Language), Value(SystemLanguageName()), 0);
  save->AddPatternEntry(std::string(c_Rate), Value(0), 0);
  // BTR alone is at key revision 2. A BTR of HighPerf stored under revision 1 therefore goes
  // through UpgradeKey and becomes LowPerf, while keys stored under revision 0 keep their values.
  save->AddPatternEntry(std::string(c_Battery), Value(static_cast<int>(EBattery::LowPerf)), 2);
  // Set before Initialize, so SaveFile() already answers with this save while it initializes.
  State().saveFile = save;
  save->Initialize();
}

void MainSave::WriteSave() {
  if (const auto& save = State().saveFile) save->WriteSave();
}

// --- Values ---------------------------------------------------------------------------------------

std::string MainSave::Language() {
  const auto& save = State().saveFile;
  if (!save) return SystemLanguageName();
  // Held in a local because text is a pointer obtained from it; taken from a temporary, it could
  // dangle before the return copies the string.
  const Value stored = save->GetValue(std::string(c_Language));
  const std::string* text = stored.TryGetString();
  return text != nullptr ? *text : SystemLanguageName();
}

void MainSave::SetLanguage(const std::string& language) {
  if (const auto& save = State().saveFile) save->SetValue(std::string(c_Language), Value(language));
}

// The two fallbacks differ: -1 without a save stops MonetizationTBL::RateGame from counting, while
// a stored value that is not an integer reads as 0 and the count starts again.
int MainSave::Rate() {
  const auto& save = State().saveFile;
  if (!save) return -1;
  return save->GetValue(std::string(c_Rate)).TryAs<std::int32_t>().value_or(0);
}

void MainSave::SetRate(int rate) {
  if (const auto& save = State().saveFile) save->SetValue(std::string(c_Rate), Value(rate));
}

EBattery MainSave::Battery() {
  const auto& save = State().saveFile;
  if (!save) return EBattery::HighPerf;
  const std::optional<std::int32_t> stored = save->GetValue(std::string(c_Battery)).TryAs<std::int32_t>();
  // Only a level is taken; anything else an edited file may hold is the declared default.
  if (!stored || *stored < static_cast<int>(EBattery::Adaptative) || *stored > static_cast<int>(EBattery::LowPerf))
    return EBattery::LowPerf;
  // Here the number is 0, 1 or 2, so the cast gives a real level; a stored 3 (Count) has already
  // become LowPerf.
  return static_cast<EBattery>(*stored);
}

void MainSave::SetBattery(EBattery battery) {
  if (const auto& save = State().saveFile)
    save->SetValue(std::string(c_Battery), Value(static_cast<int>(battery)));
}

void MainSave::ResetSave() {
  if (const auto& save = State().saveFile) save->ResetSave();
}

Value MainSave::UpgradeKey(const Value& key, int saveRevision, const Value& saveValue, int patternRevision,
                           const Value& patternValue) {
  (void)key;
  (void)saveRevision;
  (void)saveValue;
  (void)patternRevision;
  return patternValue;
}

void MainSave::RegisterScriptType() {
  Platform::ScriptTypeOptions<MainSave> options;
  // Nothing to copy, as the class declares no instance fields. A field added later must be copied
  // here.
  options.Clone = [](const MainSave&, MainSave&) {};
  Platform::ScriptTypes::Register<MainSave>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
