#pragma once
// SpriteSelector: a scene script that shows one of a list of sprites on the image of its object, with
// an optional colour per sprite. The image is taken once, at the first SetSprite.
// Content fields: "m_Sprites" (strings: sprite resource paths; a path without a sprite refuses the
// field), "m_SpritesColors" (strings in ParseHexColor's form; a text of another form refuses the
// field).
// Ownership: the engine owns the script; sprites are shared resources. Main thread only.
// Failures: a missing image is reported once through EngineExtensions::IsValid ("ImageSelector.Image")
// and the script stays inert.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class SpriteSelector : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, SpriteSelector)

 public:
  using SpriteList = std::vector<std::shared_ptr<const Platform::UI::Sprite>>;

  SpriteSelector() = default;

  const SpriteList& Sprites() const noexcept { return m_Sprites; }
  void SetSprites(SpriteList sprites) { m_Sprites = std::move(sprites); }
  const std::vector<Platform::Color>& SpritesColors() const noexcept { return m_SpritesColors; }
  void SetSpritesColors(std::vector<Platform::Color> colors) { m_SpritesColors = std::move(colors); }

  // The index last shown; -1 before any. A sprite out of range leaves it as it is.
  int SelectedImage() const noexcept { return m_SelectedImage; }

  // In range: the image shows sprite `spriteIdx` and is enabled, and on a change of sprite takes that
  // index's colour when the colour list (which may be shorter) has one. Out of range: the image is
  // disabled with disableImageOnError. `borderColor` is accepted for its callers and changes nothing.
  void SetSprite(int spriteIdx, std::optional<Platform::Color> borderColor = std::nullopt,
                 bool disableImageOnError = false);

  // "#RRGGBB" or "#RRGGBBAA" (hexadecimal, either case) as a colour; none for any other text.
  static std::optional<Platform::Color> ParseHexColor(std::string_view text);

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;

 private:
  void Initialize();

  SpriteList m_Sprites;
  std::vector<Platform::Color> m_SpritesColors;
  Platform::Ref<Platform::UI::Image> m_Image;
  bool m_Initialized = false;
  int m_SelectedImage = -1;
};

}  // namespace DEZuri
