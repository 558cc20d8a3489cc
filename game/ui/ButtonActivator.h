#pragma once
// ButtonActivator and GrayableUIController: two plain scene scripts that switch an interface control
// on and off: the first enables or disables the button of its object, the second greys an image
// through a material of its own. Both switch their own frame calls off when they wake; their
// operations are called by others.
// Ownership: the engine owns the scripts; the material copy is shared with the image. Main thread
// only.
// Failures: a missing button is reported through EngineExtensions::IsValid ("TutorialButton.Button")
// and ActivateButton does nothing; a material without "_GrayLevel" (or no material) is left unchanged.

#include <memory>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/scene/Script.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class ButtonActivator : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, ButtonActivator)

 public:
  ButtonActivator() = default;

  // Enables or disables the button script taken at the wake (a disabled button takes no click).
  void ActivateButton(bool b);
  const Platform::Ref<Platform::UI::Button>& Button() const noexcept { return m_Button; }

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;

 private:
  Platform::Ref<Platform::UI::Button> m_Button;
};

class GrayableUIController : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, GrayableUIController)

 public:
  static constexpr std::string_view c_GrayLevel = "_GrayLevel";

  GrayableUIController() = default;

  // Before the wake: the material to copy, and the image (by its object; the own image when empty).
  // Content fields: "m_Material" (material resource path), "m_GraybleImage" (object carrying the image).
  void SetMaterial(std::shared_ptr<const Platform::Material> material);
  void SetGraybleImage(Platform::ObjectRef imageObject) { m_GraybleImageObject = std::move(imageObject); }

  // The copy made at the wake (the scene's material until then).
  std::shared_ptr<const Platform::Material> Material() const noexcept {
    return m_Material ? m_Material : m_SceneMaterial;
  }
  const Platform::Ref<Platform::UI::Image>& GraybleImage() const noexcept { return m_GraybleImage; }

  // Writes the copy's "_GrayLevel": 0 normal colours, 1 grey.
  void SetGrayLevel(float grayLevel);

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  // A material set in the scene is replaced by a copy of its own, which becomes the image's material,
  // so greying one image never greys another sharing the material.
  void OnWake() override;

 private:
  std::shared_ptr<const Platform::Material> m_SceneMaterial;
  std::shared_ptr<Platform::Material> m_Material;
  Platform::ObjectRef m_GraybleImageObject;
  Platform::Ref<Platform::UI::Image> m_GraybleImage;
};

}  // namespace DEZuri
