#pragma once
// BatteryProfile: one battery profile's settings: for each performance setting, a vertical-sync
// count, a frame-rate cap and whether the cameras go off.
// Invariants: three tables of c_SettingCount entries indexed by EPerfSetting (Count is no entry),
// filled with 1, -1 (the platform's default rate) and false by Initialize and again by Shutdown.
// Ownership: a child component of the battery saver's container (BatterySaver.h); plain values.
// Main thread only.
// Failures: lines through RQLog, nothing thrown. A setting outside Static..Custom2 is refused by
// every operation on Error; the reads then give the defaults.

#include <array>
#include <cstddef>
#include <optional>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

// Count also means that none has been applied yet.
RQ_ENUM(RQTools, EPerfSetting, int, Static = 0, Low = 1, High = 2, Custom1 = 3, Custom2 = 4, Count = 5)

class BatteryProfile : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, BatteryProfile)

 public:
  static constexpr std::size_t c_SettingCount = 5;
  static constexpr int c_DefaultVSync = 1;
  static constexpr int c_DefaultFramerate = -1;

  // Every setting: vertical sync 1, the platform's default rate, cameras on.
  void Initialize() override;
  // The base's, then the defaults again.
  void Shutdown() override;

  // Stores the three values for the setting. The camera flag can be set only for Static (refused on
  // Error otherwise) and never on a web player (WebPlayer, WebGL; refused on Info), whose page goes
  // blank without a camera: false is stored then, the other two values are.
  void SetSetting(EPerfSetting setting, int vsync, int framerateCap, bool noCamera);
  int GetVSync(EPerfSetting setting) const;
  // Frames per second; -1 for the platform's default rate.
  int GetFramerate(EPerfSetting setting) const;
  bool GetNoCamera(EPerfSetting setting) const;

 private:
  // The table index of the setting; nothing, with the "Error" line, outside Static..Custom2.
  static std::optional<std::size_t> Index(EPerfSetting setting, const char* operation);
  // Whether the cameras may go off with this setting on this platform; false with its line.
  static bool AuthorizeNoCamera(EPerfSetting setting);
  void FillDefaults() noexcept;

  std::array<int, c_SettingCount> m_VerticalSync{};
  std::array<int, c_SettingCount> m_FramerateCap{};
  std::array<bool, c_SettingCount> m_NoCamera{};
};

}  // namespace RQTools
