#pragma once
// RateGamePopUp: the pop-up of the application machine that asks the player for a five-star rating.
// The first one initialized is the instance that RateGamePopUp::PopUp shows, until its shutdown.
// Ownership: the machine owns the state; the instance pointer does not. The star images belong to
// the screen. Main thread only.
// Failures: PopUp without a registered instance does nothing; a missing star is its validity line and
// is not coloured.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/menus/PopUp.h"
#include "platform/ui/Graphic.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RateGamePopUp : public DEZuri::PopUp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RateGamePopUp)

 public:
  static constexpr int c_StarCount = 5;

  RateGamePopUp();
  ~RateGamePopUp() override;

  void Initialize() override;
  void Shutdown() override;
  // Lights the stars up to the sheet's RateGameDefaultValue: the highest lit is that value minus 1,
  // from -1 (none) to 4.
  void Enter() override;

  // Shows the rate pop-up when one is registered.
  static void PopUp();
  static RateGamePopUp* Instance() noexcept { return s_Instance; }

  // The index of the highest lit star (-1: none).
  int Star() const noexcept { return m_Star; }
  // The star index a button name stands for: exactly "Star0" to "Star4".
  static std::optional<int> StarOfName(std::string_view name);

 protected:
  void OnGuiLoaded(const std::string& name) override;
  // A star button lights the stars up to its own; other "Star" names ("Star5", "Star-1", "Star01")
  // change nothing.
  bool OnUIButton(const Platform::Ref<Button>& button) override;
  // Validate reports the stars given to analytics; below the sheet's RateGameStoreThreshold it shows
  // the information pop-up "LowRate" (variant "InfoPopUp"), else it opens the store page
  // "market://details?id=<product name>" and stops the prompt for good (MainSave::Rate -1). Cancel
  // only closes.
  void OnPopUpButton(EPopUpButton button) override;

 private:
  // Lit stars (1, 0.8, 0), the others white.
  void ColorStars();

  int m_Star = 3;
  std::array<Platform::Ref<Platform::UI::Image>, c_StarCount> m_Stars;
  static inline RateGamePopUp* s_Instance = nullptr;
};

}  // namespace DEZuri
