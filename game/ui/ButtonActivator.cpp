/*
 * Holds two small scene scripts: one enables or disables the button on its own object, the other
 * sets a gray level on an image through its own copy of a material. Both find their component at
 * the wake, so ActivateButton and SetGrayLevel have no effect before it.
 */
#include "game/ui/ButtonActivator.h"

#include <string>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {

// --- ButtonActivator ------------------------------------------------------------------------------

void ButtonActivator::OnWake() {
  // Switches off this script, not the button; ActivateButton can still be called on it.
  SetEnabled(false);
  const Platform::ObjectRef self = GameObject();
  m_Button = self ? self->GetScript<Platform::UI::Button>() : Platform::Ref<Platform::UI::Button>{};
  // Called only for its report; a missing button is logged under this label, not under the class
  // name.
  RQTools::EngineExtensions::IsValid(m_Button, "TutorialButton.Button");
}

void ButtonActivator::ActivateButton(bool b) {
  if (Platform::UI::Button* button = m_Button.Get()) button->SetEnabled(b);
}

void ButtonActivator::RegisterScriptType() {
  Platform::ScriptTypeOptions<ButtonActivator> options;
  options.Clone = [](const ButtonActivator&, ButtonActivator&) {};
  Platform::ScriptTypes::Register<ButtonActivator>(std::string(c_FullTypeName), std::move(options));
}

// --- GrayableUIController -------------------------------------------------------------------------

void GrayableUIController::SetMaterial(std::shared_ptr<const Platform::Material> material) {
  m_SceneMaterial = std::move(material);
  // Drops the working copy, so SetGrayLevel does nothing until a wake makes a new one; the
  // material has to be set before the wake.
  m_Material.reset();
}

void GrayableUIController::OnWake() {
  SetEnabled(false);
  if (m_GraybleImageObject) m_GraybleImage = m_GraybleImageObject->GetScript<Platform::UI::Image>();
  // The image on the own object is the fallback, used when no object was given or the given one
  // has no image.
  if (!m_GraybleImage) {
    const Platform::ObjectRef self = GameObject();
    if (self) m_GraybleImage = self->GetScript<Platform::UI::Image>();
  }
  if (m_SceneMaterial) {
    // Copied so that a gray level set here does not show on other users of the loaded material.
    m_Material = std::make_shared<Platform::Material>(*m_SceneMaterial);
    if (Platform::UI::Image* image = m_GraybleImage.Get()) image->SetMaterial(m_Material);
  }
}

void GrayableUIController::SetGrayLevel(float grayLevel) {
  if (m_Material && m_Material->HasFloat(c_GrayLevel)) m_Material->SetFloat(c_GrayLevel, grayLevel);
}

void GrayableUIController::RegisterScriptType() {
  using Platform::FieldValue;
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<GrayableUIController> options;
  options.Fields = {
      {"m_Material",
       [](GrayableUIController& controller, const FieldValue& value) {
         std::string path;
         // A value that is not a path, or a path that loads nothing, is refused and leaves the
         // controller unchanged.
         if (!ScriptTypes::Read(value, path)) return false;
         auto material = Platform::Resources::Load<Platform::Material>(path);
         if (!material) return false;
         controller.SetMaterial(std::move(material));
         return true;
       }},
      {"m_GraybleImage", ScriptTypes::Property(&GrayableUIController::SetGraybleImage)},
  };
  options.Clone = [](const GrayableUIController& from, GrayableUIController& to) {
    // SetMaterial also clears the target's working copy, so each clone makes its own at its wake
    // and grays independently.
    to.SetMaterial(from.Material());
    to.SetGraybleImage(Platform::ScriptTypes::CloneReference(from.m_GraybleImageObject, from, to));
  };
  ScriptTypes::Register<GrayableUIController>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
