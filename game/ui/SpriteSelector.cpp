/*
 * Shows one sprite of a list on an image, tinting it from a parallel colour list. SetSprite finds
 * the image on first use through Initialize, so it may be called before OnWake. The content fields
 * are parsed by the setters in RegisterScriptType, which replace a list only when every entry is
 * valid.
 */
#include "game/ui/SpriteSelector.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/data/system/SystemExtensions.h"

namespace DEZuri {
namespace {

// Returns 0 to 15, or -1 for any other character; 'b' gives 1 + 10 = 11.
int HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Platform::Color> SpriteSelector::ParseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the seven-character form, which fills only three channels, is opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Reads two digits per channel. "#FF8000" gives 255/255 = 1, 128/255 or about 0.502, and 0. The
  // length check above ensures that text[i + 1] exists and that channel stays below 4.
  for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Platform::Color{channels[0], channels[1], channels[2], channels[3]};
}

void SpriteSelector::OnWake() {
  RQBehaviour::OnWake();
  // SetSprite may already have run before the wake; its selection is then kept.
  if (!m_Initialized) m_SelectedImage = -1;
}

void SpriteSelector::Initialize() {
  if (m_Initialized) return;
  // Set before the lookup, so a missing image is searched for and reported once and not on every
  // SetSprite.
  m_Initialized = true;
  m_SelectedImage = -1;
  const Platform::ObjectRef self = GameObject();
  m_Image = self ? self->GetScript<Platform::UI::Image>() : Platform::Ref<Platform::UI::Image>{};
  RQTools::EngineExtensions::IsValid(m_Image, "ImageSelector.Image", false);
}

void SpriteSelector::SetSprite(int spriteIdx, std::optional<Platform::Color> borderColor, bool disableImageOnError) {
  (void)borderColor;
  Initialize();
  Platform::UI::Image* image = m_Image.Get();
  // Without an image the selection is not recorded either, so SelectedImage stays at -1.
  if (image == nullptr) return;

  if (RQTools::SystemExtensions::IsInRange(m_Sprites, spriteIdx)) {
    m_SelectedImage = spriteIdx;
    const auto index = static_cast<std::size_t>(spriteIdx);
    // The colour is applied only together with a new sprite, so a tint set elsewhere survives a
    // repeated call with the same sprite. With three sprites and one colour, changing to index 2
    // keeps whatever colour the image has.
    if (image->GetSprite() != m_Sprites[index]) {
      image->SetSprite(m_Sprites[index]);
      if (index < m_SpritesColors.size()) image->SetColor(m_SpritesColors[index]);
    }
    // Also when the sprite is already the one shown: an image disabled by an earlier miss shows again.
    image->SetEnabled(true);
  } else if (disableImageOnError) {
    // m_SelectedImage still names the last sprite shown, and the next call in range enables the
    // image again.
    image->SetEnabled(false);
  }
}

void SpriteSelector::RegisterScriptType() {
  using Platform::FieldValue;
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<SpriteSelector> options;
  options.Fields = {
      {"m_Sprites",
       [](SpriteSelector& selector, const FieldValue& value) {
         std::vector<std::string> paths;
         if (!ScriptTypes::Read(value, paths)) return false;
         // Collected locally and moved in at the end, so a path that fails to load leaves the
         // selector's earlier list untouched.
         SpriteList sprites;
         for (const std::string& path : paths) {
           auto sprite = Platform::Resources::Load<Platform::UI::Sprite>(path);
           if (!sprite) return false;
           sprites.push_back(std::move(sprite));
         }
         selector.m_Sprites = std::move(sprites);
         return true;
       }},
      {"m_SpritesColors",
       [](SpriteSelector& selector, const FieldValue& value) {
         std::vector<std::string> texts;
         if (!ScriptTypes::Read(value, texts)) return false;
         std::vector<Platform::Color> colors;
         for (const std::string& text : texts) {
           const auto color = ParseHexColor(text);
           if (!color) return false;
           colors.push_back(*color);
         }
         selector.m_SpritesColors = std::move(colors);
         return true;
       }},
  };
  // Copies only the content lists. The clone starts uninitialised and finds the image on its own
  // object, not the original's.
  options.Clone = [](const SpriteSelector& from, SpriteSelector& to) {
    to.m_Sprites = from.m_Sprites;
    to.m_SpritesColors = from.m_SpritesColors;
  };
  ScriptTypes::Register<SpriteSelector>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
