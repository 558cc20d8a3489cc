/*
 * Holds, for one battery profile, the values each performance setting asks for and hands them out
 * again. SetSetting and the three getters first turn the setting into a table index through Index,
 * so a refused setting never reaches the arrays. Only a request to switch the cameras off goes on
 * to AuthorizeNoCamera, which can turn it down without losing the other two values.
 */
#include "toolkit/frame/app/BatteryProfile.h"

#include <string>

#include "platform/device/Application.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

void BatteryProfile::Initialize() {
  RQObject::Initialize();
  FillDefaults();
}

void BatteryProfile::Shutdown() {
  RQObject::Shutdown();
  FillDefaults();
}

void BatteryProfile::FillDefaults() noexcept {
  m_VerticalSync.fill(c_DefaultVSync);
  m_FramerateCap.fill(c_DefaultFramerate);
  m_NoCamera.fill(false);
}

std::optional<std::size_t> BatteryProfile::Index(EPerfSetting setting, const char* operation) {
  const int index = static_cast<int>(setting);
  // Compared as int before the conversion: a negative value cast to std::size_t first would become
  // a huge index. Count is 5, so it fails the upper bound.
  if (index >= 0 && index < static_cast<int>(c_SettingCount)) return static_cast<std::size_t>(index);
  RQLog::LogRed(LogCategory::c_Error, std::string("BatteryProfile.") + operation +
                                          "() failed - Unhandled EPerfSetting." + EnumName(setting));
  return std::nullopt;
}

bool BatteryProfile::AuthorizeNoCamera(EPerfSetting setting) {
  if (setting != EPerfSetting::Static) {
    RQLog::LogRed(LogCategory::c_Error,
                  "BatterProfile.SetSetting() failed - noCamera is prohibited with: " + EnumName(setting));
    return false;
  }
  const Platform::ERuntimePlatform platform = Platform::Application::Platform();
  if (platform == Platform::ERuntimePlatform::WebPlayer || platform == Platform::ERuntimePlatform::WebGL) {
    RQLog::Log(LogCategory::c_Info, "BatterProfile.SetSetting() failed - noCamera is prohibited on WebGL");
    return false;
  }
  return true;
}

void BatteryProfile::SetSetting(EPerfSetting setting, int vsync, int framerateCap, bool noCamera) {
  const std::optional<std::size_t> i = Index(setting, "SetSetting");
  if (!i) return;
  m_VerticalSync[*i] = vsync;
  m_FramerateCap[*i] = framerateCap;
  // The && asks for authorization only when the flag is true, so an ordinary SetSetting with false
  // logs no refusal.
  m_NoCamera[*i] = noCamera && AuthorizeNoCamera(setting);
}

int BatteryProfile::GetVSync(EPerfSetting setting) const {
  const std::optional<std::size_t> i = Index(setting, "GetVSync");
  return i ? m_VerticalSync[*i] : c_DefaultVSync;
}

int BatteryProfile::GetFramerate(EPerfSetting setting) const {
  const std::optional<std::size_t> i = Index(setting, "GetFramerate");
  return i ? m_FramerateCap[*i] : c_DefaultFramerate;
}

bool BatteryProfile::GetNoCamera(EPerfSetting setting) const {
  const std::optional<std::size_t> i = Index(setting, "GetNoCamera");
  // An empty index stops here and reads as cameras on.
  return i && m_NoCamera[*i];
}

}  // namespace RQTools
