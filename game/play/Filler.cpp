/*
 * Shows a completion level through a sprite's material and hides the sprite at zero. The wake and
 * both setters go through Prepare, so they work in whichever order they are called.
 */
#include "game/play/Filler.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {

void Filler::OnWake() {
  RQBehaviour::OnWake();
  Prepare();
  // Without this test the wake would wipe a completion set before it.
  if (!m_AlphaSet) SetAlphaTest(0.0f);
}

void Filler::Prepare() {
  if (m_Prepared) return;
  // Set before the lookup, so a missing renderer is reported once and not at each call.
  m_Prepared = true;
  m_SpriteRenderer = GameObject()->GetScript<Platform::SpriteRenderer>();
  if (RQTools::EngineExtensions::IsValid(m_SpriteRenderer, "Filler.SpriteRenderer", GameObject()))
    m_Material = m_SpriteRenderer->GetMaterial();
}

void Filler::SetAlphaTest(float a) {
  Prepare();
  m_AlphaSet = true;
  Platform::SpriteRenderer* renderer = m_SpriteRenderer.Get();
  if (renderer == nullptr || !m_Material) return;
  m_Material->SetFloat(c_AlphaTest, a);
  renderer->SetEnabled(a > 0.0f);
}

void Filler::SetColor(const Platform::Color& c) {
  Prepare();
  if (Platform::SpriteRenderer* renderer = m_SpriteRenderer.Get()) renderer->SetColor(c);
}

void Filler::RegisterScriptType() {
  Platform::ScriptTypeOptions<Filler> options;
  options.Clone = [](const Filler&, Filler&) {};
  Platform::ScriptTypes::Register<Filler>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
